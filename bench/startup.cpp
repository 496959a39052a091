// Times the game and bare Qt windows that do what its start-up does from start to mapped window
// on a private X server, reads their resident memory two seconds after start, and prints the
// ratios of the game to its floor and, for reference, to an empty window.
//
// Usage: startup_bench [runs]; the exit status is 1 when a ratio to the floor misses its goal.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double goal_ratio = 1.15;
constexpr auto memory_read_after = 2s;
constexpr auto map_timeout = 20s;

// Every program measured shows one window with the game's title.
const QByteArray window_title = "Zelmora";

struct Program {
    const char* label;
    QString path;
};

struct Scenario {
    const char* label;
    bool sound_server;
    bool cue_file;
    // The bare program that does what the game's start-up does in this case.
    const Program* floor;
};

// One start of one program: milliseconds to the mapped window, then, two seconds after start,
// the processor time its threads have used and the memory figures of /proc/<pid>/status in KiB.
struct Sample {
    double mapped_ms = 0;
    double cpu_ms = 0;
    double rss_kib = 0;
    double anon_kib = 0;
    double file_kib = 0;
};

std::runtime_error failure(const std::string& what)
{
    return std::runtime_error(what);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Half a second of a quiet tone as 16-bit mono PCM, a cue the game can play.
QByteArray tone_wav()
{
    constexpr int rate = 22050;
    constexpr int samples = rate / 2;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const auto value = static_cast<qint16>(4000 * std::sin(2 * std::numbers::pi * 440 * t));
        qToLittleEndian(value, data.data() + 2 * i);
    }
    QByteArray wav;
    const auto put32 = [&wav](quint32 v) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        wav.append(bytes, 4);
    };
    const auto put16 = [&wav](quint16 v) {
        char bytes[2];
        qToLittleEndian(v, bytes);
        wav.append(bytes, 2);
    };
    wav.append("RIFF");
    put32(static_cast<quint32>(36 + data.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(static_cast<quint32>(data.size()));
    wav.append(data);
    return wav;
}

// The processor time is far steadier from run to run than the time to the mapped window,
// and so shows a change on a busy machine that the medians of the latter would hide.
std::optional<Sample> usage_of(qint64 pid)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile status(proc + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    Sample sample;
    const QStringList threads = QDir(proc + QStringLiteral("/task"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile schedstat(proc + QStringLiteral("/task/") + thread + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            sample.cpu_ms += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const double kib = fields[1].toDouble();
        if (fields[0] == "VmRSS:")
            sample.rss_kib = kib;
        else if (fields[0] == "RssAnon:")
            sample.anon_kib = kib;
        else if (fields[0] == "RssFile:")
            sample.file_kib = kib;
    }
    return sample;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// An X server of its own on a display it picks itself, watched for the mapping of top-level
// windows.
class XServer {
public:
    XServer()
    {
        process_.setProgram(QStringLiteral("Xvfb"));
        process_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(10000))
            throw failure("cannot start Xvfb: " + process_.errorString().toStdString());
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000))
                throw failure("Xvfb named no display");
        }
        display_ = ":" + process_.readLine().trimmed();

        connection_ = xcb_connect(display_.constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw failure("cannot connect to Xvfb on " + display_.toStdString());
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    ~XServer()
    {
        xcb_disconnect(connection_);
        stop(process_);
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QByteArray& display() const { return display_; }

    // Drops the events of earlier runs.
    void forget_events()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // The moment the MapNotify of a top-level window with this title was read.
    Clock::time_point wait_for_map(const QByteArray& title, Clock::time_point deadline)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto read_at = Clock::now();
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                if (map && title_of(window) == title)
                    return read_at;
            }
            if (xcb_connection_has_error(connection_))
                throw failure("lost the connection to Xvfb");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                throw failure("no window \"" + title.toStdString() + "\" was mapped");
            pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&watched, 1, static_cast<int>(left.count()));
        }
    }

private:
    QByteArray title_of(xcb_window_t window)
    {
        const auto cookie = xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    QProcess process_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// A PulseAudio user instance with one null sink, in a runtime directory of its own.
class SoundServer {
public:
    SoundServer(const QString& runtime_dir, const QString& home)
        : socket_(runtime_dir + QStringLiteral("/pulse/native"))
    {
        QDir().mkpath(runtime_dir + QStringLiteral("/pulse"));
        QFile::setPermissions(runtime_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir);
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("PULSE_SERVER"));
        process_.setProcessEnvironment(environment);
        process_.setProgram(QStringLiteral("pulseaudio"));
        process_.setArguments(
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--load=module-null-sink sink_name=bench"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
                 + socket_});
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(10000))
            throw failure("cannot start pulseaudio");
        const auto deadline = Clock::now() + 10s;
        while (!QFileInfo::exists(socket_)) {
            if (Clock::now() > deadline || process_.state() == QProcess::NotRunning)
                throw failure("pulseaudio opened no socket");
            std::this_thread::sleep_for(10ms);
        }
    }

    ~SoundServer() { stop(process_); }

    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

private:
    QString socket_;
    QProcess process_;
};

Sample run_once(XServer& x, const Program& program, const QProcessEnvironment& environment,
                const QString& directory)
{
    x.forget_events();
    QProcess process;
    process.setProgram(program.path);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    const auto started = Clock::now();
    process.start();
    if (!process.waitForStarted(10000))
        throw failure("cannot start " + program.path.toStdString());
    const auto mapped = x.wait_for_map(window_title, started + map_timeout);
    std::this_thread::sleep_until(started + memory_read_after);
    const std::optional<Sample> usage = usage_of(process.processId());
    stop(process);
    if (!usage)
        throw failure(program.path.toStdString() + " ended before its memory was read");

    Sample sample = *usage;
    sample.mapped_ms = std::chrono::duration<double, std::milli>(mapped - started).count();
    return sample;
}

Sample median_of(const std::vector<Sample>& samples)
{
    const auto of = [&samples](double Sample::*field) {
        std::vector<double> values;
        for (const Sample& s : samples)
            values.push_back(s.*field);
        return median(values);
    };
    return {of(&Sample::mapped_ms), of(&Sample::cpu_ms), of(&Sample::rss_kib),
            of(&Sample::anon_kib), of(&Sample::file_kib)};
}

void print_row(const Program& program, const std::vector<Sample>& samples)
{
    const auto [fastest, slowest] = std::minmax_element(
        samples.begin(), samples.end(),
        [](const Sample& a, const Sample& b) { return a.mapped_ms < b.mapped_ms; });
    const Sample m = median_of(samples);
    std::printf("  %-18s %6.1f ms (%3.0f to %3.0f) %9.1f ms  %5.1f MiB (%.1f + %.1f)\n",
                program.label, m.mapped_ms, fastest->mapped_ms, slowest->mapped_ms, m.cpu_ms,
                m.rss_kib / 1024, m.anon_kib / 1024, m.file_kib / 1024);
}

const char* verdict(double ratio)
{
    return ratio <= goal_ratio ? "met" : "MISSED";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [runs]\n");
        return 2;
    }

    try {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw failure("no temporary directory");
        const QString with_cue = scratch.filePath(QStringLiteral("with-cue"));
        const QString without_cue = scratch.filePath(QStringLiteral("without-cue"));
        const QString silent_runtime = scratch.filePath(QStringLiteral("run-silent"));
        const QString pulse_runtime = scratch.filePath(QStringLiteral("run-pulse"));
        const QString pulse_home = scratch.filePath(QStringLiteral("home"));
        for (const QString& dir : {with_cue, without_cue, silent_runtime, pulse_home})
            QDir().mkpath(dir);
        QFile::setPermissions(silent_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner);
        QFile cue(with_cue + QStringLiteral("/CHARGE.WAV"));
        if (!cue.open(QIODevice::WriteOnly) || cue.write(tone_wav()) < 0)
            throw failure("cannot write the cue file");
        cue.close();

        XServer x;
        const Program game{"zelmora", QStringLiteral(ZELMORA_PROGRAM)};
        const Program buttons{"bare window", QStringLiteral(BARE_WINDOW_PROGRAM)};
        const Program buttons_and_cue{"bare window + cue",
                                      QStringLiteral(BARE_CUE_WINDOW_PROGRAM)};
        const Program empty{"empty window", QStringLiteral(EMPTY_WINDOW_PROGRAM)};
        const std::vector<Scenario> scenarios{
            {"no sound server, no CHARGE.WAV", false, false, &buttons},
            {"no sound server, CHARGE.WAV in the working directory", false, true, &buttons_and_cue},
            {"PulseAudio null sink, CHARGE.WAV in the working directory", true, true,
             &buttons_and_cue},
        };

        std::printf("start-up and memory on Xvfb %s: medians of %d runs each, after a warm-up run\n",
                    x.display().constData(), runs);
        bool met = true;
        for (const Scenario& scenario : scenarios) {
            std::unique_ptr<SoundServer> sound;
            const QString runtime = scenario.sound_server ? pulse_runtime : silent_runtime;
            if (scenario.sound_server)
                sound = std::make_unique<SoundServer>(pulse_runtime, pulse_home);

            // All programs see the same environment; without a server the socket named
            // is missing, so that no client starts one.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
            environment.insert(QStringLiteral("PULSE_SERVER"),
                               QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
            const QString directory = scenario.cue_file ? with_cue : without_cue;

            const std::vector<const Program*> programs{&game, scenario.floor, &empty};
            std::vector<std::vector<Sample>> samples(programs.size());
            for (const Program* program : programs)
                run_once(x, *program, environment, directory);
            // Alternating the programs spreads any drift of the machine over all of them.
            for (int r = 0; r < runs; ++r) {
                for (std::size_t p = 0; p < programs.size(); ++p)
                    samples[p].push_back(run_once(x, *programs[p], environment, directory));
            }

            std::printf("\n%s\n", scenario.label);
            std::printf("  %-18s %-22s %12s  %s\n", "", "mapped after (range)", "CPU by 2 s",
                        "VmRSS at 2 s (anon + file)");
            for (std::size_t p = 0; p < programs.size(); ++p)
                print_row(*programs[p], samples[p]);
            const Sample of_game = median_of(samples[0]);
            const Sample of_floor = median_of(samples[1]);
            const Sample of_empty = median_of(samples[2]);
            const double time_ratio = of_game.mapped_ms / of_floor.mapped_ms;
            const double memory_ratio = of_game.rss_kib / of_floor.rss_kib;
            std::printf("  zelmora / %s: time %.2f, memory %.2f"
                        " (goal %.2f each: time %s, memory %s)\n",
                        scenario.floor->label, time_ratio, memory_ratio, goal_ratio,
                        verdict(time_ratio), verdict(memory_ratio));
            std::printf("  zelmora / %s: time %.2f, memory %.2f (for reference)\n", empty.label,
                        of_game.mapped_ms / of_empty.mapped_ms, of_game.rss_kib / of_empty.rss_kib);
            std::fflush(stdout);
            met = met && time_ratio <= goal_ratio && memory_ratio <= goal_ratio;
        }
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 2;
    }
}
