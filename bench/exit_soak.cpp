// Starts the real game again and again on a private desktop, closes its window as a window
// manager would, and counts how each run ended: every run must end with status 0, whether the
// start-up cue is playing, is still loading or is missing when the close request comes.
//
// Usage: exit_soak [--busy] [--churn] [cycles [case...]]; the exit status is 1 when a run ended
// otherwise.
#include "desktop.h"
#include "x_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Far longer than any start or exit takes; a run that needs more counts as hung.
constexpr auto patience = 20s;

enum class Close { once_mapped, once_streaming };

struct Case {
    const char* name;
    const char* what;
    // Seconds of tone in CHARGE.WAV; none when the working directory holds no such file.
    double cue_seconds;
    Close close;
    // After the stream opens, the close request waits a random time within these bounds.
    Milliseconds least_delay;
    Milliseconds most_delay;
    // Whether the case runs when none is named.
    bool by_default;
};

const Case cases[] = {
    {"playing", "a 3 s cue, closed 0 to 300 ms after its stream opens", 3.0,
     Close::once_streaming, 0ms, 300ms, true},
    {"loading", "a 47 s cue, about the longest the game plays, closed as soon as the window is mapped",
     47.0, Close::once_mapped, 0ms, 0ms, true},
    {"silent", "no cue file, closed as soon as the window is mapped", 0.0, Close::once_mapped, 0ms,
     0ms, true},
    {"ending", "a 0.25 s cue, closed 200 to 300 ms after its stream opens, as it ends", 0.25,
     Close::once_streaming, 200ms, 300ms, false},
};

std::runtime_error failure(const std::string& what)
{
    return std::runtime_error(what);
}

// The top-level windows that the X server maps, told apart by the process that made them.
class MapWatch {
public:
    explicit MapWatch(const QString& display)
        : x_(xcb_connect(display.toLocal8Bit().constData(), nullptr), xcb_disconnect)
    {
        if (xcb_connection_has_error(x_.get()))
            throw failure("cannot connect to the X server " + display.toStdString());
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_.get(), root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_.get());
    }

    xcb_connection_t* connection() const { return x_.get(); }

    // The window of the process once it is mapped; none when that takes too long.
    std::optional<xcb_window_t> wait_for_map(qint64 pid, Clock::time_point deadline)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_.get())) {
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                if (map && window_property(x_.get(), window, "_NET_WM_PID")
                               == std::vector{static_cast<std::uint32_t>(pid)})
                    return window;
            }
            if (xcb_connection_has_error(x_.get()))
                throw failure("lost the connection to the X server");
            const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return std::nullopt;
            pollfd watched{xcb_get_file_descriptor(x_.get()), POLLIN, 0};
            ::poll(&watched, 1, static_cast<int>(left.count()));
        }
    }

private:
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x_;
};

// The playback streams that open on the sound server, as its event subscription tells them.
class StreamWatch {
public:
    explicit StreamWatch(const Desktop& desktop)
    {
        subscriber_.setProgram(QStringLiteral("pactl"));
        subscriber_.setArguments({QStringLiteral("subscribe")});
        subscriber_.setProcessEnvironment(desktop.environment());
        subscriber_.setStandardInputFile(QProcess::nullDevice());
        subscriber_.start();
        if (!subscriber_.waitForStarted(10'000))
            throw failure("cannot start pactl subscribe");
        // The subscription holds once it tells of a change made here; the sink ends unmuted.
        const auto deadline = Clock::now() + patience;
        const QStringList toggle{QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                                 QStringLiteral("toggle")};
        do {
            desktop.run(QStringLiteral("pactl"), toggle);
        } while (!wait_for_line("on sink", Clock::now() + 100ms) && Clock::now() < deadline);
        if (Clock::now() >= deadline)
            throw failure("pactl subscribe tells no events");
        desktop.run(QStringLiteral("pactl"), {QStringLiteral("set-sink-mute"),
                                              QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0")});
    }

    ~StreamWatch()
    {
        subscriber_.kill();
        subscriber_.waitForFinished(5'000);
    }

    StreamWatch(const StreamWatch&) = delete;
    StreamWatch& operator=(const StreamWatch&) = delete;

    // Drops what was told before.
    void forget()
    {
        subscriber_.waitForReadyRead(0);
        subscriber_.readAll();
    }

    // Whether a stream has opened since the last look, waiting for one until the deadline.
    bool opened(Clock::time_point deadline) { return wait_for_line("'new' on sink-input", deadline); }

private:
    bool wait_for_line(const char* text, Clock::time_point deadline)
    {
        for (;;) {
            while (subscriber_.canReadLine()) {
                if (subscriber_.readLine().contains(text))
                    return true;
            }
            const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
            if (!subscriber_.waitForReadyRead(static_cast<int>(std::max(left, 0ms).count()))
                && (left <= 0ms || subscriber_.state() == QProcess::NotRunning))
                return false;
        }
    }

    QProcess subscriber_;
};

// Keeps every core busy while it lives, for a machine under load.
class BusyCores {
public:
    BusyCores()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            threads_.emplace_back([](const std::stop_token& stop) {
                while (!stop.stop_requested()) {
                }
            });
        }
    }

private:
    std::vector<std::jthread> threads_;
};

// Keeps the sound server telling its clients of changes to the sink, as a desktop where other
// programs start and stop sounds does, only without a pause.
class SinkChurn {
public:
    explicit SinkChurn(const Desktop& desktop)
    {
        for (int i = 0; i < loops; ++i) {
            loops_.push_back(std::make_unique<Child>(
                QStringLiteral("sh"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("while pactl set-sink-mute @DEFAULT_SINK@ toggle; "
                                           "do :; done")},
                desktop.environment(), desktop.own_file(QString()), QProcess::nullDevice(),
                QProcess::nullDevice()));
        }
    }

private:
    static constexpr int loops = 4;
    std::vector<std::unique_ptr<Child>> loops_;
};

struct Run {
    bool mapped = false;
    bool module_before_close = false;
    bool stream_before_close = false;
    bool hung = false;
    bool crashed = false;
    // The exit status, or the signal when the run crashed.
    int code = 0;
    std::vector<std::string> errors;
    double seconds = 0;
};

struct Tally {
    int runs = 0;
    int not_mapped = 0;
    int modules_before_close = 0;
    int streams_before_close = 0;
    int status_zero = 0;
    int hung = 0;
    int aborts = 0;
    std::map<int, int> other_statuses;
    std::map<int, int> by_signal;
    std::map<std::string, int> errors;
    std::vector<double> seconds;

    void add(const Run& run)
    {
        ++runs;
        not_mapped += run.mapped ? 0 : 1;
        modules_before_close += run.module_before_close ? 1 : 0;
        streams_before_close += run.stream_before_close ? 1 : 0;
        if (run.hung)
            ++hung;
        else if (run.crashed)
            ++by_signal[run.code];
        else if (run.code == 0)
            ++status_zero;
        else
            ++other_statuses[run.code];
        bool aborted = false;
        for (const std::string& line : run.errors) {
            ++errors[line];
            aborted = aborted || line.find("Assertion") != std::string::npos
                || line.find("Aborting") != std::string::npos;
        }
        aborts += aborted ? 1 : 0;
        seconds.push_back(run.seconds);
    }

    bool all_zero() const { return status_zero == runs; }
};

std::vector<std::string> lines_of(const QString& file_name)
{
    QFile file(file_name);
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.push_back(line.trimmed().toStdString());
    }
    return lines;
}

// Whether the game has loaded its sound module, which it does once it has a cue it can play.
bool sound_module_loaded(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(ZELMORA_SOUND_MODULE);
}

Run run_once(const Desktop& desktop, MapWatch& x, StreamWatch& streams, const Case& c,
             const QString& directory, Milliseconds delay)
{
    const QString log = desktop.own_file(QStringLiteral("program.log"));
    Run run;
    const auto started = Clock::now();
    {
        Child game(QStringLiteral(ZELMORA_PROGRAM), {}, desktop.environment(), directory, log,
                   log);
        QProcess& process = game.process();
        const std::optional<xcb_window_t> window
            = x.wait_for_map(process.processId(), started + patience);
        run.mapped = window.has_value();
        if (window) {
            if (c.close == Close::once_streaming) {
                run.stream_before_close = streams.opened(started + patience);
                std::this_thread::sleep_for(delay);
            } else {
                run.stream_before_close = streams.opened(Clock::now());
            }
            run.module_before_close = sound_module_loaded(process.processId());
            request_close(x.connection(), *window);
        }
        run.hung = !process.waitForFinished(static_cast<int>(Milliseconds(patience).count()));
        run.crashed = process.exitStatus() == QProcess::CrashExit;
        run.code = process.exitCode();
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.errors = lines_of(log);
    return run;
}

std::string signal_name(int signal)
{
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

void print(const Case& c, Tally& tally)
{
    std::sort(tally.seconds.begin(), tally.seconds.end());
    std::printf("\n%s: %s\n", c.name, c.what);
    std::printf("  runs %d, median %.2f s, slowest %.2f s; window not mapped %d\n", tally.runs,
                tally.seconds[tally.seconds.size() / 2], tally.seconds.back(), tally.not_mapped);
    std::printf("  at the close request: sound module loaded %d, stream open %d\n",
                tally.modules_before_close, tally.streams_before_close);
    const auto total = [](const std::map<int, int>& counts) {
        int sum = 0;
        for (const auto& [key, count] : counts)
            sum += count;
        return sum;
    };
    std::printf("  status 0: %d  other status: %d  signals: %d  hung: %d  with an abort "
                "message: %d\n",
                tally.status_zero, total(tally.other_statuses), total(tally.by_signal), tally.hung,
                tally.aborts);
    for (const auto& [code, count] : tally.other_statuses)
        std::printf("    status %d: %d\n", code, count);
    for (const auto& [signal, count] : tally.by_signal)
        std::printf("    %s: %d\n", signal_name(signal).c_str(), count);
    for (const auto& [line, count] : tally.errors)
        std::printf("    %5d x %s\n", count, line.c_str());
    std::fflush(stdout);
}

// The cue of the case in a working directory of its own, made once for all its runs.
QString prepare(const Desktop& desktop, const Case& c)
{
    const QString directory = desktop.own_file(QString::fromLatin1(c.name));
    if (!QDir().mkpath(directory))
        throw failure("cannot make " + directory.toStdString());
    if (c.cue_seconds > 0) {
        desktop.run(QStringLiteral("sox"),
                    {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                     QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                     QStringLiteral("16"), QDir(directory).filePath(QStringLiteral("CHARGE.WAV")),
                     QStringLiteral("synth"), QString::number(c.cue_seconds),
                     QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                     QStringLiteral("0.5")});
    }
    return directory;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool busy = arguments.removeAll(QStringLiteral("--busy")) > 0;
    const bool churn = arguments.removeAll(QStringLiteral("--churn")) > 0;
    bool counted = true;
    const int cycles = arguments.isEmpty() ? 1000 : arguments.takeFirst().toInt(&counted);
    std::vector<const Case*> chosen;
    for (const QString& name : arguments) {
        const auto found = std::find_if(std::begin(cases), std::end(cases),
                                        [&](const Case& c) { return name == c.name; });
        if (found == std::end(cases))
            counted = false;
        else
            chosen.push_back(found);
    }
    if (arguments.isEmpty()) {
        for (const Case& c : cases) {
            if (c.by_default)
                chosen.push_back(&c);
        }
    }
    if (!counted || cycles < 1) {
        std::fprintf(stderr, "usage: exit_soak [--busy] [--churn] [cycles [case...]]; cases:");
        for (const Case& c : cases)
            std::fprintf(stderr, " %s", c.name);
        std::fprintf(stderr, "\n");
        return 2;
    }

    try {
        Desktop desktop(Desktop::SoundTransport::shared_memory);
        MapWatch x(desktop.display());
        StreamWatch streams(desktop);
        std::optional<BusyCores> load;
        if (busy)
            load.emplace();
        std::optional<SinkChurn> changes;
        if (churn)
            changes.emplace(desktop);
        std::printf("%d start-and-close cycles of each case on Xvfb %s with a PulseAudio null "
                    "sink%s%s\n",
                    cycles, qPrintable(desktop.display()), busy ? ", every core kept busy" : "",
                    churn ? ", the sink changing all the time" : "");
        std::mt19937 random(1);
        bool all_zero = true;
        for (const Case* c : chosen) {
            const QString directory = prepare(desktop, *c);
            std::uniform_int_distribution<int> delay(static_cast<int>(c->least_delay.count()),
                                                     static_cast<int>(c->most_delay.count()));
            Tally tally;
            for (int i = 0; i < cycles; ++i) {
                streams.forget();
                tally.add(run_once(desktop, x, streams, *c, directory, Milliseconds(delay(random))));
            }
            print(*c, tally);
            all_zero = all_zero && tally.all_zero();
        }
        return all_zero ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exit_soak: %s\n", error.what());
        return 2;
    }
}
