// A way to clear a dealt table by the game's rules, planned from the cards that a screenshot shows.
#include "clearing.h"

#include <unordered_set>

namespace {

int rank_at(const Deal& deal, int place)
{
    return deal[static_cast<std::size_t>(place)] / 4;
}

// The pairs of open cards of equal rank, the hint's pair first.
std::vector<Step> moves(const Deal& deal, const Shown& shown)
{
    std::vector<Step> found;
    const auto hint = hint_pair(deal, shown);
    if (hint)
        found.push_back({hint->first, hint->second, true});
    for (int a = 0; a < 52; ++a) {
        if (!shown[static_cast<std::size_t>(a)] || !is_open(a, shown))
            continue;
        for (int b = a + 1; b < 52; ++b) {
            if (!shown[static_cast<std::size_t>(b)] || !is_open(b, shown)
                || rank_at(deal, a) != rank_at(deal, b))
                continue;
            if (hint
                && ((hint->first == a && hint->second == b)
                    || (hint->first == b && hint->second == a)))
                continue;
            found.push_back({a, b, false});
        }
    }
    return found;
}

// Depth first, remembering the positions from which the table cannot be cleared.
bool search(const Deal& deal, const Shown& shown, std::vector<Step>& steps,
            std::unordered_set<unsigned long long>& dead)
{
    if (shown.none())
        return true;
    if (dead.count(shown.to_ullong()) != 0)
        return false;
    for (const Step& step : moves(deal, shown)) {
        Shown next = shown;
        next.reset(static_cast<std::size_t>(step.first));
        next.reset(static_cast<std::size_t>(step.second));
        steps.push_back(step);
        if (search(deal, next, steps, dead))
            return true;
        steps.pop_back();
    }
    dead.insert(shown.to_ullong());
    return false;
}

} // namespace

bool is_open(int place, const Shown& shown)
{
    const int below = place + 10;
    return !(below < static_cast<int>(shown.count()) && shown[static_cast<std::size_t>(below)]);
}

std::optional<std::pair<int, int>> hint_pair(const Deal& deal, const Shown& shown)
{
    std::vector<int> lowest;
    for (int column = 0; column < 10; ++column) {
        for (int place = column + 50; place >= 0; place -= 10) {
            if (place < 52 && shown[static_cast<std::size_t>(place)]) {
                lowest.push_back(place);
                break;
            }
        }
    }
    for (int rank = 0; rank < 13; ++rank) {
        std::vector<int> of_rank;
        for (const int place : lowest) {
            if (rank_at(deal, place) == rank)
                of_rank.push_back(place);
        }
        if (of_rank.size() >= 2)
            return std::pair{of_rank[0], of_rank[1]};
    }
    return std::nullopt;
}

std::optional<std::vector<Step>> plan_clearing(const Deal& deal)
{
    std::vector<Step> steps;
    std::unordered_set<unsigned long long> dead;
    if (!search(deal, Shown().set(), steps, dead))
        return std::nullopt;
    return steps;
}
