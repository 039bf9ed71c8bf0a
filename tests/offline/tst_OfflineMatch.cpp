// Whole offline matches, every seat following the turn script: every game with two and
// four seats, to the first going out and to the points target. The invariant checker
// runs after every scheduler callback; a failure names the seed that replays it.
#include "OfflineTestBed.h"
#include "ScriptedRobot.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/data/GameObjectTO.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"

#include <QtTest>

namespace {

QString codesOf(const CardList &cards)
{
    QStringList codes;
    for (const ICard *c : cards)
        codes << c->getAsString();
    return codes.join(QLatin1Char(','));
}

// One seeded hand of the game's robots at every seat (the human's seat taken over),
// to its end, with or without a facade to tell; answers what the table holds at the
// end: every hand, meld and pile, and the robots' turns and clock.
QString robotHand(const QString &edition, GameType game, int seats, quint64 seed, bool facade)
{
    RandomSource::seed(seed);
    VirtualScheduler clock;
    Scheduler::setInstance(&clock);
    const QString previousEdition = Global::APP_KEY;
    Global::APP_KEY = edition;
    LocalServer *server = LocalServer::getInstance();
    const QString partners = seats == 2 ? QStringLiteral("individual") : QStringLiteral("parceria");
    switch (game) {
    case GameType::Buraco: server->newEnterWaitFila(QStringLiteral("Player"), QStringLiteral("batida"), partners); break;
    case GameType::BuracoFechado:
        server->newEnterWaitFilaBuracoFechado(QStringLiteral("Player"), QStringLiteral("batida"), partners);
        break;
    case GameType::BuracoSTBL: server->newEnterWaitFilaBuracoSTBL(QStringLiteral("Player"), QStringLiteral("batida"), partners); break;
    case GameType::Tranca: server->newEnterWaitFilaTranca(QStringLiteral("Player"), QStringLiteral("batida"), partners); break;
    }
    server->addPlayer(QVariantMap{{QStringLiteral("name"), QStringLiteral("Player")}});
    for (int i = 1; i < seats; ++i)
        server->addRobot(false);
    for (QVariantMap &p : server->players())
        p.insert(QStringLiteral("isRobot"), true);
    QVariantMap human = server->humanPlayer();
    human.insert(QStringLiteral("isRobot"), true);
    server->setHumanPlayer(human);
    server->addRobotFor(QStringLiteral("Player"), nullptr);
    // A facade without a table screen: it is told everything and drops it.
    std::unique_ptr<Server> told(facade ? new Server(QStringLiteral("offline")) : nullptr);
    Global::server = told.get();
    server->startGame();
    server->simulateServerSort(11, QStringLiteral("all"), false);
    clock.runUntilIdle(6LL * 3600 * 1000);

    QString out = server->isHandOver() ? QStringLiteral("over") : QStringLiteral("running");
    for (const QVariantMap &p : server->players()) {
        const QString name = p.value(QStringLiteral("name")).toString();
        out += QStringLiteral("\n%1: %2 |").arg(name, codesOf(*server->getPlayerCards(name)));
        for (const auto &meld : *server->getPlayerCardGames(name))
            out += QStringLiteral(" %1=%2").arg(meld->id(), codesOf(meld->cards()));
    }
    out += QStringLiteral("\npile %1\nstock %2\ndead %3\nclock %4\nturns")
               .arg(codesOf(server->garbageCards()), codesOf(server->mountCards()), codesOf(server->deadCards()))
               .arg(server->turnRobotTime);
    for (const auto &robot : server->robots())
        out += QStringLiteral(" %1").arg(robot->turnsStarted());
    Global::server = nullptr;
    LocalServer::clearInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    told.reset();
    Scheduler::setInstance(nullptr);
    Global::APP_KEY = previousEdition;
    return out;
}

} // namespace

class tst_OfflineMatch : public QObject
{
    Q_OBJECT

    // How the hands of all the matches ended, and whether dead piles and refills came.
    QHash<QString, int> m_seen;

private slots:
    void wholeMatches_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("beat");
        QTest::addColumn<quint64>("seed");
        quint64 seed = 20261226;
        for (const char *g : {"B", "F", "S", "T"})
            for (int seats : {2, 4})
                for (const char *beat : {"batida", "pontos"})
                    for (int round = 0; round < 3; ++round) {
                        const QString edition = QString::fromLatin1(g) == u"T" ? QStringLiteral("T") : QStringLiteral("BFS");
                        QTest::addRow("%s %d seats %s #%d", g, seats, beat, round)
                            << edition << QString::fromLatin1(g) << seats << QString::fromLatin1(beat) << seed++;
                    }
    }

    void wholeMatches()
    {
        QFETCH(QString, edition);
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(quint64, seed);

        OfflineTestBed bed(seed, edition);
        bed.playEverySeat();
        bed.join(*GameTypes::parse(game), seats, beat);
        QCOMPARE(bed.table().players.size(), seats);
        QCOMPARE(int(bed.server()->robots().size()), seats - 1);
        bed.startHand();
        bed.run();

        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
        const QList<QVariantMap> over = bed.table().eventsOf(QStringLiteral("gameOver"));
        QVERIFY2(over.size() == 1, qPrintable(QStringLiteral("seed %1: %2 game-over events").arg(seed).arg(over.size())));
        const QList<QVariantMap> missing = bed.table().eventsOf(QStringLiteral("gameOverMissingPoints"));
        if (beat == u"batida") {
            QVERIFY(missing.isEmpty());
        } else {
            // A points match runs to its target: the winner's total reached it.
            const QVariantMap end = over.first();
            const int a = end.value(QStringLiteral("totalPlayerPoints")).toInt();
            const int b = end.value(QStringLiteral("totalOpponentPoints")).toInt();
            QVERIFY2(qMax(a, b) >= LocalServer::POINTS_TARGET, qPrintable(QStringLiteral("seed %1: %2 to %3").arg(seed).arg(a).arg(b)));
            QCOMPARE(bed.checker().handsEnded(), int(missing.size()) + 1);
        }
        QVERIFY(bed.server()->isHandOver());
        QVERIFY(bed.server()->currentAccumulatedPoints().isEmpty());
        for (const QVariantMap &e : bed.table().events) {
            const QString type = e.value(QStringLiteral("eventType")).toString();
            if (type == u"gameOver" || type == u"gameOverMissingPoints")
                ++m_seen[e.value(QStringLiteral("isBatida")).toBool() ? QStringLiteral("going out") : QStringLiteral("other end")];
            if (type == u"dead1Bought" || type == u"dead2Bought")
                ++m_seen[e.value(QStringLiteral("playerName")).toString() == LocalServer::MOUNT_NAME ? QStringLiteral("refill")
                                                                                                   : QStringLiteral("dead pile")];
            if (type == u"updateGame")
                ++m_seen[QStringLiteral("extension")];
        }
    }

    void nobodyListeningChangesNoMove_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        for (const char *g : {"B", "F", "S", "T"})
            for (int seats : {2, 4})
                QTest::addRow("%s %d seats", g, seats)
                    << (QString::fromLatin1(g) == u"T" ? QStringLiteral("T") : QStringLiteral("BFS")) << QString::fromLatin1(g)
                    << seats;
    }

    void nobodyListeningChangesNoMove()
    {
        // With no facade the server builds and arms nothing for the client; the robots
        // must still make every move they make when a facade is told.
        QFETCH(QString, edition);
        QFETCH(QString, game);
        QFETCH(int, seats);
        const GameType type = *GameTypes::parse(game);
        const quint64 seed = 4100 + quint64(seats);
        const QString heard = robotHand(edition, type, seats, seed, true);
        QVERIFY(heard.startsWith(QStringLiteral("over")));
        QCOMPARE(robotHand(edition, type, seats, seed, false), heard);
    }

    void everyTurnIsLoggedWithTheWholeHand_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("game");
        for (const char *g : {"B", "F", "S", "T"})
            QTest::addRow("%s", g) << (QString::fromLatin1(g) == u"T" ? QStringLiteral("T") : QStringLiteral("BFS"))
                                   << QString::fromLatin1(g);
    }

    void everyTurnIsLoggedWithTheWholeHand()
    {
        // Each robot turn's line names the robot and every card of its hand, each code
        // in brackets and a comma between two, and nothing after the last one.
        QFETCH(QString, edition);
        QFETCH(QString, game);
        const qint64 before = Debug::lineCount();
        robotHand(edition, *GameTypes::parse(game), 2, 5200, false);
        const qint64 written = Debug::lineCount() - before;
        static const QRegularExpression line(
            QStringLiteral(R"(^\d+ Robot: minha vez \(([^()]+)\) - _myCards = (\[(10|[2-9AJQKX])[PCEOK]\](,\[(10|[2-9AJQKX])[PCEOK]\])*)?$)"));
        int turns = 0;
        const QStringList lines = Debug::traces().split(QLatin1Char('\n'));
        for (qsizetype i = qMax<qsizetype>(0, lines.size() - 1 - written); i < lines.size(); ++i) {
            if (!lines[i].contains(QStringLiteral("Robot: minha vez")))
                continue;
            ++turns;
            QVERIFY2(line.match(lines[i]).hasMatch(), qPrintable(lines[i]));
        }
        QVERIFY(turns > 10);
    }

    void theMatchesCoveredEveryEnding()
    {
        // Hands ended by going out and otherwise (the cards ran out, a points hand
        // below the target); dead piles taken, the stock refilled, melds extended.
        for (const char *what : {"going out", "other end", "dead pile", "refill", "extension"})
            QVERIFY2(m_seen.value(QString::fromLatin1(what)) > 0, what);
    }
};

QTEST_GUILESS_MAIN(tst_OfflineMatch)
#include "tst_OfflineMatch.moc"
