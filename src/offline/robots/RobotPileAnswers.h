#pragma once

#include "rules/ICard.h"

class MeldRules;

// The pile lay's engine questions that come again turn after turn and hand after hand,
// answered from what was asked before: the engine reads nothing of a card but its
// face, so the same faces in the same order get the same answer.
class RobotPileAnswers
{
public:
    // The last meld getBestPossibilities2() lists for the top card and candidates (an
    // empty list where it lists none): the cheapest meld around the top card. The same
    // cards in the same order as the engine's own answer.
    static CardList cheapestAround(const MeldRules &rules, ICard *top, const CardList &candidates);
};
