// The robots' discard ranking on small set hands: the weight of every card that may
// go (wild cards' start, the melds of the hand, the same-rank groups, the side's
// melds a card extends, the opposing melds it would feed, the pile's suits) and the
// card chosen, for each game's increments.
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCardGame.h"

#include <QtTest>

class tst_RobotDiscard : public QObject
{
    Q_OBJECT

private slots:
    void weightsAndChoice_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("pile");
        QTest::addColumn<QString>("ownMeld");
        QTest::addColumn<QString>("opposingMeld");
        QTest::addColumn<QString>("fromPile");
        QTest::addColumn<QString>("weights");
        QTest::addColumn<QString>("discard");
        // The hearts 5-6-7 and the made-up 2P make five melds; the second 7C is in no
        // suit list.
        QTest::newRow("B melds of the hand")
            << "B" << "5C 6C 7C 7C KP" << "" << "" << "" << "" << "5C=4 6C=4 7C=4 7C=0 KP=0" << "7C";
        QTest::newRow("B a wild card starts at 3") << "B" << "2P KP" << "" << "" << "" << "" << "2P=3 KP=0" << "KP";
        QTest::newRow("T a wild card starts at 30") << "T" << "2C 3P" << "" << "" << "" << "" << "2C=30 3P=0" << "3P";
        // 10C makes a clean canasta (gain 210) and, with the made-up 2P, a dirty one
        // (gain 120): 20 each.
        QTest::newRow("B an opposing run to feed")
            << "B" << "10C 3E" << "" << "" << "4C 5C 6C 7C 8C 9C" << "" << "10C=40 3E=0" << "3E";
        QTest::newRow("B the pile's suit") << "B" << "10C 3E" << "8C 9C" << "" << "" << "" << "10C=1 3E=0" << "3E";
        // The side's run grows to four with 7C, to five with 7C and the made-up 2P.
        QTest::newRow("B an own run") << "B" << "7C KP" << "" << "4C 5C 6C" << "" << "" << "7C=2 KP=0" << "KP";
        QTest::newRow("S an own run by size") << "S" << "7C KP" << "" << "4C 5C 6C" << "" << "" << "7C=9 KP=0" << "KP";
        QTest::newRow("F same-rank count") << "F" << "9P 9E 5O" << "" << "" << "" << "" << "9P=1 9E=1 5O=1" << "9P";
        QTest::newRow("T same-rank count by size") << "T" << "9P 9E 5O" << "" << "" << "" << "" << "9P=2 9E=2 5O=1" << "5O";
        QTest::newRow("F an own same-rank meld")
            << "F" << "9C 5O" << "" << "9P 9E 9O" << "" << "" << "9C=2 5O=1" << "5O";
        // Nine of hearts on the opposing four of a kind: 10 points, the size rule (4);
        // Tranca: above 100 points (both canastas) 200 each, and its group of one.
        QTest::newRow("F an opposing same-rank meld")
            << "F" << "9C 5O" << "" << "" << "9P 9E 9O" << "" << "9C=5 5O=1" << "5O";
        QTest::newRow("T an opposing run to feed")
            << "T" << "10C 3E" << "" << "" << "4C 5C 6C 7C 8C 9C" << "" << "10C=401 3E=0" << "3E";
        QTest::newRow("the pile's top card stays")
            << "B" << "7C 7C KP" << "" << "" << "" << "7C" << "KP=0" << "KP";
        // The one card that may go goes, though it is in a meld of the hand.
        QTest::newRow("one card may go")
            << "B" << "7C 6C 7C" << "" << "" << "" << "7C" << "6C=1" << "6C";
    }
    void weightsAndChoice()
    {
        QFETCH(QString, game);
        QFETCH(QString, hand);
        QFETCH(QString, pile);
        QFETCH(QString, ownMeld);
        QFETCH(QString, opposingMeld);
        QFETCH(QString, fromPile);
        QFETCH(QString, weights);
        QFETCH(QString, discard);
        OfflineTestBed bed(1, editionOf(game), false);
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers(); // nobody plays: the test reads the ranking only
        const QString robot = QStringLiteral("Robo 1");
        for (const QString &player : {robot, bed.humanName()}) {
            s->mountCards().append(*s->getPlayerCards(player));
            s->getPlayerCards(player)->clear();
        }
        s->mountCards().append(s->garbageCards());
        *s->getPlayerCards(robot) = takeCards(s, hand);
        s->setGarbageCards(takeCards(s, pile));
        const auto meldOf = [s](const QString &codes, const QString &id) {
            auto m = std::make_shared<LocalServerCardGame>(id, QStringLiteral("N"));
            m->setCards(takeCards(s, codes));
            return m;
        };
        if (!ownMeld.isEmpty())
            s->getPlayerCardGames(robot)->append(meldOf(ownMeld, QStringLiteral("1")));
        if (!opposingMeld.isEmpty())
            s->getPlayerCardGames(bed.humanName())->append(meldOf(opposingMeld, QStringLiteral("2")));

        CanastaBaseRobot *r = s->getRobot(robot);
        QVERIFY(r);
        QStringList got;
        for (const auto &[card, weight] : r->discardWeights(fromPile))
            got << QStringLiteral("%1=%2").arg(card->getAsString()).arg(weight);
        QCOMPARE(got.join(QLatin1Char(' ')), weights);
        QCOMPARE(r->getBestCardToDiscard(fromPile, false), discard);
        QCOMPARE(r->getBestCardToDiscard(fromPile, true), discard);
        s->getPlayerCardGames(robot)->clear();
        s->getPlayerCardGames(bed.humanName())->clear();
    }

    void noCardMayGo()
    {
        // Every card is of the code taken from the pile: no choice (the turn then ends
        // with the first card).
        OfflineTestBed bed(1, QStringLiteral("BFS"), false);
        bed.join(GameType::Buraco, 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers();
        const QString robot = QStringLiteral("Robo 1");
        CardList &hand = *s->getPlayerCards(robot);
        s->mountCards().append(hand);
        hand = takeCards(s, QStringLiteral("7C 7C"));
        bool threw = false;
        try {
            s->getRobot(robot)->getBestCardToDiscard(QStringLiteral("7C"), false);
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscard)
#include "tst_RobotDiscard.moc"
