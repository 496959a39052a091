// The window as the player meets it: its place and size, its icon, the keyboard focus, and what
// closing it leaves behind.
#include "system_test.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace {

// Bits and items of the size hints, as ICCCM lays them out.
constexpr std::uint32_t min_size_given = 1u << 4;
constexpr std::uint32_t max_size_given = 1u << 5;
enum SizeHint { flags = 0, min_width = 5, min_height = 6, max_width = 7, max_height = 8 };

// Bits and items of the Motif hints that window managers read for the title bar's boxes.
constexpr std::uint32_t functions_given = 1u << 0;
constexpr std::uint32_t function_minimise = 1u << 3;
constexpr std::uint32_t function_maximise = 1u << 4;
constexpr std::uint32_t decorations_given = 1u << 1;
constexpr std::uint32_t decoration_minimise = 1u << 5;
constexpr std::uint32_t decoration_maximise = 1u << 6;

} // namespace

TEST_F(SystemTest, WindowOpensWithTheDesignedFixedClientArea)
{
    Game game(desktop);
    // No window manager runs, so the window stays where the program puts it.
    EXPECT_EQ(game.client_area(), QRect(table_layout::client_origin, table_layout::client_size));

    const std::vector<std::uint32_t> size = game.property("WM_NORMAL_HINTS");
    ASSERT_GE(size.size(), 9u) << "the window gives no size hints";
    EXPECT_TRUE(size[flags] & min_size_given);
    EXPECT_TRUE(size[flags] & max_size_given);
    EXPECT_EQ(size[min_width], 424u);
    EXPECT_EQ(size[min_height], 447u);
    EXPECT_EQ(size[max_width], 424u);
    EXPECT_EQ(size[max_height], 447u);

    const std::vector<std::uint32_t> motif = game.property("_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "the window does not tell which title bar boxes it has";
    if (motif[0] & functions_given) {
        EXPECT_FALSE(motif[1] & (function_minimise | function_maximise)) << std::hex << motif[1];
    }
    ASSERT_TRUE(motif[0] & decorations_given);
    EXPECT_FALSE(motif[2] & (decoration_minimise | decoration_maximise)) << std::hex << motif[2];
}

TEST_F(SystemTest, WindowIconIsTheGamesThirtyTwoPixelIcon)
{
    Game game(desktop);
    const std::vector<std::uint32_t> icons = game.property("_NET_WM_ICON");
    ASSERT_FALSE(icons.empty()) << "the window has no icon";

    // The property holds icons one after the other, each as width, height and ARGB pixels.
    const QImage expected = QImage(QStringLiteral(ZELMORA_ASSETS "/icon/zelmora.png"))
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(expected.size(), QSize(32, 32));
    std::size_t at = 0;
    int count = 0;
    while (at + 2 <= icons.size()) {
        const std::uint32_t width = icons[at];
        const std::uint32_t height = icons[at + 1];
        ASSERT_EQ(width, 32u);
        ASSERT_EQ(height, 32u);
        ASSERT_LE(at + 2 + width * height, icons.size());
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                wrong
                    += icons[at + 2 + static_cast<std::size_t>(32 * y + x)] != expected.pixel(x, y)
                    ? 1
                    : 0;
        }
        EXPECT_EQ(wrong, 0) << "pixels of the window icon that differ from the game's icon";
        at += 2 + width * height;
        ++count;
    }
    EXPECT_EQ(at, icons.size());
    EXPECT_EQ(count, 1);
}

TEST_F(SystemTest, NewHasTheFocusWhenTheWindowOpens)
{
    Game game(desktop);
    const TableView first = game.wait_for(full_table, "a full table");
    game.press_keys({QStringLiteral("space")});
    // Had "Hint" the focus, two cards would go; had nothing, the deal would stay.
    const TableView next = game.wait_for(
        [&](const TableView& view) { return !changed_places(first, view).empty(); }, "a change");
    EXPECT_TRUE(full_table(next)) << next.dump();
    EXPECT_GE(changed_places(first, next).size(), 30u) << first.dump() << "then\n" << next.dump();
}

TEST_F(SystemTest, TabMovesTheFocusToHintAndSpacePressesIt)
{
    Game game(desktop);
    const TableView first = game.wait_for(full_table, "a full table");
    game.press_keys({QStringLiteral("Tab"), QStringLiteral("space")});
    const TableView next = game.wait_for(
        [&](const TableView& view) { return !changed_places(first, view).empty(); }, "a change");

    const auto pair = hint_pair(first.deal(), first.shown());
    ASSERT_TRUE(pair) << first.dump();
    EXPECT_EQ(changed_places(first, next),
              (std::vector<int>{std::min(pair->first, pair->second),
                                std::max(pair->first, pair->second)}))
        << first.dump() << "then\n"
        << next.dump();
    EXPECT_EQ(next.shown_count(), 50);
}

TEST_F(SystemTest, CloseRequestEndsTheProgramWithoutLeavingAFile)
{
    const auto before = desktop.files();
    Game game(desktop);
    game.wait_for(full_table, "a full table");
    // Some play first, so that there would be something to save.
    game.click_hint();
    game.wait_for([](const TableView& view) { return view.shown_count() == 50; }, "two cards gone");
    game.click_new();
    game.wait_for(full_table, "a new deal");

    game.request_close();
    ASSERT_TRUE(game.wait_for_exit()) << "the program still runs after the close request";
    EXPECT_EQ(game.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.process().exitCode(), 0);
    EXPECT_EQ(desktop.files(), before);
}
