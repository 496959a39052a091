// The random source the deal draws from: reseeded once per game, yields values in [0, 1).
#pragma once

class RandomSource {
public:
    virtual ~RandomSource() = default;

    virtual void reseed() = 0;
    // Never returns 1.
    virtual float next() = 0;
};
