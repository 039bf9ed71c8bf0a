#pragma once

// What the discard tally tests read of a list: its faces, and the engine's own tally of
// its melds (alone, or as extensions of a meld).
#include "offline/robots/DiscardTally.h"
#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"

#include <string>
#include <vector>

inline std::string facesOf(const CardList &cards)
{
    std::string faces;
    for (const ICard *c : cards)
        faces.push_back(RobotCards::faceOf(c));
    return faces;
}

inline std::vector<int> tallied(const MeldRules &r, const CardList &meld, const CardList &list,
                                const DiscardTally::Increment &inc)
{
    std::vector<int> sums(size_t(list.size()), 0);
    CardList base = meld;
    const int old = meld.isEmpty() ? 0 : r.calculateTotal(base);
    DiscardTally::tally(r, base, old, list, inc, sums.data());
    return sums;
}
