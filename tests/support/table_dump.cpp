// A text picture of the table for failure messages: the card at each place, '..' where it has gone.
#include "table_dump.h"

#include "form1.h"

#include <array>

std::string table_dump(const Form1& form)
{
    static constexpr std::array<const char*, 13> ranks{"2", "3", "4", "5", "6", "7", "8",
                                                       "9", "T", "J", "D", "K", "A"};
    static constexpr std::array<char, 4> suits{'d', 'h', 's', 'c'};
    std::string text = "cards_left " + std::to_string(form.cards_left) + ", picked";
    for (int i = 0; i < form.picked_count; ++i)
        text += " " + std::to_string(form.picked[static_cast<std::size_t>(i)]);
    text += "\n";
    for (std::size_t p = 0; p < 52; ++p) {
        const int card = form.shown_card[p];
        if (form.Image1[p]->isHidden())
            text += " ..";
        else
            text += std::string(" ") + ranks[static_cast<std::size_t>(card / 4)]
                + suits[static_cast<std::size_t>(card % 4)];
        if (p % 10 == 9 || p == 51)
            text += "\n";
    }
    return text;
}
