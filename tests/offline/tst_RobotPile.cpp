// The robots' quick pile answers against the meld engine's own: whether a list alone
// holds a meld is what getBestPossibilities says, in every game, on random short
// lists of both decks; a card the quick test says may join no meld is in none of the
// engine's melds, candidates none of which may join extend no meld, and a top card
// that may open no meld with a hand opens none; a kept suit split gives the very
// lists of the suit filter.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotPile.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

class tst_RobotPile : public QObject
{
    Q_OBJECT

    TestDeck _deck;

    CardList randomCards(QRandomGenerator &random, int most)
    {
        CardList cards;
        const int size = int(random.bounded(most + 1));
        for (int i = 0; i < size; ++i)
            cards.append(_deck[size_t(random.bounded(int(_deck.size())))].get());
        return cards;
    }

    // The deck's distinct card objects in a random order.
    std::vector<LocalServerCard *> shuffledDeck(QRandomGenerator &random) const
    {
        std::vector<LocalServerCard *> pool;
        for (const auto &c : _deck)
            pool.push_back(c.get());
        std::shuffle(pool.begin(), pool.end(), std::mt19937(random.generate()));
        return pool;
    }

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void holdsMeldIsTheEnginesAnswer_data() { addGameRows(); }
    void holdsMeldIsTheEnginesAnswer()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(11 + quint32(game));
        int holding = 0;
        for (int round = 0; round < 3000; ++round) {
            const CardList pile = randomCards(random, 10);
            const bool engine = !rules.getBestPossibilities(pile).isEmpty();
            QCOMPARE(RobotPile::holdsMeld(rules, pile), engine);
            holding += engine ? 1 : 0;
        }
        // Both answers were asked about many times.
        QVERIFY(holding > 300 && holding < 2700);
    }

    void aCardThatMayNotJoinIsInNoMeld_data() { holdsMeldIsTheEnginesAnswer_data(); }
    void aCardThatMayNotJoinIsInNoMeld()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(23 + quint32(game));
        int refused = 0;
        for (int round = 0; round < 1500; ++round) {
            // Distinct card objects of one suit and a few others, as the robots' lists.
            const std::vector<LocalServerCard *> pool = shuffledDeck(random);
            const char suit = "PCEO"[random.bounded(4)];
            CardList cards;
            for (LocalServerCard *c : pool)
                if (cards.size() < 9 && (c->suitLetter() == suit || c->isJoker() || random.bounded(8) == 0))
                    cards.append(c);
            const QList<CardList> melds = rules.getBestPossibilities(cards);
            for (qsizetype at = 0; at < cards.size(); ++at) {
                if (RobotPile::mayJoinRun(rules, cards, at))
                    continue;
                ++refused;
                for (const CardList &meld : melds)
                    QVERIFY2(!meld.contains(cards[at]), qPrintable(MeldRules::cardsToString(cards)));
            }
        }
        // The runs-only games refuse cards often; the others never.
        QCOMPARE(refused > 300, game == 0 || game == 2);
    }

    void noCandidateThatMayJoinExtendsNothing_data() { holdsMeldIsTheEnginesAnswer_data(); }
    void noCandidateThatMayJoinExtendsNothing()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(31 + quint32(game));
        int refused = 0;
        for (int round = 0; round < 1500; ++round) {
            const std::vector<LocalServerCard *> pool = shuffledDeck(random);
            // A meld of some cards of one suit, then candidates of that suit and others.
            const char suit = "PCEO"[random.bounded(4)];
            CardList some;
            for (LocalServerCard *c : pool)
                if (some.size() < 8 && (c->suitLetter() == suit || (c->isJoker() && random.bounded(4) == 0)))
                    some.append(c);
            const QList<CardList> melds = rules.getBestPossibilities(some);
            if (melds.isEmpty())
                continue;
            CardList meld = melds[random.bounded(int(melds.size()))];
            CardList candidates;
            for (LocalServerCard *c : pool)
                if (candidates.size() < 4 && !meld.contains(c) && (c->suitLetter() == suit || random.bounded(6) == 0))
                    candidates.append(c);
            RobotPile::RunNeighbours around(rules);
            for (const ICard *c : meld + candidates)
                around.add(c);
            bool joins = false;
            for (const ICard *c : candidates)
                joins = joins || around.mayJoin(c);
            if (joins)
                continue;
            ++refused;
            QVERIFY2(rules.getBestPossibilities2(meld, candidates).isEmpty(), qPrintable(MeldRules::cardsToString(meld + candidates)));
            QVERIFY(rules.createBestGame2(meld, candidates).isEmpty());
        }
        QCOMPARE(refused > 100, game == 0 || game == 2);
    }

    void aTopCardThatMayNotOpenOpensNothing_data() { holdsMeldIsTheEnginesAnswer_data(); }
    void aTopCardThatMayNotOpenOpensNothing()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(41 + quint32(game));
        int refused = 0;
        for (int round = 0; round < 3000; ++round) {
            const std::vector<LocalServerCard *> pool = shuffledDeck(random);
            ICard *top = pool.front();
            if (top->isJoker())
                continue;
            CardList hand;
            const int size = 1 + int(random.bounded(11));
            for (qsizetype i = 1; i <= size; ++i)
                hand.append(pool[size_t(i)]);
            if (RobotPile::mayOpenMeld(rules, top, hand))
                continue;
            ++refused;
            CardList base{top};
            QVERIFY2(rules.getBestPossibilities2(base, hand).isEmpty(), qPrintable(MeldRules::cardsToString(base + hand)));
        }
        QVERIFY(refused > 300);
    }

    void suitSplitIsTheSuitFilter()
    {
        QRandomGenerator random(5);
        for (int round = 0; round < 200; ++round) {
            const CardList cards = randomCards(random, 30);
            RobotPile::SuitSplit split(cards);
            // Each suit asked twice, through any card of it: the same list every time.
            for (int pass = 0; pass < 2; ++pass)
                for (const ICard *natural : cards)
                    QCOMPARE(split.of(natural), RobotCards::bySuitSecondWild(cards, natural));
            QCOMPARE(split.noSuit(), MeldRules::cardsByNipeWithSecondWild(cards, QString()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_RobotPile)
#include "tst_RobotPile.moc"
