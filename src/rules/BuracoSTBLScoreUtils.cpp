/*
 * Hands the scoring of cards and melds to the variant's engine object; calculateTotal() may also
 * reorder the caller's list.
 */
#include "rules/BuracoSTBLScoreUtils.h"

#include "rules/MeldRules.h"

int BuracoSTBLScoreUtils::getValue(const ICard *card)
{
    return MeldRules::buracoSTBL().getValue(card);
}

int BuracoSTBLScoreUtils::calculate(const CardList &cards)
{
    return MeldRules::buracoSTBL().calculate(cards);
}

int BuracoSTBLScoreUtils::calculateTotal(CardList &cards)
{
    return MeldRules::buracoSTBL().calculateTotal(cards);
}
