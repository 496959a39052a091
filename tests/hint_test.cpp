// Tests of the hint: the search among the lowest cards of the columns and the button's two clicks.
#include "form1.h"
#include "hide_order.h"
#include "invariants.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "seeded_random.h"
#include "table_dump.h"
#include "window_clicks.h"
#include "zero_deal_table.h"

#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The zero deal's lowest cards, which the rules-of-play tests pin: the 2s at 50 and 51, the 5s
// at 42 and 43, the 7s at 44 and 45, and so on in pairs; 40 and 41 hold 2s too.

// Card numbers from the dump's notation: "Td" is the 10 of diamonds.
int card(const std::string& name)
{
    static const std::string ranks = "23456789TJDKA";
    static const std::string suits = "dhsc";
    return static_cast<int>(ranks.find(name[0]) * 4 + suits.find(name[1]));
}

// The lowest card of one column and its row; row -1 for a column whose cards are all gone.
struct Lowest {
    int row;
    const char* card;
};

using Columns = std::array<Lowest, 10>;

// Lays out a position that no deal of the tests gives: the chosen cards at their places and the
// rest of the pack in card order on the other places, moved by the window's own picture
// arrangement so that pictures and tables stay together; then every card below a chosen one, and
// every card of an emptied column, is taken off.
void lay_out(Table& table, const Columns& columns)
{
    std::array<int, 52> at;
    at.fill(-1);
    std::array<bool, 52> used{};
    for (int c = 0; c < 10; ++c) {
        const Lowest& lowest = columns[static_cast<std::size_t>(c)];
        if (lowest.row < 0)
            continue;
        const int p = c + 10 * lowest.row;
        at[static_cast<std::size_t>(p)] = card(lowest.card);
        used[static_cast<std::size_t>(card(lowest.card))] = true;
    }
    int next = 0;
    for (int& dealt : at) {
        if (dealt >= 0)
            continue;
        while (used[static_cast<std::size_t>(next)])
            ++next;
        dealt = next;
        used[static_cast<std::size_t>(next)] = true;
    }
    for (std::size_t p = 0; p < 52; ++p) {
        table.form.dealt_card[p] = static_cast<std::int16_t>(at[p]);
        table.form.place_taken[p] = 1;
    }
    table.form.разместить_картинки();

    std::vector<int> gone;
    for (int p = 0; p < 52; ++p) {
        if (p / 10 > columns[static_cast<std::size_t>(p % 10)].row)
            gone.push_back(p);
    }
    table.take_off(gone);
}

struct HintCase {
    const char* name;
    Columns columns;
    int k1;
    int k2;
};

// Names the case in test listings, where its bytes would say nothing.
void PrintTo(const HintCase& hint_case, std::ostream* out)
{
    *out << hint_case.name;
}

class HintSearch : public testing::TestWithParam<HintCase> {};

TEST_P(HintSearch, FindsTheLeftmostPairOfTheLowestRank)
{
    const HintCase& hint_case = GetParam();
    Table table;
    lay_out(table, hint_case.columns);
    ASSERT_EQ(invariant_violations(table.form), "");
    ASSERT_EQ(table.form.cards_left % 2, 0) << "no game has an odd count";
    SCOPED_TRACE(table_dump(table.form));

    std::int16_t k1 = 7;
    std::int16_t k2 = 7;
    EXPECT_EQ(table.form.hint(k1, k2), hint_case.k1 >= 0);
    EXPECT_EQ(k1, hint_case.k1);
    EXPECT_EQ(k2, hint_case.k2);
}

// The button with a pick pending on the lowest card of the rightmost column that has one: a pair
// found is taken off and the pick dropped; otherwise nothing changes, pick and frame included.
TEST_P(HintSearch, TheButtonTakesOffWhatTheSearchFinds)
{
    const HintCase& hint_case = GetParam();
    Table table;
    lay_out(table, hint_case.columns);
    for (int c = 9; c >= 0; --c) {
        const int row = hint_case.columns[static_cast<std::size_t>(c)].row;
        if (row >= 0) {
            table.form.Image1_Click(static_cast<std::int16_t>(c + 10 * row));
            ASSERT_EQ(table.form.picked_count, 1);
            break;
        }
    }
    const std::string before = table.state();
    const int cards_left = table.form.cards_left;
    std::vector<bool> shown_before;
    for (int p = 0; p < 52; ++p)
        shown_before.push_back(table.shown(p));

    table.form.cmdHint_Click();

    if (hint_case.k1 < 0) {
        EXPECT_EQ(table.state(), before);
        return;
    }
    SCOPED_TRACE(table.state());
    EXPECT_EQ(table.form.cards_left, cards_left - 2);
    for (int p = 0; p < 52; ++p) {
        const bool taken = p == hint_case.k1 || p == hint_case.k2;
        EXPECT_EQ(table.shown(p), shown_before[static_cast<std::size_t>(p)] && !taken)
            << "place " << p;
    }
    EXPECT_EQ(table.form.picked_count, 0);
    EXPECT_TRUE(table.form.Shape1[0]->isHidden());
    EXPECT_TRUE(table.sound.played.empty());
}

// Columns 0 and 1 hold rows 0 to 5, the others rows 0 to 4; the cards above each lowest one stay.
INSTANTIATE_TEST_SUITE_P(
    Hint, HintSearch,
    testing::Values(
        HintCase{"EmptyTable",
                 {{{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}, {-1, ""},
                   {-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
                 -1, -1},
        HintCase{"AllRanksDiffer",
                 {{{4, "2d"}, {5, "3d"}, {0, "4d"}, {2, "5d"}, {4, "6d"},
                   {1, "7d"}, {3, "8d"}, {4, "9d"}, {1, "Td"}, {2, "Jd"}}},
                 -1, -1},
        HintCase{"LowestRankWinsWhicheverColumns",
                 {{{5, "Kd"}, {3, "Kh"}, {4, "5d"}, {4, "7d"}, {1, "8d"},
                   {4, "9d"}, {2, "Jd"}, {4, "3s"}, {1, "Ad"}, {4, "3c"}}},
                 47, 49},
        HintCase{"ThreeOfARankTheLeftmostTwo",
                 {{{5, "2d"}, {4, "7d"}, {2, "4d"}, {4, "5d"}, {0, "7h"},
                   {3, "8d"}, {4, "7s"}, {1, "9d"}, {4, "Td"}, {1, "Jd"}}},
                 41, 4},
        HintCase{"FourOfARankTheLeftmostTwo",
                 {{{4, "9c"}, {5, "2d"}, {1, "9d"}, {4, "3d"}, {2, "4d"},
                   {4, "9h"}, {3, "5d"}, {4, "6d"}, {1, "Kd"}, {0, "9s"}}},
                 40, 12},
        HintCase{"PlaceNumbersFallLeftToRight",
                 {{{5, "Dd"}, {0, "Dh"}, {4, "2d"}, {3, "3d"}, {2, "4d"},
                   {1, "5d"}, {0, "6d"}, {4, "7d"}, {3, "8d"}, {2, "9d"}}},
                 50, 1},
        // Column 0's hidden top card is the 2 of diamonds, the rank of column 1's lowest card.
        HintCase{"EmptiedColumnsAddNothing",
                 {{{-1, ""}, {5, "2h"}, {4, "3d"}, {2, "4d"}, {3, "Ks"},
                   {-1, ""}, {4, "Kc"}, {1, "5d"}, {1, "6d"}, {4, "7d"}}},
                 34, 46}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST(Hint, OnTheDealtTableTheScanStartsAtRowFiveOfTheFirstTwoColumns)
{
    Table table;
    std::int16_t k1 = 0;
    std::int16_t k2 = 0;
    ASSERT_TRUE(table.form.hint(k1, k2));
    EXPECT_EQ(k1, 50);
    EXPECT_EQ(k2, 51);
}

class HintWithAPick : public testing::TestWithParam<std::vector<int>> {};

// With the queens at 48 and 49 gone, 40 (a 2) is open over 50 (another 2), and 42 is a 5.
TEST_P(HintWithAPick, DropsThePickBeforeItsClicks)
{
    Table table;
    table.take_off({48, 49});
    for (const int p : GetParam())
        table.form.Image1_Click(static_cast<std::int16_t>(p));
    ASSERT_EQ(table.form.picked_count, static_cast<int>(GetParam().size()));

    table.form.cmdHint_Click();

    SCOPED_TRACE(table.state());
    EXPECT_FALSE(table.shown(50));
    EXPECT_FALSE(table.shown(51));
    EXPECT_TRUE(table.shown(40));
    EXPECT_TRUE(table.shown(42));
    EXPECT_EQ(table.form.cards_left, 48);
    EXPECT_EQ(table.form.picked_count, 0);
    EXPECT_TRUE(table.form.Shape1[0]->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Hint, HintWithAPick,
                         testing::Values(std::vector<int>{40}, std::vector<int>{42, 40}));

TEST(Hint, TheLastTwoCardsInOneColumnAreLeftToTheClicks)
{
    Table table;
    table.keep_only({40, 50});
    std::int16_t k1 = 0;
    std::int16_t k2 = 0;
    EXPECT_FALSE(table.form.hint(k1, k2));
    EXPECT_EQ(k1, -1);
    EXPECT_EQ(k2, -1);
    const std::string before = table.state();
    table.form.cmdHint_Click();
    EXPECT_EQ(table.state(), before);

    table.form.Image1_Click(40);
    table.form.Image1_Click(50);
    EXPECT_EQ(table.form.cards_left, 0);
    EXPECT_FALSE(table.shown(40));
    EXPECT_FALSE(table.shown(50));
}

TEST(Hint, TheLastPairPlaysTheApplauseTwice)
{
    Table table;
    table.keep_only({44, 45});
    table.form.cmdHint_Click();
    EXPECT_EQ(table.sound.played, std::vector<std::string>(2, "APPLAUSE.WAV"));
    EXPECT_EQ(table.form.cards_left, 0);
    EXPECT_FALSE(table.shown(44));
    EXPECT_FALSE(table.shown(45));
    EXPECT_TRUE(table.form.Shape1[0]->isHidden());
}

TEST(Hint, EveryFreshDealOffersAPair)
{
    RecordingSound sound;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SeededRandom random(seed);
        Form1 form(random, sound);
        form.Form_Load();
        ASSERT_TRUE(form.check()) << "seed " << seed;
        std::int16_t k1 = -1;
        std::int16_t k2 = -1;
        ASSERT_TRUE(form.hint(k1, k2)) << "seed " << seed << "\n" << table_dump(form);
        EXPECT_LT(k1 % 10, k2 % 10) << "seed " << seed;
        EXPECT_EQ(form.shown_rank[static_cast<std::size_t>(k1)],
                  form.shown_rank[static_cast<std::size_t>(k2)])
            << "seed " << seed;

        form.cmdHint_Click();
        EXPECT_EQ(form.cards_left, 50) << "seed " << seed << "\n" << table_dump(form);
        EXPECT_TRUE(form.Image1[static_cast<std::size_t>(k1)]->isHidden()) << "seed " << seed;
        EXPECT_TRUE(form.Image1[static_cast<std::size_t>(k2)]->isHidden()) << "seed " << seed;
    }
}

// The button pressed as a user would, through the window: by the mouse, and from the keyboard
// after moving the focus from "New" to "Hint".
TEST(HintButton, ReachesTheHintByMouseAndByKeyboard)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    ASSERT_TRUE(show_window(form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The first press takes the 2s at 50 and 51, the second the 2s at 40 and 41 above them; the
    // second of the two clicks goes to the right-hand card, which therefore goes first.
    HideOrder order(form);
    click_at(form, form.cmdHint->geometry().center());
    EXPECT_EQ(form.cards_left, 50);
    EXPECT_EQ(order.hidden, (std::vector<int>{51, 50}));

    form.cmdNew->setFocus();
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(form.cmdHint->hasFocus());
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(form.cards_left, 48);
    EXPECT_TRUE(form.Image1[40]->isHidden());
    EXPECT_TRUE(form.Image1[41]->isHidden());
}

} // namespace
