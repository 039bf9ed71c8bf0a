/*
 * Puts the rule questions of one variant to the engine object MeldRules::buraco(), and those that
 * need no variant to static functions of MeldRules. Each method is a single call that adds no
 * check and keeps no state, so edge cases such as an empty list are settled in the engine.
 */
#include "rules/BuracoRule.h"

QString BuracoRule::verifyGame(CardList &cards)
{
    return MeldRules::buraco().verifyGame(cards);
}

// The list is not const: the test may leave the cards in another order, which the caller then
// holds.
bool BuracoRule::isCanasta(CardList &cards)
{
    return MeldRules::buraco().isCanasta(cards);
}

bool BuracoRule::isCleanCanasta(CardList &cards)
{
    return MeldRules::buraco().isCleanCanasta(cards);
}

QString BuracoRule::cardsToString(const CardList &cards)
{
    return MeldRules::cardsToString(cards);
}

QString BuracoRule::convertCardListToString(const CardList &cards)
{
    return MeldRules::convertCardListToString(cards);
}

QList<CardList> BuracoRule::generateAllCombinations(const CardList &allCards)
{
    return MeldRules::generateAllCombinations(allCards);
}

CardList BuracoRule::createBestGame(const CardList &eligibleCards)
{
    return MeldRules::buraco().createBestGame(eligibleCards);
}

// Only baseGameCards can be changed by the call; eligibleCards is read and stays as it was.
CardList BuracoRule::createBestGame2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buraco().createBestGame2(baseGameCards, eligibleCards);
}

QList<CardList> BuracoRule::getBestPossibilities(const CardList &eligibleCards)
{
    return MeldRules::buraco().getBestPossibilities(eligibleCards);
}

// More candidates than MeldRules::MAX_SEARCH_CANDIDATES get no melds, so an empty answer does not
// prove that no meld exists.
QList<CardList> BuracoRule::getBestPossibilities2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buraco().getBestPossibilities2(baseGameCards, eligibleCards);
}

bool BuracoRule::verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *eligibleCard)
{
    return MeldRules::buraco().verifyEligibleCardCardsInAllGames(games, eligibleCard);
}

CardList BuracoRule::jokersFromCardList(const CardList &cards)
{
    return MeldRules::jokersFromCardList(cards);
}

CardList BuracoRule::cardsByNipe(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipe(gameCards, nipe);
}

CardList BuracoRule::cardsByNipe2(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeWithSecondWild(gameCards, nipe);
}

CardList BuracoRule::cardsByNipe3(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeFirstOfValue(gameCards, nipe);
}

bool BuracoRule::hasJokers(const CardList &cards)
{
    return MeldRules::hasJokers(cards);
}

// Both lists are open to change by the engine, so hand over copies of melds whose order must stay.
int BuracoRule::getRelativeDistance(CardList &gameCards1, CardList &gameCards2)
{
    return MeldRules::buraco().getRelativeDistance(gameCards1, gameCards2);
}

int BuracoRule::cardGameComparator(CardList &a, CardList &b)
{
    return MeldRules::buraco().cardGameComparator(a, b);
}

int BuracoRule::cardComparator(const ICard *a, const ICard *b)
{
    return MeldRules::cardComparator(a, b);
}
