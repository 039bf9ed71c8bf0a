#pragma once

#include "rules/ICard.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldVariant.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The meld engine shared by the four rule sets: validation and table order, canasta
// tests, meld points, the subset searches, filters and sorts. One instance per game
// (buraco(), buracoFechado(), buracoSTBL(), tranca()), each driven by its MeldVariant;
// BuracoRule and its siblings are thin static faces over it.
//
// Lists are CardList (non-owning pointers, see ICard). An operation that validates a
// list rewrites the caller's own list in table order only when it is a meld; a
// refused list is left exactly as it was.
//
// The searches walk the non-empty subsets of their candidates depth first, in the
// order of generateAllCombinations(), and answer what validating every subset would
// answer, ties included (the first subset met wins; sorts are stable). They build no
// list per subset and skip every branch in which no subset can still be a meld.
class MeldRules
{
public:
    enum class Verdict : quint8 {
        Valid,
        MinGame,
        MaxGame,
        UsingCard3,
        OnlyJokers,
        ManyJokers,
        WrongSuit,
        InvalidSequence,
        DoubleAces,
        InvalidCigar,
    };

    static constexpr int MIN_GAME_SIZE = 3;
    static constexpr int MIN_CANASTRA_SIZE = 7;
    // More candidates than any caller passes: a search over more answers nothing (and
    // logs it) instead of running for minutes or filling memory.
    static constexpr int MAX_SEARCH_CANDIDATES = 24;
    // The same for the extensions of a meld of MIN_GAME_SIZE or more cards (the pile
    // cards of one suit and the pile's wild cards, for one).
    static constexpr int MAX_EXTENSION_CANDIDATES = 32;
    // generateAllCombinations() builds every subset as a list: 2^16 - 1 at most.
    static constexpr int MAX_COMBINATION_CARDS = 16;
    // Most melds getBestPossibilities() and getBestPossibilities2() list: a search
    // that finds more answers nothing (and logs it) instead of filling memory. The
    // longest lists of two decks' cards give about a quarter of that (a three-card
    // run and 32 cards of its suit and wild cards); only candidates that repeat card
    // objects get past it.
    static constexpr int MAX_SEARCH_RESULTS = 1 << 20;

    explicit MeldRules(const MeldVariant &variant);

    static const MeldRules &buraco();
    static const MeldRules &buracoFechado();
    static const MeldRules &buracoSTBL();
    static const MeldRules &tranca();

    const MeldVariant &variant() const { return _v; }

    // "validGame", "minGame", "maxGame", "usingCard3", "onlyJokers", "manyJokers",
    // "wrongSuit", "invalidSequence", "doubleAces", "invalidCigar".
    static QString verdictText(Verdict verdict);

    // Validation.
    Verdict verify(CardList &cards) const;
    QString verifyGame(CardList &cards) const { return verdictText(verify(cards)); }
    bool isCanasta(CardList &cards) const;
    bool isCleanCanasta(CardList &cards) const;
    bool isSequenceGame(CardList &cards) const;
    bool canastaCanBeCleared(CardList &cards) const;

    // Points.
    int getValue(const ICard *card) const;
    int calculate(const CardList &cards) const;
    int calculateTotal(CardList &cards) const;

    // Card list texts.
    static QString cardsToString(const CardList &cards);
    static QString convertCardListToString(const CardList &cards);

    // Searches.
    static QList<CardList> generateAllCombinations(const CardList &cards);
    CardList createBestGame(const CardList &candidates) const;
    CardList createBestGame2(CardList &meld, const CardList &candidates) const;
    QList<CardList> getBestPossibilities(const CardList &candidates) const;
    QList<CardList> getBestPossibilities2(CardList &meld, const CardList &candidates) const;
    // Every meld getBestPossibilities() (an empty meld) or getBestPossibilities2() would
    // list, handed to `visit` in the order the search finds them (not by total), each as
    // the candidates it takes (bit k: candidates[k]; the meld's own cards are not bits)
    // and its total, with no list made. False where those would list nothing because of
    // a bound (too many candidates, or too many melds: those already visited stand for
    // nothing then), after the same log line.
    using MeldVisitor = void (*)(void *context, quint64 places, int total);
    bool visitBestPossibilities(CardList &meld, const CardList &candidates, MeldVisitor visit, void *context) const;
    // The same melds, each once with the same places and total, and the same answer, in
    // no set order: for visitors whose result no order changes (sums, the highest total,
    // whether there is any), which so spare the search putting its melds in walk order.
    bool visitBestPossibilitiesInAnyOrder(CardList &meld, const CardList &candidates, MeldVisitor visit,
                                          void *context) const;
    // The same, for a meld whose calculateTotal() the caller has worked out already
    // (meldTotal), the call that put meld in table order: the search of a meld of a
    // canasta's size or longer starts from that total rather than working it out again.
    bool visitBestPossibilitiesInAnyOrder(CardList &meld, int meldTotal, const CardList &candidates,
                                          MeldVisitor visit, void *context) const;
    // The searches pick the melds of the lists most callers hand over (one suit's
    // cards, no number twice, a few wild cards) straight from the candidates'
    // numbers, and walk the subsets of any other list. False (for this thread) makes
    // them walk every list: the tests compare the two.
    static void setDirectWalk(bool on);
    // Validation and the searches read a run of two wild cards and an ace, or of one
    // wild card and both aces, straight from its numbers. False (for this thread) validates such lists in full and remembers no
    // validation: the tests compare the two.
    static void setQuickReads(bool on);
    bool verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *card) const;
    bool hasAnyCanasta(const QList<CardList> &games, const CardList &unselectedCards) const;

    // Filters (new lists, input order, input unchanged).
    static CardList jokersFromCardList(const CardList &cards);
    // The char forms take the suit letter ("P", "C", "E", "O", "K"...) as one character
    // and answer what the text forms answer for that one-letter text; 0 matches no card.
    static CardList cardsByNipe(const CardList &cards, const QString &suit);
    static CardList cardsByNipe(const CardList &cards, char suit);
    // First card of each value of the suit, plus a second wild card of the suit.
    static CardList cardsByNipeWithSecondWild(const CardList &cards, const QString &suit);
    static CardList cardsByNipeWithSecondWild(const CardList &cards, char suit);
    // First card of each value of the suit.
    static CardList cardsByNipeFirstOfValue(const CardList &cards, const QString &suit);
    static CardList cardsByNipeFirstOfValue(const CardList &cards, char suit);
    static bool hasJokers(const CardList &cards);
    static bool isRed3(const CardList &cards);

    int getRelativeDistance(CardList &meld1, CardList &meld2) const;

    // Comparators as the callers use them: each scores (and so may put in table
    // order) its arguments. The sorts below score every element once, then sort
    // stably on the scores, so equal elements keep their order.
    int cardGameComparator(CardList &a, CardList &b) const { return calculateTotal(b) - calculateTotal(a); }
    int cardGameComparator2(LocalServerCardGame &a, LocalServerCardGame &b) const
    {
        return calculateTotal(b.cards()) - calculateTotal(a.cards());
    }
    static int cardGameSizeComparator(const LocalServerCardGame &a, const LocalServerCardGame &b)
    {
        return int(b.cards().size()) - int(a.cards().size());
    }
    static int cardComparator(const ICard *a, const ICard *b)
    {
        return b->getCardNumberValue() - a->getCardNumberValue();
    }

    // Highest total first.
    void sortByScore2(QList<CardList> &cardGames) const;
    // Highest total of cards first; Games holds LocalServerCardGame objects or
    // (smart) pointers to them.
    template <class Games>
    void sortByScore(Games &cardGames) const
    {
        sortByKey(cardGames, [this](auto &element) { return calculateTotal(gameOf(element).cards()); });
    }
    // Most cards first.
    template <class Games>
    static void sortBySize(Games &cardGames)
    {
        sortByKey(cardGames, [](auto &element) { return int(gameOf(element).cards().size()); });
    }

private:
    template <class E>
    static LocalServerCardGame &gameOf(E &element)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<E>, LocalServerCardGame>)
            return element;
        else
            return *element;
    }
    // Sorts by key, highest first, stable; each key is computed once, before sorting.
    template <class List, class Key>
    static void sortByKey(List &list, Key key)
    {
        std::vector<std::pair<int, qsizetype>> keys;
        keys.reserve(size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i)
            keys.emplace_back(key(list[i]), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &x, const auto &y) { return x.first > y.first; });
        List sorted;
        sorted.reserve(list.size());
        for (const auto &k : keys)
            sorted.push_back(std::move(list[k.second]));
        list = std::move(sorted);
    }

    struct Search;
    void runSearch(Search &search) const;
    bool visitMelds(CardList &meld, const CardList &candidates, MeldVisitor visit, void *context, bool anyOrder,
                    const int *meldTotal = nullptr) const;

    MeldVariant _v;
    // The variant's part of the key of a remembered validation, worked out once.
    quint64 _memoHead;
};
