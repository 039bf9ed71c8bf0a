/*
 * Exercises the network facade end to end, from joining a table through play to leaving, with fake
 * transports or a fake offline server on one side and a fake table on the other. A typical online
 * test joins with joinOnline, clears the recorded events and table log, raises a status or server
 * call on the room transport, then compares what was sent, emitted and forwarded. The tests share
 * state through Global::server, Global::player and Global::gameType; the Facade helper sets the
 * first two and clears them again. The scheduler and transport scopes are declared before the
 * facade, so they are still in place while it is torn down.
 */
#include <QtTest>

#include "FakeOfflineServer.h"
#include "FakePortalEnvironment.h"
#include "core/Config.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/Player.h"
#include "net/LumpavetaNetConnection.h"
#include "net/NetLog.h"
#include "net/Server.h"
#include "net/ServerResponseObject.h"
#include "net/amf/Amf0Undefined.h"
#include "tst_NetConnectionFake.h"
#include "tst_ServerFakeTable.h"

namespace {
// The lobby connects to this address itself, and a room to this address plus "/" and the table's
// name. Tests find a room's transport by that rule, so table T1 is looked up as ADDRESS + "/T1".
const QString ADDRESS = QStringLiteral("rtmp://game.test/buraco");

// The other fields are derived from the name: "ana" gives the display name "ana D" and the
// password "pw-ana", a text distinct enough to search for in a log. Accounts made without an id
// all share 7, so a test that has to tell two accounts apart by id must pass one, as onlineJoin
// does with 41.
QVariantMap account(const QString &name, int id = 7)
{
    return {{"id", id}, {"name", name}, {"displayName", name + " D"}, {"password", "pw-" + name}};
}

// The account is nested under "userObj" because that is where the facade takes a player's account
// from; a record without it is refused, as the row "player without account" in forwardedCalls
// shows.
QVariantMap playerRecord(const QString &name, const QString &seat = "L")
{
    return {{"name", name}, {"status", 4}, {"gameLocale", seat}, {"userObj", account(name)}};
}

// The name does the work here: it comes back as the argument of goingToGameMethod, as the last
// part of the room's address and as the last argument of the room connect.
QVariantMap tableRecord(const QString &name, int seats = 4)
{
    return {{"name", name}, {"type", "B"}, {"maxPlayers", seats}, {"playerN", "ana"}};
}

void flushDeferredDeletes()
{
    // An object passed to deleteLater goes only when its deferred delete event is delivered, and
    // these tests run no event loop that would do it. Asking for this event type alone delivers
    // those events at a moment the test chooses, so it can check an object both before and after
    // its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The facade as Global::server for a test, with its events recorded.
struct Facade {
    // Declared before events, so on teardown events is destroyed first and server after it. The
    // destructor body calls server.destroy() while the recording lambda still has a list to append
    // to; keep that call in the body if the members are reordered.
    Server server{ADDRESS};
    QList<QPair<qint64, QString>> events;
    Facade()
    {
        // The handlers of the fake offline server call back through Global::server, so it must
        // point here before a join starts. Resetting the player keeps an account loaded by an
        // earlier test out of this one.
        Global::server = &server;
        Global::player.reset();
        // The server is also the context object, so the connection ends with it. The lambda
        // captures this, which ties the recorder to the address of the Facade. Each event is
        // stored with the scheduler's current time, which lets offlineJoin check that the room
        // event comes at exactly 600 ms.
        QObject::connect(&server, &Server::serverEvent, &server,
                         [this](const ServerEvent &e) { events << qMakePair(Scheduler::nowMs(), e.type()); });
    }
    ~Facade()
    {
        // The order matters: destroy() drops the connections, the globals are cleared next, and
        // the flush then deletes what destroy() left for later. All of this runs while the server
        // member still exists, since members are destroyed only after this body, and nothing
        // pending is carried into the next test.
        server.destroy();
        Global::server = nullptr;
        Global::player.reset();
        flushDeferredDeletes();
    }
    // An online join of server up to the seated table T1 (or until the table deletes
    // the facade on the way).
    static void joinOnto(Server &server, FakeTable &table, ScopedFakeTransports &fakes)
    {
        QPointer<Server> alive(&server);
        server.connectAndPlay("ana", "pw", false, "B", "batida", 2, &table, QVariant());
        // The transport created last is the lobby's, because connectAndPlay has just made it. This
        // holds only while no other connection is opened in between.
        FakeTransport *lobby = fakes.last();
        lobby->raise(NetStatus::ConnectSuccess);
        lobby->reply(lobby->indexOf("getUserObject"), {account("ana")});
        // The assignment makes the facade send goingToGameMethod, so it has to come before the
        // reply to that request. The reply in turn drops the lobby and opens the room, and only
        // then can a transport for T1 be found.
        lobby->serverCalls("enterGameFila", {"ana", tableRecord("T1"), "N"});
        lobby->reply(lobby->indexOf("goingToGameMethod"), {true});
        FakeTransport *room = fakes.forUrl(ADDRESS + "/T1");
        room->raise(NetStatus::ConnectSuccess);
        // This reply ends in connectCompleted on the table. In the "join complete" row of
        // facadeDeletedByTheTable the table deletes the server there, so the reference may be
        // dangling once this line returns and must not be used after it.
        room->reply(room->indexOf("room.getMyLocaleAndPlayers"), {QVariantMap{{"myLocale", "N"}, {"players", QVariantList{}}}});
    }
    // Leaves the times out, so tests that care only about which events came, and in what order,
    // can compare a plain list.
    QStringList eventNames() const
    {
        QStringList out;
        for (const auto &e : events)
            out << e.second;
        return out;
    }
};

// An online join taken up to the seated table; returns the room transport.
FakeTransport *joinOnline(Facade &f, FakeTable &table, ScopedFakeTransports &fakes, QVariantList players = {})
{
    // Takes the same steps as joinOnto, but for four players and with a choice of who is already
    // seated.
    f.server.connectAndPlay("ana", "pw", false, "B", "batida", 4, &table, QVariant());
    FakeTransport *lobby = fakes.last();
    lobby->raise(NetStatus::ConnectSuccess);
    lobby->reply(lobby->indexOf("getUserObject"), {account("ana")});
    lobby->serverCalls("enterGameFila", {"ana", tableRecord("T1"), "N"});
    lobby->reply(lobby->indexOf("goingToGameMethod"), {true});
    FakeTransport *room = fakes.forUrl(ADDRESS + "/T1");
    room->raise(NetStatus::ConnectSuccess);
    // Each record in players becomes an addPlayer call on the table, in order. A test that needs
    // someone seated, such as a friend to add, passes the record here. The join itself fills the
    // table log and the event list, so tests clear both before the step they examine.
    room->reply(room->indexOf("room.getMyLocaleAndPlayers"), {QVariantMap{{"myLocale", "N"}, {"players", players}}});
    return room;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test of its own: it supplies the rows for the slot with the same name without the
// suffix. New tests belong above friendConfirmedRefreshesFriends, which has to stay last.
class tst_Server : public QObject
{
    Q_OBJECT
private slots:
    // The whole offline join of a 4-player table: the lobby connect, "applicationConnect"
    // after 300 ms, the queue call, enterGameFila with "RobotGame" and seat "N", the
    // local player seated before "roomConnect" (300 ms after the room connect), then
    // connectCompleted with nobody else from the reply.
    void offlineJoin()
    {
        ScopedVirtualScheduler vs;
        Global::gameType = "B";
        FakeOfflineServer fake;
        // Calls go to the fake offline server while this object is in scope, so no fake transports
        // are needed in this test.
        LocalServerEndpoint::ScopedEndpoint on(&fake);
        fake.setAnswer("getUserObject", QVariantMap{{"name", "ana"}, {"displayName", "ana"}});
        // The table is assigned from inside the queue call, so the facade switches from lobby to
        // room while newEnterWaitFila is still on the stack. This nesting is what makes the lobby
        // connection's lifetime, checked further down, worth testing.
        fake.onCall("newEnterWaitFila", [](const QVariantList &a) {
            Global::server->enterGameFila(a.value(0), tableRecord("RobotGame"), QStringLiteral("N"));
        });
        fake.onCall("connect", [](const QVariantList &a) {
            // Lobby and room both arrive as an operation named "connect". The second argument
            // tells them apart: the lobby passes the password as text, the room passes the account
            // as a map.
            if (a.value(1).typeId() == QMetaType::QVariantMap) // the room connect seats the local player
                Global::server->addPlayer(QVariantMap{{"name", a[0]}, {"gameLocale", a[2]}, {"userObj", a[1]}});
        });
        Facade f;
        // Declared after the facade and therefore destroyed before it. The table detaches itself
        // at that point, so the facade's destructor runs destroy() with no table held;
        // callsAfterTheTableIsGone covers that detaching.
        FakeTable table;
        f.server.connectAndPlay("ana", "pw", false, "B", "batida", 4, &table, QVariant());
        // A QPointer turns null when the object is deleted. It can therefore show that the
        // connection still exists after the facade has let go of its own reference.
        QPointer<LumpavetaNetConnection> lobby = f.server.appConnection.data();

        // Until the clock moves only the connect has gone out. Its five arguments are the name,
        // the password, the flag given to connectAndPlay, a map describing the client and the game
        // letter.
        QCOMPARE(fake.operations(), QStringList{"connect"});
        const QVariantList lobbyArgs = fake.calls().first().args;
        QCOMPARE(lobbyArgs.size(), 5);
        QCOMPARE(lobbyArgs.mid(0, 3), (QVariantList{"ana", "pw", false}));
        QCOMPARE(lobbyArgs[3].toMap().value("gameVersion").toString(), Config::APP_VERSION + "_B");
        QCOMPARE(lobbyArgs[4], QVariant("B"));

        // A single step of 300 ms runs the whole chain: lobby event, account request, queue call,
        // table assignment and room connect. These steps follow each other without further
        // waiting; only the room's own event needs another 300 ms.
        vs->advance(300);
        QCOMPARE(f.eventNames(), QStringList{ServerEvent::APPLICATION_CONNECTED});
        QCOMPARE(Global::player->getName(), QStringLiteral("ana"));
        QCOMPARE(fake.operations(), (QStringList{"connect", "getUserObject", "newEnterWaitFila", "goingToGameMethod", "connect"}));
        QCOMPARE(fake.callsOf("newEnterWaitFila").first().args, (QVariantList{"ana", "batida", "parceria"}));
        QCOMPARE(fake.callsOf("goingToGameMethod").first().args, QVariantList{"RobotGame"});
        const QVariantList roomArgs = fake.calls().last().args;
        QCOMPARE(roomArgs.size(), 5);
        QCOMPARE(roomArgs[0], QVariant("ana"));
        QCOMPARE(roomArgs[1].toMap().value("name").toString(), QStringLiteral("ana"));
        QCOMPARE(roomArgs[2], QVariant("N"));
        // This argument must be the AMF undefined value, so it is tested with the type's own check
        // instead of a comparison with an empty QVariant.
        QVERIFY(Amf0Undefined::is(roomArgs[3]));
        QCOMPARE(roomArgs[4], QVariant("RobotGame"));
        QCOMPARE(table.log, (QStringList{"setGameObject RobotGame", "addPlayer ana"}));
        QVERIFY(!f.server.appConnection);
        // Dropped while it served the queue call: it goes only once that call is over.
        QVERIFY(lobby);
        flushDeferredDeletes();
        QVERIFY(!lobby);
        QVERIFY(f.server.roomConnection);
        QCOMPARE(f.server.locale(), QStringLiteral("N"));
        // The answer is true for a fresh room connection and turns false after a forced close, as
        // instabilityForcesOneClose shows.
        QVERIFY(f.server.handleRoomConnectionInstability());

        vs->advance(300);
        // 300 ms for the lobby plus 300 ms for the room gives 600.
        QCOMPARE(f.events.last(), qMakePair(qint64(600), ServerEvent::ROOM_CONNECTED));
        QCOMPARE(table.log, (QStringList{"setGameObject RobotGame", "addPlayer ana", "connectCompleted"}));
        QCOMPARE(f.server.roomConnection->uri(), ADDRESS + "/RobotGame");
        // Offline, the room connection carries the table's address but does not count as
        // connected. The calls below reach the offline server all the same, so connected() cannot
        // be used to decide whether play is possible.
        QVERIFY(!f.server.roomConnection->connected());

        // The room calls go by name to the offline server.
        fake.clearCalls();
        f.server.callCardToGarbage("10C", false);
        f.server.callCreateCardGame({"3C", "4C", "5C"}, "2", 30, false, false, false);
        f.server.callSimulateServerSort(1, QVariant(), false);
        QCOMPARE(fake.operations(), (QStringList{"cardToGarbage", "createCardGame", "simulateServerSort"}));
        // The cards travel as one text joined by commas, so the list 3C, 4C, 5C is sent as
        // "3C,4C,5C". The operation names have no "room." prefix here, while the online transport
        // sees "room.createCardGame" for the same member.
        QCOMPARE(fake.calls()[1].args, (QVariantList{"3C,4C,5C", "2", 30, false, false, false}));
        // No timer may be left over from the join or the calls.
        QCOMPARE(vs->pendingCount(), 0);
    }

    // The online join of each game type, with the arguments the server receives.
    void onlineJoin_data()
    {
        QTest::addColumn<QString>("gameType");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("partnership");
        // Two independent choices are covered: the game letter picks the queue call, and the
        // number of players picks its last argument. With "F" and 2 the facade calls
        // newEnterWaitFilaBuracoFechado with "individual"; four players give "parceria".
        QTest::newRow("B 4") << "B" << 4 << "newEnterWaitFila" << "parceria";
        QTest::newRow("F 2") << "F" << 2 << "newEnterWaitFilaBuracoFechado" << "individual";
        QTest::newRow("S 4") << "S" << 4 << "newEnterWaitFilaBuracoSTBL" << "parceria";
        QTest::newRow("T 2") << "T" << 2 << "newEnterWaitFilaTranca" << "individual";
    }
    void onlineJoin()
    {
        QFETCH(QString, gameType);
        QFETCH(int, players);
        QFETCH(QString, queue);
        QFETCH(QString, partnership);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Global::gameType = gameType;
        Facade f;
        FakeTable table;
        f.server.connectAndPlay("ana", "pw", false, gameType, "pontos", players, &table, QVariant());
        FakeTransport *lobby = fakes.last();
        QCOMPARE(lobby->uri(), ADDRESS);
        QCOMPARE(lobby->connectArgs.size(), 5);
        QCOMPARE(lobby->connectArgs[4], QVariant(gameType));
        // QVariantMap keeps its keys sorted, so the expected list has to be in alphabetical order,
        // whatever order the facade fills the map in.
        QCOMPARE(lobby->connectArgs[3].toMap().keys(),
                 (QStringList{"gameVersion", "os", "screenResolutionX", "screenResolutionY", "version"}));
        // Requests wait for the success status; the connect alone sends nothing.
        QVERIFY(lobby->sent.isEmpty());

        lobby->raise(NetStatus::ConnectSuccess);
        QCOMPARE(lobby->commands(), QStringList{"getUserObject"});
        // The id 41 differs from the default 7. Finding it again in the room's connect arguments
        // proves that the account from this reply is the one passed on.
        lobby->reply(0, {account("ana", 41)});
        QCOMPARE(lobby->commands(), (QStringList{"getUserObject", queue}));
        QCOMPARE(lobby->sent[1].args, (QVariantList{"ana", "pontos", partnership}));

        // The server assigns a table; a false answer still switches.
        lobby->serverCalls("enterGameFila", {"ana", tableRecord("T9", players), "S"});
        QCOMPARE(lobby->sent.last().command, QStringLiteral("goingToGameMethod"));
        QCOMPARE(lobby->sent.last().args, QVariantList{"T9"});
        lobby->reply(lobby->sent.size() - 1, {false});
        QCOMPARE(lobby->closeCount, 1);
        QVERIFY(!f.server.appConnection);

        FakeTransport *room = fakes.forUrl(ADDRESS + "/T9");
        QVERIFY(room);
        QCOMPARE(room->connectArgs.size(), 5);
        QCOMPARE(room->connectArgs[0], QVariant("ana"));
        QCOMPARE(room->connectArgs[1].toMap().value("id").toInt(), 41);
        QCOMPARE(room->connectArgs[2], QVariant("S"));
        QVERIFY(Amf0Undefined::is(room->connectArgs[3]));
        QCOMPARE(room->connectArgs[4], QVariant("T9"));
        // The deal request is tracked on the room connection. That tracking is what lets slow or
        // missing replies lead to a forced close in instabilityForcesOneClose.
        QVERIFY(f.server.roomConnection->trackEntry("room.simulateServerSort"));

        room->raise(NetStatus::ConnectSuccess);
        QCOMPARE(room->commands(), QStringList{"room.getMyLocaleAndPlayers"});
        // The reply lists bia before ana, and the table must be told in the same order, with
        // connectCompleted only after the last player. Online the local player is seated from this
        // list, whereas offline the server seats them by calling addPlayer.
        room->reply(0, {QVariantMap{{"myLocale", "S"}, {"players", QVariantList{playerRecord("bia", "N"), playerRecord("ana", "S")}}}});
        QCOMPARE(table.log, (QStringList{"setGameObject T9", "addPlayer bia", "addPlayer ana", "connectCompleted"}));
        QCOMPARE(f.eventNames(), (QStringList{ServerEvent::APPLICATION_CONNECTED, ServerEvent::ROOM_CONNECTED}));
    }

    // A game letter without a queue sends nothing after the account request.
    void unknownGameTypeQueuesNothing()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        NetLog::Capture capture;
        f.server.connectAndPlay("ana", "pw", false, "X", "batida", 2, &table, QVariant());
        // The unknown letter is reported when the join starts but does not stop it: the lobby is
        // still connected and the account still requested and stored. Only the queue step is
        // dropped, once the account has arrived.
        QVERIFY(Debug::traces().contains(QStringLiteral("Tipo de jogo desconhecido (Server.connectAndPlay): \"X\"")));
        FakeTransport *lobby = fakes.last();
        lobby->raise(NetStatus::ConnectSuccess);
        lobby->reply(0, {account("ana")});
        QCOMPARE(lobby->commands(), QStringList{"getUserObject"});
        QVERIFY(capture.contains(QStringLiteral("Server.getUserObjectCallback - dropped: no queue for game type X")));
        QCOMPARE(Global::player->getUserObjName(), QStringLiteral("ana"));
    }

    // Lobby and room statuses become their events; the room's closed status first asks
    // the table to take the match over.
    void statusEvents_data()
    {
        // The room column chooses the connection the status is raised on: the room after a
        // complete join, or the lobby straight after the connect. The last two columns hold what
        // that single status must cause.
        QTest::addColumn<bool>("room");
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tableCalls");
        using S = NetStatus;
        QTest::newRow("lobby success") << false << int(S::ConnectSuccess) << QStringList{"applicationConnect"} << QStringList{};
        // The join has already raised success once on this room, so this row also shows that a
        // second success is reported again as an event, without any call on the table.
        QTest::newRow("room success") << true << int(S::ConnectSuccess) << QStringList{"roomConnect"} << QStringList{};
        QTest::newRow("lobby rejected") << false << int(S::Rejected) << QStringList{"applicationRejected"} << QStringList{};
        QTest::newRow("lobby failed") << false << int(S::Failed) << QStringList{"applicationFailed"} << QStringList{};
        QTest::newRow("lobby closed") << false << int(S::Closed) << QStringList{"applicationClosed"} << QStringList{};
        QTest::newRow("lobby invalid") << false << int(S::InvalidApp) << QStringList{"applicationInvalidApp"} << QStringList{};
        QTest::newRow("lobby network") << false << int(S::NetworkChange) << QStringList{"applicationNetworkChange"} << QStringList{};
        // A shutdown status produces no event, on the lobby or on the room.
        QTest::newRow("lobby shutdown") << false << int(S::AppShutdown) << QStringList{} << QStringList{};
        QTest::newRow("room rejected") << true << int(S::Rejected) << QStringList{"roomRejected"} << QStringList{};
        QTest::newRow("room failed") << true << int(S::Failed) << QStringList{"roomFailed"} << QStringList{};
        QTest::newRow("room closed") << true << int(S::Closed) << QStringList{"roomClosed"} << QStringList{"verifySmoothDisconnection"};
        QTest::newRow("room invalid") << true << int(S::InvalidApp) << QStringList{"roomInvalidApp"} << QStringList{};
        QTest::newRow("room network") << true << int(S::NetworkChange) << QStringList{"roomNetworkChange"} << QStringList{};
        QTest::newRow("room shutdown") << true << int(S::AppShutdown) << QStringList{} << QStringList{};
    }
    void statusEvents()
    {
        QFETCH(bool, room);
        QFETCH(int, role);
        QFETCH(QStringList, events);
        QFETCH(QStringList, tableCalls);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *t = nullptr;
        if (room) {
            t = joinOnline(f, table, fakes);
        } else {
            f.server.connectAndPlay("ana", "pw", false, "B", "batida", 2, &table, QVariant());
            t = fakes.last();
        }
        // The join has recorded its own events and table calls. Without clearing them the rows for
        // the room would compare against those as well.
        f.events.clear();
        table.log.clear();
        t->raise(NetStatus(role));
        QCOMPARE(f.eventNames(), events);
        QCOMPARE(table.log, tableCalls);
    }

    // ignoreNextRoomDisconnect swallows exactly one status of any kind.
    void ignoreNextRoomDisconnect()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        f.events.clear();
        table.log.clear();
        f.server.ignoreNextRoomDisconnect();
        // A network change is not a disconnect, yet it uses up the one-shot flag. The closed
        // status that follows is therefore reported and reaches the table as usual, so the flag
        // should be set only directly before the status it is meant for.
        room->raise(NetStatus::NetworkChange);
        QVERIFY(f.events.isEmpty());
        QVERIFY(!f.server.ignoreNextRoomDisconnectBoolean());
        room->raise(NetStatus::Closed);
        QCOMPARE(f.eventNames(), QStringList{ServerEvent::ROOM_CLOSED});
        QCOMPARE(table.log, QStringList{"verifySmoothDisconnection"});
    }

    // Leaving the table: no takeover, no event; the connections go later.
    void leavingTheTable()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        QPointer<FakeTransport> room = joinOnline(f, table, fakes);
        QPointer<LumpavetaNetConnection> conn = f.server.roomConnection.data();
        f.events.clear();
        table.log.clear();
        // The flag is set before destroy() because destroy() closes the room. Neither an event nor
        // a takeover request to the table may result from that closing.
        f.server.ignoreNextRoomDisconnect();
        f.server.destroy();
        QCOMPARE(room->closeCount, 1);
        QVERIFY(f.events.isEmpty());
        QVERIFY(table.log.isEmpty());
        QVERIFY(!f.server.gameScreen());
        // destroy() has dropped the connection but not yet deleted it. It goes with the deferred
        // deletes, so code still running inside it can return first.
        QVERIFY(conn);
        flushDeferredDeletes();
        QVERIFY(!conn);
        // A call after leaving sends nothing.
        f.server.callStartGame();
        // Lets any timer that survived the departure run now, after the connection has been
        // deleted, so that one still referring to it would show up in this test.
        vs->runUntilIdle();
    }

    // Slow or missing replies of the deal/draw request force one close, which the table
    // sees as a dropped connection; later time-outs close nothing more.
    void instabilityForcesOneClose_data()
    {
        QTest::addColumn<int>("replyAfterMs"); // -1: never
        // The two rows reach the close by different ways: three replies that each take 4000 ms, or
        // a single request that stays unanswered until its time-out.
        QTest::newRow("three slow replies") << 4000;
        QTest::newRow("one missing reply") << -1;
    }
    void instabilityForcesOneClose()
    {
        QFETCH(int, replyAfterMs);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        // The expected counts of one close, one event and one table call hold with this setting
        // on. closeConnectionsKeepsThem expects the same counts without setting it.
        room->closeEmitsStatus = true;
        f.events.clear();
        table.log.clear();
        NetLog::Capture cap;
        QList<QVariantList> replies;
        // In the slow row each turn sends a request, waits 4000 ms and answers it; sent.size() - 1
        // is the index of the request just made. In the other row the loop stops after the first
        // request, and runUntilIdle below brings on its time-out.
        for (int i = 0; i < 3; ++i) {
            f.server.callSimulateServerSort(11, "all", false, [&](const QVariantList &v) { replies << v; });
            if (replyAfterMs < 0)
                break;
            vs->advance(replyAfterMs);
            room->reply(room->sent.size() - 1, {QString("r%1").arg(i)});
        }
        vs->runUntilIdle();
        QCOMPARE(room->closeCount, 1);
        QCOMPARE(table.log, QStringList{"verifySmoothDisconnection"});
        QCOMPARE(f.eventNames(), QStringList{ServerEvent::ROOM_CLOSED});
        QVERIFY(cap.contains("Server.netInstabilityRoomHandler - Forçando desconexao."));
        // The forced close switches the handling off, so later time-outs on the same room find
        // nothing more to do.
        QVERIFY(!f.server.handleRoomConnectionInstability());
        QVERIFY(f.server.roomConnection); // kept: the takeover goes on through it
        // The first two slow replies still reach the caller. The third leads to the close and its
        // "r2" is not delivered, so a caller must not count on an answer to each request it makes.
        if (replyAfterMs > 0)
            QCOMPARE(replies, (QList<QVariantList>{{"r0"}, {"r1"}}));

        // Once the offline server takes over, the same facade calls reach it.
        FakeOfflineServer offline;
        LocalServerEndpoint::ScopedEndpoint on(&offline);
        f.server.callCardToGarbage("5O", false);
        QCOMPARE(offline.operations(), QStringList{"cardToGarbage"});
    }

    // The table leaves from inside the room's closed status (the takeover gives up): the
    // connection being reported on is deleted later, not under its own feet.
    void tableLeavesInsideClosedStatus()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        QPointer<LumpavetaNetConnection> conn = f.server.roomConnection.data();
        f.events.clear();
        // This runs while the room connection is still reporting its closed status, so destroy()
        // is called with that connection's own code on the stack.
        table.onDisconnection = [&] {
            f.server.ignoreNextRoomDisconnect();
            f.server.destroy();
        };
        room->raise(NetStatus::Closed);
        // The status call has returned and the connection still exists, although the facade has
        // already let go of it. The closed event is also still emitted, exactly once, after the
        // table has left.
        QVERIFY(conn);
        QVERIFY(!f.server.roomConnection);
        QCOMPARE(f.eventNames(), QStringList{ServerEvent::ROOM_CLOSED});
        flushDeferredDeletes();
        QVERIFY(!conn);
    }

    // Back to the lobby: on the reply the room connection goes and a new lobby
    // connection is made with the account name and the game type.
    void backToLobby()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        f.server.backToLobby();
        QCOMPARE(room->sent.last().command, QStringLiteral("room.returnToLobby"));
        room->reply(room->sent.size() - 1, {true});
        QVERIFY(!f.server.roomConnection);
        QVERIFY(f.server.appConnection);
        FakeTransport *lobby = fakes.last();
        QCOMPARE(lobby->uri(), ADDRESS);
        // The new lobby connect differs from a first join: the password is empty, the flag is true
        // and the client map is empty. Name and game letter come from what the facade already
        // knows.
        QCOMPARE(lobby->connectArgs, (QVariantList{"ana", "", true, QVariantMap(), "B"}));
        QVERIFY(lobby->sent.isEmpty());

        // The next join on that lobby connection goes straight to the queue with the
        // account the facade already has: no connect, no account request.
        f.server.connectAndPlay("ana", "pw", false, "B", "pontos", 2, &table, QVariant());
        // No success status was raised on this lobby, so the queue call comes directly from
        // connectAndPlay. Two players give "individual".
        QCOMPARE(lobby->connectCount, 1);
        QCOMPARE(lobby->commands(), QStringList{"newEnterWaitFila"});
        QCOMPARE(lobby->sent[0].args, (QVariantList{"ana", "pontos", "individual"}));
    }

    // A lobby reply that comes after its connection was dropped belongs to a join that is
    // over: it sets no player, sends nothing and opens no room.
    void staleLobbyReplies_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("account after leaving") << "getUserObject";
        QTest::newRow("table after leaving") << "goingToGameMethod";
        QTest::newRow("second table after the switch") << "second goingToGameMethod";
    }
    void staleLobbyReplies()
    {
        QFETCH(QString, step);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        f.server.connectAndPlay("ana", "pw", false, "B", "batida", 2, &table, QVariant());
        FakeTransport *lobby = fakes.last();
        lobby->raise(NetStatus::ConnectSuccess);
        // Holds the callback that was handed to the transport with a request. The test can then
        // deliver the reply by hand, after the connection it belongs to has been dropped.
        RpcTransport::ResultFn late;
        if (step == "getUserObject") {
            late = lobby->sent[0].onResult;
            f.server.destroy();
        } else {
            lobby->reply(0, {account("ana")});
            lobby->serverCalls("enterGameFila", {"ana", tableRecord("T1"), "N"});
            late = lobby->sent.last().onResult;
            if (step == "goingToGameMethod") {
                f.server.destroy();
            } else {
                // A second assignment arrives before the first has been answered, so two requests
                // are open. The callback for T2 is kept in late while an earlier request is
                // answered, which switches to the room and drops the lobby. The kept callback then
                // belongs to a connection that is gone.
                lobby->serverCalls("enterGameFila", {"ana", tableRecord("T2"), "N"});
                late = lobby->sent.last().onResult;
                lobby->reply(lobby->indexOf("goingToGameMethod") - 1, {true});
                QVERIFY(f.server.roomConnection); // to the table assigned last
                QVERIFY(!f.server.appConnection);
            }
        }
        // These values are taken just before the late reply. Equal counts afterwards mean that it
        // sent no request and opened no connection.
        const int sentBefore = lobby->sent.size();
        const int transportsBefore = FakeTransport::all().size();
        const auto playerBefore = Global::player;
        NetLog::Capture cap;
        late({step == "getUserObject" ? QVariant(account("ana")) : QVariant(true)});
        QCOMPARE(lobby->sent.size(), sentBefore);
        QCOMPARE(FakeTransport::all().size(), transportsBefore);
        // Compares the pointers, not the contents, so even a new Player with the same data would
        // be noticed.
        QCOMPARE(Global::player, playerBefore);
        // Only the third row has switched to a room before the late reply; in the other two the
        // facade has left and must not open one.
        QCOMPARE(bool(f.server.roomConnection), step == "second goingToGameMethod");
        QVERIFY(cap.contains("reply of a lobby connection that is gone"));
    }

    // closeConnections closes what exists and keeps both references; the room's closing
    // is a dropped connection for the table.
    void closeConnectionsKeepsThem()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        QPointer<LumpavetaNetConnection> conn = f.server.roomConnection.data();
        table.log.clear();
        f.events.clear();
        f.server.closeConnections();
        QCOMPARE(room->closeCount, 1);
        // The facade must hold the very same connection object, now closed, and not a replacement.
        QCOMPARE(f.server.roomConnection.data(), conn.data());
        QVERIFY(conn && conn->isClosed());
        QCOMPARE(table.log, QStringList{"verifySmoothDisconnection"});
        QCOMPARE(f.eventNames(), QStringList{ServerEvent::ROOM_CLOSED});
        // Closing again changes nothing.
        f.server.closeConnections();
        QCOMPARE(room->closeCount, 1);
        QCOMPARE(table.log.size(), 1);

        // While still in the lobby it is the lobby connection that is closed and kept.
        Facade g;
        g.server.connectAndPlay("ana", "pw", false, "B", "batida", 2, &table, QVariant());
        FakeTransport *lobby = fakes.last();
        lobby->raise(NetStatus::ConnectSuccess);
        g.server.closeConnections();
        QCOMPARE(lobby->closeCount, 1);
        QVERIFY(g.server.appConnection);
    }

    // Two time-out events on one room connection close it once.
    void twoTimeoutsCloseOnce()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        table.log.clear();
        NetLog::Capture cap;
        LumpavetaNetConnection *conn = f.server.roomConnection;
        // Emits the signal directly instead of letting a tracked request run out of time, so both
        // events arrive with nothing in between. Both are logged, which is why the first count is
        // 2, but only the first one closes the room.
        emit conn->trackingEvent(LumpavetaNetConnection::EVENT_METHOD_TIMEOUT);
        emit conn->trackingEvent(LumpavetaNetConnection::EVENT_METHOD_TIMEOUT);
        QCOMPARE(cap.count("Server.netInstabilityRoomHandler - event.type =  METHOD_TIMEOUT"), 2);
        QCOMPARE(cap.count("Server.netInstabilityRoomHandler - Forçando desconexao."), 1);
        QCOMPARE(room->closeCount, 1);
        QCOMPARE(table.log, QStringList{"verifySmoothDisconnection"});
    }

    // The calls of the server reach the table, with the values checked and records built.
    void forwardedCalls_data()
    {
        // Each row is one call from the server and the exact log the table must show afterwards.
        // An empty list means that the table hears nothing, either because the call does not
        // concern it or because a value was refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("addPlayer") << "addPlayer" << QVariantList{playerRecord("bia")} << QStringList{"addPlayer bia"};
        QTest::newRow("removePlayer") << "removePlayer" << QVariantList{playerRecord("bia")} << QStringList{"removePlayer bia true"};
        QTest::newRow("changePlayer") << "changePlayer" << QVariantList{playerRecord("bia"), playerRecord("Robo 1"), 30}
                                      << QStringList{"changePlayer bia Robo 1 30"};
        // The facade takes this call, but the table is not told about it.
        QTest::newRow("changeStatus") << "changeStatus" << QVariantList{playerRecord("bia")} << QStringList{};
        QTest::newRow("startGame") << "startGame" << QVariantList{QVariantList{}} << QStringList{"startGame"};
        QTest::newRow("reStart") << "reStart" << QVariantList{QVariant()} << QStringList{"reStart"};
        QTest::newRow("playAgain") << "playAgain" << QVariantList{QVariant()} << QStringList{"playAgain"};
        // The comma-separated text is split into single cards before it reaches the table; the
        // fake writes them joined by "|", which makes the split visible.
        QTest::newRow("distributeCards") << "distributeCards" << QVariantList{"JK,10C,3P"}
                                         << QStringList{"distributeMyCards JK|10C|3P"};
        QTest::newRow("notifyEvent") << "notifyEvent"
                                     << QVariantList{QVariantMap{{"eventType", "cardDiscarted"}, {"playerName", "bia"},
                                                                 {"secondEventObject", QVariantMap{{"eventType", "nextPlayerToPlay"}}}}}
                                     << QStringList{"notifyEvent cardDiscarted"};
        QTest::newRow("insertCardToGarbage") << "insertCardToGarbage" << QVariantList{"QE", "L", "bia", true}
                                             << QStringList{"insertCardToGarbage QE L bia true"};
        // AMF numbers arrive as doubles, so 5.0 stands for a meld id here and must reach the table
        // as "5". Other rows pass ids as text, and both forms have to be accepted.
        QTest::newRow("insertNewCardGame") << "insertNewCardGame" << QVariantList{"3C,4C,2P", 5.0, "O"}
                                           << QStringList{"insertNewCardGame 3C,4C,2P 5 O"};
        QTest::newRow("clearGarbage") << "clearGarbage" << QVariantList{"bia"} << QStringList{"clearGarbage bia"};
        QTest::newRow("clearGarbageFirstCard") << "clearGarbageFirstCard" << QVariantList{"bia", "KO"}
                                               << QStringList{"clearGarbageFirstCard bia"};
        QTest::newRow("receiveMsg") << "receiveMsg" << QVariantList{"oi", "bia", "Bia D"} << QStringList{"receiveMessage oi|bia|Bia D"};
        // This row and the next differ only in the name: forwardedCalls puts "eve" on the blocked
        // list first, so her request shows no popup.
        QTest::newRow("friend request") << "authorizeAddFriendRequest" << QVariantList{"bia", account("bia")}
                                        << QStringList{"showFriendRequestPopup bia"};
        QTest::newRow("friend request blocked") << "authorizeAddFriendRequest" << QVariantList{"eve", account("eve")} << QStringList{};
        QTest::newRow("friend confirmed") << "addFriendConfirmed" << QVariantList{"ana"} << QStringList{"showFriendRequestConfirmPopup ana"};
        // The popup needs a seated player. Only "ana" is passed to the join in forwardedCalls, so
        // "zed" has no seat to show it at.
        QTest::newRow("friend confirmed, not seated") << "addFriendConfirmed" << QVariantList{"zed"} << QStringList{};
        QTest::newRow("genericMessage") << "genericMessage" << QVariantList{"x"} << QStringList{};
        // Bad values are logged and dropped.
        QTest::newRow("bad card") << "insertCardToGarbage" << QVariantList{"1C", "L", "bia", false} << QStringList{};
        QTest::newRow("face-down discard") << "insertCardToGarbage" << QVariantList{"XX", "L", "bia", false} << QStringList{};
        QTest::newRow("meld with face-down") << "insertNewCardGame" << QVariantList{"3C,XX", "1", "N"} << QStringList{};
        QTest::newRow("empty distribution") << "distributeCards" << QVariantList{""} << QStringList{};
        QTest::newRow("face-down in hand") << "distributeCards" << QVariantList{"3C,XX"} << QStringList{};
        QTest::newRow("bad seat") << "insertCardToGarbage" << QVariantList{"QE", "E", "bia", false} << QStringList{};
        // Types are checked strictly: the text "true" is not accepted as a boolean.
        QTest::newRow("flag no bool") << "insertCardToGarbage" << QVariantList{"QE", "L", "bia", "true"} << QStringList{};
        QTest::newRow("too few") << "insertCardToGarbage" << QVariantList{"QE", "L", "bia"} << QStringList{};
        // Splitting "3C,,4C" leaves an empty entry in the middle, and "3C, 4C" leaves a card with
        // a leading space. Neither is trimmed or skipped; the whole call is dropped, so the table
        // never gets part of a hand.
        QTest::newRow("bad list") << "distributeCards" << QVariantList{"3C,,4C"} << QStringList{};
        QTest::newRow("spaced list") << "distributeCards" << QVariantList{"3C, 4C"} << QStringList{};
        QTest::newRow("list no text") << "distributeCards" << QVariantList{QVariantList{"3C"}} << QStringList{};
        QTest::newRow("meld bad card") << "insertNewCardGame" << QVariantList{"3C,ZZ", "1", "N"} << QStringList{};
        QTest::newRow("player without account") << "addPlayer" << QVariantList{QVariantMap{{"name", "bia"}}} << QStringList{};
        QTest::newRow("player no record") << "addPlayer" << QVariantList{"bia"} << QStringList{};
        QTest::newRow("event without type") << "notifyEvent" << QVariantList{QVariantMap{{"playerName", "bia"}}} << QStringList{};
        QTest::newRow("change time no number") << "changePlayer" << QVariantList{playerRecord("bia"), playerRecord("cid"), "x"}
                                               << QStringList{};
        QTest::newRow("message no text") << "receiveMsg" << QVariantList{3.0, "bia", "B"} << QStringList{};
    }
    void forwardedCalls()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        QFETCH(QStringList, expected);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        // The blocked list lives in a store that outlasts a single row, so it is set for each row
        // and emptied again at the end.
        SharedObjectManager_blocked({"eve"});
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes, {playerRecord("ana", "N")});
        table.log.clear();
        room->serverCalls(name, args);
        QCOMPARE(table.log, expected);
        SharedObjectManager_blocked({});
    }

    // Calls the facade does not offer are refused on the wire.
    void unknownServerCall()
    {
        Facade f;
        // The return value tells whether the name is offered at all. The second call is accepted
        // although it has no arguments and no table is joined.
        QVERIFY(!f.server.invokeClientCall("formatDisk", {}));
        QVERIFY(f.server.invokeClientCall("genericMessagePopup", {}));
    }

    // The table deletes the facade from inside a call the facade is making on it (the
    // takeover of a closed room, a forwarded call, the offline seating during the room
    // connect): nothing runs on the facade after that, its connections go later.
    void facadeDeletedByTheTable_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("room closed") << "verifySmoothDisconnection";
        QTest::newRow("forwarded call") << "distributeMyCards";
        // Here the deletion happens during the join itself, in the last reply, so the test raises
        // nothing further for this row.
        QTest::newRow("join complete") << "connectCompleted";
        QTest::newRow("offline seating") << "offline addPlayer";
    }
    void facadeDeletedByTheTable()
    {
        QFETCH(QString, where);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        FakeOfflineServer fake;
        // Filled only for the offline row, since the other rows have to go through the fake
        // transports. It is declared after the fake server and so released before it.
        std::optional<LocalServerEndpoint::ScopedEndpoint> offline;
        // Created with new instead of through Facade, because the table deletes it in the middle
        // of the test and no other owner may delete it again.
        auto *server = new Server(ADDRESS);
        QPointer<Server> alive(server);
        Global::server = server;
        Global::player.reset();
        struct Table : FakeTable {
            QString deleteIn;
            Server *server = nullptr;
            QList<QPointer<LumpavetaNetConnection>> conns;
            void hit(const QString &what)
            {
                if (what == deleteIn && server) {
                    // Both references are read before the delete, because the facade's members go
                    // with it. An online row has already dropped its lobby by then, so the first
                    // entry is null there.
                    conns = {server->appConnection.data(), server->roomConnection.data()};
                    // Inside this helper QVERIFY returns from hit() only, not from the test. The
                    // server would then not be deleted, and the check on alive further down fails
                    // as well.
                    QVERIFY(conns[1]);
                    delete server;
                    // Clearing the pointer makes a second hit do nothing, and clearing the global
                    // keeps later handlers from using a deleted facade.
                    server = nullptr;
                    Global::server = nullptr;
                }
            }
            // Each override lets the fake record the call first and deletes afterwards, so the
            // deletion happens as late as possible within the table's own code.
            void verifySmoothDisconnection() override { FakeTable::verifySmoothDisconnection(); hit("verifySmoothDisconnection"); }
            void distributeMyCards(const QStringList &c) override { FakeTable::distributeMyCards(c); hit("distributeMyCards"); }
            void connectCompleted() override { FakeTable::connectCompleted(); hit("connectCompleted"); }
            void addPlayer(std::shared_ptr<Player> p, bool b) override { FakeTable::addPlayer(p, b); hit("offline addPlayer"); }
        } table;
        table.deleteIn = where;
        table.server = server;
        if (where == "offline addPlayer") {
            offline.emplace(&fake);
            fake.onCall("newEnterWaitFila", [](const QVariantList &a) {
                Global::server->enterGameFila(a.value(0), tableRecord("RobotGame"), QStringLiteral("N"));
            });
            // In this row the deletion is nested deepest: the table deletes the facade inside
            // addPlayer, which the fake server calls while the facade's room connect is still
            // waiting to return.
            fake.onCall("connect", [](const QVariantList &a) {
                if (a.value(1).typeId() == QMetaType::QVariantMap)
                    Global::server->addPlayer(QVariantMap{{"name", a[0]}, {"gameLocale", a[2]}, {"userObj", a[1]}});
            });
            server->connectAndPlay("ana", "pw", false, "B", "batida", 2, &table, QVariant());
            vs->advance(300);
        } else {
            Facade::joinOnto(*server, table, fakes);
            FakeTransport *room = fakes.forUrl(ADDRESS + "/T1");
            if (where == "verifySmoothDisconnection")
                room->raise(NetStatus::Closed);
            else if (where == "distributeMyCards")
                room->serverCalls("distributeCards", {"3C,4C"});
        }
        QVERIFY(!alive);
        // Two entries prove that hit() really ran; with an empty list the checks on its elements
        // would mean nothing.
        QCOMPARE(table.conns.size(), 2);
        QVERIFY(table.conns[1]); // the room connection outlives the call it was serving
        vs->runUntilIdle();
        flushDeferredDeletes();
        QVERIFY(!table.conns[0] && !table.conns[1]);
        QCOMPARE(vs->pendingCount(), 0);
        Global::player.reset();
    }

    // An enterGameFila that arrives after the lobby connection is gone is dropped.
    void lateEnterGameFila()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        table.log.clear();
        NetLog::Capture cap;
        const int sent = room->sent.size();
        // The assignment comes in over the room connection, as the lobby no longer exists. T1 must
        // remain the table being entered, and no goingToGameMethod may go out for T2.
        room->serverCalls("enterGameFila", {"ana", tableRecord("T2"), "N"});
        QCOMPARE(room->sent.size(), sent);
        QVERIFY(table.log.isEmpty());
        QCOMPARE(f.server.gameToEnter()->getName(), QStringLiteral("T1"));
        QVERIFY(cap.contains("enterGameFila - dropped"));
    }

    // A table the server names with path characters, or a bad seat, is not entered.
    void badTableAssignment_data()
    {
        QTest::addColumn<QVariant>("table");
        QTest::addColumn<QVariant>("seat");
        // The name becomes the last part of the room's address, so one with a slash would change
        // the path instead of naming a table.
        QTest::newRow("slash in name") << QVariant(tableRecord("../admin")) << QVariant("N");
        QTest::newRow("empty name") << QVariant(tableRecord("")) << QVariant("N");
        QTest::newRow("no record") << QVariant("T1") << QVariant("N");
        QTest::newRow("bad seat") << QVariant(tableRecord("T1")) << QVariant("X");
    }
    void badTableAssignment()
    {
        QFETCH(QVariant, table);
        QFETCH(QVariant, seat);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable screen;
        f.server.connectAndPlay("ana", "pw", false, "B", "batida", 2, &screen, QVariant());
        FakeTransport *lobby = fakes.last();
        lobby->raise(NetStatus::ConnectSuccess);
        lobby->reply(0, {account("ana")});
        // By now the account request and the queue call have been sent. An unchanged count after
        // the assignment shows that goingToGameMethod was not sent.
        const int sent = lobby->sent.size();
        lobby->serverCalls("enterGameFila", {"ana", table, seat});
        QCOMPARE(lobby->sent.size(), sent);
        QVERIFY(screen.log.isEmpty());
    }

    // The log line of a removed player leaves the account's password out.
    void removedPlayerLogHasNoPassword()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes);
        // Capturing starts only after the join, so the checks look at the lines of the removal and
        // not at those of the connects.
        NetLog::Capture cap;
        room->serverCalls("removePlayer", {playerRecord("bia")});
        QVERIFY(cap.contains("Server.removePlayer = {"));
        QVERIFY(cap.contains("\"bia\""));
        // Neither the value nor the key may appear. The account made for "bia" has the password
        // "pw-bia", while the name still has to be readable in the line.
        QVERIFY(!cap.contains("pw-bia"));
        QVERIFY(!cap.contains("password"));
    }

    // The sending members with their exact names and arguments.
    void sendingMembers()
    {
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        // Seating bia gives the table a Player with an account, which callAddFriend needs below.
        // The join's own request is then cleared so that the lists start with startGame.
        FakeTransport *room = joinOnline(f, table, fakes, {playerRecord("bia")});
        room->sent.clear();
        f.server.callStartGame();
        f.server.callCardToGarbage("AP", true);
        f.server.callCreateCardGame({"JK", "10C"}, "m1", 20, true, false, true);
        f.server.callGarbageToHand({"3C", "4O"});
        f.server.callGarbageToHandFirstCard("4O");
        f.server.callReStart();
        f.server.callPlayAgain();
        f.server.callSendChatMsg("bom jogo");
        f.server.callSimulateServerSort(1, QVariant(), false);
        f.server.callAddRobot();
        bool reached = false;
        f.server.callAddFriend(table.players.first(), [&](const QVariant &v) { reached = v.toBool(); });
        f.server.callConfirmAddFriendRequest("bia");
        f.server.callRemoveFriend("bia", 9);
        // The friendship request is the one command without the "room." prefix, and it does not
        // follow the name of the member that sends it.
        QCOMPARE(room->commands(), (QStringList{"room.startGame", "room.cardToGarbage", "room.createCardGame", "room.garbageToHand",
                                                "room.garbageToHandFirstCard", "room.reStart", "room.playAgain", "room.chatMsg",
                                                "room.simulateServerSort", "room.addRobot", "confirmAddFriend",
                                                "room.addFriendConfirmed", "room.removeFriend"}));
        QList<QVariantList> args;
        QList<bool> withReply;
        for (const auto &s : room->sent) {
            args << s.args;
            withReply << s.withReply;
        }
        // Ids are sent as doubles. The request for bia starts with 7.0 twice because her account
        // and ana's both have the default id: the first is the sender's, the second the friend's.
        QCOMPARE(args, (QList<QVariantList>{{}, {"AP", true}, {"JK,10C", "m1", 20, true, false, true}, {"3C,4O"}, {"4O"}, {}, {},
                                            {"bom jogo"}, {1, QVariant(), false}, {true}, {7.0, 7.0, "bia"}, {7.0, "bia"},
                                            {7.0, 9.0, "bia"}}));
        // One entry for each command above. The start, the deal request, the robot and the three
        // friend calls ask for a reply; the seven in between are sent without waiting for one.
        QCOMPARE(withReply, (QList<bool>{true, false, false, false, false, false, false, false, true, true, true, true, true}));
        room->reply(room->indexOf("confirmAddFriend"), {true});
        QVERIFY(reached);

        // A player without an account (a robot's seat): logged, nothing sent.
        const int beforeRobot = room->sent.size();
        // This record has no "userObj", so there is no account id that could be sent.
        f.server.callAddFriend(std::make_shared<Player>(QVariantMap{{"name", "Robo 1"}}));
        QCOMPARE(room->sent.size(), beforeRobot);

        // Adding oneself: the log line, nothing sent.
        NetLog::Capture cap;
        const int before = room->sent.size();
        bool selfAnswered = false;
        // The request to bia above went out although her id is 7 as well, so it takes more than an
        // equal id to be treated as oneself. The caller's callback is not run either, so it must
        // not wait for an answer.
        f.server.callAddFriend(std::make_shared<Player>(playerRecord("ana")), [&](const QVariant &) { selfAnswered = true; });
        vs->runUntilIdle();
        QVERIFY(!selfAnswered);
        QCOMPARE(room->sent.size(), before);
        QVERIFY(cap.contains("Você não pode se auto-adicionar na lista de amigos !"));
    }

    // The friendship request's answer reaches the caller only as a boolean.
    void addFriendAnswer_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QVariantList>("seen");
        // The value must be a real boolean. The text "true" and the number 1.0 are not converted:
        // the callback is not run at all, and the drop is logged instead.
        QTest::newRow("reached") << QVariant(true) << QVariantList{true};
        QTest::newRow("gone") << QVariant(false) << QVariantList{false};
        QTest::newRow("text") << QVariant("true") << QVariantList{};
        QTest::newRow("number") << QVariant(1.0) << QVariantList{};
        QTest::newRow("none") << QVariant() << QVariantList{};
    }
    void addFriendAnswer()
    {
        QFETCH(QVariant, answer);
        QFETCH(QVariantList, seen);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes, {playerRecord("bia")});
        QVariantList got;
        f.server.callAddFriend(table.players.first(), [&](const QVariant &v) { got << v; });
        NetLog::Capture cap;
        room->reply(room->indexOf("confirmAddFriend"), {answer});
        QCOMPARE(got, seen);
        QCOMPARE(cap.contains("callAddFriend - dropped"), seen.isEmpty());
    }

    // The generic reply record copies its three fields from a reply and keeps the reply.
    void responseObject_data()
    {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("userStatus");
        // The status 0 is a real value here. A missing one becomes 1, as the next two rows show,
        // so the two cases stay distinguishable.
        QTest::newRow("error reply") << QVariant(QVariantMap{{"responseCode", 1.0}, {"errorMsg", "sala cheia"}, {"userStatus", 0.0}})
                                     << 1 << "sala cheia" << 0;
        QTest::newRow("no record") << QVariant(true) << 0 << "" << 1;
        // Each field is judged on its own type: a text code falls back to 0 and a numeric message
        // to an empty text.
        QTest::newRow("wrong types") << QVariant(QVariantMap{{"responseCode", "x"}, {"errorMsg", 3.0}}) << 0 << "" << 1;
    }
    void responseObject()
    {
        QFETCH(QVariant, reply);
        QFETCH(int, code);
        QFETCH(QString, error);
        QFETCH(int, userStatus);
        ServerResponseObject r(reply);
        QCOMPARE(r.getResponseCode(), code);
        QCOMPARE(r.getErrorMsg(), error);
        QCOMPARE(r.getUserStatus(), userStatus);
        // The original reply is kept as it came, even when no field could be read from it.
        QCOMPARE(r.getObject(), reply);
    }

    // A table screen destroyed while the facade still holds it detaches itself: the
    // server's calls after that reach nothing and are dropped with a log line, and a
    // later table or the facade going first is unaffected.
    void callsAfterTheTableIsGone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("start") << "startGame" << QVariantList{};
        QTest::newRow("cards") << "distributeCards" << QVariantList{"JK,10C,3P"};
        QTest::newRow("player") << "addPlayer" << QVariantList{playerRecord("bia", "L")};
        QTest::newRow("message") << "receiveMsg" << QVariantList{"oi", "bia", "Bia"};
    }
    void callsAfterTheTableIsGone()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        ScopedVirtualScheduler vs;
        ScopedFakeTransports fakes;
        Facade f;
        // Held by a unique_ptr so that the table can be destroyed in the middle of the test while
        // the facade still refers to it.
        auto table = std::make_unique<FakeTable>();
        FakeTransport *room = joinOnline(f, *table, fakes);
        QCOMPARE(f.server.gameScreen(), table.get());
        table.reset();
        QCOMPARE(f.server.gameScreen(), nullptr);

        NetLog::Capture capture;
        room->serverCalls(name, args);
        // Looks for a complete line that contains the call's name, so a drop logged for some other
        // reason or call does not satisfy it.
        QVERIFY2(capture.lines().contains(QStringLiteral("Server.%1 - dropped: the table screen is gone").arg(name)),
                 qPrintable(capture.lines().join('\n')));

        // A new join with another table: that one is held, the old one stays forgotten.
        FakeTable next;
        f.server.connectAndPlay("ana", "pw", false, "B", "batida", 4, &next, QVariant());
        QCOMPARE(f.server.gameScreen(), &next);
        // A plain Server, not a Facade, so Global::server keeps pointing at the first one. Its
        // early end covers the opposite order: the table outlives the facade and must not reach
        // back into it when its scope closes.
        auto facade = std::make_unique<Server>(ADDRESS);
        {
            FakeTable held;
            facade->connectAndPlay("ana", "pw", false, "B", "batida", 4, &held, QVariant());
            QCOMPARE(facade->gameScreen(), &held);
            facade.reset(); // the facade goes first; the table's end touches nothing
        }
        // The first facade still holds its own table; the end of the other pair must not have
        // cleared it.
        QCOMPARE(f.server.gameScreen(), &next);
    }

    // Without a room connection nothing is sent and no callback runs.
    void noRoomNoCalls()
    {
        Facade f;
        bool called = false;
        // The callback is not run with an empty result either. A caller that needs an answer has
        // to make sure that there is a room first.
        f.server.callSimulateServerSort(1, QVariant(), false, [&](const QVariantList &) { called = true; });
        f.server.callStartGame();
        QVERIFY(!called);
    }

    // An accepted friendship request refreshes the portal's friend list, also when no
    // seat shows the friend. (Last: the portal environment closes the local store.)
    void friendConfirmedRefreshesFriends()
    {
        FakePortalEnvironment env;
        env.portal.script("refreshFriends", FakePortal::ok());
        ScopedFakeTransports fakes;
        Facade f;
        FakeTable table;
        FakeTransport *room = joinOnline(f, table, fakes, {playerRecord("bia")});
        table.log.clear();
        room->serverCalls("addFriendConfirmed", {"bia"});
        // No seat belongs to zed, so there is no popup for this call, yet the friend list is
        // refreshed just the same. That is why two requests are expected but only one table call.
        room->serverCalls("addFriendConfirmed", {"zed"});
        QCOMPARE(table.log, QStringList{"showFriendRequestConfirmPopup bia"});
        // The requests have to be waited for before they are counted. No virtual scheduler is
        // installed in this test, unlike in those that step through time.
        QVERIFY(env.portal.waitForRequests(2));
        QCOMPARE(env.portal.count("refreshFriends"), 2);
    }

private:
    static void SharedObjectManager_blocked(const QStringList &names);
};

#include "core/SharedObjectManager.h"
void tst_Server::SharedObjectManager_blocked(const QStringList &names)
{
    // Static, so the directory lasts until the program ends and the store keeps a valid path
    // between calls. The setup runs on the first call only; later calls just replace the list of
    // names.
    static QTemporaryDir dir;
    static bool ready = false;
    if (!ready) {
        SharedObjectManager::setup(dir.path());
        ready = true;
    }
    SharedObjectManager::setData(SharedObjectManager::SHARED_USERS_BLOCKED, names);
}

// Provides a main with a QCoreApplication and no GUI. The moc include below it is required because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Server)
#include "tst_Server.moc"
