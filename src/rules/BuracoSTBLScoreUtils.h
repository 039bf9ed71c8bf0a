#pragma once

#include "rules/ICard.h"

// The score table of game type "S": card points, meld points with the
// canasta bonuses (from the canasta tests of BuracoSTBLRule) and the fixed values of a hand.
// BEAT (going out) and DEAD_NOT_BOUGHT (a side that never took a dead pile) are read
// by the offline server's score boards; no operation here applies them.
class BuracoSTBLScoreUtils
{
public:
    BuracoSTBLScoreUtils() = delete;

    static constexpr int JOKER_JK_VALUE = 50;
    static constexpr int JOKER_02_VALUE = 10;
    static constexpr int AS_VALUE = 15;
    static constexpr int ENTIRE_CARD_VALUE = 10;
    static constexpr int HALF_CARD_VALUE = 5;
    static constexpr int REAL_CANASTA = 1000;
    static constexpr int HALF_REAL_CANASTA = 500;
    static constexpr int CLEAN_CANASTA = 200;
    static constexpr int CANASTA = 100;
    static constexpr int BEAT = 100;
    static constexpr int DEAD_NOT_BOUGHT = -100;

    // Points of one card: a 2 10, the joker card 50, an ace 15, 8 to K 10, 3 to 7 5.
    static int getValue(const ICard *card);
    // Sum of getValue() over the cards, no bonus; 0 for an empty list.
    static int calculate(const CardList &cards);
    // Points of a meld: calculate() plus one canasta bonus: a clean canasta of 14 cards
    // REAL_CANASTA, of 13 HALF_REAL_CANASTA, any other clean one CLEAN_CANASTA, a dirty
    // one CANASTA. A valid meld of 7 or more cards is left in table order.
    static int calculateTotal(CardList &cards);
};
