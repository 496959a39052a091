// How both shuffles of the deal turn a random value into a table index.
#pragma once

#include <cstdint>

// An index into the first n entries of a table, 0..n-2: the factor is n - 1, so the last
// entry in use is never drawn. The product of two floats is exact in double; rounding it
// back to float could carry a value just below a whole number up to it. The product is
// never negative, so its integer part is its floor.
inline std::int16_t random_index(float value, std::int16_t n)
{
    const float factor = static_cast<float>(n - 1);
    const double product = static_cast<double>(factor) * static_cast<double>(value);
    return static_cast<std::int16_t>(product);
}
