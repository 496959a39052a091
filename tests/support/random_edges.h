// Random values at the edges of the index formula: the largest, and those just below a whole product.
#pragma once

#include <cmath>
#include <optional>

// The largest value a random source may yield: the float just below 1.
inline constexpr float largest_below_one = 0x1.fffffep-1f;

struct JustBelowWhole {
    float value;
    int whole;
};

// The largest float r whose exact product with factor lies below some whole number W while
// that product rounded to float is W itself, for the smallest W in 1..factor - 1 that has one.
inline std::optional<JustBelowWhole> just_below_whole(int factor)
{
    const auto m = static_cast<double>(static_cast<float>(factor));
    for (int whole = 1; whole < factor; ++whole) {
        auto r = static_cast<float>(whole / m);
        while (m * r >= whole)
            r = std::nextafter(r, 0.0f);
        if (static_cast<float>(m * r) == static_cast<float>(whole))
            return JustBelowWhole{r, whole};
    }
    return std::nullopt;
}
