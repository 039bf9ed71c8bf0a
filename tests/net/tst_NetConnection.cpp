/*
 * Tests LumpavetaNetConnection in its two modes: calls served inside the process by a fake offline
 * server, and calls sent through a fake transport. An endpoint held in scope selects the offline
 * mode; otherwise connect() creates a transport, and the test raises statuses and replies on it by
 * hand. Where time matters, a virtual scheduler replaces the clock, so the 300, 3000 and 5000 ms
 * steps run exactly and without waiting. The tracking tests register a method before calling it
 * and then follow its timers through replies, closes and lost links. Two tests let a connection
 * drop itself from inside its own callback.
 */
#include <QtTest>

#include "FakeOfflineServer.h"
#include "core/Scheduler.h"
#include "net/LumpavetaNetConnection.h"
#include "net/NetLog.h"
#include "tst_NetConnectionFake.h"

namespace {
// Records statuses in three parallel lists: the same index gives the role, the scheduler time and
// the info of one status.
struct StatusLog {
    QList<NetStatus> roles;
    QList<qint64> at;
    QList<QVariantMap> infos;
    void watch(LumpavetaNetConnection *c)
    {
        // The connection is also the context object, so the link to this log ends with it.
        QObject::connect(c, &LumpavetaNetConnection::status, c, [this](NetStatus r, const QVariantMap &info) {
            roles << r;
            at << Scheduler::nowMs();
            infos << info;
        });
    }
};

// deleteLater() only posts an event, and these tests run no event loop that would handle it. This
// delivers the pending deletions at a point the test chooses; the null receiver means all objects.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class tst_NetConnection : public QObject
{
    Q_OBJECT
private slots:
    void operationName_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("operation");
        QTest::newRow("room prefix") << "room.cardToGarbage" << "cardToGarbage";
        QTest::newRow("no dot") << "getUserObject" << "getUserObject";
        // The name is the part between the first and second dot, not the rest of the text:
        // "a.middle.end" gives "middle". Without a dot the whole command is the name.
        QTest::newRow("two dots") << "a.middle.end" << "middle";
        QTest::newRow("trailing dot") << "room." << "";
    }
    void operationName()
    {
        QFETCH(QString, command);
        QFETCH(QString, operation);
        QCOMPARE(LumpavetaNetConnection::operationName(command), operation);
    }

    // The offline server's connect runs at once without the address; the success status
    // comes 300 ms later; nothing opens, so the connected flag stays false and a close
    // makes no status.
    void offlineConnect()
    {
        // Declared before the connection and so destroyed after it, which keeps the clock in place
        // while the connection still has timers.
        ScopedVirtualScheduler vs;
        FakeOfflineServer fake;
        // While this object lives, connections are served by the fake instead of a transport.
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        LumpavetaNetConnection c;
        StatusLog log;
        log.watch(&c);

        c.connect(QStringLiteral("rtmp://host/app/RobotGame"), {QStringLiteral("ana"), QVariantMap{{"name", "ana"}}});
        QCOMPARE(fake.operations(), QStringList{"connect"});
        QCOMPARE(fake.calls().first().args, (QVariantList{QStringLiteral("ana"), QVariantMap{{"name", "ana"}}}));
        QVERIFY(log.roles.isEmpty());
        // Stops one millisecond short, so that the next step pins the delay at exactly 300 ms.
        vs->advance(299);
        QVERIFY(log.roles.isEmpty());
        vs->advance(1);
        QCOMPARE(log.roles, QList<NetStatus>{NetStatus::ConnectSuccess});
        QCOMPARE(log.at, QList<qint64>{300});
        QCOMPARE(log.infos.first().value("code").toString(), QStringLiteral("NetConnection.Connect.Success"));
        QVERIFY(!c.connected());

        c.close();
        vs->runUntilIdle();
        // Still the one success from before: the close added nothing.
        QCOMPARE(log.roles.size(), 1);
    }

    // Closing before the 300 ms have passed: the connection's timer dies with the close.
    void offlineConnectClosedEarly()
    {
        ScopedVirtualScheduler vs;
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        LumpavetaNetConnection c;
        StatusLog log;
        log.watch(&c);
        c.connect(QStringLiteral("rtmp://host/app"), {});
        // Leaves 200 ms on the timer, so the success is still outstanding when the connection
        // closes.
        vs->advance(100);
        c.close();
        vs->runUntilIdle();
        QVERIFY(log.roles.isEmpty());
        // Tells a cancelled timer from one that still fires but stays silent.
        QCOMPARE(vs->pendingCount(), 0);
    }

    // Calls go by name, answer before call() returns, void operations never answer, and
    // parameters the caller left out stay missing for the operation's defaults.
    void offlineCalls()
    {
        ScopedVirtualScheduler vs;
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        LumpavetaNetConnection c;

        QVariantList answers;
        c.call(QStringLiteral("goingToGameMethod"), ServerResponder([&](const QVariant &v) { answers << v; }),
               {QStringLiteral("RobotGame")});
        // Checked straight after call() with no time advanced, which proves that the answer came
        // synchronously.
        QCOMPARE(answers, QVariantList{true});
        QCOMPARE(fake.callsOf("goingToGameMethod").first().args, QVariantList{QStringLiteral("RobotGame")});

        const QVariantList meld{QStringLiteral("3C,4C,5C"), QStringLiteral("7"), 30, false, false, false};
        c.call(QStringLiteral("room.createCardGame"), std::nullopt, meld);
        // The server sees the name without "room.", while the six arguments arrive unchanged and
        // in order.
        QCOMPARE(fake.callsOf("createCardGame").size(), 1);
        QCOMPARE(fake.callsOf("createCardGame").first().args, meld);

        bool voidAnswered = false;
        c.call(QStringLiteral("room.startGame"), ServerResponder([&](const QVariant &) { voidAnswered = true; }), {});
        QCOMPARE(fake.callsOf("startGame").size(), 1);
        QVERIFY(!voidAnswered);

        c.call(QStringLiteral("room.getMyLocaleAndPlayers"), ServerResponder([&](const QVariant &v) { answers << v; }), {});
        // One answer from goingToGameMethod and one from this call; the two operations in between
        // added none.
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.last().toMap().value("myLocale").toString(), QStringLiteral("N"));
        QCOMPARE(vs->pendingCount(), 0);
    }

    void offlineUnknownOperation_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("operation");
        QTest::newRow("room call") << "room.addFriendConfirmed" << "addFriendConfirmed";
        QTest::newRow("plain call") << "confirmAddFriend" << "confirmAddFriend";
        QTest::newRow("remove friend") << "room.removeFriend" << "removeFriend";
    }
    void offlineUnknownOperation()
    {
        QFETCH(QString, command);
        QFETCH(QString, operation);
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        LumpavetaNetConnection c;
        // Must exist before the call, since it has to catch the line that the call logs.
        NetLog::Capture cap;
        bool answered = false;
        c.call(command, ServerResponder([&](const QVariant &) { answered = true; }), {1, 2, QStringLiteral("bia")});
        // The message carries the operation name without its prefix, so "room.removeFriend" is
        // logged as "removeFriend".
        QVERIFY(cap.contains(QStringLiteral("NetConnectionLumpaveta.call, METODO NÃO ENCONTRADO = ") + operation));
        QVERIFY(fake.calls().isEmpty());
        QVERIFY(!answered);
    }

    // A call served offline that closes and drops its own connection: the connection
    // lives on until the call has returned and its reply is delivered.
    void offlineCallDropsItsOwnConnection()
    {
        ScopedVirtualScheduler vs;
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        // On the heap because it will be deleted through deleteLater(). The QPointer turns null at
        // that moment and so shows when it happens.
        QPointer<LumpavetaNetConnection> c = new LumpavetaNetConnection;
        c->connect(QStringLiteral("rtmp://host/app"), {});
        // Runs inside c->call() below, so the connection is closed and marked for deletion while
        // its own method is still on the stack.
        fake.onCall(QStringLiteral("newEnterWaitFila"), [&](const QVariantList &) {
            c->close();
            c->deleteLater();
        });
        QVariant answer;
        c->call(QStringLiteral("newEnterWaitFila"), ServerResponder([&](const QVariant &v) { answer = v; }),
                {QStringLiteral("ana"), QStringLiteral("batida"), QStringLiteral("individual")});
        // Only the posted deletion is outstanding here; the object must survive until the flush
        // below, or call() would return into freed memory.
        QVERIFY(c);
        QCOMPARE(answer.toMap().value("gameName").toString(), QStringLiteral("RobotGame"));
        flushDeferredDeletes();
        QVERIFY(!c);
        // Runs whatever is left on the clock after the deletion, to show that no timer still
        // refers to the connection.
        vs->runUntilIdle();
    }

    // The log line of a call never shows a password inside a record argument.
    void callLogLeavesPasswordsOut()
    {
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        LumpavetaNetConnection c;
        NetLog::Capture cap;
        c.call(QStringLiteral("room.chatMsg"), std::nullopt,
               {QVariantMap{{"name", "ana"}, {"password", "s3cr3t"}, {"userObj", QVariantMap{{"password", "s3cr3t"}}}}});
        // Proves that the call was logged at all; without it, the missing password below would say
        // nothing. The argument hides one password at the top and one in a nested record.
        QVERIFY(cap.contains(QStringLiteral("NetConnectionLumpaveta.call - command = room.chatMsg, arguments = ")));
        QVERIFY(!cap.contains(QStringLiteral("s3cr3t")));
    }

    // Online: untracked calls pass straight on, with or without a reply handler.
    void onlineCallsPassOn()
    {
        ScopedVirtualScheduler vs;
        // No offline endpoint is set here, so connect() creates a fake transport, which last()
        // returns.
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        c.connect(QStringLiteral("rtmp://host/app"), {QStringLiteral("ana"), QStringLiteral("pw")});
        FakeTransport *t = fakes.last();
        QVERIFY(t);
        QCOMPARE(t->connectArgs, (QVariantList{QStringLiteral("ana"), QStringLiteral("pw")}));
        t->raise(NetStatus::ConnectSuccess);
        // The flag follows the transport's success status, unlike offline, where it stays false.
        QVERIFY(c.connected());

        QVariant got;
        c.call(QStringLiteral("goingToGameMethod"), ServerResponder([&](const QVariant &v) { got = v; }), {QStringLiteral("t1")});
        c.call(QStringLiteral("room.cardToGarbage"), std::nullopt, {QStringLiteral("10C"), false});
        c.call(QStringLiteral("room.startGame"), ServerResponder(), {});
        // Online the command keeps its "room." prefix; it is stripped only for the offline server.
        QCOMPARE(t->commands(), (QStringList{"goingToGameMethod", "room.cardToGarbage", "room.startGame"}));
        QVERIFY(t->sent[0].withReply);
        QVERIFY(!t->sent[1].withReply);
        // An empty ServerResponder still asks for a reply. Only std::nullopt sends the call
        // without one.
        QVERIFY(t->sent[2].withReply);
        t->reply(0, {false, QStringLiteral("extra")});
        // An untracked caller gets just the first value of the reply, so "extra" is dropped.
        // Tracked methods hand over the whole list instead.
        QCOMPARE(got, QVariant(false));
        QCOMPARE(vs->pendingCount(), 0);
    }

    // Three replies each slower than 3000 ms and faster than 5000 ms count 1/3, 2/3, 3/3,
    // report METHOD_TIMEOUT after the third and never the limit; every reply still
    // reaches its caller as the list of the reply's values.
    void trackingCountsSlowReplies()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        // Registers the full command, prefix included: a reply later than 3000 ms is a miss, 3
        // misses raise the timeout event, and 5000 ms is the limit for a single call.
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 3, 5000);
        QStringList events;
        connect(&c, &LumpavetaNetConnection::trackingEvent, this, [&](const QString &e) { events << e; });
        c.connect(QStringLiteral("rtmp://host/app/t1"), {});
        FakeTransport *t = fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        NetLog::Capture cap;

        QList<QVariantList> replies;
        for (int i = 0; i < 3; ++i) {
            c.call(QStringLiteral("room.simulateServerSort"),
                   ServerResponder([&](const QVariant &v) { replies << v.toList(); }), {1, QVariant(), false});
            // 4000 ms lies between the two thresholds, so each round adds one miss while the limit
            // timer is still waiting.
            vs->advance(4000);
            // The event comes when the third miss is counted, before that call's reply arrives.
            QCOMPARE(events.size(), i == 2 ? 1 : 0);
            t->reply(t->sent.size() - 1, {QStringLiteral("a"), i});
        }
        // With the replies in, the limit timers must be gone; any that was left would add a second
        // event here.
        vs->runUntilIdle();
        QCOMPARE(events, QStringList{LumpavetaNetConnection::EVENT_METHOD_TIMEOUT});
        for (int i = 1; i <= 3; ++i)
            QVERIFY(cap.contains(QStringLiteral("Connection verifier [room.simulateServerSort] - fail timeout: %1/3").arg(i)));
        // A slow reply counts both as a miss and as a success, and the success doesn't lower the
        // count: it ends at 3.
        QCOMPARE(cap.count(QStringLiteral("Connection verifier [room.simulateServerSort] - success.")), 3);
        QVERIFY(!cap.contains(QStringLiteral("limit timeout")));
        QCOMPARE(replies, (QList<QVariantList>{{"a", 0}, {"a", 1}, {"a", 2}}));
        QCOMPARE(c.trackEntry(QStringLiteral("room.simulateServerSort"))->currentFailTimes, 3);

        // Re-registering starts a fresh count.
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 3, 5000);
        // Reset to 0 from the 3 reached above, although the method and its limits are the same.
        QCOMPARE(c.trackEntry(QStringLiteral("room.simulateServerSort"))->currentFailTimes, 0);
    }

    // A call without reply: one miss after 3000 ms, the limit after 5000 ms. A late
    // reply still reaches the caller. Untracked methods are not timed.
    void trackingMissingReply()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 3, 5000);
        QList<QPair<qint64, QString>> events;
        connect(&c, &LumpavetaNetConnection::trackingEvent, this, [&](const QString &e) { events << qMakePair(vs->now(), e); });
        c.connect(QStringLiteral("rtmp://host/app/t1"), {});
        FakeTransport *t = fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        NetLog::Capture cap;

        // Sent first and left unanswered as well, but not registered, so it must add no event
        // below.
        c.call(QStringLiteral("room.startGame"), ServerResponder(), {});
        bool late = false;
        c.call(QStringLiteral("room.simulateServerSort"), ServerResponder([&](const QVariant &) { late = true; }),
               {11, QStringLiteral("all"), false});
        vs->runUntilIdle();
        // The miss at 3000 ms is only 1 of 3 and raises nothing, so the single event is the limit
        // at 5000 ms.
        QCOMPARE(events, (QList<QPair<qint64, QString>>{{5000, LumpavetaNetConnection::EVENT_METHOD_TIMEOUT_LIMIT}}));
        QVERIFY(cap.contains(QStringLiteral("Connection verifier [room.simulateServerSort] - fail timeout: 1/3")));
        QVERIFY(cap.contains(QStringLiteral("Connection verifier [room.simulateServerSort] - limit timeout.")));
        // Looked up by name because the untracked startGame call was sent before it and holds the
        // first place.
        t->reply(t->indexOf("room.simulateServerSort"), {});
        QVERIFY(late);
    }

    // Tracking timers belong to the connection: closing it stops them.
    void closeStopsTracking()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        // With one miss allowed, a timer that outlived the close would raise an event at once, so
        // zero events is a sharp check.
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 1, 5000);
        int events = 0;
        connect(&c, &LumpavetaNetConnection::trackingEvent, this, [&] { ++events; });
        c.connect(QStringLiteral("rtmp://host/app/t1"), {});
        fakes.last()->raise(NetStatus::ConnectSuccess);
        c.call(QStringLiteral("room.simulateServerSort"), std::nullopt, {1, QVariant(), false});
        // Before the 3000 ms threshold, so both tracking timers are still running when the
        // connection closes.
        vs->advance(1000);
        c.close();
        QVERIFY(!c.connected());
        vs->runUntilIdle();
        QCOMPARE(events, 0);
        QCOMPARE(vs->pendingCount(), 0);
    }

    // The link ending under a pending tracked call (the server closed it, the network
    // failed): no reply can come, so its timers end too; a network change ends nothing.
    void linkEndStopsTracking_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("events");
        const QStringList none;
        QTest::newRow("closed by the server") << int(NetStatus::Closed) << none;
        QTest::newRow("failed") << int(NetStatus::Failed) << none;
        QTest::newRow("rejected") << int(NetStatus::Rejected) << none;
        QTest::newRow("invalid application") << int(NetStatus::InvalidApp) << none;
        // The link is still up after this status, so the timers run on: the miss at 3000 ms
        // reaches the allowed 1, and the limit follows at 5000 ms.
        QTest::newRow("network change") << int(NetStatus::NetworkChange)
                                        << QStringList{LumpavetaNetConnection::EVENT_METHOD_TIMEOUT,
                                                       LumpavetaNetConnection::EVENT_METHOD_TIMEOUT_LIMIT};
    }
    void linkEndStopsTracking()
    {
        QFETCH(int, role);
        QFETCH(QStringList, events);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 1, 5000);
        QStringList seen;
        connect(&c, &LumpavetaNetConnection::trackingEvent, this, [&](const QString &e) { seen << e; });
        QList<NetStatus> statuses;
        connect(&c, &LumpavetaNetConnection::status, this, [&](NetStatus r) { statuses << r; });
        c.connect(QStringLiteral("rtmp://host/app/t1"), {});
        FakeTransport *t = fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        c.call(QStringLiteral("room.simulateServerSort"), std::nullopt, {1, QVariant(), false});
        vs->advance(1000);
        t->raise(NetStatus(role));
        // Each status is passed on exactly once, including those that end the tracking.
        QCOMPARE(statuses, (QList<NetStatus>{NetStatus::ConnectSuccess, NetStatus(role)}));
        vs->runUntilIdle();
        QCOMPARE(seen, events);
        // Holds for all rows: the timers were either stopped by the end of the link or have run
        // out.
        QCOMPARE(vs->pendingCount(), 0);
    }

    // A tracked call while the link is down (not yet connected, or ended by the server)
    // is dropped like any call: nothing is sent and nothing is timed.
    void trackedCallWhileDown_data()
    {
        QTest::addColumn<bool>("everConnected");
        QTest::newRow("before the connect succeeded") << false;
        QTest::newRow("after the server closed") << true;
    }
    void trackedCallWhileDown()
    {
        QFETCH(bool, everConnected);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        LumpavetaNetConnection c;
        c.registerMethodTrack(QStringLiteral("room.simulateServerSort"), 3000, 1, 5000);
        int events = 0;
        connect(&c, &LumpavetaNetConnection::trackingEvent, this, [&] { ++events; });
        c.connect(QStringLiteral("rtmp://host/app/t1"), {});
        FakeTransport *t = fakes.last();
        // In the other row a transport exists but has reported no success, which counts as down
        // too.
        if (everConnected) {
            t->raise(NetStatus::ConnectSuccess);
            t->raise(NetStatus::Closed);
        }
        NetLog::Capture cap;
        c.call(QStringLiteral("room.simulateServerSort"), std::nullopt, {1, QVariant(), false});
        QVERIFY(t->sent.isEmpty());
        // The drop is logged with the full command, so a lost call can still be found.
        QVERIFY(cap.contains(QStringLiteral("not connected, dropped: room.simulateServerSort")));
        vs->runUntilIdle();
        QCOMPARE(events, 0);
        QCOMPARE(vs->pendingCount(), 0);
    }

    // A status handler that closes and drops its own connection: the connection is
    // deleted later, after the transport's status has been delivered.
    void closedFromOwnStatusHandler()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        QPointer<LumpavetaNetConnection> c = new LumpavetaNetConnection;
        c->connect(QStringLiteral("rtmp://host/app"), {});
        // Watches the transport as well, because it has to go away after the connection that used
        // it.
        QPointer<FakeTransport> t = fakes.last();
        int seen = 0;
        // The close inside this handler raises the closed status, which enters the handler again
        // before the first run has ended. The second close raises nothing more, so seen stops at
        // 2, and the repeated deleteLater() still deletes once.
        connect(c, &LumpavetaNetConnection::status, this, [&](NetStatus) {
            ++seen;
            c->close();
            c->deleteLater();
        });
        t->raise(NetStatus::ConnectSuccess);
        // The transport's raise() has returned by now, so the connection outlived the delivery of
        // its own status.
        QVERIFY(c);
        QCOMPARE(seen, 2); // the success, then the closed status of the close
        flushDeferredDeletes();
        QVERIFY(!c);
        // Flushed a second time because the transport's deletion may be posted only while the
        // connection is being destroyed.
        flushDeferredDeletes();
        QVERIFY(!t);
    }
};

QTEST_GUILESS_MAIN(tst_NetConnection)
#include "tst_NetConnection.moc"
