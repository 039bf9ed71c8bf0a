#pragma once

#include "rules/ICard.h"

// The robot's quick read of the hand question of a pile take, where every meld is a run
// of one suit: whether the best meld of a suit's list of hand and pile cards surely
// takes a pile card, told from the cards' values without asking the engine.
class RobotHandTake
{
public:
    // list: the cards of one suit (the first of each value and a second wild card, as
    // the suit filter keeps them) and at most one wild card added; the bits of fromPile
    // mark the places of the pile's cards. True when the hand's cards of the list alone
    // hold no meld (so that every meld of the list holds a pile card) and the whole list
    // surely holds one: three natural cards in a row (4 to K), or two of 4 to K two
    // places apart at most and a wild card. False when that cannot be told so (cards
    // without decoded facts, two wild cards among the hand's, a list past the engine's
    // bounds), whatever the engine would answer.
    static bool surelyUsesPile(const CardList &list, quint32 fromPile);
};
