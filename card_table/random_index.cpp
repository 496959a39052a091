// How both shuffles of the deal turn a random value into a table index.
#include "random_index.h"

#include <cmath>

std::int16_t random_index(float value, std::int16_t n)
{
    // The product of two floats is exact in double; rounding it back to float
    // could carry a value just below a whole number up to it.
    const float factor = static_cast<float>(n - 1);
    const double product = static_cast<double>(factor) * static_cast<double>(value);
    return static_cast<std::int16_t>(std::floor(product));
}
