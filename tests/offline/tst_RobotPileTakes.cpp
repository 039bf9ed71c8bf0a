// The pile questions' quick refusals, checked against the engine on random cards:
// - laying the top card on a side meld skips the melds whose first natural card
//   differs from a natural top card in suit and (where the rules have same-rank melds)
//   number: the engine's best extension of such a meld (a run or a meld of one rank) with such
//   a card alone is always empty, whatever its value (an ace, a 3, a card inside or
//   next to a run) and however many wild cards the meld holds;
// - in the games where every meld is a run of one suit, a new run around a natural top card that RobotPile::mayOpenRun refuses is one the
//   engine finds none of, among the hand's cards of the top card's suit of other values
//   (the suit filter's list) and, with a wild card allowed, the wild card a robot adds;
//   and in Tranca and Buraco Fechado, where a meld of the top card's number may be
//   searched too, neither a run nor a meld of one number that
//   RobotPile::mayOpenRunOrRank refuses.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotPile.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_RobotPileTakes : public QObject
{
    Q_OBJECT

    TestDeck _deck;

    // The cards of both decks.
    std::vector<ICard *> bothDecks() const
    {
        std::vector<ICard *> pool;
        for (int deck = 0; deck < 2; ++deck)
            for (const auto &c : _deck)
                pool.push_back(c.get());
        return pool;
    }
    // The pool shuffled; its first card, the top card.
    static ICard *shuffledTop(std::vector<ICard *> &pool, QRandomGenerator &random)
    {
        for (size_t i = pool.size() - 1; i > 0; --i)
            std::swap(pool[i], pool[size_t(random.bounded(int(i + 1)))]);
        return pool.front();
    }
    // A hand of 1 to 14 of the cards after the top card (none of them the top card).
    static CardList handAfterTop(const std::vector<ICard *> &pool, QRandomGenerator &random)
    {
        CardList hand;
        const int size = 1 + int(random.bounded(14));
        for (int i = 1; i <= size; ++i)
            if (pool[size_t(i)] != pool.front())
                hand.append(pool[size_t(i)]);
        return hand;
    }

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void noMeldTakesANaturalCardApartFromIt_data() { addGameRows(); }

    void noMeldTakesANaturalCardApartFromIt()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        const bool ranks = rules.variant().sameRankMelds;
        QRandomGenerator random(quint32(29 + game));
        int melds = 0;
        int asked = 0;
        for (int round = 0; round < 600; ++round) {
            // One suit's cards of both decks, or (where the rules have such melds) one
            // number's, and now and then a wild card, in random order.
            const bool ofRank = ranks && random.bounded(2) == 0;
            const char suit = "PCEO"[random.bounded(4)];
            const int number = 3 + int(random.bounded(12));
            CardList list;
            for (int deck = 0; deck < 2; ++deck)
                for (const auto &c : _deck) {
                    const ICard::Facts *f = c->facts();
                    const bool kept = !f->wild && (ofRank ? f->number == number : f->suit == suit);
                    if ((kept && random.bounded(3) == 0) || (f->wild && random.bounded(30) == 0))
                        list.append(c.get());
                }
            for (qsizetype i = list.size() - 1; i > 0; --i)
                list.swapItemsAt(i, qsizetype(random.bounded(int(i + 1))));
            if (list.size() > MeldRules::MAX_SEARCH_CANDIDATES)
                list.resize(MeldRules::MAX_SEARCH_CANDIDATES);
            const CardList meld = rules.createBestGame(list);
            if (meld.isEmpty())
                continue;
            ++melds;
            for (const auto &c : _deck) {
                const ICard::Facts *f = c->facts();
                if (f->wild || f->jokerCard || f->suitRank > 3)
                    continue;
                // The meld's first natural card: another suit and (with rank melds) another
                // number than the card's.
                const ICard *first = nullptr;
                for (const ICard *m : meld)
                    if (!first && !m->facts()->wild && !m->facts()->jokerCard)
                        first = m;
                const ICard::Facts *g = first ? first->facts() : nullptr;
                if (!g || g->suitRank > 3 || g->suitRank == f->suitRank || (ranks && g->number == f->number))
                    continue;
                CardList base = meld;
                QVERIFY2(rules.createBestGame2(base, CardList{c.get()}).isEmpty(),
                         qPrintable(MeldRules::cardsToString(meld) + QStringLiteral(" + ") + c->getAsString()));
                ++asked;
            }
        }
        // The rounds made melds enough to mean something.
        QVERIFY(melds > 100);
        QVERIFY(asked > 1000);
    }

    void aTopCardThatMayNotOpenARunOpensNone_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("withWild");
        QTest::newRow("Buraco") << 0 << false;
        QTest::newRow("Buraco, a wild card") << 0 << true;
        QTest::newRow("Buraco STBL") << 2 << false;
        QTest::newRow("Buraco STBL, a wild card") << 2 << true;
        // Other rules have melds of other kinds: never refused.
        QTest::newRow("Buraco Fechado") << 1 << true;
        QTest::newRow("Tranca") << 3 << false;
    }

    void aTopCardThatMayNotOpenARunOpensNone()
    {
        QFETCH(int, game);
        QFETCH(bool, withWild);
        const MeldRules &rules = rulesOfGame(game);
        const bool runsOnly = !rules.variant().sameRankMelds && !rules.variant().allWildMelds;
        std::vector<ICard *> pool = bothDecks();
        QRandomGenerator random(quint32(53 + game * 2 + (withWild ? 1 : 0)));
        int refused = 0;
        int opened = 0;
        for (int round = 0; round < 3000; ++round) {
            ICard *top = shuffledTop(pool, random);
            if (top->isJoker())
                continue;
            const CardList hand = handAfterTop(pool, random);
            // The run the robots search: the suit's cards of other values, and a wild
            // card of the hand (a joker card first) that is not one of them.
            CardList candidates;
            for (ICard *c : RobotCards::bySuitSecondWild(hand, top))
                if (c->getCardNumberValue() != top->getCardNumberValue())
                    candidates.append(c);
            if (withWild) {
                ICard *joiner = nullptr;
                for (ICard *c : std::as_const(hand))
                    if (c->isJokerCard() && !joiner)
                        joiner = c;
                for (ICard *c : std::as_const(hand))
                    if (c->isJoker() && !candidates.contains(c) && !joiner)
                        joiner = c;
                if (joiner)
                    candidates.append(joiner);
            }
            CardList base{top};
            const bool found = !candidates.isEmpty() && !rules.getBestPossibilities2(base, candidates).isEmpty();
            opened += found ? 1 : 0;
            if (RobotPile::mayOpenRun(rules, top, hand, withWild))
                continue;
            ++refused;
            QVERIFY2(!found, qPrintable(MeldRules::cardsToString(base + candidates)));
        }
        QCOMPARE(refused > 300, runsOnly);
        QVERIFY(opened > 100);
    }

    void aTopCardThatMayNotOpenARunOrRankOpensNone_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("withWild");
        QTest::newRow("Tranca") << 3 << false;
        QTest::newRow("Tranca, a wild card") << 3 << true;
        QTest::newRow("Buraco Fechado") << 1 << false;
        QTest::newRow("Buraco Fechado, a wild card") << 1 << true;
    }

    // The run (the suit's cards of other values: Tranca the first of each value, Fechado
    // a second 2 too) and the meld of one number (the natural cards of the top card's
    // number) the robots search, each with the wild card they add when allowed (Tranca
    // the hand's first, Fechado a joker card first, else the first not in the run list).
    void aTopCardThatMayNotOpenARunOrRankOpensNone()
    {
        QFETCH(int, game);
        QFETCH(bool, withWild);
        const bool tranca = game == 3;
        const MeldRules &rules = rulesOfGame(game);
        std::vector<ICard *> pool = bothDecks();
        QRandomGenerator random(quint32(game * 10 + (withWild ? 71 : 73)));
        int refused = 0;
        int opened = 0;
        for (int round = 0; round < 3000; ++round) {
            ICard *top = shuffledTop(pool, random);
            if (top->isJoker() || top->getCardNumberValue() == 3)
                continue;
            const CardList hand = handAfterTop(pool, random);
            CardList run;
            for (ICard *c : tranca ? RobotCards::bySuitFirstOfValue(hand, top) : RobotCards::bySuitSecondWild(hand, top))
                if (c->getCardNumberValue() != top->getCardNumberValue())
                    run.append(c);
            ICard *firstWild = nullptr;
            for (ICard *c : std::as_const(hand))
                if (c->isJoker() && !firstWild && (tranca || c->isJokerCard()))
                    firstWild = c;
            for (ICard *c : std::as_const(hand))
                if (c->isJoker() && !firstWild && !run.contains(c))
                    firstWild = c;
            CardList rank;
            for (ICard *c : std::as_const(hand))
                if (!c->isJoker() && c->getCardNumberValue() == top->getCardNumberValue())
                    rank.append(c);
            if (withWild && firstWild) {
                run.append(firstWild);
                rank.append(firstWild);
            }
            bool found = false;
            for (const CardList *candidates : {&run, &rank}) {
                CardList base{top};
                found = found || (!candidates->isEmpty() && !rules.getBestPossibilities2(base, *candidates).isEmpty());
            }
            opened += found ? 1 : 0;
            if (RobotPile::mayOpenRunOrRank(top, hand, withWild))
                continue;
            ++refused;
            QVERIFY2(!found, qPrintable(MeldRules::cardsToString(CardList{top} + hand)));
        }
        QVERIFY(refused > 300);
        QVERIFY(opened > 100);
    }
};

QTEST_GUILESS_MAIN(tst_RobotPileTakes)
#include "tst_RobotPileTakes.moc"
