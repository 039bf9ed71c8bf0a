/*
 * Scores cards by the default Buraco rule set, through its one shared instance; calculateTotal()
 * may reorder the caller's list.
 */
#include "rules/BuracoScoreUtils.h"

#include "rules/MeldRules.h"

int BuracoScoreUtils::getValue(const ICard *card)
{
    return MeldRules::buraco().getValue(card);
}

int BuracoScoreUtils::calculate(const CardList &cards)
{
    return MeldRules::buraco().calculate(cards);
}

int BuracoScoreUtils::calculateTotal(CardList &cards)
{
    return MeldRules::buraco().calculateTotal(cards);
}
