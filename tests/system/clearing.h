// A way to clear a dealt table by the game's rules, planned from the cards that a screenshot shows.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <utility>
#include <vector>

// The card number at each place, as dealt.
using Deal = std::array<int, 52>;
// The places whose cards are still on the table.
using Shown = std::bitset<52>;

// One pair taken off: the places in the order they are clicked, and whether "Hint" takes it.
struct Step {
    int first;
    int second;
    bool by_hint;
};

// Whether a click on the card at a place is accepted, with the cards shown.
bool is_open(int place, const Shown& shown);

// The two places that "Hint" takes off, in the order it clicks them; none when it does nothing.
std::optional<std::pair<int, int>> hint_pair(const Deal& deal, const Shown& shown);

// Steps from a full table to an empty one, the hint's pair first wherever that still leads to an
// empty table; none when the deal cannot be cleared.
std::optional<std::vector<Step>> plan_clearing(const Deal& deal);
