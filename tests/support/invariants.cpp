// The invariants of the table state that hold whenever no event is being handled.
#include "invariants.h"

#include "form1.h"

#include <array>

namespace {

bool is_place(int p)
{
    return p >= 0 && p <= 51;
}

} // namespace

std::string invariant_violations(const Form1& form)
{
    std::string failed;
    const auto fail = [&failed](const std::string& what) { failed += what + "\n"; };

    std::array<int, 52> seen{};
    int shown = 0;
    for (std::size_t p = 0; p < 52; ++p) {
        const int card = form.shown_card[p];
        if (!is_place(card)) {
            fail("shown_card(" + std::to_string(p) + ") is no card");
            continue;
        }
        ++seen[static_cast<std::size_t>(card)];
        if (form.Image1[p]->picture() != form.face(card))
            fail("box " + std::to_string(p) + " does not show the face of shown_card");
        if (form.shown_rank[p] != card / 4)
            fail("shown_rank(" + std::to_string(p) + ") is not the rank of shown_card");
        if (!form.Image1[p]->isHidden())
            ++shown;
    }
    for (std::size_t c = 0; c < 52; ++c) {
        if (seen[c] != 1)
            fail("card " + std::to_string(c) + " is shown_card " + std::to_string(seen[c]) + " times");
    }

    if (form.cards_left != shown || form.cards_left % 2 != 0)
        fail("cards_left " + std::to_string(form.cards_left) + " but " + std::to_string(shown)
             + " boxes shown");

    if (form.picked_count < 0 || form.picked_count > 2) {
        fail("picked_count " + std::to_string(form.picked_count));
    } else {
        for (int i = 0; i < form.picked_count; ++i) {
            const int p = form.picked[static_cast<std::size_t>(i)];
            if (!is_place(p) || form.Image1[static_cast<std::size_t>(p)]->isHidden())
                fail("picked(" + std::to_string(i) + ") is not a shown card");
        }
    }

    if (form.pair_count < 0 || form.pair_count > 26) {
        fail("pair_count " + std::to_string(form.pair_count));
    } else {
        for (int k = 0; k < form.pair_count; ++k) {
            const int a = form.pair_first[static_cast<std::size_t>(k)];
            const int b = form.pair_second[static_cast<std::size_t>(k)];
            if (!is_place(a) || !is_place(b) || a / 4 != b / 4)
                fail("pair " + std::to_string(k) + " is not two cards of one rank");
        }
    }

    std::array<int, 52> dealt{};
    for (std::size_t p = 0; p < 52; ++p) {
        const int taken = form.place_taken[p];
        const int card = form.dealt_card[p];
        if (taken != 0 && taken != 1)
            fail("place_taken(" + std::to_string(p) + ") is " + std::to_string(taken));
        if (!is_place(card) || (taken == 0 && card != 0)) {
            fail("dealt_card(" + std::to_string(p) + ") is " + std::to_string(card));
            continue;
        }
        if (taken == 1 && ++dealt[static_cast<std::size_t>(card)] > 1)
            fail("card " + std::to_string(card) + " is dealt twice");
    }

    if (form.open_count < 0 || form.open_count > 10) {
        fail("open_count " + std::to_string(form.open_count));
    } else {
        std::array<bool, 10> column_used{};
        for (int i = 0; i < form.open_count; ++i) {
            const int p = form.open_places[static_cast<std::size_t>(i)];
            if (!is_place(p) || form.place_taken[static_cast<std::size_t>(p)] != 0
                || column_used[static_cast<std::size_t>(p % 10)]) {
                fail("open_places(" + std::to_string(i) + ") is " + std::to_string(p));
                continue;
            }
            column_used[static_cast<std::size_t>(p % 10)] = true;
        }
    }
    return failed;
}
