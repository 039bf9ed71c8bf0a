// The hand question of a pile take read from the cards' values (RobotHandTake), checked
// against the engine on random hands and piles: where the read says a suit's list of
// hand and pile cards surely melds with a pile card, the hand's cards of the list alone
// hold no meld and the engine's best meld of the list holds a pile card.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotHandTake.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_RobotHandTake : public QObject
{
    Q_OBJECT

    TestDeck _deck;

    // The deck's cards of codes ("5C,6C,7C"), each card once.
    CardList listOf(const QString &codes) const
    {
        CardList list;
        for (const QString &code : codes.split(QLatin1Char(',')))
            for (const auto &c : _deck)
                if (c->getAsString() == code && !list.contains(c.get())) {
                    list.append(c.get());
                    break;
                }
        return list;
    }

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void aSureReadIsTheEnginesAnswer_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("pileShare"); // one card in pileShare goes to the pile
        QTest::newRow("Buraco, short pile") << 0 << 4;
        QTest::newRow("Buraco, long pile") << 0 << 2;
        QTest::newRow("Buraco STBL") << 2 << 3;
    }

    void aSureReadIsTheEnginesAnswer()
    {
        QFETCH(int, game);
        QFETCH(int, pileShare);
        const MeldRules &rules = rulesOfGame(game);
        const MeldVariant &v = rules.variant();
        if (v.sameRankMelds || v.allWildMelds || v.loneRedThree)
            QSKIP("the read is asked only where every meld is a run and no 3 melds alone");
        std::vector<ICard *> pool;
        for (int deck = 0; deck < 2; ++deck)
            for (const auto &c : _deck)
                pool.push_back(c.get());
        QRandomGenerator random(quint32(71 + game * 5 + pileShare));
        int sure = 0;
        int unsure = 0;
        for (int round = 0; round < 4000; ++round) {
            for (size_t i = pool.size() - 1; i > 0; --i)
                std::swap(pool[i], pool[size_t(random.bounded(int(i + 1)))]);
            // Hand and pile from the shuffled cards (no card in both), the hand's first
            // as the robot lists them.
            CardList hand;
            CardList pile;
            const int size = 4 + int(random.bounded(20));
            for (int i = 0; i < size; ++i)
                (random.bounded(pileShare) == 0 ? pile : hand).append(pool[size_t(i)]);
            const CardList all = hand + pile;
            const char suit = "PCEO"[random.bounded(4)];
            CardList list = RobotCards::bySuitSecondWild(all, suit);
            // The first wild card of hand and pile added, where the list has room for it.
            ICard *firstWild = nullptr;
            for (ICard *c : all)
                if (!firstWild && c->isJoker())
                    firstWild = c;
            if (firstWild && list.size() < v.maxGameSize && RobotCards::wildCount(list) <= 1 && !list.contains(firstWild))
                list.append(firstWild);
            quint32 fromPile = 0;
            CardList own;
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (pile.contains(list[i]))
                    fromPile |= quint32(1) << i;
                else
                    own.append(list[i]);
            }
            if (!RobotHandTake::surelyUsesPile(list, fromPile)) {
                ++unsure;
                continue;
            }
            ++sure;
            const QString shown = MeldRules::cardsToString(list);
            QVERIFY2(rules.createBestGame(own).isEmpty(), qPrintable(shown));
            const CardList best = rules.createBestGame(list);
            bool takesPile = false;
            for (ICard *c : best)
                takesPile = takesPile || pile.contains(c);
            QVERIFY2(takesPile, qPrintable(shown + QStringLiteral(" -> ") + MeldRules::cardsToString(best)));
        }
        // Both answers came often enough to mean something.
        QVERIFY(sure > 100);
        QVERIFY(unsure > 100);
    }

    // Lists the read leaves to the engine, whatever it would answer.
    void anUnsureListIsLeftToTheEngine_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<quint32>("fromPile");
        // The hand's 5 6 7 hold a meld already.
        QTest::newRow("a meld in the hand") << QStringLiteral("5C,6C,7C,8C") << quint32(0b1000);
        // The hand's 5 and 7 and its wild card make one.
        QTest::newRow("a meld with the hand's wild card") << QStringLiteral("5C,7C,2C,9C") << quint32(0b1000);
        // Two wild cards of the hand are not read.
        QTest::newRow("two wild cards of the hand") << QStringLiteral("5C,2C,JK,9C,10C") << quint32(0b11000);
        // Aces and 3s are not read as a sure meld.
        QTest::newRow("an ace in the row") << QStringLiteral("QC,KC,AC") << quint32(0b100);
        QTest::newRow("a 3 in the row") << QStringLiteral("3C,4C,5C") << quint32(0b1);
        // No meld at all.
        QTest::newRow("values apart") << QStringLiteral("4C,8C,QC") << quint32(0b10);
    }

    void anUnsureListIsLeftToTheEngine()
    {
        QFETCH(QString, codes);
        QFETCH(quint32, fromPile);
        const CardList list = listOf(codes);
        QCOMPARE(list.size(), codes.count(QLatin1Char(',')) + 1);
        QVERIFY(!RobotHandTake::surelyUsesPile(list, fromPile));
    }

    // The sure lists of the two kinds.
    void aSureList_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<quint32>("fromPile");
        QTest::newRow("the pile's card ends a row") << QStringLiteral("5C,6C,7C") << quint32(0b100);
        QTest::newRow("the pile's wild card joins two") << QStringLiteral("5C,7C,2C") << quint32(0b100);
        QTest::newRow("the hand's wild card and a pile card") << QStringLiteral("9C,JK,10C") << quint32(0b100);
    }

    void aSureList()
    {
        QFETCH(QString, codes);
        QFETCH(quint32, fromPile);
        const CardList list = listOf(codes);
        QCOMPARE(list.size(), codes.count(QLatin1Char(',')) + 1);
        QVERIFY(RobotHandTake::surelyUsesPile(list, fromPile));
        QVERIFY(!MeldRules::buraco().createBestGame(list).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_RobotHandTake)
#include "tst_RobotHandTake.moc"
