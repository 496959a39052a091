// Tests of start-up and of "New": reseeding, the start-up cue, and the state each game starts from.
#include "form1.h"
#include "invariants.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "seeded_random.h"
#include "table_dump.h"
#include "window_clicks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Draws of a deal on zeros, whose first try lays all 26 pairs.
constexpr std::size_t zeros_deal_draws = 202 + 26 * 66;

// Notes how far the random source had got at each cue.
class CueTimes final : public SoundPlayer {
public:
    explicit CueTimes(const ScriptedRandom& random)
        : random_(random)
    {
    }

    void play_sound(const std::string& name) override
    {
        cues.push_back({name, random_.reseeds, random_.draws});
    }

    struct Cue {
        std::string name;
        int reseeds;
        std::size_t draws;
    };
    std::vector<Cue> cues;

private:
    const ScriptedRandom& random_;
};

TEST(StartUp, PlaysTheStartUpCueBeforeTheFirstDeal)
{
    ScriptedRandom random;
    CueTimes sound(random);
    Form1 form(random, sound);

    form.Form_Load();

    ASSERT_EQ(sound.cues.size(), 1u);
    EXPECT_EQ(sound.cues[0].name, "CHARGE.WAV");
    EXPECT_EQ(sound.cues[0].reseeds, 0);
    EXPECT_EQ(sound.cues[0].draws, 0u);
}

TEST(StartUp, EveryGameReseedsOnceBeforeItsFirstDraw)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);

    form.Form_Load();
    form.cmdNew_Click();
    form.cmdNew_Click();

    EXPECT_EQ(random.reseed_at_draw,
              (std::vector<std::size_t>{0, zeros_deal_draws, 2 * zeros_deal_draws}));
    EXPECT_EQ(random.draws, 3 * zeros_deal_draws);
    EXPECT_EQ(sound.played, std::vector<std::string>{"CHARGE.WAV"});
}

TEST(StartUp, FirstGameStartsCompleteWithNothingPicked)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        RecordingSound sound;
        Form1 form(random, sound);

        form.Form_Load();

        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + table_dump(form));
        EXPECT_EQ(form.picked_count, 0);
        EXPECT_EQ(form.cards_left, 52);
        EXPECT_TRUE(form.Shape1[0]->isHidden());
        EXPECT_EQ(form.shown_card, form.dealt_card);
        // All 52 boxes shown, each with the face and rank of its card.
        EXPECT_EQ(invariant_violations(form), "");
    }
}

// The load event runs Form_Load once, just before the window first shows, and never before.
TEST(StartUp, LoadEventRunsOnceBeforeTheFirstShow)
{
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form(random, sound);
    EXPECT_EQ(random.reseeds, 0);
    EXPECT_TRUE(sound.played.empty());

    ASSERT_TRUE(show_window(form));
    form.hide();
    ASSERT_TRUE(show_window(form));

    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(sound.played, std::vector<std::string>{"CHARGE.WAV"});
    EXPECT_EQ(form.shown_card, form.dealt_card);
}

struct NewGameCase {
    std::string name;
    void (*before)(Form1&);
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const NewGameCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class NewGame : public testing::TestWithParam<NewGameCase> {};

TEST_P(NewGame, DealsAFullTableAndLeavesTheFrameWhereItWas)
{
    SeededRandom random(7);
    RecordingSound sound;
    Form1 form(random, sound);
    form.Form_Load();
    GetParam().before(form);
    const bool frame_hidden = form.Shape1[0]->isHidden();
    const QPoint frame_at = form.Shape1[0]->pos();

    form.cmdNew_Click();

    SCOPED_TRACE(table_dump(form));
    EXPECT_EQ(form.picked_count, 0);
    EXPECT_EQ(form.cards_left, 52);
    EXPECT_EQ(form.shown_card, form.dealt_card);
    EXPECT_EQ(invariant_violations(form), "");
    EXPECT_EQ(form.Shape1[0]->isHidden(), frame_hidden);
    EXPECT_EQ(form.Shape1[0]->pos(), frame_at);
}

INSTANTIATE_TEST_SUITE_P(
    Before, NewGame,
    testing::Values(NewGameCase{"pick_pending",
                                [](Form1& form) {
                                    form.picked[0] = 45;
                                    form.picked_count = 1;
                                    form.Shape1[0]->move(form.Image1[45]->pos());
                                    form.Shape1[0]->show();
                                }},
                    NewGameCase{"table_cleared",
                                [](Form1& form) {
                                    for (ImageBox* box : form.Image1)
                                        box->hide();
                                    form.cards_left = 0;
                                }}),
    [](const testing::TestParamInfo<NewGameCase>& info) { return info.param.name; });

} // namespace
