#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "net/LocalServerEndpoint.h"

// A small stand-in for the offline server: answers a few operations through the same
// name table the real one fills, records every call, and lets a test add behaviour to an
// operation (for example calling the facade back, as the real one does).
//
// Installed for a scope: `FakeOfflineServer fake; LocalServerEndpoint::ScopedEndpoint on(&fake);`
class FakeOfflineServer : public LocalServerEndpoint
{
public:
    struct Call {
        QString operation;
        QVariantList args;
    };

    FakeOfflineServer();

    // Runs after the operation has been recorded and before it answers.
    void onCall(const QString &operation, std::function<void(const QVariantList &args)> fn);
    // The answer of an operation that declares a result (the defaults mirror the real one).
    void setAnswer(const QString &operation, const QVariant &value);

    // A small scripted table on the facade in Global::server: the queue seats the local
    // player (account name me) at "N" of a table of maxPlayers named "RobotGame", each
    // addRobot seats the next robot ("Robo 1@Robo-1" at S, then L, then O), startGame
    // starts the hand, and the deal (simulateServerSort) gives the local player myCards,
    // every other seat 11 face-down cards, the stock count and the turn to the local
    // player. Until the real offline server takes its place in the table tests.
    void scriptTable(const QString &me, int maxPlayers, const QStringList &myCards);
    // Robot records the scripted table seated, in order.
    int robotsSeated() const { return m_robots; }
    // Every player record the scripted table announced (a test may announce one again).
    QVariantList seatedRecords() const { return m_seated; }

    const QList<Call> &calls() const { return m_calls; }
    QStringList operations() const;
    QList<Call> callsOf(const QString &operation) const;
    void clearCalls() { m_calls.clear(); }

private:
    void addAnswering(const QString &name, QVariant defaultAnswer);
    void addVoid(const QString &name);

    QList<Call> m_calls;
    int m_robots = 0;
    QVariantList m_seated;
    QHash<QString, std::function<void(const QVariantList &)>> m_hooks;
    QHash<QString, QVariant> m_answers;
};
