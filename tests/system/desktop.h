// A private desktop for one test: an X server, a sound server with a silent sink, a home and a
// working directory of its own, all stopped and removed when the test ends.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

// A process that a test started: stopped when its owner goes, and sent SIGTERM by the system
// should the test process die first.
class Child {
public:
    // Output and errors go to files: a pipe that nobody reads would stall a chatty process.
    Child(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& environment, const QString& directory,
          const QString& output_file, const QString& log_file);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    QProcess& process() { return process_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    QProcess process_;
};

class Desktop {
public:
    // The recording's format: what the sink's monitor is read as.
    static constexpr int sample_rate = 44100;

    // How the program's sound reaches the server: by the socket alone, which is all the tests
    // need, or through shared memory too, as on a player's desktop.
    enum class SoundTransport { socket, shared_memory };

    explicit Desktop(SoundTransport transport = SoundTransport::socket);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    QString display() const { return display_; }
    QDir home() const;
    QDir work() const;
    // A file of the test's own, outside the home and the working directory.
    QString own_file(const QString& name) const;

    // The session's environment, for the program and the tools alike.
    QProcessEnvironment environment() const;
    // The scale factor of Qt programs started from now on, as a user of a high-resolution screen
    // sets it.
    void set_scale_factor(double factor);

    // Runs a tool to its end in the working directory and gives what it wrote; none when it
    // fails, and throws when it cannot be run at all.
    std::optional<QByteArray> attempt(const QString& program, const QStringList& arguments) const;
    // The same for a tool that must succeed; throws when it fails.
    QByteArray run(const QString& program, const QStringList& arguments) const;

    // Every entry under the home and the working directory, with its size and time of change.
    std::map<std::string, std::string> files() const;

    // Starts recording everything the sink plays, and returns once the sink plays in real time.
    void start_recording();
    // The number of samples recorded so far: the recording's "now".
    qint64 recorded() const;
    // Seconds from sample `from` to the first sound before sample `to`, or none when those
    // samples, once all recorded, are silent.
    std::optional<double> first_sound(qint64 from, qint64 to) const;

    // The tail of every log, for a failure message.
    std::string logs() const;

private:
    void start_x_server();
    void start_sound_server();
    qint64 sink_latency_usec() const;

    SoundTransport transport_;
    QTemporaryDir root_;
    QString display_;
    QString scale_factor_;
    std::unique_ptr<Child> x_server_;
    std::unique_ptr<Child> sound_server_;
    std::unique_ptr<Child> recorder_;
};
