// Tests of the deal driver: its tries, the layout check, and that every accepted deal can be cleared.
#include "form1.h"
#include "invariants.h"
#include "random_edges.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "seeded_random.h"
#include "table_dump.h"
#include "window_clicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Layout = std::array<std::int16_t, 52>;

// On zeros no mixing moves anything: each pass lays the last pair of the list in rank order
// on the two highest columns with room, the first card on the higher one.
constexpr Layout zeros_layout{
    11, 10, 21, 20, 31, 30, 41, 40, 51, 50,
    9,  8,  19, 18, 29, 28, 39, 38, 49, 48,
    7,  6,  17, 16, 27, 26, 37, 36, 47, 46,
    5,  4,  15, 14, 25, 24, 35, 34, 45, 44,
    3,  2,  13, 12, 23, 22, 33, 32, 43, 42,
    1,  0};

// Draws of a try that lays all 26 pairs: the pair list, then one mix for each laying pass.
constexpr std::size_t complete_try_draws = 202 + 26 * 66;

// Alternating 0 and the largest value makes every mix exchange its first entry with the one
// before the last, so each pair goes to the highest and the lowest column with room. That
// fills the columns from both ends, and after 25 pairs only column 4 has room: the try fails.
// Every try draws an even count and so sees the same values.
const std::vector<float> failing_values{0.0f, largest_below_one};
constexpr std::size_t failed_try_draws = 202 + 25 * 66;

std::vector<float> failing_then_zeros()
{
    std::vector<float> values;
    for (std::size_t i = 0; i < failed_try_draws; ++i)
        values.push_back(failing_values[i % 2]);
    values.resize(failed_try_draws + complete_try_draws, 0.0f);
    return values;
}

struct TriesCase {
    std::string name;
    std::vector<float> values;
    std::size_t draws;
    bool complete;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const TriesCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class DealTries : public testing::TestWithParam<TriesCase> {};

// The count of draws tells the count of tries: each try draws at least the pair list's 202.
TEST_P(DealTries, StopAtTheFirstCompleteLayoutOrAfterTheHundredth)
{
    ScriptedRandom random(GetParam().values);
    RecordingSound sound;
    Form1 form(random, sound);

    form.Form_Load();

    EXPECT_EQ(random.draws, GetParam().draws);
    EXPECT_EQ(form.check(), GetParam().complete);
    EXPECT_EQ(invariant_violations(form), "") << table_dump(form);
    if (GetParam().complete) {
        EXPECT_EQ(form.dealt_card, zeros_layout);
        EXPECT_EQ(form.shown_card, zeros_layout) << table_dump(form);
    } else {
        // The last try's layout is shown all the same, its two empty places reading card 0.
        for (std::size_t p = 0; p < 52; ++p) {
            const bool empty = p == 34 || p == 44;
            EXPECT_EQ(form.place_taken[p], empty ? 0 : 1) << "place " << p;
            if (form.dealt_card[p] != 0) {
                EXPECT_EQ(form.shown_card[p], form.dealt_card[p]) << "place " << p;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DealTries,
    testing::Values(TriesCase{"first_try_complete", {0.0f}, complete_try_draws, true},
                    TriesCase{"second_try_complete", failing_then_zeros(),
                              failed_try_draws + complete_try_draws, true},
                    TriesCase{"every_try_fails", failing_values, 100 * failed_try_draws, false}),
    [](const testing::TestParamInfo<TriesCase>& info) { return info.param.name; });

Layout identity()
{
    Layout layout{};
    std::iota(layout.begin(), layout.end(), std::int16_t{0});
    return layout;
}

Layout changed(Layout layout, std::size_t place, std::int16_t card)
{
    layout[place] = card;
    return layout;
}

struct CheckCase {
    std::string name;
    Layout layout;
    bool complete;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const CheckCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class LayoutCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(LayoutCheck, AcceptsEveryCardOnExactlyOnePlace)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    form.dealt_card = GetParam().layout;

    EXPECT_EQ(form.check(), GetParam().complete);
    EXPECT_EQ(form.dealt_card, GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutCheck,
    testing::Values(CheckCase{"card_number_order", identity(), true},
                    CheckCase{"zeros_deal", zeros_layout, true},
                    CheckCase{"all_empty", Layout{}, false},
                    CheckCase{"two_places_empty", changed(changed(identity(), 34, 0), 44, 0), false},
                    CheckCase{"card_0_missing", changed(identity(), 0, 51), false},
                    CheckCase{"card_51_missing", changed(identity(), 51, 50), false},
                    CheckCase{"card_25_twice", changed(identity(), 26, 25), false}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(DealDriver, ClearingEmptiesTheWholeLayout)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    form.dealt_card = identity();
    form.place_taken.fill(1);

    form.обнулить_пустые_места();

    EXPECT_EQ(form.dealt_card, Layout{});
    EXPECT_EQ(form.place_taken, Layout{});
}

// The pair list keeps its order after the deal, and its pair 0 was laid last; so taking the
// pairs off from pair 0 up is the reverse of the order in which they were laid.
TEST(DealDriver, EveryAcceptedDealClearsInReverseOrderOfLaying)
{
    SeededRandom random(1);
    RecordingSound sound;
    Form1 form(random, sound);
    ASSERT_TRUE(show_window(form));

    int accepted = 0;
    for (int game = 0; game < 100; ++game) {
        if (game > 0)
            click_at(form, form.cmdNew->geometry().center());
        const std::string seed = "seed " + std::to_string(random.seed());
        if (!form.check())
            continue;
        ++accepted;
        // The first pair laid is always the two black aces, the spade at the top of the last column.
        EXPECT_EQ(form.shown_card[9], 50) << seed;
        for (std::size_t k = 0; k < 26; ++k) {
            for (const std::int16_t card : {form.pair_first[k], form.pair_second[k]}) {
                const auto at = std::find(form.shown_card.begin(), form.shown_card.end(), card);
                const auto place = static_cast<std::size_t>(at - form.shown_card.begin());
                ASSERT_TRUE(place + 10 > 51 || form.Image1[place + 10]->isHidden())
                    << seed << ": card " << card << " at " << place << " is covered\n" << table_dump(form);
                click_place(form, static_cast<int>(place));
            }
            ASSERT_EQ(form.cards_left, 50 - 2 * static_cast<int>(k))
                << seed << ": pair " << k << " was not taken off\n" << table_dump(form);
        }
        EXPECT_EQ(invariant_violations(form), "") << seed;
    }
    EXPECT_GT(accepted, 90);
}

} // namespace
