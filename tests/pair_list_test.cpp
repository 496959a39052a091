// Tests of the pair list: the 26 same-rank pairs and their mixing by 101 swaps.
#include "form1.h"
#include "random_edges.h"
#include "recording_sound.h"
#include "scripted_random.h"
#include "seeded_random.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t draws_per_call = 202;

// One call's worth of values: the given ones first, then zeros, which swap entry 0 with itself.
std::vector<float> one_call(std::vector<float> head)
{
    head.resize(draws_per_call, 0.0f);
    return head;
}

std::vector<float> seeded_values(std::uint32_t seed)
{
    SeededRandom random(seed);
    random.reseed();
    std::vector<float> values(draws_per_call);
    for (float& value : values)
        value = random.next();
    return values;
}

struct PairListCase {
    std::string name;
    std::vector<float> values;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const PairListCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class PairListProperties : public testing::TestWithParam<PairListCase> {};

TEST_P(PairListProperties, HoldAfterEveryCall)
{
    ScriptedRandom random(GetParam().values);
    RecordingSound sound;
    Form1 form(random, sound);

    for (int call = 1; call <= 2; ++call) {
        const std::size_t before = random.draws;
        form.получить_пары_карт_в_случайном_порядке();
        SCOPED_TRACE("call " + std::to_string(call));

        EXPECT_EQ(random.draws - before, draws_per_call);
        EXPECT_EQ(form.pair_count, 26);
        EXPECT_EQ(form.pair_first[25], 50);
        EXPECT_EQ(form.pair_second[25], 51);
        std::array<int, 52> seen{};
        for (std::size_t k = 0; k < 26; ++k) {
            EXPECT_EQ(form.pair_first[k] % 2, 0) << "pair " << k;
            EXPECT_EQ(form.pair_second[k], form.pair_first[k] + 1) << "pair " << k;
            ++seen[static_cast<std::size_t>(form.pair_first[k])];
            ++seen[static_cast<std::size_t>(form.pair_second[k])];
        }
        for (std::size_t c = 0; c < 52; ++c)
            EXPECT_EQ(seen[c], 1) << "card " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PairListProperties,
    testing::Values(PairListCase{"zeros", {0.0f}},
                    PairListCase{"largest_below_one", {largest_below_one}},
                    PairListCase{"zero_then_largest", {0.0f, largest_below_one}},
                    PairListCase{"seed_1", seeded_values(1)},
                    PairListCase{"seed_2024", seeded_values(2024)}),
    [](const testing::TestParamInfo<PairListCase>& info) { return info.param.name; });

// Each case is one call's values and the pair expected at some indices afterwards.
struct PairListGolden {
    std::string name;
    std::vector<float> values;
    std::vector<std::pair<std::size_t, int>> first_at;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const PairListGolden& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class PairListOrder : public testing::TestWithParam<PairListGolden> {};

TEST_P(PairListOrder, FollowsTheDrawnIndices)
{
    ScriptedRandom random(GetParam().values);
    RecordingSound sound;
    Form1 form(random, sound);
    // A list already mixed by an earlier try must not leak into this one.
    form.pair_first.fill(50);
    form.pair_second.fill(51);

    form.получить_пары_карт_в_случайном_порядке();

    std::array<int, 26> expected_first{};
    for (std::size_t k = 0; k < 26; ++k)
        expected_first[k] = static_cast<int>(2 * k);
    for (const auto& [k, first] : GetParam().first_at)
        expected_first[k] = first;
    for (std::size_t k = 0; k < 26; ++k) {
        EXPECT_EQ(form.pair_first[k], expected_first[k]) << "pair " << k;
        EXPECT_EQ(form.pair_second[k], expected_first[k] + 1) << "pair " << k;
    }
}

PairListGolden just_below_whole_case()
{
    const auto found = just_below_whole(25);
    // Without such a value the case fails rather than passing unchecked.
    if (!found)
        return {"product_just_below_whole", one_call({}), {{0, -1}}};
    const auto w = static_cast<std::size_t>(found->whole);
    // The exact product gives index w - 1; a float product would swap pair w instead.
    return {"product_just_below_whole", one_call({found->value, 0.0f}),
            {{0, static_cast<int>(2 * (w - 1))}, {w - 1, 0}}};
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PairListOrder,
    testing::Values(PairListGolden{"zeros_keep_rank_order", one_call({}), {}},
                    PairListGolden{"one_swap", one_call({3.5f / 25, 7.5f / 25}), {{3, 14}, {7, 6}}},
                    PairListGolden{"largest_value_reaches_24", one_call({largest_below_one, 0.0f}),
                                   {{0, 48}, {24, 0}}},
                    PairListGolden{"last_swap_counts", one_call([] {
                                       std::vector<float> values(200, 0.0f);
                                       values.push_back(1.5f / 25);
                                       values.push_back(2.5f / 25);
                                       return values;
                                   }()),
                                   {{1, 4}, {2, 2}}},
                    just_below_whole_case()),
    [](const testing::TestParamInfo<PairListGolden>& info) { return info.param.name; });

} // namespace
