// The dealt table as a screenshot shows it: 52 different cards on the green, and what changes
// from one deal to the next.
#include "system_test.h"

#include <QString>

#include <vector>

TEST_F(SystemTest, TableShowsFiftyTwoDifferentCardsOnGreen)
{
    Game game(desktop);
    const TableView table = game.wait_for(
        [](const TableView& view) { return view.shown_count() == 52; }, "a card in every box");
    for (int p = 0; p < 52; ++p)
        EXPECT_NE(table.card(p), TableView::unknown)
            << "place " << p << " shows no face of the pack";
    EXPECT_TRUE(table.faces_distinct()) << table.dump();

    const std::vector<QPoint> off = table.off_green();
    EXPECT_TRUE(off.empty()) << off.size()
                             << " pixels between and around the boxes are not green, the first at "
                             << off.front().x() << ", " << off.front().y();
    EXPECT_EQ(table.red_pixels(), 0) << "a red frame shows before any click";
}

TEST_F(SystemTest, EveryDealPutsTheAceOfSpadesAtPlaceNineAndMovesTheOthers)
{
    Game game(desktop);
    TableView previous = game.wait_for(full_table, "a full table");
    EXPECT_EQ(previous.card(9), ace_of_spades) << previous.dump();
    for (int deal = 1; deal <= 3; ++deal) {
        game.click_new();
        const TableView next = game.wait_for(
            [&](const TableView& view) {
                return full_table(view) && !changed_places(previous, view).empty();
            },
            "a new deal");
        EXPECT_EQ(next.card(9), ace_of_spades) << next.dump();
        // Two deals from different seeds share a card at a place other than 9 only now and then.
        EXPECT_GE(changed_places(previous, next).size(), 30u) << previous.dump() << "then\n"
                                                              << next.dump();
        previous = next;
    }
}
