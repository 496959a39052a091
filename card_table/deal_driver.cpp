// The deal driver: tries until a layout holds every card once, or 100 tries are spent, then shows it.
#include "form1.h"

void Form1::раздача()
{
    std::int16_t tries = 0;
    bool complete = false;
    do {
        получить_пары_карт_в_случайном_порядке();
        обнулить_пустые_места();
        bool listed = false;
        bool placed = false;
        do {
            listed = получить_доступные_места();
            placed = разместить_пару_карт_на_случ_место();
        } while (listed && placed);
        ++tries;
        complete = check();
    } while (tries < 100 && !complete);
    разместить_картинки();
}

void Form1::обнулить_пустые_места()
{
    place_taken.fill(0);
    dealt_card.fill(0);
}

bool Form1::check()
{
    std::array<std::int16_t, 52> counts{};
    for (const std::int16_t card : dealt_card)
        ++counts[static_cast<std::size_t>(card)];
    for (const std::int16_t count : counts) {
        if (count != 1)
            return false;
    }
    return true;
}
