// Tests of the picture arrangement: the faces move among the boxes until each place shows its dealt card.
#include "form1.h"
#include "invariants.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "table_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Layout = std::array<std::int16_t, 52>;

Layout identity()
{
    Layout layout{};
    std::iota(layout.begin(), layout.end(), std::int16_t{0});
    return layout;
}

Layout shuffled(std::uint32_t seed)
{
    Layout layout = identity();
    std::mt19937 engine(seed);
    std::shuffle(layout.begin(), layout.end(), engine);
    return layout;
}

class PictureArrangement : public testing::Test {
protected:
    // The window as the design made it: box p shows face p, all boxes shown.
    PictureArrangement()
    {
        form.shown_card = identity();
        for (std::size_t p = 0; p < 52; ++p)
            form.shown_rank[p] = static_cast<std::int16_t>(p / 4);
        form.cards_left = 52;
    }

    void arrange(const Layout& layout)
    {
        form.dealt_card = layout;
        // Where card 0 stands more than once, the places holding 0 are those that got no card.
        const bool zero_dealt = std::count(layout.begin(), layout.end(), 0) == 1;
        for (std::size_t p = 0; p < 52; ++p)
            form.place_taken[p] = layout[p] != 0 || zero_dealt ? 1 : 0;
        form.разместить_картинки();
    }

    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};
};

// Each layout starts from the arrangement the one before it left, as every deal after the first does.
TEST_F(PictureArrangement, CompleteLayoutIsShownAsDealt)
{
    Layout reversed = identity();
    std::reverse(reversed.begin(), reversed.end());
    std::vector<Layout> layouts{identity(), reversed};
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
        layouts.push_back(shuffled(seed));

    for (std::size_t i = 0; i < layouts.size(); ++i) {
        // Cards taken off in the last game come back with the new deal.
        for (std::size_t p = 0; p < 52; p += 3)
            form.Image1[p]->hide();

        arrange(layouts[i]);

        EXPECT_EQ(form.shown_card, layouts[i]) << "layout " << i << "\n" << table_dump(form);
        // Every box shown, with the face and rank of its card.
        EXPECT_EQ(invariant_violations(form), "") << "layout " << i << "\n" << table_dump(form);
        EXPECT_TRUE(form.imgTmp->isHidden());
    }
}

TEST_F(PictureArrangement, LeavesThePickAndTheFrameAlone)
{
    form.picked = {7, 12, 12};
    form.picked_count = 2;
    form.Shape1[0]->move(form.Image1[12]->pos());
    form.Shape1[0]->show();

    arrange(shuffled(5));

    EXPECT_EQ(form.picked, (std::array<std::int16_t, 3>{7, 12, 12}));
    EXPECT_EQ(form.picked_count, 2);
    EXPECT_EQ(form.cards_left, 52);
    EXPECT_FALSE(form.Shape1[0]->isHidden());
    EXPECT_EQ(form.Shape1[0]->pos(), form.Image1[12]->pos());
}

// Card 0 stands at every place of an all-zero layout, so no sweep can match it and all ten run.
// Each sweep carries card 0 to place 51 and turns the other cards one place to the left.
TEST_F(PictureArrangement, UnmatchableLayoutRunsAllTenSweeps)
{
    arrange(Layout{});

    Layout expected{};
    for (std::size_t p = 0; p < 51; ++p)
        expected[p] = static_cast<std::int16_t>(1 + (p + 9) % 51);
    expected[51] = 0;
    EXPECT_EQ(form.shown_card, expected) << table_dump(form);
    EXPECT_EQ(invariant_violations(form), "") << table_dump(form);
}

// A deal that fails all its tries leaves 0 at each place that got no card.
TEST_F(PictureArrangement, IncompleteLayoutShowsEveryCardOnce)
{
    const std::vector<std::vector<std::size_t>> empty_place_sets{{34, 44}, {40, 41, 42, 50, 51}, {3, 13, 23}};
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        for (const auto& empty_places : empty_place_sets) {
            Layout layout = shuffled(seed);
            for (const std::size_t p : empty_places)
                layout[p] = 0;

            arrange(layout);

            SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + table_dump(form));
            EXPECT_EQ(invariant_violations(form), "");
            std::size_t last_zero = 0;
            for (std::size_t p = 0; p < 52; ++p) {
                if (layout[p] == 0) {
                    last_zero = p;
                    continue;
                }
                EXPECT_EQ(form.shown_card[p], layout[p]) << "place " << p;
            }
            EXPECT_EQ(form.shown_card[last_zero], 0);
        }
    }
}

} // namespace
