// Play by mouse, seen on screen: a covered card refused, the red frame on a pick, the hint's pair
// taken off and a new deal.
#include "system_test.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A covered card, of the top row where there is one, and an open card of the same rank, so that
// a covered card taken by mistake would show: the click on the open card would take both off.
std::pair<int, int> covered_and_open_of_one_rank(const TableView& table)
{
    for (int covered = 0; covered < 42; ++covered) {
        for (int open = 42; open < 52; ++open) {
            if (table.card(covered) / 4 == table.card(open) / 4)
                return {covered, open};
        }
    }
    throw std::runtime_error("no covered card shares a rank with an open one:\n" + table.dump());
}

} // namespace

TEST_F(SystemTest, MouseRefusesCoveredCardsFramesPicksTakesHintsAndDealsAgain)
{
    Game game(desktop);
    const TableView start = game.wait_for(full_table, "a full table");
    const auto [covered, open] = covered_and_open_of_one_rank(start);

    game.click_place(covered);
    const std::vector<TableView> changes = game.changes_from(start);
    EXPECT_TRUE(changes.empty()) << "a click on the covered card at place " << covered
                                 << " changed the table:\n"
                                 << changes.front().dump();

    game.click_place(open);
    const TableView picked = game.wait_for(
        [](const TableView& view) { return !view.framed().empty(); }, "a red frame");
    EXPECT_EQ(picked.framed(), std::vector<int>{open}) << picked.dump();
    EXPECT_TRUE(changed_places(start, picked).empty()) << "the refused card was picked after all:\n"
                                                       << picked.dump();

    game.click_hint();
    const TableView hinted = game.wait_for(
        [](const TableView& view) { return view.shown_count() == 50; }, "two cards gone");
    const auto pair = hint_pair(start.deal(), start.shown());
    ASSERT_TRUE(pair) << start.dump();
    const std::vector<int> gone = changed_places(start, hinted);
    EXPECT_EQ(gone,
              (std::vector<int>{std::min(pair->first, pair->second),
                                std::max(pair->first, pair->second)}))
        << hinted.dump();
    EXPECT_EQ(hinted.red_pixels(), 0) << hinted.dump();
    EXPECT_TRUE(hinted.off_green().empty()) << hinted.dump();

    game.click_new();
    const TableView dealt = game.wait_for(full_table, "52 cards again");
    EXPECT_GE(changed_places(start, dealt).size(), 30u) << dealt.dump();
}
