// How both shuffles of the deal turn a random value into a table index.
#pragma once

#include <cstdint>

// An index into the first n entries of a table, 0..n-2: the factor is n - 1,
// so the last entry in use is never drawn.
std::int16_t random_index(float value, std::int16_t n);
