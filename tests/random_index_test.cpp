// Tests of the program's random source and of the index formula that both shuffles of the deal use.
#include "clock_random_source.h"
#include "random_edges.h"
#include "random_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(RandomIndex, TwoEntriesAlwaysGiveIndexZero)
{
    for (const float value : {0.0f, 0.25f, 0.5f, 0.75f, largest_below_one})
        EXPECT_EQ(random_index(value, 2), 0) << "value " << value;
}

TEST(RandomIndex, LargestValueGivesTheEntryBeforeTheLast)
{
    ASSERT_EQ(largest_below_one, std::nextafter(1.0f, 0.0f));
    for (const std::int16_t n : {2, 3, 5, 10, 26})
        EXPECT_EQ(random_index(largest_below_one, n), n - 2) << "n " << n;
}

TEST(RandomIndex, ZeroGivesIndexZero)
{
    for (const std::int16_t n : {2, 10, 26})
        EXPECT_EQ(random_index(0.0f, n), 0) << "n " << n;
}

// A float product would round such a value up to the whole number and give one index too many.
TEST(RandomIndex, ProductJustBelowAWholeNumberIsNotRoundedUp)
{
    const auto found = just_below_whole(25);
    ASSERT_TRUE(found.has_value()) << "no value just below a whole number for factor 25";
    const float r = found->value;
    const int w = found->whole;
    ASSERT_LT(25.0 * static_cast<double>(r), w);
    ASSERT_EQ(std::floor(25.0f * r), static_cast<float>(w)) << "a float product would give " << w;

    EXPECT_EQ(random_index(r, 26), w - 1) << "r " << r;
}

TEST(ClockRandomSource, YieldsWholeMultiplesOfTwoToTheMinus24BelowOne)
{
    ClockRandomSource random;
    random.reseed();
    for (int i = 0; i < 100000; ++i) {
        const float value = random.next();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        const float scaled = value * 0x1p24f;
        ASSERT_EQ(scaled, std::floor(scaled)) << value;
    }
}

TEST(ClockRandomSource, ReseedsFromTheClock)
{
    ClockRandomSource first;
    ClockRandomSource second;
    first.reseed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    second.reseed();

    std::vector<float> first_values;
    std::vector<float> second_values;
    for (int i = 0; i < 8; ++i) {
        first_values.push_back(first.next());
        second_values.push_back(second.next());
    }
    EXPECT_NE(first_values, second_values);
}

} // namespace
