/*
 * Scores cards and melds through the Tranca instance of the meld engine, adding only the red 3
 * points here.
 */
#include "rules/TrancaScoreUtils.h"

#include "rules/MeldRules.h"

int TrancaScoreUtils::getValue(const ICard *card)
{
    return MeldRules::tranca().getValue(card);
}

int TrancaScoreUtils::calculate(const CardList &cards)
{
    return MeldRules::tranca().calculate(cards);
}

int TrancaScoreUtils::calculateTotal(CardList &cards)
{
    return MeldRules::tranca().calculateTotal(cards);
}

int TrancaScoreUtils::calculateTotalWithRed3Points(CardList &cards, bool hasCanasta)
{
    int total = calculateTotal(cards);
    // A single card earns no canasta bonus, so total is still 10 here.
    if (MeldRules::isRed3(cards))
        total += hasCanasta ? RED3_WITH_CANASTA : RED3_WITHOUT_CANASTA;
    return total;
}
