// The pile lay's remembered answers against the meld engine's own: the cheapest meld
// around a top card is the last one getBestPossibilities2 lists, the same card objects
// in the same order, whether it is found by a search or by the faces asked before (the
// same faces again in other card objects of the second deck, the top card's face among
// the candidates, no meld at all).
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotPileAnswers.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <random>
#include <vector>

class tst_RobotPileAnswers : public QObject
{
    Q_OBJECT

    TestDeck _deck;

    static CardList engineCheapest(const MeldRules &rules, ICard *top, const CardList &candidates)
    {
        CardList base{top};
        const QList<CardList> found = rules.getBestPossibilities2(base, candidates);
        return found.isEmpty() ? CardList() : found.last();
    }

    // The card of the other deck with the face of c (c itself when it has no twin).
    ICard *twinOf(const ICard *c) const
    {
        for (const auto &d : _deck)
            if (d.get() != c && d->getAsString() == c->getAsString())
                return d.get();
        return const_cast<ICard *>(c);
    }

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void cheapestAroundIsTheEnginesLastMeld_data() { addGameRows(); }
    void cheapestAroundIsTheEnginesLastMeld()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(41 + quint32(game));
        int found = 0;
        int none = 0;
        for (int round = 0; round < 1500; ++round) {
            // Distinct card objects, mostly of the top card's suit and number, as the
            // robots' candidates are.
            std::vector<ICard *> pool;
            for (const auto &c : _deck)
                pool.push_back(c.get());
            std::shuffle(pool.begin(), pool.end(), std::mt19937(random.generate()));
            ICard *top = pool.front();
            CardList candidates;
            const int most = 1 + int(random.bounded(9));
            for (size_t i = 1; i < pool.size() && candidates.size() < most; ++i) {
                ICard *c = pool[i];
                const bool near = c->suitLetter() == top->suitLetter() || c->isJoker()
                                  || c->getCardNumberValue() == top->getCardNumberValue();
                if (near || random.bounded(10) == 0)
                    candidates.append(c);
            }
            const CardList engine = engineCheapest(rules, top, candidates);
            // Asked first, then again (from what was found), in the very card objects.
            QCOMPARE(RobotPileAnswers::cheapestAround(rules, top, candidates), engine);
            QCOMPARE(RobotPileAnswers::cheapestAround(rules, top, candidates), engine);
            // The same faces in the other deck's cards: the answer in those cards.
            ICard *otherTop = twinOf(top);
            CardList others;
            for (ICard *c : std::as_const(candidates))
                others.append(twinOf(c));
            QCOMPARE(RobotPileAnswers::cheapestAround(rules, otherTop, others), engineCheapest(rules, otherTop, others));
            (engine.isEmpty() ? none : found) += 1;
        }
        // Both kinds of answer were asked about many times.
        QVERIFY2(found > 150 && none > 150, qPrintable(QStringLiteral("%1 melds, %2 none").arg(found).arg(none)));
    }

    void aCandidateOfTheTopCardsFaceKeepsItsPlace_data() { addGameRows(); }
    void aCandidateOfTheTopCardsFaceKeepsItsPlace()
    {
        // The top card's twin among the candidates: the answer names each object where
        // the engine put it, the second time as the first.
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        const auto card = [this](const QString &code, int copy) -> ICard * {
            int seen = 0;
            for (const auto &c : _deck)
                if (c->getAsString() == code && seen++ == copy)
                    return c.get();
            return nullptr;
        };
        ICard *top = card(QStringLiteral("7C"), 0);
        QVERIFY(top);
        const CardList candidates{card(QStringLiteral("7C"), 1), card(QStringLiteral("5C"), 0),
                                  card(QStringLiteral("6C"), 0), card(QStringLiteral("8C"), 0)};
        for (ICard *c : candidates)
            QVERIFY(c);
        const CardList engine = engineCheapest(rules, top, candidates);
        QVERIFY(!engine.isEmpty());
        QCOMPARE(RobotPileAnswers::cheapestAround(rules, top, candidates), engine);
        QCOMPARE(RobotPileAnswers::cheapestAround(rules, top, candidates), engine);
    }
};

QTEST_GUILESS_MAIN(tst_RobotPileAnswers)
#include "tst_RobotPileAnswers.moc"
