// Times one click that takes a pair off and one press of "Hint" on a full, shown offscreen window.
#include "form1.h"
#include "recording_sound.h"
#include "scripted_random.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A source that always yields 0 lays the 2s at places 50 and 51, at the bottom of columns 0 and 1,
// and the hint on the full table takes those two.
struct ShownTable {
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};

    ShownTable()
    {
        form.show();
        QCoreApplication::processEvents();
    }

    // Puts the pair back as the deal left it, and lets the window repaint as it does between two
    // clicks of a game.
    void put_back_the_2s()
    {
        form.Image1[50]->show();
        form.Image1[51]->show();
        form.cards_left = 52;
        QCoreApplication::processEvents();
    }
};

// Only the call is timed, by the steady clock: pausing the library's timer around the set-up and
// the putting back would itself cost about as much as the call. The iterations are counted out,
// since the untimed repaint of each one takes many times longer than the call.
template <typename SetUp, typename Call>
void time_calls(benchmark::State& state, SetUp set_up, Call call)
{
    ShownTable table;
    for (auto _ : state) {
        set_up(table.form);
        const auto start = std::chrono::steady_clock::now();
        call(table.form);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        table.put_back_the_2s();
    }
}

// The first 2 is picked outside the timed call, so that the timed click takes the pair off.
void Image1_Click_takes_a_pair_off(benchmark::State& state)
{
    const auto pick_the_first_2 = [](Form1& form) { form.Image1_Click(50); };
    time_calls(state, pick_the_first_2, [](Form1& form) { form.Image1_Click(51); });
}

void cmdHint_Click_full_table(benchmark::State& state)
{
    time_calls(state, [](Form1&) {}, [](Form1& form) { form.cmdHint_Click(); });
}

BENCHMARK(Image1_Click_takes_a_pair_off)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK(cmdHint_Click_full_table)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
