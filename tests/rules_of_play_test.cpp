// Tests of the rules of play: covering test, pick, taking pairs off, pick frame and applause.
#include "form1.h"
#include "hide_order.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "table_dump.h"
#include "window_clicks.h"
#include "zero_deal_table.h"

#include <QEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A source that always yields 0 keeps the pair list in rank order and lays each pair side by side
// at the bottom of the two highest-numbered columns with room: every test knows each card's place.
const std::string zero_deal = "cards_left 52, picked\n"
                              " 4c 4s 7h 7d 9c 9s Dh Dd Ac As\n"
                              " 4h 4d 6c 6s 9h 9d Jc Js Ah Ad\n"
                              " 3c 3s 6h 6d 8c 8s Jh Jd Kc Ks\n"
                              " 3h 3d 5c 5s 8h 8d Tc Ts Kh Kd\n"
                              " 2c 2s 5h 5d 7c 7s Th Td Dc Ds\n"
                              " 2h 2d\n";

bool contains(const std::vector<int>& places, int place)
{
    return std::find(places.begin(), places.end(), place) != places.end();
}


TEST(RulesOfPlay, TheFixtureDealIsTheOneTheTestsAssume)
{
    Table table;
    EXPECT_EQ(table_dump(table.form), zero_deal);
}

struct Position {
    const char* name;
    std::vector<int> taken_off;
    std::vector<int> kept;
    std::vector<int> open;
};

// Names the case in test listings, where its bytes would say nothing.
void PrintTo(const Position& position, std::ostream* out)
{
    *out << position.name;
}

class RulesOfPlayCovering : public testing::TestWithParam<Position> {};

// Each click on a fresh table: an open card becomes the pick under the frame, any other changes
// nothing.
TEST_P(RulesOfPlayCovering, AcceptsExactlyTheOpenCards)
{
    const Position& position = GetParam();
    for (int p = 0; p < 52; ++p) {
        Table table;
        table.take_off(position.taken_off);
        if (!position.kept.empty())
            table.keep_only(position.kept);
        if (!table.shown(p))
            continue;
        const std::string before = table.state();
        const std::int16_t cards_left = table.form.cards_left;

        table.form.Image1_Click(static_cast<std::int16_t>(p));

        if (contains(position.open, p)) {
            EXPECT_EQ(table.pick(), std::vector<int>{p}) << "place " << p;
            EXPECT_TRUE(table.frame_on(p)) << "place " << p;
            EXPECT_EQ(table.form.cards_left, cards_left) << "place " << p;
            EXPECT_TRUE(table.shown(p)) << "place " << p;
        } else {
            EXPECT_EQ(table.state(), before) << "place " << p << " should be refused";
        }
        EXPECT_TRUE(table.sound.played.empty()) << "place " << p;
    }
}

std::vector<int> places_from(int first, int last)
{
    std::vector<int> places;
    for (int p = first; p <= last; ++p)
        places.push_back(p);
    return places;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RulesOfPlayCovering,
    testing::Values(
        Position{"FullTable", {}, {}, places_from(42, 51)},
        // 40 and 41 are open though 50 and 51 below them still show: the bound is cards_left.
        Position{"FirstPairGone", {48, 49}, {}, joined({38, 39}, places_from(40, 51))},
        // Only the place directly below counts: 22 is open over its gone 32, though 42 still shows.
        Position{"GapInAColumn", {32, 33}, {}, joined({22, 23}, places_from(40, 51))},
        // Columns 0 and 1 whole: only 0 and 1 have a shown card below them at a place under 12.
        Position{"TwelveLeft", {}, {0, 10, 20, 30, 40, 50, 1, 11, 21, 31, 41, 51},
                 {10, 20, 30, 40, 50, 11, 21, 31, 41, 51}},
        Position{"TenLeft", {}, {0, 10, 20, 30, 40, 50, 1, 11, 21, 31},
                 {0, 10, 20, 30, 40, 50, 1, 11, 21, 31}}),
    [](const testing::TestParamInfo<Position>& info) { return std::string(info.param.name); });

struct PickCase {
    const char* name;
    std::vector<int> kept;
    std::vector<int> clicks;
    std::vector<int> removed;
    std::vector<int> pick;
};

void PrintTo(const PickCase& pick_case, std::ostream* out)
{
    *out << pick_case.name;
}

class RulesOfPlayPick : public testing::TestWithParam<PickCase> {};

// After the clicks the pick holds the places given, the frame is on its last one or hidden when
// it is empty, and exactly the cards given are gone.
TEST_P(RulesOfPlayPick, ClicksLeaveThePickAndTheTable)
{
    const PickCase& pick_case = GetParam();
    Table table;
    if (!pick_case.kept.empty())
        table.keep_only(pick_case.kept);
    std::vector<int> before;
    for (int p = 0; p < 52; ++p) {
        if (table.shown(p))
            before.push_back(p);
    }

    for (const int p : pick_case.clicks)
        table.form.Image1_Click(static_cast<std::int16_t>(p));

    SCOPED_TRACE(table.state());
    EXPECT_EQ(table.pick(), pick_case.pick);
    if (pick_case.pick.empty())
        EXPECT_TRUE(table.form.Shape1[0]->isHidden());
    else
        EXPECT_TRUE(table.frame_on(pick_case.pick.back()));
    for (const int p : before)
        EXPECT_EQ(table.shown(p), !contains(pick_case.removed, p)) << "place " << p;
    EXPECT_EQ(table.form.cards_left, static_cast<int>(before.size() - pick_case.removed.size()));
}

const std::vector<int> ten_left{0, 10, 20, 30, 40, 50, 1, 11, 21, 31};

INSTANTIATE_TEST_SUITE_P(
    Table, RulesOfPlayPick,
    testing::Values(
        // Places 42 and 43 hold the 5s, 44 and 45 the 7s, 46 and 47 the 10s.
        PickCase{"APair", {}, {42, 43}, {42, 43}, {}},
        PickCase{"APairTheOtherWayRound", {}, {43, 42}, {42, 43}, {}},
        PickCase{"TwoRanks", {}, {42, 44}, {}, {42, 44}},
        PickCase{"SameCardTwice", {}, {42, 42}, {}, {42, 42}},
        PickCase{"SameCardTwiceThenItsMatch", {}, {42, 42, 43}, {42, 43}, {}},
        PickCase{"ThirdClickMatchesTheSecond", {}, {42, 44, 45}, {44, 45}, {}},
        PickCase{"ThirdClickMatchesOnlyTheFirst", {}, {42, 44, 43}, {}, {44, 43}},
        PickCase{"ThirdClickOnAnotherRank", {}, {42, 44, 46}, {}, {44, 46}},
        PickCase{"ThirdClickRepeatsTheSecond", {}, {42, 44, 44}, {}, {44, 44}},
        PickCase{"FourthClickMatchesTheThird", {}, {42, 44, 46, 47}, {46, 47}, {}},
        PickCase{"RefusedClickKeepsThePick", {}, {42, 0}, {}, {42}},
        PickCase{"RefusedClickBetweenAPair", {}, {42, 32, 43}, {42, 43}, {}},
        PickCase{"ClickOnAGoneCard", {}, {42, 43, 42}, {42, 43}, {}},
        PickCase{"CardsOverAGonePair", {}, {48, 49, 38, 39}, {48, 49, 38, 39}, {}},
        PickCase{"RowFourOverRowFive", {}, {48, 49, 40, 41}, {48, 49, 40, 41}, {}},
        // With ten left, the two 2s of column 0, one above the other, go in either order.
        PickCase{"OneAboveTheOther", ten_left, {40, 50}, {40, 50}, {}},
        PickCase{"OneBelowTheOther", ten_left, {50, 40}, {40, 50}, {}}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(RulesOfPlay, NewLeavesTheFrameUntilTheNextAcceptedClick)
{
    Table table;
    table.form.Image1_Click(42);
    table.form.cmdNew_Click();
    EXPECT_TRUE(table.pick().empty());
    EXPECT_TRUE(table.frame_on(42));

    table.form.Image1_Click(0);
    EXPECT_TRUE(table.frame_on(42));

    table.form.Image1_Click(44);
    EXPECT_EQ(table.pick(), std::vector<int>{44});
    EXPECT_TRUE(table.frame_on(44));
}

TEST(RulesOfPlay, ApplausePlaysOnEveryClickWhileTwoOrFewerAreShown)
{
    Table table;
    table.keep_only({42, 43, 44, 45});
    table.form.Image1_Click(42);
    table.form.Image1_Click(43);
    EXPECT_TRUE(table.sound.played.empty()) << "four cards were shown at each click";
    ASSERT_EQ(table.form.cards_left, 2);

    table.form.Image1_Click(44);
    table.form.Image1_Click(44);
    EXPECT_EQ(table.sound.played.size(), 2u);
    table.form.Image1_Click(43);
    EXPECT_EQ(table.sound.played.size(), 2u) << "a gone card takes no click";
    table.form.Image1_Click(45);
    EXPECT_EQ(table.sound.played, std::vector<std::string>(3, "APPLAUSE.WAV"));
}

TEST(RulesOfPlay, TheLastPairLeavesAnEmptyTableAndNothingElse)
{
    Table table;
    table.keep_only({50, 51});
    const int reseeds = table.random.reseeds;
    table.form.Image1_Click(50);
    table.form.Image1_Click(51);

    EXPECT_EQ(table.form.cards_left, 0);
    for (int p = 0; p < 52; ++p)
        EXPECT_FALSE(table.shown(p)) << "place " << p;
    EXPECT_TRUE(table.form.Shape1[0]->isHidden());
    EXPECT_TRUE(table.pick().empty());
    EXPECT_EQ(table.random.reseeds, reseeds) << "no new deal starts";
}

QRect box(const Form1& form, int p)
{
    return form.Image1[static_cast<std::size_t>(p)]->geometry();
}

TEST(RulesOfPlayWindow, AClickInsideTheFrameReachesTheCardUnderIt)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    ASSERT_TRUE(show_window(form));
    ASSERT_EQ(table_dump(form), zero_deal);

    click_place(form, 42);
    ASSERT_EQ(form.picked_count, 1);
    ASSERT_FALSE(form.Shape1[0]->isHidden());
    ASSERT_EQ(form.Shape1[0]->geometry(), box(form, 42));

    // On the frame's red line, and in the middle of the frame.
    click_at(form, box(form, 42).topLeft() + QPoint(1, 1));
    click_place(form, 42);
    EXPECT_EQ(form.picked_count, 2);
    EXPECT_EQ(form.picked[0], 42);
    EXPECT_EQ(form.picked[1], 42);

    HideOrder order(form);
    click_place(form, 43);
    EXPECT_EQ(order.hidden, (std::vector<int>{43, 42})) << "the card of this click goes first";
    EXPECT_TRUE(form.Shape1[0]->isHidden());
    EXPECT_EQ(form.cards_left, 50);

    // Where a card has gone the table shows through and takes no click.
    click_place(form, 42);
    EXPECT_EQ(form.picked_count, 0);
    EXPECT_TRUE(form.Shape1[0]->isHidden());
}

TEST(RulesOfPlayWindow, ACoveredCardRefusesARealClick)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    ASSERT_TRUE(show_window(form));
    click_place(form, 32);
    EXPECT_EQ(form.picked_count, 0);
    EXPECT_TRUE(form.Shape1[0]->isHidden());
}

} // namespace
