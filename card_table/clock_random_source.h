// The program's random source: a standard engine seeded from the clock.
#pragma once

#include "random_source.h"

#include <random>

class ClockRandomSource final : public RandomSource {
public:
    void reseed() override;
    float next() override;

private:
    std::mt19937 engine_;
};
