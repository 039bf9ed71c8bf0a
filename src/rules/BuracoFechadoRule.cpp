/*
 * Answers the rule questions of one variant by handing each to the shared meld engine and
 * returning its answer unchanged. Questions that depend on the variant go to the engine object
 * MeldRules::buracoFechado(); those that depend on the cards alone go to static functions of
 * MeldRules, which know no variant. Nothing is kept here between calls, so the methods may be
 * called in any order.
 */
#include "rules/BuracoFechadoRule.h"

// The caller's own list goes to the engine, not a copy: an order the engine leaves the cards in
// stays after the call. Pass a copy where the order matters.
QString BuracoFechadoRule::verifyGame(CardList &cards)
{
    return MeldRules::buracoFechado().verifyGame(cards);
}

bool BuracoFechadoRule::isCanasta(CardList &cards)
{
    return MeldRules::buracoFechado().isCanasta(cards);
}

bool BuracoFechadoRule::isCleanCanasta(CardList &cards)
{
    return MeldRules::buracoFechado().isCleanCanasta(cards);
}

// Reads like a plain question, yet the list can be written to, as in the other tests here that
// take it without const.
bool BuracoFechadoRule::isSequenceGame(CardList &cards)
{
    return MeldRules::buracoFechado().isSequenceGame(cards);
}

bool BuracoFechadoRule::canastaCanBeCleared(CardList &cards)
{
    return MeldRules::buracoFechado().canastaCanBeCleared(cards);
}

QString BuracoFechadoRule::cardsToString(const CardList &cards)
{
    return MeldRules::cardsToString(cards);
}

QString BuracoFechadoRule::convertCardListToString(const CardList &cards)
{
    return MeldRules::convertCardListToString(cards);
}

// A static search cannot know this variant, so a combination listed here still has to pass
// verifyGame() before it counts as a meld.
QList<CardList> BuracoFechadoRule::generateAllCombinations(const CardList &allCards)
{
    return MeldRules::generateAllCombinations(allCards);
}

CardList BuracoFechadoRule::createBestGame(const CardList &eligibleCards)
{
    return MeldRules::buracoFechado().createBestGame(eligibleCards);
}

CardList BuracoFechadoRule::createBestGame2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buracoFechado().createBestGame2(baseGameCards, eligibleCards);
}

QList<CardList> BuracoFechadoRule::getBestPossibilities(const CardList &eligibleCards)
{
    return MeldRules::buracoFechado().getBestPossibilities(eligibleCards);
}

// The melds come highest total first: first() is the dearest extension of baseGameCards, last()
// the cheapest. The list can be empty, so test it before taking either end.
QList<CardList> BuracoFechadoRule::getBestPossibilities2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buracoFechado().getBestPossibilities2(baseGameCards, eligibleCards);
}

bool BuracoFechadoRule::verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *eligibleCard)
{
    return MeldRules::buracoFechado().verifyEligibleCardCardsInAllGames(games, eligibleCard);
}

CardList BuracoFechadoRule::jokersFromCardList(const CardList &cards)
{
    return MeldRules::jokersFromCardList(cards);
}

CardList BuracoFechadoRule::cardsByNipe(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipe(gameCards, nipe);
}

// The digit picks a different filter, not a newer cardsByNipe(); cardsByNipe3() is a third one, so
// the three cannot stand in for each other.
CardList BuracoFechadoRule::cardsByNipe2(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeWithSecondWild(gameCards, nipe);
}

CardList BuracoFechadoRule::cardsByNipe3(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeFirstOfValue(gameCards, nipe);
}

bool BuracoFechadoRule::hasJokers(const CardList &cards)
{
    return MeldRules::hasJokers(cards);
}

int BuracoFechadoRule::getRelativeDistance(CardList &gameCards1, CardList &gameCards2)
{
    return MeldRules::buracoFechado().getRelativeDistance(gameCards1, gameCards2);
}

int BuracoFechadoRule::cardGameComparator(CardList &a, CardList &b)
{
    return MeldRules::buracoFechado().cardGameComparator(a, b);
}

int BuracoFechadoRule::cardGameComparator2(LocalServerCardGame &a, LocalServerCardGame &b)
{
    return MeldRules::buracoFechado().cardGameComparator2(a, b);
}

int BuracoFechadoRule::cardGameSizeComparator(const LocalServerCardGame &a, const LocalServerCardGame &b)
{
    return MeldRules::cardGameSizeComparator(a, b);
}

int BuracoFechadoRule::cardComparator(const ICard *a, const ICard *b)
{
    return MeldRules::cardComparator(a, b);
}

// The result comes back only in cardGames itself, so positions noted before the call may name
// other melds after it.
void BuracoFechadoRule::sortByScore2(QList<CardList> &cardGames)
{
    MeldRules::buracoFechado().sortByScore2(cardGames);
}
