// The going-out plan with two side melds: a card that only the second meld's addition
// can take keeps the plan going after the first meld's addition, and the plan is laid
// whole when the second takes it; with two cards no meld can take, nothing is laid
// (Buraco, and Fechado without a same-rank meld in the hand).
#include "OfflineTestBed.h"
#include "RobotInTurn.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QtTest>

class tst_RobotMeldCardsPlan : public QObject
{
    Q_OBJECT

private slots:
    void laterMeldTakesACard_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("melds"); // the side's melds after, cards sorted
        QTest::addColumn<QString>("left");  // the hand after
        const QString before = QStringLiteral("10C 4C 5C 6C 7C 8C 9C | 10P 9P JP");
        // (Fechado: no number of the hand has enough cards for its same-rank step.)
        for (const char *game : {"B", "F"}) {
            const QString g = QLatin1String(game);
            QTest::newRow(qPrintable(g + " the second meld takes the last card but one"))
                << g << "4E 5E 6E JC QP 8E" << "10C 4C 5C 6C 7C 8C 9C JC | 10P 9P JP QP | 4E 5E 6E" << "8E";
            QTest::newRow(qPrintable(g + " the first meld takes none, the second one"))
                << g << "4E 5E 6E QP 8E" << "10C 4C 5C 6C 7C 8C 9C | 10P 9P JP QP | 4E 5E 6E" << "8E";
            QTest::newRow(qPrintable(g + " two cards no meld takes"))
                << g << "4E 5E 6E JC KE 8E" << before << "4E 5E 6E 8E JC KE";
        }
    }
    void laterMeldTakesACard()
    {
        QFETCH(QString, game);
        QFETCH(QString, hand);
        QFETCH(QString, melds);
        QFETCH(QString, left);
        auto bed = robotInTurn(game);
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, robot, hand);
        addMeld(s, robot, QStringLiteral("4C 5C 6C 7C 8C 9C 10C"), QStringLiteral("1"));
        addMeld(s, robot, QStringLiteral("9P 10P JP"), QStringLiteral("2"));
        s->deadBuyers() << robot;
        CanastaBaseRobot *r = s->getRobot(robot);
        r->checkStatus();
        r->tryToMakeAnotherCardGames();
        QCOMPARE(sideCodes(s, robot), melds);
        QCOMPARE(codes(*s->getPlayerCards(robot)).join(QLatin1Char(' ')), left);
        s->getPlayerCardGames(robot)->clear();
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldCardsPlan)
#include "tst_RobotMeldCardsPlan.moc"
