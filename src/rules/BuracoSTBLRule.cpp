/*
 * Binds the rule questions to the engine object MeldRules::buracoSTBL(), which
 * BuracoSTBLScoreUtils asks too, so a meld is judged and scored under the same variant. Card
 * filters, text forms and the plain card comparison go to static functions of MeldRules instead. A
 * change to one of those reaches the other variants' rule classes as well.
 */
#include "rules/BuracoSTBLRule.h"

QString BuracoSTBLRule::verifyGame(CardList &cards)
{
    return MeldRules::buracoSTBL().verifyGame(cards);
}

bool BuracoSTBLRule::isCanasta(CardList &cards)
{
    return MeldRules::buracoSTBL().isCanasta(cards);
}

// The answer decides the bonus in the score table: 3 to 9 of one suit is worth 5 x 5 + 2 x 10 = 45
// points, so 245 as a clean canasta (200 more). With a 2 in place of the 9 the cards still make
// 45, but the dirty canasta adds only 100, which gives 145.
bool BuracoSTBLRule::isCleanCanasta(CardList &cards)
{
    return MeldRules::buracoSTBL().isCleanCanasta(cards);
}

bool BuracoSTBLRule::isSequenceGame(CardList &cards)
{
    return MeldRules::buracoSTBL().isSequenceGame(cards);
}

bool BuracoSTBLRule::canastaCanBeCleared(CardList &cards)
{
    return MeldRules::buracoSTBL().canastaCanBeCleared(cards);
}

QString BuracoSTBLRule::cardsToString(const CardList &cards)
{
    return MeldRules::cardsToString(cards);
}

QString BuracoSTBLRule::convertCardListToString(const CardList &cards)
{
    return MeldRules::convertCardListToString(cards);
}

QList<CardList> BuracoSTBLRule::generateAllCombinations(const CardList &allCards)
{
    return MeldRules::generateAllCombinations(allCards);
}

CardList BuracoSTBLRule::createBestGame(const CardList &eligibleCards)
{
    return MeldRules::buracoSTBL().createBestGame(eligibleCards);
}

CardList BuracoSTBLRule::createBestGame2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buracoSTBL().createBestGame2(baseGameCards, eligibleCards);
}

QList<CardList> BuracoSTBLRule::getBestPossibilities(const CardList &eligibleCards)
{
    return MeldRules::buracoSTBL().getBestPossibilities(eligibleCards);
}

// The search starts from the cards of baseGameCards and adds from eligibleCards; put a card that
// must be in the meld, such as the top of the pile, in the base.
QList<CardList> BuracoSTBLRule::getBestPossibilities2(CardList &baseGameCards, const CardList &eligibleCards)
{
    return MeldRules::buracoSTBL().getBestPossibilities2(baseGameCards, eligibleCards);
}

bool BuracoSTBLRule::verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *eligibleCard)
{
    return MeldRules::buracoSTBL().verifyEligibleCardCardsInAllGames(games, eligibleCard);
}

CardList BuracoSTBLRule::jokersFromCardList(const CardList &cards)
{
    return MeldRules::jokersFromCardList(cards);
}

CardList BuracoSTBLRule::cardsByNipe(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipe(gameCards, nipe);
}

CardList BuracoSTBLRule::cardsByNipe2(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeWithSecondWild(gameCards, nipe);
}

CardList BuracoSTBLRule::cardsByNipe3(const CardList &gameCards, const QString &nipe)
{
    return MeldRules::cardsByNipeFirstOfValue(gameCards, nipe);
}

bool BuracoSTBLRule::hasJokers(const CardList &cards)
{
    return MeldRules::hasJokers(cards);
}

int BuracoSTBLRule::getRelativeDistance(CardList &gameCards1, CardList &gameCards2)
{
    return MeldRules::buracoSTBL().getRelativeDistance(gameCards1, gameCards2);
}

int BuracoSTBLRule::cardGameComparator(CardList &a, CardList &b)
{
    return MeldRules::buracoSTBL().cardGameComparator(a, b);
}

// Compares melds as the server holds them, not bare card lists, and may change both;
// cardGameSizeComparator() takes them const and needs no variant.
int BuracoSTBLRule::cardGameComparator2(LocalServerCardGame &a, LocalServerCardGame &b)
{
    return MeldRules::buracoSTBL().cardGameComparator2(a, b);
}

int BuracoSTBLRule::cardGameSizeComparator(const LocalServerCardGame &a, const LocalServerCardGame &b)
{
    return MeldRules::cardGameSizeComparator(a, b);
}

int BuracoSTBLRule::cardComparator(const ICard *a, const ICard *b)
{
    return MeldRules::cardComparator(a, b);
}

// Reorders the caller's list and returns nothing; sort a copy where the old order is still needed.
void BuracoSTBLRule::sortByScore2(QList<CardList> &cardGames)
{
    MeldRules::buracoSTBL().sortByScore2(cardGames);
}
