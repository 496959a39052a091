// A random source for tests: replays a list of values over and over, and counts draws and reseeds.
#pragma once

#include "random_source.h"

#include <cstddef>
#include <utility>
#include <vector>

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values = {0.0f})
        : values_(std::move(values))
    {
    }

    void reseed() override
    {
        ++reseeds;
        reseed_at_draw.push_back(draws);
    }

    float next() override
    {
        const float value = values_[draws % values_.size()];
        ++draws;
        return value;
    }

    void replay(std::vector<float> values)
    {
        values_ = std::move(values);
        draws = 0;
    }

    std::size_t draws = 0;
    int reseeds = 0;
    // How many values had been drawn when each reseed came.
    std::vector<std::size_t> reseed_at_draw;

private:
    std::vector<float> values_;
};
