// A random source for tests: the program's kind of engine, reseeded from a seed the test chooses.
#pragma once

#include "random_source.h"

#include <cstdint>
#include <random>

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed)
        : seed_(seed)
    {
    }

    // Each game starts from the next seed, so that a run of games is still repeatable.
    void reseed() override { engine_.seed(seed_++); }
    float next() override { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

    // The seed of the game now being played.
    std::uint32_t seed() const { return seed_ - 1; }

private:
    std::uint32_t seed_;
    std::mt19937 engine_;
};
