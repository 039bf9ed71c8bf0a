// The facade and the chat client against the scriptable RTMP server: real sockets and
// the app's own RTMP client, with the facade's timers on virtual time.

#include <QtTest>

#include "RtmpTestServer.h"
#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/Chat.h"
#include "net/ChatUi.h"
#include "net/LumpavetaNetConnection.h"
#include "net/NetLog.h"
#include "net/Server.h"
#include "net/amf/Amf0Undefined.h"
#include "tst_ServerFakeTable.h"

namespace {
using Reply = RtmpTestServer::Reply;

// The default id 7 differs from the 8 used for seated players and the 41 used for the logged-in
// account, so an id seen on the wire tells which record it came from.
QVariantMap account(const QString &name, double id = 7)
{
    return {{"id", id}, {"name", name}, {"displayName", name}};
}

// Numbers are given as doubles because AMF0 carries numbers as doubles. The nested account gets id
// 8, which the add-friend row expects back.
QVariantMap playerRecord(const QString &name, const QString &seat)
{
    return {{"name", name}, {"status", 4.0}, {"gameLocale", seat}, {"userObj", account(name, 8)}};
}

// Runs the event loop and the virtual timers due now until cond holds (real time only
// bounds the wait).
template <class F>
bool pumpUntil(VirtualScheduler &vs, F cond)
{
    // Ten real seconds at most. The condition is tested before anything is processed, so one that
    // already holds returns at once without pumping; callers that expect nothing to happen must
    // settle first.
    QDeadlineTimer guard(10000);
    while (!cond()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Runs what is due without moving the virtual clock. A timeout in the facade therefore
        // fires only when a test advances time itself, however long the sockets take.
        vs.advance(0);
    }
    return true;
}

// Gives unwanted follow-ups a chance to show before an exact comparison: twenty rounds of up to 5
// ms each, with no condition to wait for. Virtual time stands still here too.
void settle(VirtualScheduler &vs)
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        vs.advance(0);
    }
}

QList<RtmpTestServer::Call> connectsOf(const RtmpTestServer &s)
{
    return s.callsOf("connect");
}

// One argument list as it came off the wire: the AMF0 kind and value of each argument.
QString wireForm(const QVariantList &args)
{
    QStringList out;
    for (const QVariant &v : args) {
        // Tested ahead of the type switch so that undefined stays distinct from null, which the
        // switch writes as "null".
        if (Amf0Undefined::is(v)) {
            out << "undefined";
            continue;
        }
        switch (v.typeId()) {
        // An invalid QVariant and one holding nullptr both count as null.
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: out << "null"; break;
        // Seventeen significant digits keep a double exact and a large whole number in plain
        // digits: 1700000000000 gives "n:1700000000000", where the default six digits would give
        // "1.7e+12".
        case QMetaType::Double: out << "n:" + QString::number(v.toDouble(), 'g', 17); break;
        case QMetaType::Bool: out << (v.toBool() ? "b:true" : "b:false"); break;
        case QMetaType::QString: out << "s:" + v.toString(); break;
        // Only the keys are written, and QVariantMap keeps them sorted: a layout with x and y
        // gives "{x,y}", an empty record "{}". The values are not compared.
        case QMetaType::QVariantMap: out << "{" + QStringList(v.toMap().keys()).join(',') + "}"; break;
        // A type outside the expected kinds appears as a question mark and its name, so the
        // comparison fails with a readable reason.
        default: out << QString("?") + v.typeName();
        }
    }
    // No arguments give an empty text, while a single empty string gives "s:", so the two can be
    // told apart.
    return out.join('|');
}

// The facade, its server and its table for one test. The constructor scripts enough replies for a
// join of any of the four game types, join carries it through to the room, and the destructor
// takes the connections down before the members go.
struct Game {
    // Declared first, so virtual time is in place before the facade is created and is still there
    // when it is destroyed.
    ScopedVirtualScheduler vs;
    RtmpTestServer rtmp;
    std::unique_ptr<Server> server;
    FakeTable table;
    QStringList events;
    // The server's ids for the two client connections, -1 until join has filled them in.
    int lobbyPeer = -1;
    int roomPeer = -1;

    Game()
    {
        rtmp.listen();
        server = std::make_unique<Server>(rtmp.url("buraco"));
        // A borrowed pointer: the unique_ptr keeps ownership, and the destructor clears this one
        // before the facade is freed.
        Global::server = server.get();
        Global::player.reset();
        // With the facade as context object, the connection ends together with it and the lambda
        // cannot outlive this struct's events list by way of the signal.
        QObject::connect(server.get(), &Server::serverEvent, server.get(), [this](const ServerEvent &e) { events << e.type(); });
        // Id 41 belongs to the logged-in player. It reappears in the room connect and in the
        // friend calls.
        rtmp.setReply("getUserObject", Reply::result(account("ana", 41)));
        // One reply for the four queue methods, so join needs no special case for the game type.
        for (const char *q : {"newEnterWaitFila", "newEnterWaitFilaBuracoFechado", "newEnterWaitFilaBuracoSTBL", "newEnterWaitFilaTranca"})
            rtmp.setReply(q, Reply::result(QVariantMap{{"gameName", "T1"}}));
        // The answer is false on purpose: the join has to go on to the room even so.
        rtmp.setReply("goingToGameMethod", Reply::result(false));
    }
    ~Game()
    {
        // Set before the teardown closes the room link, while table and events are still alive for
        // whatever is delivered during settle.
        server->ignoreNextRoomDisconnect();
        server->destroy();
        settle(vs.get());
        // processEvents does not handle deferred deletes, so objects released with deleteLater
        // would otherwise stay around into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Global::server = nullptr;
        Global::player.reset();
    }

    // Up to the queue call, then the server assigns table T1 at seat seat.
    bool join(const QString &type, int players, const QString &seat, const QVariantList &seated = {})
    {
        // Scripted before connecting, because the facade asks for it as soon as the room link is
        // up. The seated players come back to the table as addPlayer calls.
        rtmp.setReply("room.getMyLocaleAndPlayers", Reply::result(QVariantMap{{"myLocale", seat}, {"players", seated}}));
        server->connectAndPlay("ana", "s3nha", false, type, "batida", players, &table, QVariant());
        // Waiting for the queue call keeps the table assignment below from reaching a client that
        // has not asked for a table yet.
        if (!pumpUntil(vs.get(), [&] { return rtmp.calls().size() >= 3; })) // connect, getUserObject, queue
            return false;
        // The first recorded call is the lobby connect, so its peer is the lobby link.
        lobbyPeer = rtmp.calls().first().peer;
        QVariantMap t{{"name", "T1"}, {"type", type}, {"maxPlayers", double(players)}};
        rtmp.callClient(lobbyPeer, "enterGameFila", {"ana", t, seat});
        // connectCompleted comes after setGameObject and the addPlayer calls, so once it is logged
        // the table has been told about the whole join. Those lines stay in the log until the test
        // clears it.
        if (!pumpUntil(vs.get(), [&] { return table.log.contains("connectCompleted"); }))
            return false;
        // The room connect is the latest one at this point, the lobby connect having come before
        // it.
        roomPeer = connectsOf(rtmp).last().peer;
        return true;
    }
};
} // namespace

// Facade tests build a Game and, where they need a room link, join a table first; chat tests build
// a Chat against a server of their own. Input is pushed from the server side with callClient,
// sendStatus or scripted replies, and output is read from the server's recorded calls, the table
// log and the events. Because replies cross real sockets, a check on them follows a pumpUntil that
// waits for the effect.
class tst_ServerRtmp : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test. The version is sent in the lobby connect joined
    // with the game type, as in "1.3.3_B".
    void initTestCase() { Config::APP_VERSION = QStringLiteral("1.3.3"); }

    // The online join of each game type, with exactly the arguments the server receives.
    void onlineJoin_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("partnership");
        // The facade picks the queue method from the game type and the partnership word from the
        // number of players: 4 gives "parceria", 2 gives "individual".
        QTest::newRow("B") << "B" << 4 << "newEnterWaitFila" << "parceria";
        QTest::newRow("F") << "F" << 2 << "newEnterWaitFilaBuracoFechado" << "individual";
        QTest::newRow("S") << "S" << 2 << "newEnterWaitFilaBuracoSTBL" << "individual";
        QTest::newRow("T") << "T" << 4 << "newEnterWaitFilaTranca" << "parceria";
    }
    void onlineJoin()
    {
        QFETCH(QString, type);
        QFETCH(int, players);
        QFETCH(QString, queue);
        QFETCH(QString, partnership);
        // Set before the join, which reports the screen size to the lobby; the values come back
        // below as 480.0 and 320.0.
        Global::gameType = type;
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        Game g;
        // Marks where this join's traces begin, so text logged by earlier tests is not searched.
        const qint64 logStart = Debug::traces().size();
        QVERIFY(g.join(type, players, "L", {playerRecord("bia", "N")}));
        // The password travels in the lobby connect and in no log line.
        QVERIFY(!Debug::traces().mid(logStart).contains("s3nha"));

        QStringList methods;
        for (const auto &c : g.rtmp.calls())
            methods << c.method;
        // The full order matters: the account is fetched before queueing, and goingToGameMethod is
        // sent before the room connect. An extra or repeated call fails here as well.
        QCOMPARE(methods, (QStringList{"connect", "getUserObject", queue, "goingToGameMethod", "connect", "room.getMyLocaleAndPlayers"}));

        const auto connects = connectsOf(g.rtmp);
        const QVariantList lobby = connects[0].args;
        QCOMPARE(lobby.size(), 5);
        QCOMPARE(lobby.mid(0, 3), (QVariantList{"ana", "s3nha", false}));
        const QVariantMap info = lobby[3].toMap();
        QCOMPARE(info.keys(), (QStringList{"gameVersion", "os", "screenResolutionX", "screenResolutionY", "version"}));
        // For the row "B" this is "1.3.3_B".
        QCOMPARE(info.value("gameVersion").toString(), "1.3.3_" + type);
        QCOMPARE(info.value("screenResolutionX").toDouble(), 480.0);
        QCOMPARE(info.value("screenResolutionY").toDouble(), 320.0);
        QCOMPARE(lobby[4], QVariant(type));
        QCOMPARE(connects[0].commandObject.toMap().value("app").toString(), QStringLiteral("buraco"));

        QCOMPARE(g.rtmp.callsOf(queue).first().args, (QVariantList{"ana", "batida", partnership}));
        QCOMPARE(g.rtmp.callsOf("goingToGameMethod").first().args, QVariantList{"T1"});

        const QVariantList room = connects[1].args;
        QCOMPARE(room.size(), 5);
        QCOMPARE(room[0], QVariant("ana"));
        // The room receives the account record that getUserObject returned, not just the name: id
        // 41 exists only in that scripted reply.
        QCOMPARE(room[1].toMap().value("name").toString(), QStringLiteral("ana"));
        QCOMPARE(room[1].toMap().value("id").toDouble(), 41.0);
        QCOMPARE(room[2], QVariant("L"));
        // Undefined needs its own check, since it is a different AMF0 value from null.
        QVERIFY(Amf0Undefined::is(room[3]));
        QCOMPARE(room[4], QVariant("T1"));
        // The room's application is the lobby's with the table name appended: "buraco" becomes
        // "buraco/T1".
        QCOMPARE(connects[1].commandObject.toMap().value("app").toString(), QStringLiteral("buraco/T1"));
        // The room has a socket of its own; the lobby link is not reused.
        QVERIFY(connects[1].peer != connects[0].peer);

        // The table object comes first, then the player already seated, and the completion last.
        QCOMPARE(g.table.log, (QStringList{"setGameObject T1", "addPlayer bia", "connectCompleted"}));
        QCOMPARE(g.events, (QStringList{ServerEvent::APPLICATION_CONNECTED, ServerEvent::ROOM_CONNECTED}));
        QCOMPARE(Global::player->getUserObjName(), QStringLiteral("ana"));
        // The lobby connection is gone (the "false" answer switched all the same).
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.rtmp.peerOpen(g.lobbyPeer); }));
        QVERIFY(!g.server->appConnection);
    }

    // Calls of the server on the room connection reach the table; bad ones are dropped
    // and unknown ones refused.
    void forwardedCalls()
    {
        Game g;
        QVERIFY(g.join("B", 2, "N"));
        // Removes the lines of the join, so the comparison at the end covers the eight calls
        // alone.
        g.table.log.clear();
        QList<bool> answers;
        // Collects the success flag of each answer in order of arrival. It writes to a local list,
        // so the test must not end while answers are outstanding; the wait for eight takes care of
        // that.
        auto keep = [&](bool ok, const QVariantList &) { answers << ok; };
        g.rtmp.callClient(g.roomPeer, "startGame", {QVariantList{}}, keep);
        // The cards arrive as one comma-separated text and reach the table as a list, logged as
        // "JK|10C|3P".
        g.rtmp.callClient(g.roomPeer, "distributeCards", {"JK,10C,3P"}, keep);
        g.rtmp.callClient(g.roomPeer, "notifyEvent", {QVariantMap{{"eventType", "nextPlayerToPlay"}, {"playerName", "ana"}}}, keep);
        g.rtmp.callClient(g.roomPeer, "insertCardToGarbage", {"QE", "S", "bia", false}, keep);
        // QX is dropped before it reaches the table, yet the call is answered with true: the fifth
        // answer is true although the log holds one insertCardToGarbage line, the one for QE.
        g.rtmp.callClient(g.roomPeer, "insertCardToGarbage", {"QX", "S", "bia", false}, keep);
        // The card code is the second argument here, but the table is given only the player's
        // name.
        g.rtmp.callClient(g.roomPeer, "clearGarbageFirstCard", {"bia", "QE"}, keep);
        g.rtmp.callClient(g.roomPeer, "receiveMsg", {"oi", "bia", "Bia"}, keep);
        // No handler has this name, so the eighth answer is the single false one.
        g.rtmp.callClient(g.roomPeer, "formatDisk", {}, keep);
        // Waiting for the answers, not for log lines, makes sure the dropped and refused calls
        // have been handled too before the log is compared.
        QVERIFY(pumpUntil(g.vs.get(), [&] { return answers.size() == 8; }));
        QCOMPARE(answers, (QList<bool>{true, true, true, true, true, true, true, false}));
        QCOMPARE(g.table.log, (QStringList{"startGame", "distributeMyCards JK|10C|3P", "notifyEvent nextPlayerToPlay",
                                           "insertCardToGarbage QE S bia false", "clearGarbageFirstCard bia", "receiveMessage oi|bia|Bia"}));
    }

    // Three slow replies of the deal request, or one missing reply, force one close;
    // the table sees the dropped connection and takes the match over.
    void instabilityForcesOneClose_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("three slow replies") << true;
        QTest::newRow("one missing reply") << false;
    }
    void instabilityForcesOneClose()
    {
        QFETCH(bool, slow);
        Game g;
        // The server stays silent on this method, so the test decides when a reply goes out, or
        // that none does.
        g.rtmp.setReply("room.simulateServerSort", Reply::none());
        QVERIFY(g.join("B", 2, "N"));
        g.table.log.clear();
        g.events.clear();
        // Created after the join, so only lines logged from here on are counted.
        NetLog::Capture cap;
        QList<QVariantList> replies;
        for (int i = 0; i < (slow ? 3 : 1); ++i) {
            g.server->callSimulateServerSort(11, "all", false, [&](const QVariantList &v) { replies << v; });
            // The request has to be at the server before time moves: the slow case needs its
            // transaction id, and the virtual delay should pass with the call already sent.
            QVERIFY(pumpUntil(g.vs.get(), [&] { return g.rtmp.callsOf("room.simulateServerSort").size() == i + 1; }));
            if (!slow)
                break;
            // 4000 ms is late enough to count as slow but still within the limit, since the
            // handlers for r0 and r1 do run.
            g.vs->advance(4000);
            const auto call = g.rtmp.callsOf("room.simulateServerSort").last();
            // A reply is matched by transaction id, so it is sent by hand under the id of the
            // latest request. The first round delivers "r0" and 0.0.
            g.rtmp.sendCommand(g.roomPeer, RtmpCommand{"_result", call.transactionId, QVariant(), {QString("r%1").arg(i), double(i)}});
            // The last reply is not waited for, because its handler is not expected to run:
            // replies ends with r0 and r1.
            if (i < 2)
                QVERIFY(pumpUntil(g.vs.get(), [&] { return replies.size() == i + 1; }));
        }
        // Takes the clock past the limit for an unanswered request. pumpUntil never moves virtual
        // time, so without this step the missing-reply row would wait until its guard expired.
        g.vs->advance(6000);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.table.log.contains("verifySmoothDisconnection"); }));
        // A second forced close or a second takeover would turn up during these rounds as an extra
        // log line or event.
        settle(g.vs.get());
        QCOMPARE(g.table.log, QStringList{"verifySmoothDisconnection"});
        // The forced close is reported as an ordinary closed room, with no separate event for
        // instability.
        QCOMPARE(g.events, QStringList{ServerEvent::ROOM_CLOSED});
        QCOMPARE(cap.count("Server.netInstabilityRoomHandler - Forçando desconexao."), 1);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.rtmp.peerOpen(g.roomPeer); }));
        if (slow)
            QCOMPARE(replies, (QList<QVariantList>{{"r0", 0.0}, {"r1", 1.0}}));
        else
            QVERIFY(cap.contains("Connection verifier [room.simulateServerSort] - limit timeout."));
    }

    // A failure status the server sends on a room link it keeps open ends nothing: the
    // deal request still unanswered is still timed, and its missing reply still forces
    // the close that lets the table take the match over.
    void errorStatusOnAnOpenLinkKeepsTheTiming()
    {
        Game g;
        g.rtmp.setReply("room.simulateServerSort", Reply::none());
        QVERIFY(g.join("B", 2, "N"));
        g.table.log.clear();
        g.events.clear();
        // No reply handler is passed; the request is timed all the same.
        g.server->callSimulateServerSort(11, "all", false);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.rtmp.callsOf("room.simulateServerSort").size() == 1; }));
        g.rtmp.sendStatus(g.roomPeer, "NetConnection.Connect.Failed", "error");
        // The event shows that the status has arrived and been handled. Only then does the next
        // check, that the link is still connected, mean anything.
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.events.contains(ServerEvent::ROOM_FAILED); }));
        QVERIFY(g.server->roomConnection->connected());
        // The request was sent before the failure status, so its timer has to survive that status
        // for this advance to trigger the close.
        g.vs->advance(6000);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.table.log.contains("verifySmoothDisconnection"); }));
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.rtmp.peerOpen(g.roomPeer); }));
    }

    // ignoreNextRoomDisconnect swallows the server's network-change status; the closed
    // status that follows still leads to the takeover.
    void ignoreNextRoomDisconnect()
    {
        Game g;
        QVERIFY(g.join("T", 2, "N"));
        g.table.log.clear();
        g.events.clear();
        g.server->ignoreNextRoomDisconnect();
        g.rtmp.sendStatus(g.roomPeer, "NetConnection.Connect.NetworkChange");
        // The flag falls back to false when the status uses it up, which proves the status has
        // arrived. Checking for no events without this wait would pass too early.
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.server->ignoreNextRoomDisconnectBoolean(); }));
        QVERIFY(g.events.isEmpty());
        // The flag is spent by now, so this close is reported.
        g.rtmp.closePeer(g.roomPeer);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.events.isEmpty(); }));
        QCOMPARE(g.events, QStringList{ServerEvent::ROOM_CLOSED});
        QCOMPARE(g.table.log, QStringList{"verifySmoothDisconnection"});
    }

    // The lobby connect's outcomes on the wire become the lobby events; nothing is asked
    // of a lobby that did not connect.
    void lobbyConnectOutcomes_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("events");
        using A = RtmpTestServer::ConnectAction;
        // The action travels as an int column and is cast back to the enum in the test.
        QTest::newRow("accepted") << int(A::Accept) << QStringList{ServerEvent::APPLICATION_CONNECTED};
        QTest::newRow("rejected") << int(A::Reject) << QStringList{ServerEvent::APPLICATION_REJECTED};
        QTest::newRow("invalid application") << int(A::InvalidApp) << QStringList{ServerEvent::APPLICATION_INVALID_APP};
        QTest::newRow("dropped") << int(A::Drop) << QStringList{ServerEvent::APPLICATION_FAILED};
    }
    void lobbyConnectOutcomes()
    {
        QFETCH(int, action);
        QFETCH(QStringList, events);
        Game g;
        // Has to be set before connecting, as it decides how the server treats the connect.
        g.rtmp.setConnectAction(RtmpTestServer::ConnectAction(action), QVariantMap{{"reason", "full"}});
        // join cannot be used here: it waits for three calls, and a refused lobby sees only the
        // connect.
        g.server->connectAndPlay("ana", "s3nha", false, "B", "batida", 2, &g.table, QVariant());
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.events.isEmpty(); }));
        // Matters for the refused rows, where the later wait for zero getUserObject calls holds at
        // once; these rounds give a wrong request or a second event time to appear.
        settle(g.vs.get());
        QCOMPARE(g.events, events);
        const bool connected = events.first() == ServerEvent::APPLICATION_CONNECTED;
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.rtmp.callsOf("getUserObject").size() == (connected ? 1 : 0); }));
        // No table has been assigned in any row, so nothing may have been forwarded.
        QVERIFY(g.table.log.isEmpty());
    }

    // The sending members on the wire: each remote name with its arguments as AMF0
    // numbers, booleans, texts and null, with a transaction id exactly where a reply
    // handler goes with the call.
    void sendingMembersOnTheWire_data()
    {
        // member is the key into the table of calls in the test, with a suffix where one method is
        // tried with different arguments. args is in the form wireForm writes, so an empty text
        // means no arguments.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("args");
        QTest::addColumn<bool>("withReply");
        QTest::newRow("startGame") << "callStartGame" << "room.startGame" << "" << true;
        QTest::newRow("discard") << "callCardToGarbage" << "room.cardToGarbage" << "s:10C|b:false" << false;
        QTest::newRow("return card") << "callCardToGarbage return" << "room.cardToGarbage" << "s:AP|b:true" << false;
        // The three cards are joined into one text argument instead of going out as a list.
        QTest::newRow("meld") << "callCreateCardGame" << "room.createCardGame" << "s:JK,10C,QC|s:m1|n:20|b:true|b:false|b:true" << false;
        QTest::newRow("take pile") << "callGarbageToHand" << "room.garbageToHand" << "s:3C,4O" << false;
        QTest::newRow("take top") << "callGarbageToHandFirstCard" << "room.garbageToHandFirstCard" << "s:4O" << false;
        QTest::newRow("reStart") << "callReStart" << "room.reStart" << "" << false;
        QTest::newRow("playAgain") << "callPlayAgain" << "room.playAgain" << "" << false;
        QTest::newRow("chat") << "callSendChatMsg" << "room.chatMsg" << "s:bom jogo" << false;
        // The empty QVariant for the pile goes out as null, keeping its place between the count
        // and the boolean.
        QTest::newRow("draw") << "callSimulateServerSort draw" << "room.simulateServerSort" << "n:1|null|b:false" << true;
        QTest::newRow("deal") << "callSimulateServerSort all" << "room.simulateServerSort" << "n:11|s:all|b:false" << true;
        QTest::newRow("dead pile") << "callSimulateServerSort dead1" << "room.simulateServerSort" << "n:11|s:dead1|b:false" << true;
        // 41 is the player's own id from the account reply and 8 the friend's id from the seated
        // record. This remote name has no "room." prefix, though the call still uses the room
        // link.
        QTest::newRow("add friend") << "callAddFriend" << "confirmAddFriend" << "n:41|n:8|s:bia" << true;
        QTest::newRow("accept friend") << "callConfirmAddFriendRequest" << "room.addFriendConfirmed" << "n:41|s:bia" << true;
        QTest::newRow("remove friend") << "callRemoveFriend" << "room.removeFriend" << "n:41|n:9|s:bia" << true;
        // The caller passes nothing; the facade adds the true.
        QTest::newRow("robot") << "callAddRobot" << "room.addRobot" << "b:true" << true;
        QTest::newRow("lobby") << "backToLobby" << "room.returnToLobby" << "" << true;
    }
    void sendingMembersOnTheWire()
    {
        QFETCH(QString, member);
        QFETCH(QString, method);
        QFETCH(QString, args);
        QFETCH(bool, withReply);
        // Built once and shared by the rows. A key that is not in the table yields an empty
        // std::function, which throws when called, so each data row needs an entry here with
        // exactly the same text.
        static const QHash<QString, std::function<void(Server &)>> members{
            {"callStartGame", [](Server &s) { s.callStartGame(); }},
            {"callCardToGarbage", [](Server &s) { s.callCardToGarbage("10C", false); }},
            {"callCardToGarbage return", [](Server &s) { s.callCardToGarbage("AP", true); }},
            {"callCreateCardGame", [](Server &s) { s.callCreateCardGame({"JK", "10C", "QC"}, "m1", 20, true, false, true); }},
            {"callGarbageToHand", [](Server &s) { s.callGarbageToHand({"3C", "4O"}); }},
            {"callGarbageToHandFirstCard", [](Server &s) { s.callGarbageToHandFirstCard("4O"); }},
            {"callReStart", [](Server &s) { s.callReStart(); }},
            {"callPlayAgain", [](Server &s) { s.callPlayAgain(); }},
            {"callSendChatMsg", [](Server &s) { s.callSendChatMsg("bom jogo"); }},
            {"callSimulateServerSort draw", [](Server &s) { s.callSimulateServerSort(1, QVariant(), false); }},
            {"callSimulateServerSort all", [](Server &s) { s.callSimulateServerSort(11, "all", false); }},
            {"callSimulateServerSort dead1", [](Server &s) { s.callSimulateServerSort(11, "dead1", false); }},
            {"callAddFriend", [](Server &s) { s.callAddFriend(std::make_shared<Player>(playerRecord("bia", "N"))); }},
            {"callConfirmAddFriendRequest", [](Server &s) { s.callConfirmAddFriendRequest("bia"); }},
            {"callRemoveFriend", [](Server &s) { s.callRemoveFriend("bia", 9); }},
            {"callAddRobot", [](Server &s) { s.callAddRobot(); }},
            {"backToLobby", [](Server &s) { s.backToLobby(); }},
        };
        Game g;
        QVERIFY(g.join("B", 2, "N"));
        members.value(member)(*g.server);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.rtmp.callsOf(method).size() == 1; }));
        const auto call = g.rtmp.callsOf(method).first();
        // The friend calls are held to this too: by now the room link is the one in use.
        QCOMPARE(call.peer, g.roomPeer);
        QCOMPARE(wireForm(call.args), args);
        // In RTMP a transaction id of 0 means that no reply is expected.
        QCOMPARE(call.transactionId != 0, withReply);
    }

    // Back to the lobby: on the answer the room connection goes and a new lobby
    // connection opens with the account name, an empty text, true, an empty record and
    // the game type; nothing is asked on it.
    void backToLobbyOnTheWire()
    {
        Game g;
        // The switch back begins when this answer arrives, so the server must have one ready.
        g.rtmp.setReply("room.returnToLobby", Reply::result(true));
        QVERIFY(g.join("F", 2, "N"));
        g.server->backToLobby();
        // Lobby, room and the new lobby make three connects.
        QVERIFY(pumpUntil(g.vs.get(), [&] { return connectsOf(g.rtmp).size() == 3; }));
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.rtmp.peerOpen(g.roomPeer); }));
        const auto lobby = connectsOf(g.rtmp).last();
        // Unlike the first lobby connect, no password is sent: its place holds an empty text, the
        // third argument is true and the client record is empty.
        QCOMPARE(wireForm(lobby.args), QStringLiteral("s:ana|s:|b:true|{}|s:F"));
        QCOMPARE(lobby.commandObject.toMap().value("app").toString(), QStringLiteral("buraco"));
        QVERIFY(!g.server->roomConnection);
        QVERIFY(g.server->appConnection);
        // An account request on the new lobby link would arrive during these rounds and raise the
        // count to 2.
        settle(g.vs.get());
        QCOMPARE(g.rtmp.callsOf("getUserObject").size(), 1); // the first join's only
    }

    // The chat calls on the wire, the same way.
    void chatCallsOnTheWire_data()
    {
        // The columns have the same meaning as for the sending members of the facade.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("args");
        QTest::addColumn<bool>("withReply");
        QTest::newRow("friends") << "getFriends" << "chat.getFriends" << "" << true;
        QTest::newRow("history") << "getHistory" << "chat.getHistory" << "s:bia" << true;
        QTest::newRow("send") << "sendMessage" << "chat.sendMessage" << "s:bia|s:oi" << true;
        QTest::newRow("myself") << "getMySelf" << "chat.getMySelf" << "" << true;
        QTest::newRow("status") << "setUserStatus" << "chat.setUserStatus" << "s:AWAY" << false;
        QTest::newRow("phrase") << "setUserStatusPhrase" << "chat.setUserStatusPhrase" << "s:jogando" << false;
        QTest::newRow("invite") << "inviteToPlayFromChat" << "chat.inviteToPlayFromChat" << "s:T|s:bia" << false;
        QTest::newRow("get layout") << "getWindowLayout" << "chat.getWindowLayout" << "" << true;
        QTest::newRow("set layout") << "setWindowLayout" << "chat.setWindowLayout" << "{x,y}" << false;
        // The caller passes no handler, yet a reply is expected: the client handles this one
        // itself.
        QTest::newRow("offline messages") << "getOfflineMessage" << "chat.getOfflineMessage" << "" << true;
        QTest::newRow("block") << "blockUser" << "chat.blockUser" << "s:eve" << false;
        QTest::newRow("disconnect") << "disconnectChat" << "chat.disconnect" << "" << false;
        QTest::newRow("remove") << "removeFriend" << "chat.removeFriend" << "s:cid" << false;
        QTest::newRow("add") << "addFriend" << "chat.addFriend" << "s:dan" << false;
        QTest::newRow("clear history") << "clearFriendHistory" << "chat.clearFriendHistory" << "s:bia" << false;
        QTest::newRow("facebook accepted") << "userAcceptedFacebookChat" << "chat.userAcceptedFacebookChat" << "s:tok|n:1700000000000" << false;
        QTest::newRow("facebook connect") << "connectToFacebookChat" << "chat.connectToFacebookChat" << "" << false;
        // The remote name does not mirror the member's name here, so it cannot be derived from it.
        QTest::newRow("facebook friends") << "getFacebookChatFriends" << "chat.getFriendsFacebookChat" << "" << false;
        QTest::newRow("ping") << "ping" << "chat.ping" << "" << false;
    }
    void chatCallsOnTheWire()
    {
        QFETCH(QString, member);
        QFETCH(QString, method);
        QFETCH(QString, args);
        QFETCH(bool, withReply);
        // An empty handler, passed as {}, still asks for a reply: getFriends({}) goes out with a
        // non-zero transaction id. As before, a row without an entry would call an empty function
        // and throw.
        static const QHash<QString, std::function<void(Chat &)>> members{
            {"getFriends", [](Chat &c) { c.getFriends({}); }},
            {"getHistory", [](Chat &c) { c.getHistory("bia", {}); }},
            {"sendMessage", [](Chat &c) { c.sendMessage("bia", "oi", {}); }},
            {"getMySelf", [](Chat &c) { c.getMySelf({}); }},
            {"setUserStatus", [](Chat &c) { c.setUserStatus(Chat::STATUS_AWAY); }},
            {"setUserStatusPhrase", [](Chat &c) { c.setUserStatusPhrase("jogando"); }},
            {"inviteToPlayFromChat", [](Chat &c) { c.inviteToPlayFromChat("T", "bia"); }},
            {"getWindowLayout", [](Chat &c) { c.getWindowLayout({}); }},
            {"setWindowLayout", [](Chat &c) { c.setWindowLayout({{"x", 1.0}, {"y", 2.0}}); }},
            {"getOfflineMessage", [](Chat &c) { c.getOfflineMessage(); }},
            {"blockUser", [](Chat &c) { c.blockUser("eve"); }},
            {"disconnectChat", [](Chat &c) { c.disconnectChat(); }},
            {"removeFriend", [](Chat &c) { c.removeFriend("cid"); }},
            {"addFriend", [](Chat &c) { c.addFriend("dan"); }},
            {"clearFriendHistory", [](Chat &c) { c.clearFriendHistory("bia"); }},
            {"userAcceptedFacebookChat", [](Chat &c) { c.userAcceptedFacebookChat("tok", 1700000000000.0); }},
            {"connectToFacebookChat", [](Chat &c) { c.connectToFacebookChat(); }},
            {"getFacebookChatFriends", [](Chat &c) { c.getFacebookChatFriends(); }},
            {"ping", [](Chat &c) { c.ping(); }},
        };
        ScopedVirtualScheduler vs;
        RtmpTestServer rtmp;
        QVERIFY(rtmp.listen());
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("s3nha-chat");
        // The account and the server address are read from these globals when the client connects,
        // so both are in place before it is created.
        Global::siteUser = user;
        Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
        Global::appServerConfig->setChatServer(rtmp.url("lumPavetaChat"));
        {
            // Creating the client is enough to start the connect. The enclosing block destroys it
            // before the globals are reset and the server goes away.
            Chat chat;
            // Connected once the own status has arrived.
            QVERIFY(pumpUntil(vs.get(), [&] { return rtmp.callsOf("chat.setUserStatus").size() == 1; }));
            // The status has already been sent once on connecting, so the "status" row goes from 1
            // to 2 calls. Waiting for a fixed count of 1 would pass before the member's call had
            // arrived.
            const int before = rtmp.callsOf(method).size();
            members.value(member)(chat);
            QVERIFY(pumpUntil(vs.get(), [&] { return rtmp.callsOf(method).size() == before + 1; }));
            // The last call is the one just made; for the "status" row the first one carries
            // ONLINE and this one AWAY.
            const auto call = rtmp.callsOf(method).last();
            QCOMPARE(wireForm(call.args), args);
            QCOMPARE(call.transactionId != 0, withReply);
        }
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }

    // The lobby drops a chat client from inside one of its own handlers (a status, a
    // reply, a call of the chat server): the client goes at once, its connection later,
    // and nothing runs on either after that.
    void chatDroppedInsideItsHandlers_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("connect status") << "status";
        QTest::newRow("reply") << "reply";
        QTest::newRow("server call") << "server call";
    }
    void chatDroppedInsideItsHandlers()
    {
        QFETCH(QString, where);
        ScopedVirtualScheduler vs;
        RtmpTestServer rtmp;
        QVERIFY(rtmp.listen());
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        Global::siteUser = user;
        Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
        Global::appServerConfig->setChatServer(rtmp.url("lumPavetaChat"));
        // The "reply" row needs an answer to arrive; what it contains does not matter.
        rtmp.setReply("chat.getFriends", Reply::result(QVariantList{}));
        // Only playMessageSound acts, by running onSound. The other members give fixed answers
        // that show no conversation on screen.
        struct Ui : ChatUi {
            std::function<void()> onSound;
            void playMessageSound() override { onSound(); }
            bool hasTabBar() const override { return true; }
            QString chatCounterText() const override { return "0"; }
            void setChatCounterText(const QString &) override {}
            Shown shownScreen() const override { return Shown::Other; }
            QString conversationUser() const override { return {}; }
            void conversationMessageReceived(const QVariantMap &, const QVariantMap &) override {}
            void friendListStatusChanged(const QVariantMap &) override {}
        } ui;
        // The screen object is borrowed and lives on this stack frame, so it is unset again before
        // the test returns.
        Chat::setUi(&ui);

        // Created with new because each row deletes it from inside a handler. alive turns null at
        // that moment and is the way to ask whether the client still exists; chat itself dangles
        // afterwards.
        Chat *chat = new Chat;
        QPointer<Chat> alive(chat);
        // Watched separately, since the connection is expected to outlive the client for a while.
        QPointer<RpcTransport> link = chat->connection();
        ui.onSound = [&] { delete chat; };
        if (where == "status")
            QObject::connect(link, &RpcTransport::status, link, [&](NetStatus r) {
                // Acting on success alone keeps the delete from running for other statuses, such
                // as the close that follows.
                if (r == NetStatus::ConnectSuccess)
                    delete chat;
            });
        // In the "status" row chat may already be deleted, so the condition looks only at alive
        // there. The other rows first need a working connection.
        QVERIFY(pumpUntil(vs.get(), [&] { return where == "status" ? !alive : chat->isConnected(); }));
        if (where == "reply") {
            chat->getFriends([&](const QVariant &) { delete chat; });
        } else if (where == "server call") {
            QVERIFY(pumpUntil(vs.get(), [&] { return !rtmp.callsOf("connect").isEmpty(); }));
            // The message makes the client play its sound, which runs onSound, so the client is
            // deleted while it is still handling this call.
            rtmp.callClient(rtmp.callsOf("connect").first().peer, "onMessageReceived",
                            {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", "oi"}}});
        }
        // A screen listening to the connection hears nothing once the client is gone.
        int heardAfter = 0;
        // The link is its own context object, so this listener stays connected after the client is
        // gone and would count any status that still came through.
        QObject::connect(link, &RpcTransport::status, link, [&] {
            if (!alive)
                ++heardAfter;
        });
        QVERIFY(pumpUntil(vs.get(), [&] { return !alive; }));
        settle(vs.get());
        // Processing events leaves deferred deletes waiting, so the connection is released here at
        // the latest and link turns null by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!link);
        QCOMPARE(heardAfter, 0);
        Chat::setUi(nullptr);
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }

    // The chat client: connect, own status, friend list, history, send and receive.
    void chatSession()
    {
        ScopedVirtualScheduler vs;
        RtmpTestServer rtmp;
        QVERIFY(rtmp.listen());
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("s3nha-chat");
        Global::siteUser = user;
        Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
        Global::appServerConfig->setChatServer(rtmp.url("lumPavetaChat"));
        // Counts sounds and keeps the counter text, which starts at "2" so that an increment can
        // be told from a reset to "1".
        struct Ui : ChatUi {
            void playMessageSound() override { ++sounds; }
            bool hasTabBar() const override { return true; }
            QString chatCounterText() const override { return counter; }
            void setChatCounterText(const QString &t) override { counter = t; }
            Shown shownScreen() const override { return Shown::Other; }
            QString conversationUser() const override { return {}; }
            void conversationMessageReceived(const QVariantMap &, const QVariantMap &) override {}
            void friendListStatusChanged(const QVariantMap &) override {}
            int sounds = 0;
            QString counter = "2";
        } ui;
        Chat::setUi(&ui);
        // Serves as both the scripted reply and the expected result, so the comparison covers the
        // whole trip through encoding and decoding.
        const QVariantList friends{QVariantMap{{"username", "bia"}, {"profilePhoto", "f/bia.png"}, {"status", "ONLINE"}}};
        rtmp.setReply("chat.getFriends", Reply::result(friends));
        rtmp.setReply("chat.getHistory", Reply::result(QVariantMap{{"messages", QVariantList{QVariantMap{{"sender", "bia"}, {"message", "oi"}}}}}));
        rtmp.setReply("chat.sendMessage", Reply::result(true));
        rtmp.setReply("chat.setUserStatus", Reply::none());

        const qint64 logStart = Debug::traces().size();
        {
            Chat chat;
            bool early = false;
            // early stays false and the server later sees exactly one chat.getFriends, which shows
            // the request was neither sent late nor answered locally.
            chat.getFriends([&](const QVariant &) { early = true; }); // not connected yet: dropped
            QVERIFY(pumpUntil(vs.get(), [&] { return rtmp.callsOf("chat.setUserStatus").size() == 1; }));
            QCOMPARE(rtmp.callsOf("connect").first().args, (QVariantList{"ana", "s3nha-chat"}));
            QCOMPARE(rtmp.callsOf("chat.setUserStatus").first().args, QVariantList{"ONLINE"});
            // The status goes out without a handler, hence the id 0.
            QCOMPARE(rtmp.callsOf("chat.setUserStatus").first().transactionId, 0.0);

            // The three handlers append to one list, so the indexes below rely on the replies
            // coming back in the order of the requests.
            QVariantList got;
            chat.getFriends([&](const QVariant &v) { got << v; });
            chat.getHistory("bia", [&](const QVariant &v) { got << v; });
            // The return value tells whether the message was handed to the connection; the
            // server's own answer goes to the handler.
            QVERIFY(chat.sendMessage("bia", "tudo bem?", [&](const QVariant &v) { got << v; }));
            QVERIFY(pumpUntil(vs.get(), [&] { return got.size() == 3; }));
            QVERIFY(!early);
            QCOMPARE(got[0].toList(), friends);
            QCOMPARE(got[1].toMap().value("messages").toList().size(), 1);
            QCOMPARE(rtmp.callsOf("chat.sendMessage").first().args, (QVariantList{"bia", "tudo bem?"}));
            QCOMPARE(rtmp.callsOf("chat.getFriends").size(), 1);

            const int peer = rtmp.callsOf("connect").first().peer;
            bool answered = false;
            // The client's answer comes back after its handler has run, so waiting for it is
            // enough before reading the sound count and the counter.
            rtmp.callClient(peer, "onMessageReceived", {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", "olá"}}},
                            [&](bool, const QVariantList &) { answered = true; });
            QVERIFY(pumpUntil(vs.get(), [&] { return answered; }));
            QCOMPARE(ui.sounds, 1);
            // One message takes the counter from "2" to "3".
            QCOMPARE(ui.counter, QStringLiteral("3"));

            // The chat server goes away: a message is reported as not sent.
            rtmp.closePeer(peer);
            // The client learns of the close only while events are processed; a message sent
            // before that would still find it connected.
            QVERIFY(pumpUntil(vs.get(), [&] { return !chat.isConnected(); }));
            QVERIFY(!chat.sendMessage("bia", "ainda aí?", {}));
        }
        // Searched after the client's block has ended, so traces written while it was being
        // destroyed are included.
        QVERIFY(!Debug::traces().mid(logStart).contains("s3nha-chat"));
        Chat::setUi(nullptr);
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }
};

// Supplies a QCoreApplication, which the sockets and event processing need, without requiring a
// display. The moc include that follows is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(tst_ServerRtmp)
#include "tst_ServerRtmp.moc"
