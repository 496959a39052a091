// Times one whole deal on an offscreen window, its picture arrangement included.
#include "form1.h"
#include "recording_sound.h"
#include "seeded_random.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The first deal runs before the window shows and every later one on the shown window, where
// hiding and showing the 52 boxes costs more; the argument picks which of the two is timed.
void deal(benchmark::State& state)
{
    SeededRandom random(1);
    RecordingSound sound;
    Form1 form(random, sound);
    form.Form_Load();
    if (state.range(0) != 0)
        form.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        form.раздача();
        state.PauseTiming();
        // The window repaints between deals, as it does in a game.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(deal)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
