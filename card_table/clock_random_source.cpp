// The program's random source: a standard engine seeded from the clock.
#include "clock_random_source.h"

#include <chrono>

void ClockRandomSource::reseed()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    engine_.seed(seed);
}

float ClockRandomSource::next()
{
    // 24 random bits scaled by 2^-24 are exact in a float and never reach 1,
    // which std::generate_canonical<float> does not promise.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}
