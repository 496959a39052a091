// The pair list: the 26 same-rank pairs of the pack, mixed by 101 random swaps.
#include "form1.h"

#include "random_index.h"
#include "random_source.h"

#include <utility>

void Form1::получить_пары_карт_в_случайном_порядке()
{
    std::array<std::int16_t, 13> waiting{};
    pair_count = 0;
    for (std::int16_t i = 0; i < 52; ++i) {
        const int r = i / 4;
        if (waiting[r] == 0) {
            waiting[r] = 1;
            pair_first[pair_count] = i;
        } else {
            waiting[r] = 0;
            pair_second[pair_count] = i;
            ++pair_count;
        }
    }

    for (std::int16_t s = 0; s <= 100; ++s) {
        const std::int16_t a = random_index(random_.next(), pair_count);
        const std::int16_t b = random_index(random_.next(), pair_count);
        std::swap(pair_first[a], pair_first[b]);
        std::swap(pair_second[a], pair_second[b]);
    }
}
