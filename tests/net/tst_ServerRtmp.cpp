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

QVariantMap account(const QString &name, double id = 7)
{
    return {{"id", id}, {"name", name}, {"displayName", name}};
}

QVariantMap playerRecord(const QString &name, const QString &seat)
{
    return {{"name", name}, {"status", 4.0}, {"gameLocale", seat}, {"userObj", account(name, 8)}};
}

// Runs the event loop and the virtual timers due now until cond holds (real time only
// bounds the wait).
template <class F>
bool pumpUntil(VirtualScheduler &vs, F cond)
{
    QDeadlineTimer guard(10000);
    while (!cond()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        vs.advance(0);
    }
    return true;
}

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

struct Game {
    ScopedVirtualScheduler vs;
    RtmpTestServer rtmp;
    std::unique_ptr<Server> server;
    FakeTable table;
    QStringList events;
    int lobbyPeer = -1;
    int roomPeer = -1;

    Game()
    {
        rtmp.listen();
        server = std::make_unique<Server>(rtmp.url("buraco"));
        Global::server = server.get();
        Global::player.reset();
        QObject::connect(server.get(), &Server::serverEvent, server.get(), [this](const ServerEvent &e) { events << e.type(); });
        rtmp.setReply("getUserObject", Reply::result(account("ana", 41)));
        for (const char *q : {"newEnterWaitFila", "newEnterWaitFilaBuracoFechado", "newEnterWaitFilaBuracoSTBL", "newEnterWaitFilaTranca"})
            rtmp.setReply(q, Reply::result(QVariantMap{{"gameName", "T1"}}));
        rtmp.setReply("goingToGameMethod", Reply::result(false));
    }
    ~Game()
    {
        server->ignoreNextRoomDisconnect();
        server->destroy();
        settle(vs.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Global::server = nullptr;
        Global::player.reset();
    }

    // Up to the queue call, then the server assigns table T1 at seat seat.
    bool join(const QString &type, int players, const QString &seat, const QVariantList &seated = {})
    {
        rtmp.setReply("room.getMyLocaleAndPlayers", Reply::result(QVariantMap{{"myLocale", seat}, {"players", seated}}));
        server->connectAndPlay("ana", "s3nha", false, type, "batida", players, &table, QVariant());
        if (!pumpUntil(vs.get(), [&] { return rtmp.calls().size() >= 3; })) // connect, getUserObject, queue
            return false;
        lobbyPeer = rtmp.calls().first().peer;
        QVariantMap t{{"name", "T1"}, {"type", type}, {"maxPlayers", double(players)}};
        rtmp.callClient(lobbyPeer, "enterGameFila", {"ana", t, seat});
        if (!pumpUntil(vs.get(), [&] { return table.log.contains("connectCompleted"); }))
            return false;
        roomPeer = connectsOf(rtmp).last().peer;
        return true;
    }
};
} // namespace

class tst_ServerRtmp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Config::APP_VERSION = QStringLiteral("1.3.3"); }

    // The online join of each game type, with exactly the arguments the server receives.
    void onlineJoin_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("partnership");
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
        Global::gameType = type;
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        Game g;
        const qint64 logStart = Debug::traces().size();
        QVERIFY(g.join(type, players, "L", {playerRecord("bia", "N")}));
        // The password travels in the lobby connect and in no log line.
        QVERIFY(!Debug::traces().mid(logStart).contains("s3nha"));

        QStringList methods;
        for (const auto &c : g.rtmp.calls())
            methods << c.method;
        QCOMPARE(methods, (QStringList{"connect", "getUserObject", queue, "goingToGameMethod", "connect", "room.getMyLocaleAndPlayers"}));

        const auto connects = connectsOf(g.rtmp);
        const QVariantList lobby = connects[0].args;
        QCOMPARE(lobby.size(), 5);
        QCOMPARE(lobby.mid(0, 3), (QVariantList{"ana", "s3nha", false}));
        const QVariantMap info = lobby[3].toMap();
        QCOMPARE(info.keys(), (QStringList{"gameVersion", "os", "screenResolutionX", "screenResolutionY", "version"}));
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
        QCOMPARE(room[1].toMap().value("name").toString(), QStringLiteral("ana"));
        QCOMPARE(room[1].toMap().value("id").toDouble(), 41.0);
        QCOMPARE(room[2], QVariant("L"));
        QVERIFY(Amf0Undefined::is(room[3]));
        QCOMPARE(room[4], QVariant("T1"));
        QCOMPARE(connects[1].commandObject.toMap().value("app").toString(), QStringLiteral("buraco/T1"));
        QVERIFY(connects[1].peer != connects[0].peer);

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
        g.table.log.clear();
        QList<bool> answers;
        auto keep = [&](bool ok, const QVariantList &) { answers << ok; };
        g.rtmp.callClient(g.roomPeer, "startGame", {QVariantList{}}, keep);
        g.rtmp.callClient(g.roomPeer, "distributeCards", {"JK,10C,3P"}, keep);
        g.rtmp.callClient(g.roomPeer, "notifyEvent", {QVariantMap{{"eventType", "nextPlayerToPlay"}, {"playerName", "ana"}}}, keep);
        g.rtmp.callClient(g.roomPeer, "insertCardToGarbage", {"QE", "S", "bia", false}, keep);
        g.rtmp.callClient(g.roomPeer, "insertCardToGarbage", {"QX", "S", "bia", false}, keep);
        g.rtmp.callClient(g.roomPeer, "clearGarbageFirstCard", {"bia", "QE"}, keep);
        g.rtmp.callClient(g.roomPeer, "receiveMsg", {"oi", "bia", "Bia"}, keep);
        g.rtmp.callClient(g.roomPeer, "formatDisk", {}, keep);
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
        g.rtmp.setReply("room.simulateServerSort", Reply::none());
        QVERIFY(g.join("B", 2, "N"));
        g.table.log.clear();
        g.events.clear();
        NetLog::Capture cap;
        QList<QVariantList> replies;
        for (int i = 0; i < (slow ? 3 : 1); ++i) {
            g.server->callSimulateServerSort(11, "all", false, [&](const QVariantList &v) { replies << v; });
            QVERIFY(pumpUntil(g.vs.get(), [&] { return g.rtmp.callsOf("room.simulateServerSort").size() == i + 1; }));
            if (!slow)
                break;
            g.vs->advance(4000);
            const auto call = g.rtmp.callsOf("room.simulateServerSort").last();
            g.rtmp.sendCommand(g.roomPeer, RtmpCommand{"_result", call.transactionId, QVariant(), {QString("r%1").arg(i), double(i)}});
            if (i < 2)
                QVERIFY(pumpUntil(g.vs.get(), [&] { return replies.size() == i + 1; }));
        }
        g.vs->advance(6000);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return g.table.log.contains("verifySmoothDisconnection"); }));
        settle(g.vs.get());
        QCOMPARE(g.table.log, QStringList{"verifySmoothDisconnection"});
        QCOMPARE(g.events, QStringList{ServerEvent::ROOM_CLOSED});
        QCOMPARE(cap.count("Server.netInstabilityRoomHandler - Forçando desconexao."), 1);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.rtmp.peerOpen(g.roomPeer); }));
        if (slow)
            QCOMPARE(replies, (QList<QVariantList>{{"r0", 0.0}, {"r1", 1.0}}));
        else
            QVERIFY(cap.contains("Connection verifier [room.simulateServerSort] - limit timeout."));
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
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.server->ignoreNextRoomDisconnectBoolean(); }));
        QVERIFY(g.events.isEmpty());
        g.rtmp.closePeer(g.roomPeer);
        QVERIFY(pumpUntil(g.vs.get(), [&] { return !g.events.isEmpty(); }));
        QCOMPARE(g.events, QStringList{ServerEvent::ROOM_CLOSED});
        QCOMPARE(g.table.log, QStringList{"verifySmoothDisconnection"});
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
        const QVariantList friends{QVariantMap{{"username", "bia"}, {"profilePhoto", "f/bia.png"}, {"status", "ONLINE"}}};
        rtmp.setReply("chat.getFriends", Reply::result(friends));
        rtmp.setReply("chat.getHistory", Reply::result(QVariantMap{{"messages", QVariantList{QVariantMap{{"sender", "bia"}, {"message", "oi"}}}}}));
        rtmp.setReply("chat.sendMessage", Reply::result(true));
        rtmp.setReply("chat.setUserStatus", Reply::none());

        const qint64 logStart = Debug::traces().size();
        {
            Chat chat;
            bool early = false;
            chat.getFriends([&](const QVariant &) { early = true; }); // not connected yet: dropped
            QVERIFY(pumpUntil(vs.get(), [&] { return rtmp.callsOf("chat.setUserStatus").size() == 1; }));
            QCOMPARE(rtmp.callsOf("connect").first().args, (QVariantList{"ana", "s3nha-chat"}));
            QCOMPARE(rtmp.callsOf("chat.setUserStatus").first().args, QVariantList{"ONLINE"});
            QCOMPARE(rtmp.callsOf("chat.setUserStatus").first().transactionId, 0.0);

            QVariantList got;
            chat.getFriends([&](const QVariant &v) { got << v; });
            chat.getHistory("bia", [&](const QVariant &v) { got << v; });
            QVERIFY(chat.sendMessage("bia", "tudo bem?", [&](const QVariant &v) { got << v; }));
            QVERIFY(pumpUntil(vs.get(), [&] { return got.size() == 3; }));
            QVERIFY(!early);
            QCOMPARE(got[0].toList(), friends);
            QCOMPARE(got[1].toMap().value("messages").toList().size(), 1);
            QCOMPARE(rtmp.callsOf("chat.sendMessage").first().args, (QVariantList{"bia", "tudo bem?"}));
            QCOMPARE(rtmp.callsOf("chat.getFriends").size(), 1);

            const int peer = rtmp.callsOf("connect").first().peer;
            bool answered = false;
            rtmp.callClient(peer, "onMessageReceived", {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", "olá"}}},
                            [&](bool, const QVariantList &) { answered = true; });
            QVERIFY(pumpUntil(vs.get(), [&] { return answered; }));
            QCOMPARE(ui.sounds, 1);
            QCOMPARE(ui.counter, QStringLiteral("3"));

            // The chat server goes away: a message is reported as not sent.
            rtmp.closePeer(peer);
            QVERIFY(pumpUntil(vs.get(), [&] { return !chat.isConnected(); }));
            QVERIFY(!chat.sendMessage("bia", "ainda aí?", {}));
        }
        QVERIFY(!Debug::traces().mid(logStart).contains("s3nha-chat"));
        Chat::setUi(nullptr);
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }
};

QTEST_GUILESS_MAIN(tst_ServerRtmp)
#include "tst_ServerRtmp.moc"
