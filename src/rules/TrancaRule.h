#pragma once

#include "rules/ICard.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QList>
#include <QString>

// The rule set of Tranca (game type "T"): runs of one suit and same-rank melds of
// 3 to 11 cards with at most one wild card, all-2 melds, aces high only, no natural 3
// except a lone red 3; a canasta is clean with no wild card or only 2s.
//
// Static only; the meld engine (MeldRules) does the work. Lists are CardList
// (non-owning, see ICard); validating operations put a valid list in table order in
// place and leave a refused one untouched. Totals are those of TrancaScoreUtils.
class TrancaRule
{
public:
    TrancaRule() = delete;

    static constexpr int MIN_GAME_SIZE = 3;
    static constexpr int MIN_CANASTRA_SIZE = 7;
    static constexpr int MAX_GAME_SIZE = 11;

    // Results of verifyGame(); callers compare with VERIFY_GAME_RESPONSE_VALID only.
    static inline const QString VERIFY_GAME_RESPONSE_VALID = QStringLiteral("validGame");
    static inline const QString VERIFY_GAME_RESPONSE_MIN_GAME = QStringLiteral("minGame");
    static inline const QString VERIFY_GAME_RESPONSE_MAX_GAME = QStringLiteral("maxGame");
    static inline const QString VERIFY_GAME_RESPONSE_USING_CARD_3 = QStringLiteral("usingCard3");
    static inline const QString VERIFY_GAME_RESPONSE_ONLY_JOKERS = QStringLiteral("onlyJokers");
    static inline const QString VERIFY_GAME_RESPONSE_MANY_JOKERS = QStringLiteral("manyJokers");
    static inline const QString VERIFY_GAME_RESPONSE_WRONG_SUIT = QStringLiteral("wrongSuit");
    static inline const QString VERIFY_GAME_RESPONSE_INVALID_SEQUENCE = QStringLiteral("invalidSequence");
    static inline const QString VERIFY_GAME_RESPONSE_DOUBLE_ACES = QStringLiteral("doubleAces");
    static inline const QString VERIFY_GAME_RESPONSE_INVALID_CIGAR = QStringLiteral("invalidCigar");

    // The result text of the meld; on "validGame" the list is rewritten in table order,
    // in place; on any other result it is left exactly as it was. doubleAces and
    // invalidCigar are never answered.
    static QString verifyGame(CardList &cards);
    // At least MIN_CANASTRA_SIZE cards and a meld (then in table order); shorter lists
    // are not validated.
    static bool isCanasta(CardList &cards);
    // A canasta made only of 2s or holding no wild card.
    static bool isCleanCanasta(CardList &cards);
    // A valid meld that is a run (not same-rank, not all wild); a valid list is left in
    // table order.
    static bool isSequenceGame(CardList &cards);
    // A dirty run canasta whose one wild card is a 2 of the run's suit; a valid list is
    // left in table order.
    static bool canastaCanBeCleared(CardList &cards);
    // Exactly one card, a red 3.
    static bool isRed3(const CardList &cards);
    // A meld of myGames (copies are tested; the lists are not changed) is a canasta,
    // or becomes one with one card of unselectedCards added.
    static bool hasAnyCanasta(const QList<CardList> &myGames, const CardList &unselectedCards = {});
    // Codes in list order joined by ","; empty text for an empty list.
    static QString cardsToString(const CardList &cards);
    // The first card's code, then "," and the code of every card that is not the first
    // card object itself.
    static QString convertCardListToString(const CardList &cards);
    // Every non-empty subset, cards in input order, depth first (a; a b; a b c; a c; b;
    // b c; c). More than MeldRules::MAX_COMBINATION_CARDS cards give no subsets.
    static QList<CardList> generateAllCombinations(const CardList &allCards);
    // The subset of highest TrancaScoreUtils total that is a meld, in table order (the
    // first met wins ties); empty when none.
    static CardList createBestGame(const CardList &eligibleCards);
    // The cards to add for the best meld made of the meld's cards followed by a subset,
    // whose total beats the meld's own; in that meld's table order, without the meld's
    // own cards. Empty when no extension raises the total. Scoring may put the meld in
    // table order.
    static CardList createBestGame2(CardList &baseGameCards, const CardList &eligibleCards);
    // Every subset that is a meld, each in table order, highest total first (ties in
    // subset order).
    static QList<CardList> getBestPossibilities(const CardList &eligibleCards);
    // Every meld made of the meld's cards followed by a subset, whose total beats the
    // meld's own; in table order, highest total first (ties in subset order).
    static QList<CardList> getBestPossibilities2(CardList &baseGameCards, const CardList &eligibleCards);
    // Whether the card raises the total of one of the melds (the table melds' card
    // lists; copies are tested, the lists are not changed).
    static bool verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *eligibleCard);
    // The wild cards, highest number value first (equal ones in list order).
    static CardList jokersFromCardList(const CardList &cards);
    // The cards of the suit letter, in list order.
    static CardList cardsByNipe(const CardList &gameCards, const QString &nipe);
    // The first card of each value of the suit.
    static CardList cardsByNipe2(const CardList &gameCards, const QString &nipe);
    // Whether the list holds a wild card.
    static bool hasJokers(const CardList &cards);
    // How far apart two runs lie: -4 when either is no meld (both validated in turn),
    // -3 when either has an ace at both ends (here only a meld of aces), -2 when one
    // range holds the other, -1 when they overlap, else the count of numbers between
    // them (0 when adjacent).
    static int getRelativeDistance(CardList &gameCards1, CardList &gameCards2);
    // Total of b minus total of a (sorts highest first); scores, so may reorder, both.
    static int cardGameComparator(CardList &a, CardList &b);
    // The same on the melds' cards.
    static int cardGameComparator2(LocalServerCardGame &a, LocalServerCardGame &b);
    // Number value of b minus that of a (highest first).
    static int cardComparator(const ICard *a, const ICard *b);
    // Sorts melds (card lists) in place, highest total first; each is scored once
    // before the sort, which is stable.
    static void sortByScore2(QList<CardList> &cardGames);

    // Sorts the offline server's melds in place by the total of their cards, highest
    // first, stable; a list of LocalServerCardGame objects or (smart) pointers to them.
    template <class Games>
    static void sortByScore(Games &cardGames) { MeldRules::tranca().sortByScore(cardGames); }
};
