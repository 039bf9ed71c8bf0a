/*
 * Table-side calls append their name and arguments to log as they arrive, so a test checks both
 * content and order by comparing one QStringList. addPlayer also stores the player in players, the
 * list that getPlayerInfoPlayerByName answers from. verifySmoothDisconnection can run a test's own
 * code through onDisconnection. The log is never cleared here: a test that cares only about later
 * calls clears it after joining.
 */
#pragma once

// A table screen stand-in for the facade tests: records every forwarded call as one
// line of text, in order.

#include <QStringList>
#include <functional>

#include "core/Scheduler.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "net/ServerClient.h"

class FakeTable : public ServerClient
{
public:
    void setGameObject(std::shared_ptr<GameObjectTO> g) override { log << "setGameObject " + g->getName(); }
    void connectCompleted() override { log << "connectCompleted"; }
    void addPlayer(std::shared_ptr<Player> p, bool) override
    {
        log << "addPlayer " + p->getUserObjName();
        players << p;
    }
    // Players keeps its entry, so a lookup by name still finds someone after removal.
    void removePlayer(std::shared_ptr<Player> p, bool fromServer) override
    {
        log << QStringLiteral("removePlayer %1 %2").arg(p->getUserObjName(), fromServer ? "true" : "false");
    }
    void changePlayer(std::shared_ptr<Player> a, std::shared_ptr<Player> b, int t) override
    {
        log << QStringLiteral("changePlayer %1 %2 %3").arg(a->getUserObjName(), b->getUserObjName()).arg(t);
    }
    void startGame() override { log << "startGame"; }
    void reStart() override { log << "reStart"; }
    void playAgain() override { log << "playAgain"; }
    // The codes are joined with a bar, so three cards read "distributeMyCards JK|10C|3P".
    void distributeMyCards(const QStringList &codes) override { log << "distributeMyCards " + codes.join('|'); }
    void notifyEvent(std::shared_ptr<EventObjectTO> e) override { log << "notifyEvent " + e->getEventType(); }
    void insertCardToGarbage(const QString &c, const QString &s, const QString &n, bool r) override
    {
        log << QStringLiteral("insertCardToGarbage %1 %2 %3 %4").arg(c, s, n, r ? "true" : "false");
    }
    void insertNewCardGame(const QString &c, const QString &id, const QString &s) override
    {
        log << QStringLiteral("insertNewCardGame %1 %2 %3").arg(c, id, s);
    }
    void clearGarbage(const QString &n) override { log << "clearGarbage " + n; }
    void clearGarbageFirstCard(const QString &n) override { log << "clearGarbageFirstCard " + n; }
    void receiveMessage(const QString &m, const QString &u, const QString &d) override
    {
        log << QStringLiteral("receiveMessage %1|%2|%3").arg(m, u, d);
    }
    void showFriendRequestPopup(std::shared_ptr<Player> p) override { log << "showFriendRequestPopup " + p->getUserObjName(); }
    void showFriendRequestConfirmPopup(std::shared_ptr<Player> p) override
    {
        log << "showFriendRequestConfirmPopup " + p->getUserObjName();
    }
    // The first match wins and an unknown name gives null. The lookup leaves no line in log, so
    // exact log comparisons don't depend on how often it is made.
    std::shared_ptr<Player> getPlayerInfoPlayerByName(const QString &name) override
    {
        for (const auto &p : players)
            if (p->getUserObjName() == name)
                return p;
        return nullptr;
    }
    void verifySmoothDisconnection() override
    {
        log << "verifySmoothDisconnection";
        // The line is logged before the callback runs, so the callback can already see it. An
        // empty std::function would throw when called, hence the test.
        if (onDisconnection)
            onDisconnection();
    }

    QStringList log;
    QList<std::shared_ptr<Player>> players;
    std::function<void()> onDisconnection;
};
