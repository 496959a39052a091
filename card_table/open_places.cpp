// One pass of the deal: list and mix the open places, then lay the last pair on two of them.
#include "form1.h"

#include "random_index.h"
#include "random_source.h"

#include <utility>

bool Form1::получить_доступные_места()
{
    open_count = 0;
    for (int c = 0; c < 10; ++c) {
        for (int j = 0; j <= 5; ++j) {
            const int p = c + 10 * j;
            if (p > 51 || place_taken[p] != 0)
                continue;
            open_places[open_count] = static_cast<std::int16_t>(p);
            ++open_count;
            break;
        }
    }

    if (open_count > 1) {
        for (int s = 0; s <= 32; ++s) {
            const std::int16_t a = random_index(random_.next(), open_count);
            const std::int16_t b = random_index(random_.next(), open_count);
            std::swap(open_places[a], open_places[b]);
        }
    }
    return open_count > 0;
}

bool Form1::разместить_пару_карт_на_случ_место()
{
    if (open_count <= 1)
        return false;
    if (pair_count <= 0)
        return false;
    const std::int16_t x = open_places[open_count - 1];
    const std::int16_t y = open_places[open_count - 2];
    open_count -= 2;
    dealt_card[x] = pair_first[pair_count - 1];
    dealt_card[y] = pair_second[pair_count - 1];
    place_taken[x] = 1;
    place_taken[y] = 1;
    --pair_count;
    return true;
}
