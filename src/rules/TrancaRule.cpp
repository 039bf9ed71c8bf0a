/*
 * Gives the meld engine the static interface that the rule tables expect, and keeps no state of
 * its own. Calls that depend on the game's flags go to the MeldRules::tranca() instance, while
 * those that only read or pick cards go to static members of MeldRules. Lists taken by non-const
 * reference are passed straight on, so a reordering by the engine reaches the caller's list.
 */
#include "rules/TrancaRule.h"

QString TrancaRule::verifyGame(CardList &cards)
{
    return MeldRules::tranca().verifyGame(cards);
}

bool TrancaRule::isCanasta(CardList &cards)
{
    return MeldRules::tranca().isCanasta(cards);
}

bool TrancaRule::isCleanCanasta(CardList &cards)
{
    return MeldRules::tranca().isCleanCanasta(cards);
}

bool TrancaRule::isSequenceGame(CardList &cards)
{
    return MeldRules::tranca().isSequenceGame(cards);
}

bool TrancaRule::canastaCanBeCleared(CardList &cards)
{
    return MeldRules::tranca().canastaCanBeCleared(cards);
}

bool TrancaRule::isRed3(const CardList &cards)
{
    return MeldRules::isRed3(cards);
}

bool TrancaRule::hasAnyCanasta(const QList<CardList> &myGames, const CardList &unselectedCards)
{
    return MeldRules::tranca().hasAnyCanasta(myGames, unselectedCards);
}

QString TrancaRule::cardsToString(const CardList &cards)
{
    return MeldRules::cardsToString(cards);
}

QString TrancaRule::convertCardListToString(const CardList &cards)
{
    return MeldRules::convertCardListToString(cards);
}

// The result doubles with each card added: n cards give 2^n - 1 subsets, so 3 give 7 and 10 give
// 1023.
QList<CardList> TrancaRule::generateAllCombinations(const CardList &allCards)
{
    return MeldRules::generateAllCombinations(allCards);
}

CardList TrancaRule::createBestGame(const CardList &eligibleCards)
{
    return MeldRules::tranca().createBestGame(eligibleCards);
}

// The extension must beat the score the meld already has: a clean run of 6 scores 60, and a
// seventh natural card makes it 70 + 200 = 270.
CardList TrancaRule::createBestGame2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::tranca().createBestGame2(baseGameCards, eligibleCards);
}

QList<CardList> TrancaRule::getBestPossibilities(const CardList &eligibleCards)
{
    return MeldRules::tranca().getBestPossibilities(eligibleCards);
}

QList<CardList> TrancaRule::getBestPossibilities2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::tranca().getBestPossibilities2(baseGameCards, eligibleCards);
}

// Fitting the meld is not enough. A clean canasta of 7 scores 270; a wild card that makes it dirty
// gives 80 + 100 = 180, so that meld does not count.
bool TrancaRule::verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *eligibleCard)
{
    return MeldRules::tranca().verifyEligibleCardCardsInAllGames(games, eligibleCard);
}

CardList TrancaRule::jokersFromCardList(const CardList &cards)
{
    return MeldRules::jokersFromCardList(cards);
}

CardList TrancaRule::cardsByNipe(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipe(gameCards, nipe);
}

// Unlike cardsByNipe(), this drops repeated values: 5, 5, 6 of the suit gives 5, 6.
CardList TrancaRule::cardsByNipe2(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeFirstOfValue(gameCards, nipe);
}

bool TrancaRule::hasJokers(const CardList &cards)
{
    return MeldRules::hasJokers(cards);
}

// Negative results are codes, not distances, so test for them before comparing. Runs 4-6 and 8-10
// give 1, for the 7 between them.
int TrancaRule::getRelativeDistance(CardList &gameCards1, CardList &gameCards2)
{
    return MeldRules::tranca().getRelativeDistance(gameCards1, gameCards2);
}

// With totals 70 for a and 270 for b the result is 200, which is positive, so b goes first.
int TrancaRule::cardGameComparator(CardList &a, CardList &b)
{
    return MeldRules::tranca().cardGameComparator(a, b);
}

int TrancaRule::cardGameComparator2(LocalServerCardGame &a, LocalServerCardGame &b)
{
    return MeldRules::tranca().cardGameComparator2(a, b);
}

int TrancaRule::cardComparator(const ICard *a, const ICard *b)
{
    return MeldRules::cardComparator(a, b);
}

void TrancaRule::sortByScore2(QList<CardList> &cardGames)
{
    MeldRules::tranca().sortByScore2(cardGames);
}
