// The hint: two cards of equal rank among the lowest shown cards of the columns, taken off by two clicks.
#include "form1.h"

bool Form1::hint(std::int16_t& k1, std::int16_t& k2)
{
    k1 = -1;
    k2 = -1;
    std::array<std::int16_t, 13> rank_count{};
    std::array<std::int16_t, 10> lowest_places{};
    std::int16_t lowest_count = 0;

    for (int c = 0; c < 10; ++c) {
        for (int p = c + 50; p >= 0; p -= 10) {
            if (p > 51 || Image1[p]->isHidden())
                continue;
            lowest_places[lowest_count] = static_cast<std::int16_t>(p);
            ++lowest_count;
            ++rank_count[shown_rank[p]];
            break;
        }
    }
    if (lowest_count == 0)
        return false;

    for (std::int16_t r = 0; r <= 12; ++r) {
        if (rank_count[r] <= 1)
            continue;
        for (std::int16_t i = 0; i < lowest_count; ++i) {
            const std::int16_t p = lowest_places[i];
            if (shown_rank[p] != r)
                continue;
            if (k1 == -1) {
                k1 = p;
            } else {
                k2 = p;
                return true;
            }
        }
    }
    return false;
}

void Form1::cmdHint_Click()
{
    std::int16_t k1 = -1;
    std::int16_t k2 = -1;
    if (!hint(k1, k2))
        return;
    picked_count = 0;
    Image1_Click(k1);
    Image1_Click(k2);
}
