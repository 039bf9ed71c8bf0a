#pragma once

#include "rules/ICard.h"

// The score table of game type "T": card points, meld points with the
// canasta bonuses (from the canasta tests of TrancaRule) and the fixed values of a hand.
// BEAT (going out) and DEAD_NOT_BOUGHT (a side that never took a dead pile) are read
// by the offline server's score boards; no operation here applies them.
class TrancaScoreUtils
{
public:
    TrancaScoreUtils() = delete;

    static constexpr int CARD_VALUE = 10;
    static constexpr int CLEAN_CANASTA = 200;
    static constexpr int CANASTA = 100;
    static constexpr int BEAT = 100;
    static constexpr int DEAD_NOT_BOUGHT = -100;
    static constexpr int RED3_WITH_CANASTA = 100;
    static constexpr int RED3_WITHOUT_CANASTA = -100;

    // CARD_VALUE for every card.
    static int getValue(const ICard *card);
    // Sum of getValue() over the cards, no bonus; 0 for an empty list.
    static int calculate(const CardList &cards);
    // Points of a meld: calculate() plus CLEAN_CANASTA for a clean canasta, else
    // CANASTA for a canasta. A valid meld of 7 or more cards is left in table order.
    static int calculateTotal(CardList &cards);

    // calculateTotal(), plus RED3_WITH_CANASTA for a lone red 3 when the side holds a
    // canasta (hasCanasta), else RED3_WITHOUT_CANASTA: a red-3 meld is worth 110 or -90.
    static int calculateTotalWithRed3Points(CardList &cards, bool hasCanasta);
};
