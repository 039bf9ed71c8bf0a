// The robots' melding from the hand: one addition to each side meld (no wild card on a
// run of high cards), new runs kept apart from the side's runs, Tranca's same-rank melds
// first, and the guard counting what is left after each lay; the going-out guard and its
// points estimates; the going-out plan, laid whole or not at all. Then the new meld a robot of the games that lay the pile's top card at once opens with it:
// the cheapest run around it, kept apart from the side's runs of its suit by a distance
// the pile's size lowers; a wild card of the hand only with a big enough pile; the
// cheapest meld of its rank once the pile is big (Tranca: always; STBL: never); and the
// going-out guard counting what the robot keeps.
#include "OfflineTestBed.h"
#include "RobotInTurn.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QtTest>

class tst_RobotNewMeld : public QObject
{
    Q_OBJECT

private slots:
    void meldingFromTheHand_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("sideMeld");
        QTest::addColumn<QString>("step"); // "improve" or "create"
        QTest::addColumn<QString>("melds"); // the side's melds after, cards sorted, " | " between
        const QString filler = QStringLiteral(" 4P 6E 9O KO");
        QTest::newRow("B no wild card on a run of high cards")
            << "B" << "JC 2C" + filler << "8C 9C 10C" << "improve" << "10C 8C 9C JC";
        QTest::newRow("B a wild card on a low run")
            << "B" << "2C 7C" + filler << "3C 4C 5C" << "improve" << "2C 3C 4C 5C 7C";
        QTest::newRow("B an ace first takes a wild card")
            << "B" << "AC 2C" + filler << "3C 4C 5C" << "improve" << "2C 3C 4C 5C AC";
        QTest::newRow("F an ace first counts high") << "F" << "AC 2C" + filler << "3C 4C 5C" << "improve" << "2C 3C 4C 5C";
        QTest::newRow("S an ace first counts high") << "S" << "AC 2C" + filler << "3C 4C 5C" << "improve" << "2C 3C 4C 5C";
        QTest::newRow("F a same-rank meld takes its rank") << "F" << "9C 2C" + filler << "9P 9E 9P" << "improve" << "9C 9E 9O 9P 9P";
        QTest::newRow("B one addition per meld")
            << "B" << "6C 8C 9C" + filler << "3C 4C 5C" << "improve" << "3C 4C 5C 6C";
        QTest::newRow("B a new run too close to a side run")
            << "B" << "3C 4C 5C" + filler << "8C 9C 10C" << "create" << "10C 8C 9C";
        QTest::newRow("B a new run far enough")
            << "B" << "3C 4C 5C" + filler << "JC QC KC" << "create" << "JC KC QC | 3C 4C 5C";
        QTest::newRow("T rank melds first, never a wild card")
            << "T" << "9P 9C 9E 5O 6O KE 2O 4P" << "" << "create" << "9C 9E 9P";
        QTest::newRow("B three cards that go out unguarded stay") << "B" << "3C 4C 5C" << "" << "create" << "";
        // The count is what is left after each lay: the second run would empty the hand.
        QTest::newRow("B the second run would empty the hand")
            << "B" << "3C 4C 5C 7E 8E 9E" << "" << "create" << "3C 4C 5C";
        QTest::newRow("T the second run would empty the hand")
            << "T" << "4C 5C 6C 7E 8E 9E" << "" << "create" << "4C 5C 6C";
    }
    void meldingFromTheHand()
    {
        QFETCH(QString, game);
        QFETCH(QString, hand);
        QFETCH(QString, sideMeld);
        QFETCH(QString, step);
        QFETCH(QString, melds);
        const QString robot = QStringLiteral("Robo 1");
        auto bed = robotInTurn(game);
        LocalServer *s = bed->server();
        giveHand(s, robot, hand);
        if (!sideMeld.isEmpty()) {
            auto m = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N"));
            CardList meldCards = takeCards(s, sideMeld);
            m->setCardGamePoints(s->rules().calculateTotal(meldCards));
            m->setCards(meldCards);
            s->getPlayerCardGames(robot)->append(m);
        }
        CanastaBaseRobot *r = s->getRobot(robot);
        QVERIFY(r);
        if (step == u"improve")
            r->tryToImproveCardGames();
        else
            r->tryToCreateNewCardGames();
        QCOMPARE(sideCodes(s, robot), melds);
        s->getPlayerCardGames(robot)->clear();
    }

    void guardAndEstimates()
    {
        // The side's clean canasta is worth 250 and the hand holds a 7 (5); the opposing
        // melds are worth 300 and its hand holds 6 cards; both took a dead pile.
        auto bed = robotInTurn(QStringLiteral("B"));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        for (const QString &player : {robot, bed->humanName()}) {
            s->mountCards().append(*s->getPlayerCards(player));
            s->getPlayerCards(player)->clear();
        }
        *s->getPlayerCards(robot) = takeCards(s, QStringLiteral("7P"));
        *s->getPlayerCards(bed->humanName()) = takeCards(s, QStringLiteral("3P 4P 5P 6P 7E 8P"));
        addMeld(s, robot, QStringLiteral("4C 5C 6C 7C 8C 9C 10C"), QStringLiteral("1"));
        addMeld(s, bed->humanName(), QStringLiteral("4E 5E 6E 7E 8E 9E 10E"), QStringLiteral("2"));
        addMeld(s, bed->humanName(), QStringLiteral("8O 9O 10O JO QO"), QStringLiteral("3"));
        s->deadBuyers() << robot << bed->humanName();
        CanastaBaseRobot *r = s->getRobot(robot);
        r->checkStatus();
        QCOMPARE(r->getMyPointsToBeat(), 250 - 5 + 100);
        QCOMPARE(r->getOpponentPointsToBeat(), 300 - 30);
        QVERIFY(r->canCreateGame(1, 40, false));
        QVERIFY(r->canCreateGame(0, -74, false));
        QVERIFY(!r->canCreateGame(0, -75, false)); // equal estimates refuse
        // Without the clean canasta only a move that makes one goes out; two cards kept
        // go anyway.
        s->getPlayerCardGames(robot)->first()->setCleanCanastra(false);
        r->checkStatus();
        QVERIFY(!r->canCreateGame(1, 40, false));
        QVERIFY(r->canCreateGame(1, 40, true));
        QVERIFY(r->canCreateGame(2, 0, false));
        // The opposing side without its dead pile: 100 less.
        s->deadBuyers().removeAll(bed->humanName());
        QCOMPARE(r->getOpponentPointsToBeat(), 300 - 30 - 100);
        // A dead pile still to come: the hand may run out freely.
        s->deadBuyers().clear();
        r->checkStatus();
        QVERIFY(r->canCreateGame(0, 0, false));
        s->getPlayerCardGames(robot)->clear();
        s->getPlayerCardGames(bed->humanName())->clear();
    }

    void goingOutPlan_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("sideMeld");
        QTest::addColumn<bool>("deadTaken");
        QTest::addColumn<QString>("melds"); // the side's melds after, cards sorted
        QTest::addColumn<QString>("left"); // the hand after
        const QString canasta = QStringLiteral("4C 5C 6C 7C 8C 9C 10C");
        QTest::newRow("B one card left: laid, additions first")
            << "B" << "4P 5P 6P JC 8E" << canasta << true << "10C 4C 5C 6C 7C 8C 9C JC | 4P 5P 6P" << "8E";
        QTest::newRow("B two cards left: nothing") << "B" << "4P 5P 6P 8E 10O" << canasta << true << "10C 4C 5C 6C 7C 8C 9C" << "10O 4P 5P 6P 8E";
        QTest::newRow("B no clean canasta: nothing") << "B" << "4P 5P 6P 8E" << "4C 5C 6C" << true << "4C 5C 6C" << "4P 5P 6P 8E";
        QTest::newRow("B a dead pile to come: the hand may run out")
            << "B" << "4P 5P 6P 8E" << "4C 5C 6C" << false << "4C 5C 6C | 4P 5P 6P" << "8E";
        QTest::newRow("F the hand's same-rank meld") << "F" << "8P 8E 8O 9C" << "5C 6C 7C" << false << "5C 6C 7C | 8E 8O 8P" << "9C";
    }
    void goingOutPlan()
    {
        QFETCH(QString, game);
        QFETCH(QString, hand);
        QFETCH(QString, sideMeld);
        QFETCH(bool, deadTaken);
        QFETCH(QString, melds);
        QFETCH(QString, left);
        auto bed = robotInTurn(game);
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, robot, hand);
        addMeld(s, robot, sideMeld, QStringLiteral("1"));
        if (deadTaken)
            s->deadBuyers() << robot;
        CanastaBaseRobot *r = s->getRobot(robot);
        r->checkStatus();
        r->tryToMakeAnotherCardGames();
        QCOMPARE(sideCodes(s, robot), melds);
        QCOMPARE(codes(*s->getPlayerCards(robot)).join(QLatin1Char(' ')), left);
        s->getPlayerCardGames(robot)->clear();
    }

    void meldAroundTheTopCard_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("sideMeld");
        QTest::addColumn<int>("pileSize"); // top card counted
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("meld"); // empty: none
        const QString hearts = QStringLiteral("5C 6C 8C 9C KP QE");
        QTest::newRow("F the cheapest run holding the top card") << "F" << hearts << "" << 3 << "7C" << "5C 6C 7C";
        // Two values missing between the runs, fewer than 3 for a pile of 3; for a pile
        // of 8 one is enough.
        QTest::newRow("F too close to a side run") << "F" << hearts << "10C JC QC" << 3 << "7C" << "";
        QTest::newRow("F close is fine with a big pile") << "F" << hearts << "10C JC QC" << 8 << "7C" << "5C 6C 7C";
        QTest::newRow("F an overlapping side run is no bar") << "F" << hearts << "6C 7C 8C" << 3 << "7C" << "5C 6C 7C";
        // A wild card of the hand joins only from a pile of five.
        QTest::newRow("F no wild card with a pile of 4") << "F" << "5C 2P KP QE" << "" << 4 << "7C" << "";
        QTest::newRow("F a wild card with a pile of 5") << "F" << "5C 2P KP QE" << "" << 5 << "7C" << "5C 2P 7C";
        QTest::newRow("F the joker before a 2") << "F" << "5C 2P JK KP" << "" << 5 << "7C" << "5C JK 7C";
        // A meld of the top card's rank from a pile of ten.
        QTest::newRow("F no rank meld with a pile of 9") << "F" << "9P 9E KP QE" << "" << 9 << "9C" << "";
        QTest::newRow("F a rank meld with a pile of 10") << "F" << "9P 9E KP QE" << "" << 10 << "9C" << "9P 9E 9C";
        QTest::newRow("F around a wild card: the smallest rank group, then the lowest value")
            << "F" << "5P 5E 9P 9E KP KE KO" << "" << 10 << "2O" << "2O 5P 5E";
        QTest::newRow("S never a rank meld") << "S" << "9P 9E KP QE" << "" << 10 << "9C" << "";
        QTest::newRow("T a rank meld with any pile") << "T" << "9P 9E KP QE" << "" << 1 << "9C" << "9P 9E 9C";
        // Every Tranca card counts the same: at equal totals the rank meld.
        QTest::newRow("T the rank meld at equal totals") << "T" << "8C 10C 9P 9E" << "" << 1 << "9C" << "9P 9E 9C";
        QTest::newRow("T no distance test") << "T" << "5C 6C KP" << "9C 10C JC" << 1 << "7C" << "5C 6C 7C";
        // A 2 on the pile opens a run of its own suit first, a joker the cheapest.
        QTest::newRow("F a 2 to its own suit") << "F" << "3P 4P QC KC" << "" << 3 << "2C" << "2C QC KC";
        QTest::newRow("F a joker to the cheapest run") << "F" << "3P 4P QC KC" << "" << 3 << "JK" << "3P 4P JK";
    }
    void meldAroundTheTopCard()
    {
        QFETCH(QString, game);
        QFETCH(QString, hand);
        QFETCH(QString, sideMeld);
        QFETCH(int, pileSize);
        QFETCH(QString, top);
        QFETCH(QString, meld);
        OfflineTestBed bed(1, editionOf(game), false);
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers(); // nobody plays: the test reads the choice only
        const QString robot = QStringLiteral("Robo 1");
        for (const QString &player : {robot, bed.humanName()}) {
            s->mountCards().append(*s->getPlayerCards(player));
            s->getPlayerCards(player)->clear();
        }
        s->mountCards().append(s->garbageCards());
        *s->getPlayerCards(robot) = takeCards(s, hand);
        if (!sideMeld.isEmpty()) {
            auto m = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N"));
            m->setCards(takeCards(s, sideMeld));
            s->getPlayerCardGames(robot)->append(m);
        }
        ICard *topCard = takeCard(s, top);
        QVERIFY(topCard);
        // Cards under the top card that make nothing with the hand.
        const QStringList filler = QStringLiteral("3O 4E 6O 8E 10O QO 4O 6E 8O 10E 3E").split(QLatin1Char(' '));
        CardList pile = takeCards(s, filler.mid(0, pileSize - 1).join(QLatin1Char(' ')));
        QCOMPARE(pile.size(), pileSize - 1);
        pile.append(topCard);
        s->setGarbageCards(pile);
        CanastaBaseRobot *r = s->getRobot(robot);
        QVERIFY(r);
        const QStringList want = meld.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList sorted = want;
        sorted.sort();
        QCOMPARE(codes(r->meldAroundTopCard(topCard, r->canUseJokerToJustifyGarbagePurchase(false))), sorted);
        // Laying counts the same cards: the top card in the hand, the pile one less.
        s->setGarbageCards(pile.mid(0, pile.size() - 1));
        s->getPlayerCards(robot)->append(topCard);
        QCOMPARE(codes(r->meldAroundTopCard(topCard, r->canUseJokerToJustifyGarbagePurchase(true))), sorted);
        s->getPlayerCardGames(robot)->clear();
    }
};

QTEST_GUILESS_MAIN(tst_RobotNewMeld)
#include "tst_RobotNewMeld.moc"
