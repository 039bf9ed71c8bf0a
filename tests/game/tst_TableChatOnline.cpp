// The table chat of an online table against the scriptable RTMP server playing the game
// server: the table joins over real sockets, "room.chatMsg" goes out on the room
// connection, and the server's relay comes back through the facade to the panel, the
// seat bubbles and the chat button's badge.

#include "RtmpTestServer.h"
#include "TableTestEnv.h"

#include "core/data/BuracoServerConfigHandler.h"
#include "core/data/GameObjectTO.h"
#include "core/data/SiteUser.h"
#include "game/GameBuracoScreen.h"
#include "game/GameChatMessageContainer.h"
#include "game/GameChatScreen.h"
#include "game/OfflineServerAccess.h"
#include "game/TableChatBallon.h"
#include "game/TableExtras.h"
#include "game/TextFilter.h"
#include "net/Server.h"
#include "table/GameHeader.h"
#include "table/PlayerInfo.h"
#include "ui/LumpavetaTextInput.h"

#include <QtTest>

namespace {
using Reply = RtmpTestServer::Reply;

// Reports an online table, so the game takes the server route, and turns starting and leaving an
// offline game into no-ops.
class OnlineAccess : public OfflineServerAccess
{
public:
    bool isOffline() const override { return false; }
    void startOffline() override {}
    void leaveTable(bool) override {}
};

// The display name is the name in capitals ("bia" gives "BIA"), so a mix-up of the two shows.
// Numbers are doubles, as AMF sends them.
QVariantMap account(const QString &name, double id)
{
    return {{"id", id}, {"name", name}, {"displayName", name.toUpper()}, {"photo", QString()}};
}

QVariantMap playerRecord(const QString &name, const QString &seat, double id)
{
    return {{"name", name}, {"status", 4.0}, {"gameLocale", seat}, {"userObj", account(name, id)}};
}

// A four-player table joined at seat "S" with bia (N), caio (L) and duda (O); the game
// server relays every "room.chatMsg" to the table as the message of its sender.
struct OnlineChatTable
{
    // Members are destroyed in reverse order, so the environment outlives the server and the
    // access object.
    TableTestEnv env{800, 480, 1};
    RtmpTestServer rtmp;
    OnlineAccess access;
    QPointer<GameBuracoScreen> screen;
    // Stays -1 until join() has found the room connection.
    int roomPeer = -1;
    // Read by the "room.chatMsg" handler at each call, so a test can change the sender after
    // joining.
    QString relayAs = "ana";

    // Globals, word list, account and scripted replies are all set before serverConfigLoaded()
    // hands the client the server's address, so no request can meet a missing reply.
    OnlineChatTable()
    {
        env.loadGeneratedPictures();
        Global::gameType = "B";
        // Keeps web requests built on this base on the local machine; the destructor puts the
        // usual value back.
        Global::webServer = "http://127.0.0.1:9/";
        OfflineServerAccess::setInstance(&access);
        SharedObjectManager::setData("partnerTutorial", true);
        // The filter is shared by the whole process, so it is emptied first and then knows just
        // the one word.
        TextFilter::reset();
        TextFilter::loadDocument("<resources><badwords><word>merda</word></badwords></resources>");
        Global::siteUser = std::make_shared<SiteUser>();
        Global::siteUser->setUsername("ana");
        Global::siteUser->setPassword("s3nha");
        rtmp.listen();
        rtmp.setReply("getUserObject", Reply::result(account("ana", 41)));
        rtmp.setReply("newEnterWaitFila", Reply::result(QVariantMap{{"gameName", "T1"}}));
        rtmp.setReply("goingToGameMethod", Reply::result(false));
        rtmp.setReply("room.getMyLocaleAndPlayers",
                      Reply::result(QVariantMap{{"myLocale", "S"},
                                                {"players", QVariantList{playerRecord("bia", "N", 8), playerRecord("caio", "L", 9),
                                                                         playerRecord("duda", "O", 10)}}}));
        // Answers with a "receiveMsg" call to the sending connection and gives no result of its
        // own. The handler captures this, so the struct must not be copied or moved.
        rtmp.setReply("room.chatMsg", [this](int peer, const QVariantList &args) {
            rtmp.callClient(peer, "receiveMsg", {args.value(0), relayAs, relayAs.toUpper()});
            return Reply::none();
        });
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
        screen->connectGame(4, "batida");
        BuracoServerConfigHandler::serverConfigLoaded("mainServer=" + rtmp.url("buraco"));
    }
    ~OnlineChatTable()
    {
        // The screen goes first, while the access object, account and connection it uses still
        // exist. Pending socket events are then run before those are taken away.
        delete screen.data();
        TableTestEnv::flush();
        settle();
        // The access object is a member, so the global pointer must be cleared before it dies.
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        Global::siteUser.reset();
        if (Global::server) {
            // Has to precede destroy(), which ends the connection.
            Global::server->ignoreNextRoomDisconnect();
            Global::server->destroy();
            delete Global::server;
            Global::server = nullptr;
        }
        TextFilter::reset();
        Global::webServer = "https://www.lumpaveta.com.br/";
    }
    // Runs real socket events and the virtual clock in turn until cond holds, and returns false
    // after 10 real seconds. advance(0) adds no virtual time, so a slow wait does not age a bubble
    // towards its end.
    template<class F>
    bool pumpUntil(F cond)
    {
        QDeadlineTimer guard(10000);
        while (!cond()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            env.vs->advance(0);
        }
        return true;
    }
    // For cases with no condition to wait for: 20 rounds of at most 5 ms of events each, about 100
    // ms at the longest.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            env.vs->advance(0);
        }
    }
    // Plays the server's side of joining: waits for the queue request, announces table "T1" with
    // seat "S" on the lobby connection, then waits until the chat panel exists. On false the panel
    // may be missing, so callers must stop there.
    bool join()
    {
        if (!pumpUntil([&] { return rtmp.callsOf("newEnterWaitFila").size() == 1; }))
            return false;
        // The lobby connection is made first, so the first recorded call carries its peer.
        const int lobbyPeer = rtmp.calls().first().peer;
        rtmp.callClient(lobbyPeer, "enterGameFila",
                        {"ana", QVariantMap{{"name", "T1"}, {"type", "B"}, {"maxPlayers", 4.0}}, "S"});
        if (!pumpUntil([&] { return extras() && extras()->chatPanel(); }))
            return false;
        // The room connects after the lobby, which makes the latest "connect" the room's.
        roomPeer = rtmp.callsOf("connect").last().peer;
        return true;
    }
    // Null before the table is built, after the screen is gone, or when the extras are of another
    // type.
    TableExtras *extras() const { return screen ? dynamic_cast<TableExtras *>(screen->extras.get()) : nullptr; }
    // Dereferences extras() unchecked, so it may be called only after join() has succeeded.
    GameChatScreen *panel() const { return extras()->chatPanel(); }
    // Walks the item tree below the screen depth first. Disposed bubbles can still hang in the
    // tree and are left out. The lambda is a std::function because it has to call itself.
    QList<TableChatBallon *> bubbles() const
    {
        QList<TableChatBallon *> out;
        std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (auto *b = dynamic_cast<TableChatBallon *>(item); b && !b->isDisposed())
                out << b;
            for (QGraphicsItem *c : item->childItems())
                walk(c);
        };
        walk(screen);
        return out;
    }
    // Reads the number the player sees, not the counter behind it; a hidden badge counts as 0.
    int badge() const
    {
        GameHeader *h = screen->header;
        return h->unreadMessages && h->unreadMessages->isVisible() ? h->unreadLabel()->text().toInt() : 0;
    }
};
} // namespace

// One scenario, run against a fresh server and table for each sender.
class TstTableChatOnline : public QObject
{
    Q_OBJECT

private slots:
    void sentAndRelayed_data();
    void sentAndRelayed();
};

// The client sends as "ana" in each row; only the name the server relays under changes, and with
// it the seat and the ownership expected.
void TstTableChatOnline::sentAndRelayed_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("seat"); // where the bubble shows; empty: none
    QTest::addColumn<bool>("own");
    QTest::newRow("own text, no bubble") << "ana" << QString() << true;
    QTest::newRow("partner at the top") << "bia" << "N" << false;
    QTest::newRow("left seat") << "caio" << "L" << false;
    QTest::newRow("right seat") << "duda" << "O" << false;
    QTest::newRow("not seated: row only") << "zeca" << QString() << false;
}

void TstTableChatOnline::sentAndRelayed()
{
    QFETCH(QString, sender);
    QFETCH(QString, seat);
    QFETCH(bool, own);
    OnlineChatTable t;
    // Must hold before panel() or extras() is used below.
    QVERIFY(t.join());
    QCOMPARE(t.panel()->gameRoomObject->getName(), QString("T1"));
    QVERIFY(t.screen->header->buttonChat->isVisible());
    t.relayAs = sender;

    // Covers both changes made on sending: the tags are cut and the listed word becomes the
    // marker, giving "boa jogada, " plus MARKER.
    t.panel()->input()->setText("boa <b>jogada</b>, merda");
    t.panel()->send();
    // The row appears only after the round trip through the server. Exactly one row also shows
    // that the client adds no local copy.
    QVERIFY(t.pumpUntil([&] { return t.panel()->rows().size() == 1; }));
    const auto calls = t.rtmp.callsOf("room.chatMsg");
    QCOMPARE(calls.size(), 1);
    // The message must travel on the room connection, not on the lobby's.
    QCOMPARE(calls.first().peer, t.roomPeer);
    QCOMPARE(calls.first().args, QVariantList{"boa jogada, " + TextFilter::MARKER});
    QCOMPARE(t.panel()->input()->text(), QString());

    GameChatMessageContainer *row = t.panel()->rows().first();
    QCOMPARE(row->userName, sender);
    QCOMPARE(row->message, "boa jogada, " + TextFilter::MARKER);
    QCOMPARE(row->isOwnRow(), own);
    QVERIFY(!row->isAlert);
    const QList<TableChatBallon *> bubbles = t.bubbles();
    QCOMPARE(bubbles.size(), seat.isEmpty() ? 0 : 1);
    if (!seat.isEmpty())
        QCOMPARE(bubbles.first()->position, seat);

    // The panel was closed: the message is counted on the chat button's badge.
    QCOMPARE(t.extras()->unreadMessagesCount, 1);
    QCOMPARE(t.badge(), 1);
    // Pushed by the server without a send from this client. Tags are cut only when sending, so
    // received ones stay in the text as they are.
    t.rtmp.callClient(t.roomPeer, "receiveMsg", {"<i>oi</i>", "bia", "BIA"});
    QVERIFY(t.pumpUntil([&] { return t.panel()->rows().size() == 2; }));
    QCOMPARE(t.panel()->rows().last()->message, QString("<i>oi</i>"));
    QCOMPARE(t.badge(), 2);
    // Opening clears the two counted messages.
    t.extras()->openChat();
    QCOMPARE(t.badge(), 0);
    t.rtmp.callClient(t.roomPeer, "receiveMsg", {"aberto", "bia", "BIA"});
    QVERIFY(t.pumpUntil([&] { return t.panel()->rows().size() == 3; }));
    QCOMPARE(t.badge(), 1); // counted while open too, cleared on closing
    t.panel()->closeChatMenu();
    QCOMPARE(t.badge(), 0);
    QCOMPARE(t.extras()->unreadMessagesCount, 0);

    // A relayed message that is no text is dropped at the facade.
    t.rtmp.callClient(t.roomPeer, "receiveMsg", {42.0, "bia", "BIA"});
    // Nothing is expected to change, so there is no condition for pumpUntil(); the message just
    // gets time to arrive before the rows are counted.
    t.settle();
    QCOMPARE(t.panel()->rows().size(), 3);
}

QTEST_MAIN(TstTableChatOnline)
#include "tst_TableChatOnline.moc"
