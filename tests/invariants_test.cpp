// Tests that the table state keeps its invariants through any run of clicks, hints and new games,
// and that whole games play out to an empty table.
#include "form1.h"
#include "invariants.h"
#include "recording_sound.h"
#include "seeded_random.h"
#include "table_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace {

bool shown(const Form1& form, int p)
{
    return !form.Image1[static_cast<std::size_t>(p)]->isHidden();
}

// The lowest shown card of column c, or -1; such a card is always open.
int lowest_in(const Form1& form, int c)
{
    for (int p = c + 50; p >= 0; p -= 10) {
        if (p <= 51 && shown(form, p))
            return p;
    }
    return -1;
}

// What clicks and hints leave alone: everything but the pick and cards_left, until a new game.
struct Dealt {
    std::array<std::int16_t, 52> shown_card;
    std::array<std::int16_t, 52> shown_rank;
    std::array<std::int16_t, 26> pair_first;
    std::array<std::int16_t, 26> pair_second;
    std::int16_t pair_count;
    std::array<std::int16_t, 52> place_taken;
    std::array<std::int16_t, 52> dealt_card;
    std::array<std::int16_t, 10> open_places;
    std::int16_t open_count;

    bool operator==(const Dealt&) const = default;
};

Dealt dealt(const Form1& form)
{
    return {form.shown_card,  form.shown_rank, form.pair_first,  form.pair_second, form.pair_count,
            form.place_taken, form.dealt_card, form.open_places, form.open_count};
}

// A pending pick always has the frame on its last card.
bool frame_on_the_pick(const Form1& form)
{
    if (form.picked_count == 0)
        return true;
    const int last = form.picked[static_cast<std::size_t>(form.picked_count - 1)];
    return !form.Shape1[0]->isHidden()
        && form.Shape1[0]->geometry() == form.Image1[static_cast<std::size_t>(last)]->geometry();
}

TEST(Invariants, HoldAfterEveryEventOfARandomRun)
{
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SeededRandom random(1000 * seed);
        RecordingSound sound;
        Form1 form(random, sound);
        form.Form_Load();
        ASSERT_EQ(invariant_violations(form), "") << "seed " << seed << " after start-up";

        std::mt19937 events(seed);
        for (int event = 0; event < 10000; ++event) {
            // Mostly clicks, half of them on open cards so that clicks take pairs off too.
            std::string what;
            const Dealt before = dealt(form);
            const unsigned roll = events() % 200;
            if (roll == 0) {
                what = "New";
                form.cmdNew_Click();
            } else if (roll < 40) {
                what = "Hint";
                form.cmdHint_Click();
            } else {
                int p = static_cast<int>(events() % 52);
                if (roll % 2 == 0)
                    p = std::max(lowest_in(form, static_cast<int>(events() % 10)), 0);
                what = "click on " + std::to_string(p);
                form.Image1_Click(static_cast<std::int16_t>(p));
            }
            const auto where = [&] {
                return "seed " + std::to_string(seed) + ", event " + std::to_string(event) + ": "
                    + what + "\n" + table_dump(form);
            };
            ASSERT_EQ(invariant_violations(form), "") << where();
            ASSERT_TRUE(what == "New" || dealt(form) == before) << where();
            ASSERT_TRUE(frame_on_the_pick(form)) << where();
        }
    }
}

int place_of(const Form1& form, int card)
{
    return static_cast<int>(std::find(form.shown_card.begin(), form.shown_card.end(), card)
                            - form.shown_card.begin());
}

// Each game is played in the reverse of the order in which its deal laid the pairs, which always
// clears a complete deal: the pair list stays as the deal left it, and pair 0 went down last. A
// pair goes by "Hint" when the hint offers just that pair, and by two clicks otherwise.
TEST(Invariants, WholeGamesPlayOutToAnEmptyTable)
{
    SeededRandom random(1);
    RecordingSound sound;
    Form1 form(random, sound);
    form.Form_Load();
    int hints = 0;
    int clicked = 0;
    for (int game = 0; game < 1000; ++game) {
        const std::uint32_t seed = random.seed();
        ASSERT_TRUE(form.check()) << "seed " << seed;
        for (std::size_t k = 0; k < 26; ++k) {
            const int first = place_of(form, form.pair_first[k]);
            const int second = place_of(form, form.pair_second[k]);
            std::int16_t k1 = -1;
            std::int16_t k2 = -1;
            const bool offered = form.hint(k1, k2)
                && ((k1 == first && k2 == second) || (k1 == second && k2 == first));
            if (offered) {
                form.cmdHint_Click();
                ++hints;
            } else {
                form.Image1_Click(static_cast<std::int16_t>(k % 2 == 0 ? first : second));
                form.Image1_Click(static_cast<std::int16_t>(k % 2 == 0 ? second : first));
                ++clicked;
            }
            ASSERT_EQ(form.cards_left, 50 - 2 * static_cast<int>(k))
                << "seed " << seed << ", pair " << k << "\n" << table_dump(form);
            ASSERT_EQ(invariant_violations(form), "")
                << "seed " << seed << ", pair " << k << "\n" << table_dump(form);
        }
        for (int p = 0; p < 52; ++p)
            ASSERT_FALSE(shown(form, p)) << "seed " << seed << ", place " << p;
        ASSERT_TRUE(form.Shape1[0]->isHidden()) << "seed " << seed;
        ASSERT_EQ(form.picked_count, 0) << "seed " << seed;

        form.cmdNew_Click();
        ASSERT_EQ(form.cards_left, 52) << "seed " << random.seed();
        for (int p = 0; p < 52; ++p)
            ASSERT_TRUE(shown(form, p)) << "seed " << random.seed() << ", place " << p;
        ASSERT_EQ(invariant_violations(form), "") << "seed " << random.seed();
    }
    EXPECT_GT(hints, 0);
    EXPECT_GT(clicked, 0);
}

} // namespace
