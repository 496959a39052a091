// A private desktop for one test: an X server, a sound server with a silent sink, a home and a
// working directory of its own, all stopped and removed when the test ends.
#include "desktop.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sys/prctl.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString sink = QStringLiteral("speakers");

// A sample louder than this is sound; an idle sink records exact zeros.
constexpr int loud = 256;

// A recording's timing holds once the sink's latency is below this: a null sink renders up to
// two seconds ahead until a client asks it for a short latency, and then catches up.
constexpr qint64 settled_latency_usec = 50'000;

std::runtime_error failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

QString tail(const QString& file_name)
{
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 keep = 3000;
    if (file.size() > keep)
        file.seek(file.size() - keep);
    return QString::fromLocal8Bit(file.readAll());
}

void wait_a_little()
{
    QThread::msleep(20);
}

} // namespace

Child::Child(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment, const QString& directory,
             const QString& output_file, const QString& log_file)
{
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(directory);
    process_.setStandardInputFile(QProcess::nullDevice());
    if (output_file == log_file) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(log_file);
    } else {
        process_.setStandardOutputFile(output_file.isEmpty() ? QProcess::nullDevice()
                                                             : output_file);
        process_.setStandardErrorFile(log_file);
    }
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(10'000))
        throw failure(QStringLiteral("cannot start %1: %2").arg(program, process_.errorString()));
}

Child::~Child()
{
    if (!running())
        return;
    process_.terminate();
    if (!process_.waitForFinished(5'000)) {
        process_.kill();
        process_.waitForFinished(5'000);
    }
}

Desktop::Desktop(SoundTransport transport)
    : transport_(transport)
    , root_(QDir::temp().filePath(QStringLiteral("zelmora-system-XXXXXX")))
{
    if (!root_.isValid())
        throw failure(QStringLiteral("cannot make a temporary directory: ") + root_.errorString());
    const QDir root(root_.path());
    for (const char* dir : {"home", "work", "runtime", "sound-state"}) {
        if (!root.mkdir(QString::fromLatin1(dir)))
            throw failure(QStringLiteral("cannot make ") + root.filePath(QString::fromLatin1(dir)));
    }
    // Qt and PulseAudio insist that the runtime directory is the user's alone.
    QFile::setPermissions(own_file(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The sound server starts first, without a display, so that it reaches for nothing of X.
    start_sound_server();
    start_x_server();
}

Desktop::~Desktop() = default;

QDir Desktop::home() const
{
    return QDir(own_file(QStringLiteral("home")));
}

QDir Desktop::work() const
{
    return QDir(own_file(QStringLiteral("work")));
}

QString Desktop::own_file(const QString& name) const
{
    return QDir(root_.path()).filePath(name);
}

QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"),
                       qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("LANG"),
                       qEnvironmentVariable("LANG", QStringLiteral("C.UTF-8")));
    environment.insert(QStringLiteral("HOME"), home().path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), own_file(QStringLiteral("runtime")));
    // A named server is never autospawned in its place.
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + own_file(QStringLiteral("runtime/pulse/native")));
    if (!display_.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display_);
    if (!scale_factor_.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale_factor_);
    return environment;
}

void Desktop::set_scale_factor(double factor)
{
    scale_factor_ = QString::number(factor);
}

std::optional<QByteArray> Desktop::attempt(const QString& program,
                                           const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(work().path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10'000))
        throw failure(QStringLiteral("cannot run %1: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished(5'000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QByteArray Desktop::run(const QString& program, const QStringList& arguments) const
{
    auto output = attempt(program, arguments);
    if (!output)
        throw failure(
            QStringLiteral("%1 %2 failed").arg(program, arguments.join(QLatin1Char(' '))));
    return *output;
}

std::map<std::string, std::string> Desktop::files() const
{
    std::map<std::string, std::string> entries;
    for (const QDir& top : {home(), work()}) {
        QDirIterator it(top.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString state = entry.isDir()
                ? QStringLiteral("directory")
                : QStringLiteral("%1 bytes, changed %2")
                      .arg(entry.size())
                      .arg(entry.lastModified().toString(Qt::ISODateWithMs));
            entries[QDir(root_.path()).relativeFilePath(entry.filePath()).toStdString()]
                = state.toStdString();
        }
    }
    return entries;
}

void Desktop::start_x_server()
{
    // Xvfb picks a free display itself and writes its number to the file given as stdout. The
    // screen holds the window at three times its size.
    const QString number_file = own_file(QStringLiteral("x-server.display"));
    x_server_ = std::make_unique<Child>(
        QStringLiteral("Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1700x1500x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        environment(), root_.path(), number_file, own_file(QStringLiteral("x-server.log")));
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline && x_server_->running()) {
        QFile file(number_file);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n')) {
                display_ = QStringLiteral(":") + QString::fromLatin1(text.trimmed());
                return;
            }
        }
        wait_a_little();
    }
    throw failure(QStringLiteral("Xvfb reported no display: ")
                  + tail(own_file(QStringLiteral("x-server.log"))));
}

void Desktop::start_sound_server()
{
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), own_file(QStringLiteral("sound-state")));
    // These flags let a user instance run as root too, where it only warns; it keeps no pid
    // file, asks for no real-time priority and never exits on its own.
    sound_server_ = std::make_unique<Child>(
        QStringLiteral("pulseaudio"),
        QStringList{QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--disable-shm=")
                        + (transport_ == SoundTransport::socket ? QStringLiteral("yes")
                                                                : QStringLiteral("no")),
                    QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                    QStringLiteral("-n"),
                    QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
                        + own_file(QStringLiteral("runtime/pulse/native")),
                    QStringLiteral("--load=module-null-sink sink_name=") + sink},
        environment, root_.path(), QString(), own_file(QStringLiteral("sound-server.log")));
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline && sound_server_->running()) {
        if (attempt(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink}))
            return;
        wait_a_little();
    }
    throw failure(QStringLiteral("PulseAudio did not come up: ")
                  + tail(own_file(QStringLiteral("sound-server.log"))));
}

qint64 Desktop::sink_latency_usec() const
{
    static const QRegularExpression latency(QStringLiteral("Latency: (\\d+) usec"));
    const auto match = latency.match(QString::fromLocal8Bit(
        run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")})));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void Desktop::start_recording()
{
    recorder_ = std::make_unique<Child>(
        QStringLiteral("parec"),
        QStringList{QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                    QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--rate=%1").arg(sample_rate), QStringLiteral("--channels=1"),
                    QStringLiteral("--latency-msec=10")},
        environment(), root_.path(), own_file(QStringLiteral("recording.raw")),
        own_file(QStringLiteral("recorder.log")));
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline && recorder_->running()) {
        const qint64 latency = sink_latency_usec();
        if (latency >= 0 && latency < settled_latency_usec && recorded() > 0)
            return;
        wait_a_little();
    }
    throw failure(QStringLiteral("the sink did not settle for recording: ")
                  + tail(own_file(QStringLiteral("recorder.log"))));
}

qint64 Desktop::recorded() const
{
    return QFileInfo(own_file(QStringLiteral("recording.raw"))).size() / 2;
}

std::optional<double> Desktop::first_sound(qint64 from, qint64 to) const
{
    QFile file(own_file(QStringLiteral("recording.raw")));
    if (!recorder_ || !file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("nothing is being recorded"));
    // The recording runs in real time; allow it that and a good margin on a busy machine.
    const auto deadline
        = Clock::now() + std::chrono::milliseconds((to - from) * 1000 / sample_rate) + 30s;
    qint64 next = from;
    while (next < to) {
        if (Clock::now() > deadline || !recorder_->running())
            throw failure(
                QStringLiteral("the recording stopped at sample %1 of %2").arg(next).arg(to));
        file.seek(next * 2);
        const QByteArray bytes = file.read((to - next) * 2);
        const qint64 count = bytes.size() / 2;
        for (qint64 i = 0; i < count; ++i) {
            const auto low = static_cast<unsigned char>(bytes[2 * i]);
            const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
            const auto sample = static_cast<std::int16_t>(low | (high << 8));
            if (sample > loud || sample < -loud)
                return static_cast<double>(next + i - from) / sample_rate;
        }
        next += count;
        if (next < to)
            wait_a_little();
    }
    return std::nullopt;
}

std::string Desktop::logs() const
{
    QString text;
    for (const char* name : {"program.log", "x-server.log", "sound-server.log", "recorder.log"}) {
        const QString log = tail(own_file(QString::fromLatin1(name)));
        if (!log.isEmpty())
            text += QStringLiteral("--- %1 ---\n%2\n").arg(QString::fromLatin1(name), log);
    }
    return text.toStdString();
}
