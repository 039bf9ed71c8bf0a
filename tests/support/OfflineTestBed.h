#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "OfflineInvariantChecker.h"
#include "OfflineTable.h"
#include "TurnScript.h"
#include "core/GameType.h"
#include "core/Scheduler.h"

class CanastaBaseRobot;
class LocalServer;
class Server;

// A whole offline table without a screen, for tests and benchmarks: a virtual
// scheduler, a seeded random source, the offline server of the edition in
// Global::localServer, the facade in Global::server with an OfflineTable as its table,
// and the invariant checker run after every scheduler callback. The human joins through
// the facade exactly as the table screen does; robot seats (and, when asked, the human)
// follow the turn script.
//
// Failures (the checker's) carry the seed, so a failing match can be replayed. One bed
// at a time: it owns the app's globals (scheduler, offline server, facade) while it
// lives.
class OfflineTestBed : public QObject
{
    Q_OBJECT
public:
    explicit OfflineTestBed(quint64 seed, const QString &edition = QStringLiteral("BFS"), bool scriptedRobots = true);
    ~OfflineTestBed() override;

    // Connects, queues for the game and seats robots on the free seats.
    void join(GameType type, int seats, const QString &beatType);
    // The table's start: "room.startGame", then the deal of 11 cards to every player.
    void startHand();
    // The human follows the turn script too; a points match asks for the next hand
    // after each "gameOverMissingPoints".
    void playEverySeat(bool on = true);
    // The human's seat is played by the game's robot (robot-only matches); implies
    // playEverySeat().
    void playHumanAsRobot(bool on = true);
    // Runs the clock until nothing is armed (or maxMs of virtual time).
    void run(qint64 maxMs = 6LL * 3600 * 1000);
    // Checks the server's state now (tests call it after their own direct calls).
    void check(const QString &where);

    LocalServer *server() const { return m_server; }
    Server *facade() const { return m_facade; }
    VirtualScheduler &clock() { return m_clock; }
    OfflineTable &table() { return m_table; }
    OfflineInvariantChecker &checker() { return m_checker; }
    TurnScript &script() { return m_script; }
    quint64 seed() const { return m_seed; }
    QString humanName() const;

    // The checker's failures, each prefixed with the seed; empty when all held.
    QStringList failures() const;

private:
    void onEvent(const QVariantMap &event);
    void playHumanTurn();

    quint64 m_seed;
    VirtualScheduler m_clock;
    OfflineInvariantChecker m_checker;
    OfflineTable m_table;
    TurnScript m_script;
    LocalServer *m_server = nullptr;
    Server *m_facade = nullptr;
    QString m_previousEdition;
    bool m_playEverySeat = false;
    std::shared_ptr<CanastaBaseRobot> m_humanRobot;
};
