// Tests of one pass of the deal: the scan for open places, its mixing, and the pair placement.
#include "form1.h"
#include "random_edges.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "seeded_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::size_t draws_per_mix = 66;

// Rows already taken in each column, from the top.
using Depths = std::array<int, 10>;

constexpr Depths empty_table{};
constexpr Depths one_place_left{6, 6, 5, 5, 3, 5, 5, 5, 5, 5};
constexpr Depths full_table{6, 6, 5, 5, 5, 5, 5, 5, 5, 5};

// One mix's worth of values: the given ones first, then zeros, which exchange entry 0 with itself.
std::vector<float> one_mix(std::vector<float> head)
{
    head.resize(draws_per_mix, 0.0f);
    return head;
}

class OpenPlaces : public testing::Test {
protected:
    OpenPlaces()
    {
        form.получить_пары_карт_в_случайном_порядке();
        form.обнулить_пустые_места();
        random.replay({0.0f});
    }

    void take(const Depths& depths)
    {
        for (std::size_t c = 0; c < 10; ++c) {
            for (int j = 0; j < depths[c]; ++j)
                form.place_taken[c + 10 * static_cast<std::size_t>(j)] = 1;
        }
    }

    std::vector<int> listed() const
    {
        return {form.open_places.begin(), form.open_places.begin() + form.open_count};
    }

    auto state() const
    {
        return std::tuple(form.dealt_card, form.place_taken, form.open_places, form.open_count,
                          form.pair_first, form.pair_second, form.pair_count);
    }

    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};
};

struct ScanCase {
    std::string name;
    Depths depths;
    std::vector<int> places;
    std::size_t draws;
};

class OpenPlacesScan : public OpenPlaces, public testing::WithParamInterface<ScanCase> {};

// With zeros the mixing changes nothing, so the list stays in column order.
TEST_P(OpenPlacesScan, ListsTheTopmostFreePlaceOfEachColumnWithRoom)
{
    take(GetParam().depths);

    const bool result = form.получить_доступные_места();

    EXPECT_EQ(listed(), GetParam().places);
    EXPECT_EQ(result, !GetParam().places.empty());
    EXPECT_EQ(random.draws, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, OpenPlacesScan,
    testing::Values(ScanCase{"empty_table", empty_table, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 66},
                    ScanCase{"mixed_depths",
                             {6, 5, 5, 0, 1, 2, 3, 4, 4, 5},
                             {51, 3, 14, 25, 36, 47, 48},
                             66},
                    ScanCase{"two_places", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {50, 51}, 66},
                    ScanCase{"one_place", one_place_left, {34}, 0},
                    ScanCase{"full_table", full_table, {}, 0}),
    [](const testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

struct MixCase {
    std::string name;
    std::vector<float> values;
    std::vector<int> places;
    Depths depths = empty_table;
};

class OpenPlacesMix : public OpenPlaces, public testing::WithParamInterface<MixCase> {};

TEST_P(OpenPlacesMix, FollowsTheDrawnIndices)
{
    take(GetParam().depths);
    random.replay(GetParam().values);

    form.получить_доступные_места();

    EXPECT_EQ(listed(), GetParam().places);
    EXPECT_EQ(random.draws, draws_per_mix);
}

// Seven columns with room make the factor 6, which has such a value where 9 has none.
MixCase just_below_whole_case()
{
    const Depths three_columns_full{0, 0, 0, 0, 0, 0, 0, 5, 5, 5};
    const auto found = just_below_whole(6);
    // Without such a value the case fails rather than passing unchecked.
    if (!found)
        return {"product_just_below_whole", one_mix({}), {}, three_columns_full};
    // The exact product gives index w - 1; a float product would exchange entry w instead.
    const int w = found->whole;
    std::vector<int> places{0, 1, 2, 3, 4, 5, 6};
    std::swap(places[0], places[static_cast<std::size_t>(w - 1)]);
    return {"product_just_below_whole", one_mix({found->value, 0.0f}), places, three_columns_full};
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, OpenPlacesMix,
    testing::Values(MixCase{"largest_value_reaches_entry_8", one_mix({largest_below_one, 0.0f}),
                            {8, 1, 2, 3, 4, 5, 6, 7, 0, 9}},
                    MixCase{"one_exchange", one_mix({2.5f / 9, 6.5f / 9}), {0, 1, 6, 3, 4, 5, 2, 7, 8, 9}},
                    MixCase{"last_exchange_counts",
                            [] {
                                std::vector<float> values(64, 0.0f);
                                values.push_back(1.5f / 9);
                                values.push_back(2.5f / 9);
                                return values;
                            }(),
                            {0, 2, 1, 3, 4, 5, 6, 7, 8, 9}},
                    just_below_whole_case()),
    [](const testing::TestParamInfo<MixCase>& info) { return info.param.name; });

TEST_F(OpenPlaces, MixingNeverMovesTheLastPlace)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeededRandom source(seed);
        source.reseed();
        std::vector<float> values(draws_per_mix);
        for (float& value : values)
            value = source.next();
        random.replay(values);

        form.получить_доступные_места();

        std::vector<int> places = listed();
        ASSERT_EQ(places.size(), 10u) << "seed " << seed;
        EXPECT_EQ(places[9], 9) << "seed " << seed;
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "seed " << seed;
    }
}

// Walks a whole try on zeros, where every pass lays its pair on the two highest columns with room.
TEST_F(OpenPlaces, PlacementLaysTheLastPairOnTheLastTwoListedPlaces)
{
    for (int pass = 1; pass <= 26; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        ASSERT_TRUE(form.получить_доступные_места());
        const int count = form.open_count;
        const int pair = form.pair_count - 1;
        const std::int16_t x = form.open_places[static_cast<std::size_t>(count - 1)];
        const std::int16_t y = form.open_places[static_cast<std::size_t>(count - 2)];
        const std::size_t draws = random.draws;

        ASSERT_TRUE(form.разместить_пару_карт_на_случ_место());

        EXPECT_EQ(form.dealt_card[x], form.pair_first[static_cast<std::size_t>(pair)]);
        EXPECT_EQ(form.dealt_card[y], form.pair_second[static_cast<std::size_t>(pair)]);
        EXPECT_EQ(form.place_taken[x], 1);
        EXPECT_EQ(form.place_taken[y], 1);
        EXPECT_EQ(form.open_count, count - 2);
        EXPECT_EQ(form.pair_count, pair);
        EXPECT_EQ(random.draws, draws) << "the placement draws nothing";
    }
    EXPECT_EQ(form.dealt_card[9], 50);
    EXPECT_EQ(form.dealt_card[8], 51);
    EXPECT_EQ(form.dealt_card[51], 0);
    EXPECT_EQ(form.dealt_card[50], 1);

    const std::size_t draws = random.draws;
    EXPECT_FALSE(form.получить_доступные_места());
    EXPECT_EQ(form.open_count, 0);
    EXPECT_FALSE(form.разместить_пару_карт_на_случ_место());
    EXPECT_EQ(random.draws, draws);
}

struct RefusalCase {
    std::string name;
    Depths depths;
    std::int16_t pair_count;
    bool scan_result;
};

class PlacementRefusal : public OpenPlaces, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PlacementRefusal, ChangesNothing)
{
    take(GetParam().depths);
    form.pair_count = GetParam().pair_count;
    EXPECT_EQ(form.получить_доступные_места(), GetParam().scan_result);
    const auto before = state();
    const std::size_t draws = random.draws;

    EXPECT_FALSE(form.разместить_пару_карт_на_случ_место());

    EXPECT_TRUE(state() == before);
    EXPECT_EQ(random.draws, draws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRefusal,
    testing::Values(RefusalCase{"one_place_listed", one_place_left, 1, true},
                    RefusalCase{"no_place_listed", full_table, 1, false},
                    RefusalCase{"no_pair_left", empty_table, 0, true}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

} // namespace
