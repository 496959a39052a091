// Plays a million random clicks, hints and new games on an offscreen window, checking the table after each.
#include "form1.h"
#include "invariants.h"
#include "seeded_random.h"
#include "sound_player.h"
#include "table_dump.h"
#include "window_clicks.h"

#include <QApplication>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// Counts the cues and keeps nothing else, so that the memory figures show only the game's own.
class CountingSound final : public SoundPlayer {
public:
    void play_sound(const std::string& name) override
    {
        if (name == "APPLAUSE.WAV")
            ++applause;
    }

    long applause = 0;
};

long resident_kib()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

enum Event { card_click, hint_press, new_press };
constexpr std::array<const char*, 3> event_names{"click", "Hint", "New"};

// Mostly clicks on cards, with enough hints that many games are played down to the last pair
// and enough new games that every stage of a game comes round again and again.
constexpr double click_weight = 85;
constexpr double hint_weight = 14;
constexpr double new_weight = 1;

// Events played before the first memory figure, so that the caches Qt fills on the first
// paints and deals are not counted as growth.
constexpr long warm_up_events = 20000;

// The resident memory may move by a few pages as the allocator reuses its free lists; more
// than this over a million events is growth.
constexpr long allowed_growth_kib = 512;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const long events = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const auto seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))
                               : std::random_device{}();
    if (events <= 0) {
        std::fprintf(stderr, "usage: soak [events [seed]]\n");
        return 2;
    }
    std::printf("soak: %ld events, seed %u\n", events, seed);

    SeededRandom random(seed);
    CountingSound sound;
    Form1 form(random, sound);
    if (!show_window(form)) {
        std::fprintf(stderr, "soak: the window was never exposed\n");
        return 1;
    }

    // The events come from their own engine, so that the deals stay those of the seed.
    std::mt19937_64 engine(seed);
    std::discrete_distribution<int> pick_event({click_weight, hint_weight, new_weight});
    std::uniform_int_distribution<int> pick_place(0, 51);

    const long rss_start = resident_kib();
    long rss_warm = rss_start;
    std::array<long, event_names.size()> counts{};
    long games_cleared = 0;
    const auto started = std::chrono::steady_clock::now();
    auto warm_started = started;

    for (long i = 0; i < events; ++i) {
        const auto event = static_cast<Event>(pick_event(engine));
        const int place = pick_place(engine);
        const bool had_cards = form.cards_left > 0;
        switch (event) {
        case card_click:
            click_place(form, place);
            break;
        case hint_press:
            click_at(form, form.cmdHint->geometry().center());
            break;
        case new_press:
            click_at(form, form.cmdNew->geometry().center());
            break;
        }
        // The event loop gets its turn after each event, as it does for a player, so that
        // the window repaints.
        QCoreApplication::processEvents();
        ++counts[event];
        if (had_cards && form.cards_left == 0)
            ++games_cleared;

        const std::string failed = invariant_violations(form);
        if (!failed.empty()) {
            std::printf("soak: FAILED at event %ld (%s", i, event_names[event]);
            if (event == card_click)
                std::printf(" on place %d", place);
            std::printf("), run seed %u, game seed %u\n%s%s", seed, random.seed(), failed.c_str(),
                        table_dump(form).c_str());
            return 1;
        }
        if (i + 1 == warm_up_events) {
            rss_warm = resident_kib();
            warm_started = std::chrono::steady_clock::now();
        }
    }

    const auto ended = std::chrono::steady_clock::now();
    const long rss_end = resident_kib();
    const double seconds = std::chrono::duration<double>(ended - started).count();
    std::printf("events: %ld clicks, %ld Hint, %ld New; %ld games cleared, %ld applause cues\n",
                counts[card_click], counts[hint_press], counts[new_press], games_cleared,
                sound.applause);
    std::printf("speed: %.0f events/s (%.1f s)\n", static_cast<double>(events) / seconds, seconds);
    std::printf("VmRSS: %ld KiB at start, %ld KiB after %ld events, %ld KiB at the end\n",
                rss_start, rss_warm, warm_up_events, rss_end);
    if (events > warm_up_events) {
        const double steady = std::chrono::duration<double>(ended - warm_started).count();
        std::printf("after warm-up: %.0f events/s, VmRSS %+ld KiB\n",
                    static_cast<double>(events - warm_up_events) / steady, rss_end - rss_warm);
        if (rss_end - rss_warm > allowed_growth_kib) {
            std::printf("soak: FAILED, the resident memory grew by %ld KiB\n", rss_end - rss_warm);
            return 1;
        }
    }
    std::printf("soak: passed, seed %u\n", seed);
    return 0;
}
