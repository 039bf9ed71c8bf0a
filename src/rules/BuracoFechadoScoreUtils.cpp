/*
 * Scores cards and melds through the same engine object that BuracoFechadoRule asks, so points and
 * canasta tests follow one variant.
 */
#include "rules/BuracoFechadoScoreUtils.h"

#include "rules/MeldRules.h"

int BuracoFechadoScoreUtils::getValue(const ICard *card)
{
    return MeldRules::buracoFechado().getValue(card);
}

int BuracoFechadoScoreUtils::calculate(const CardList &cards)
{
    return MeldRules::buracoFechado().calculate(cards);
}

int BuracoFechadoScoreUtils::calculateTotal(CardList &cards)
{
    return MeldRules::buracoFechado().calculateTotal(cards);
}
