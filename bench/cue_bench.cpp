// Times how long a cue request holds the window up while the longest cue the game takes is still
// loading, for each sample size: Qt lets go of the earlier cue only once its load has ended.
#include "cue_file.h"
#include "qt_sound_player.h"
#include "wav_bytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

bool ready(const QtSoundPlayer& player)
{
    const QDeadlineTimer patience(20'000);
    while (player.effect().status() != QSoundEffect::Ready && !patience.hasExpired())
        QTest::qWait(1);
    return player.effect().status() == QSoundEffect::Ready;
}

// The argument is the sample size in bits; the time is that of the second request, and the
// counter the first request's own time, spent reading and copying the longest cue.
void request_while_the_longest_cue_loads(benchmark::State& state)
{
    QTemporaryDir directory;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(directory.path());
    const auto bits = static_cast<quint16>(state.range(0));
    const quint16 frame = 2 * bits / 8;
    const qint64 longest
        = bits == 24 ? cue_limits::longest_24_bit_samples : cue_limits::longest_samples;
    write_file(QStringLiteral("LONGEST.WAV"), tone(2, bits, 44100, longest / frame * frame));
    write_file(QStringLiteral("SHORT.WAV"), short_cue());
    QtSoundPlayer player;
    player.play_sound("LONGEST.WAV");
    if (!ready(player))
        state.SkipWithError("the longest cue does not play");

    double first_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        player.play_sound("LONGEST.WAV");
        const auto loading = Clock::now();
        player.play_sound("SHORT.WAV");
        const auto answered = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(answered - loading).count());
        first_ms += std::chrono::duration<double, std::milli>(loading - start).count();
        if (!ready(player)) {
            state.SkipWithError("the short cue does not play");
            break;
        }
    }
    state.counters["first_request_ms"]
        = benchmark::Counter(first_ms, benchmark::Counter::kAvgIterations);
    QDir::setCurrent(previous);
}

BENCHMARK(request_while_the_longest_cue_loads)
    ->ArgName("bits")
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
