/*
 * Runs the chat friend list, its status icons and the chat configuration screen against a local
 * RTMP server and checks what they show and send. ChatWorld signs in a user, points the app at the
 * server and takes the shared globals down again. A test scripts the server's replies, creates
 * Global::chat, puts a screen on the stage and pumps events until the reply has changed something
 * it can see. The grouping and icon tests need none of this and call the code directly. Screens
 * are disposed before their ChatWorld goes out of scope.
 */
#include "SocialStage.h"

#include "RtmpTestServer.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/Chat.h"
#include "social/ChatButtonChooseStatus.h"
#include "social/ChatConfigurationScreen.h"
#include "ui/DropShadowFilter.h"
#include "ui/RoundImageLoader.h"
#include "social/ChatFriendListScreen.h"
#include "social/ChatStatusIcon.h"
#include "social/FriendStatusItemRenderer.h"
#include "ui/Header.h"
#include "ui/LumpavetaTextInput.h"

#include <QDeadlineTimer>
#include <QtTest>

using Reply = RtmpTestServer::Reply;

namespace {

// The name stands under "username", as in the server's reply; groupFriends() hands it on under
// "user", the key that members() reads.
QVariantMap friendRecord(const QString &name, const QString &status, const QString &photo = QString())
{
    return {{"username", name}, {"profilePhoto", photo}, {"status", status}};
}

// The chat server, the signed-in user and a chat client that is still connecting.
struct ChatWorld
{
    SocialStage s;
    // Destroyed before the stage, being declared after it. The destructor's body runs earlier than
    // both, so the chat client is deleted while server and stage still exist.
    RtmpTestServer rtmp;
    explicit ChatWorld(int w = 480, int h = 800) : s(w, h)
    {
        // The server listens before its url is taken, and both globals are filled before a test
        // creates its Chat.
        QVERIFY(rtmp.listen());
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("s3nha-chat");
        Global::siteUser = user;
        Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
        Global::appServerConfig->setChatServer(rtmp.url("lumPavetaChat"));
    }
    // The globals outlive this object. Left in place, they would give the next test, or the next
    // pass of the screenshot loop, a client tied to a server that is gone.
    ~ChatWorld()
    {
        delete Global::chat;
        Global::chat = nullptr;
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }
    // Tests the condition before pumping, so one that already holds costs no event round. The
    // limit of 10 s is real time; advance(0) adds no time to the stage's own clock, so delayed
    // work there stays pending however long this waits. False means the limit passed, and callers
    // wrap the call in QVERIFY.
    template <class F>
    bool pumpUntil(F cond)
    {
        QDeadlineTimer guard(10000);
        while (!cond()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            s.env.vs->advance(0);
        }
        return true;
    }
    // Twenty rounds with no condition, for the cases with nothing to wait for: proving that no
    // call arrives, or letting a screen finish before its picture is taken.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            s.env.vs->advance(0);
        }
    }
};

// Keeps the order of the groups, so comparing the result also checks how they are sorted.
QStringList headers(const ChatFriendListScreen::Grouping &g)
{
    QStringList out;
    for (const auto &grp : g.groups)
        out << grp.header;
    return out;
}

// Flattens the groups into one list of names. Where one group ends and the next begins is lost
// here and is checked through headers() instead.
QStringList members(const ChatFriendListScreen::Grouping &g)
{
    QStringList out;
    for (const auto &grp : g.groups)
        for (const QVariant &i : grp.items)
            out << i.toMap().value("user").toString();
    return out;
}

// Mixes the cases a long list has to lay out. Multiples of 7 get a long name, the others start
// with a letter that cycles through the alphabet (1 gives "Bamigo1", 27 gives "Bamigo27"). Every
// fifth friend is OFFLINE, which leaves 80 of the 100 to be listed, and multiples of 3 have a
// photo path.
QVariantList hundredFriends()
{
    QVariantList out;
    const QStringList statuses{"ONLINE", "BUSY", "AWAY", "OFFLINE", "ONLINE"};
    for (int i = 0; i < 100; ++i) {
        const QString name = (i % 7 == 0) ? QString("Maximiliano_Albuquerque_de_Sá_%1").arg(i)
                                          : QString("%1amigo%2").arg(QChar('A' + i % 26)).arg(i);
        out << friendRecord(name, statuses[i % 5], i % 3 ? QString() : QString("fotos/%1.png").arg(i));
    }
    return out;
}

} // namespace

// Qt Test runs a private slot once for each row that the slot of the same name ending in _data
// supplies, or once if there is no such slot.
class TestChatFriendList : public QObject
{
    Q_OBJECT

private slots:
    void grouping_data()
    {
        QTest::addColumn<QVariantList>("friends");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("online");
        // Names sort by character code, so "Carla" (C is 67) comes before "alice" (a is 97). The
        // header is the initial in upper case, which is why C stands ahead of A. Beto is offline
        // and is missing from both the groups and the count.
        QTest::newRow("upper case first, offline left out")
            << QVariantList{friendRecord("bruno", "ONLINE"), friendRecord("Carla", "BUSY"), friendRecord("alice", "AWAY"),
                            friendRecord("Beto", "OFFLINE")}
            << QStringList{"C", "A", "B"} << QStringList{"Carla", "alice", "bruno"} << 3;
        // "Ana" and "ana" differ in sorting but share the upper-case initial, so they must land
        // under one header and not two.
        QTest::newRow("same initial in both cases")
            << QVariantList{friendRecord("ana", "ONLINE"), friendRecord("Ana", "ONLINE")} << QStringList{"A"}
            << QStringList{"Ana", "ana"} << 2;
        // OFFLINE is what keeps a friend out; a status the client does not know still counts as
        // online.
        QTest::newRow("unknown status is listed")
            << QVariantList{friendRecord("zé", "INVISIBLE")} << QStringList{"Z"} << QStringList{"zé"} << 1;
        // An empty name has no initial to take, so it goes under "#", ahead of the letters.
        QTest::newRow("empty name") << QVariantList{friendRecord("", "ONLINE"), friendRecord("bia", "ONLINE")}
                                    << QStringList{"#", "B"} << QStringList{"", "bia"} << 2;
        QTest::newRow("none") << QVariantList{} << QStringList{} << QStringList{} << 0;
    }
    void grouping()
    {
        QFETCH(QVariantList, friends);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, members);
        QFETCH(int, online);
        const auto g = ChatFriendListScreen::groupFriends(friends);
        // The fetched columns hide the helper functions of the same names; the leading :: reaches
        // the functions.
        QCOMPARE(::headers(g), headers);
        QCOMPARE(::members(g), members);
        QCOMPARE(g.onlineCount, online);
    }

    void statusIcons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("texture");
        QTest::newRow("online") << "ONLINE" << "ico_chatStatus_online";
        QTest::newRow("busy") << "BUSY" << "ico_chatStatus_busy";
        QTest::newRow("away") << "AWAY" << "ico_chatStatus_away";
        QTest::newRow("offline") << "OFFLINE" << "ico_chatStatus_offline";
        // An unknown status keeps its own text but borrows the offline picture, although grouping
        // would list such a friend as online.
        QTest::newRow("other") << "ON" << "ico_chatStatus_offline";
    }
    void statusIcons()
    {
        QFETCH(QString, status);
        QFETCH(QString, texture);
        ChatStatusIcon icon;
        icon.setStatus(status);
        QCOMPARE(icon.getStatus(), status);
        QCOMPARE(icon.textureName(), texture);
    }

    // A client that exists but is still connecting asks for the friends once its
    // connection is up; the reply becomes the groups and the title's count.
    void friendsAskedWhenTheConnectionComesUp_data()
    {
        QTest::addColumn<QVariantList>("friends");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QStringList>("rows");
        // Covers the three kinds of photo value: none for bruno, a relative path for Carla and a
        // full address for alice.
        QTest::newRow("three online")
            << QVariantList{friendRecord("bruno", "ONLINE"), friendRecord("Carla", "BUSY", "fotos/c.png"),
                            friendRecord("alice", "AWAY", "https://cdn.example.com/a.png"), friendRecord("Beto", "OFFLINE")}
            << "Amigos Online (3)" << "" << QStringList{"Carla", "alice", "bruno"};
        // Both this row and the next give a count of 0, so the text for the empty list is what
        // tells having no friends from having none online.
        QTest::newRow("no friends") << QVariantList{} << "Amigos Online (0)" << "Você não possui amigos!" << QStringList{};
        QTest::newRow("none online") << QVariantList{friendRecord("a", "OFFLINE"), friendRecord("b", "OFFLINE")}
                                     << "Amigos Online (0)" << "Você não possui amigos online!" << QStringList{};
    }
    void friendsAskedWhenTheConnectionComesUp()
    {
        QFETCH(QVariantList, friends);
        QFETCH(QString, title);
        QFETCH(QString, empty);
        QFETCH(QStringList, rows);
        ChatWorld w;
        w.rtmp.setReply("chat.getFriends", Reply::result(friends));
        Global::chat = new Chat;
        // Creating the client must not connect it at once, or the screen would not be tested in
        // the connecting state.
        QVERIFY(!Global::chat->isConnected());
        auto *screen = new ChatFriendListScreen;
        w.s.stage->root()->addChild(screen);
        QCOMPARE(screen->header()->title(), QString("Amigos Online"));
        // The title carries no count until the reply is in. Waiting for it to change also works
        // for an empty reply, which adds no rows to wait for.
        QVERIFY(w.pumpUntil([&] { return screen->header()->title() != "Amigos Online"; }));
        QCOMPARE(w.rtmp.callsOf("chat.getFriends").size(), 1);
        QCOMPARE(screen->header()->title(), title);
        QCOMPARE(screen->emptyText(), empty);
        QStringList shown;
        QStringList photos;
        for (auto *r : screen->list()->itemRenderers()) {
            auto *row = static_cast<FriendStatusItemRenderer *>(r);
            shown << row->user();
            photos << row->photo()->url();
        }
        QCOMPARE(shown, rows);
        // Photos follow the sorted rows. A relative path gets the web server in front, a full
        // address stays as it is, and an empty one stays empty instead of becoming the bare server
        // address.
        if (!rows.isEmpty())
            QCOMPARE(photos, QStringList({Global::webServer + "fotos/c.png", "https://cdn.example.com/a.png", ""}));
        screen->dispose();
    }

    // The status screen reads the own record, marks its status and shows its phrase;
    // a tap on a row sends that status, the return key the phrase, and a phrase edited
    // but not entered is sent when the screen is left.
    void ownStatusAndPhrase()
    {
        ChatWorld w;
        w.rtmp.setReply("chat.getMySelf", Reply::result(QVariantMap{{"status", "AWAY"}, {"statusPhrase", "<b>jogando</b>"}}));
        Global::chat = new Chat;
        // Here the connection is up before the screen exists, the opposite of the friend list test
        // above.
        QVERIFY(w.pumpUntil([&] { return Global::chat->isConnected(); }));
        auto *screen = new ChatConfigurationScreen;
        w.s.stage->root()->addChild(screen);
        QVERIFY(w.pumpUntil([&] { return screen->_buttonAway->isSelected(); }));
        QCOMPARE(w.rtmp.callsOf("chat.getMySelf").size(), 1);
        // Exactly one row may be marked, so the others are checked as well.
        for (auto *row : screen->rows())
            QCOMPARE(row->isSelected(), row == screen->_buttonAway);
        QCOMPARE(screen->phraseInput()->text(), QString("<b>jogando</b>"));
        // The own photo stands on the band with a drop shadow.
        QVERIFY(qobject_cast<DropShadowFilter *>(screen->photo()->graphicsEffect()));

        // Counting from here keeps status calls made before the taps out of the result.
        const int statusBefore = int(w.rtmp.callsOf("chat.setUserStatus").size());
        screen->chooseStatus(screen->_buttonBusy);
        // Choosing the same status again is sent again, hence the wait for two more calls.
        screen->chooseStatus(screen->_buttonBusy);
        QVERIFY(w.pumpUntil([&] { return w.rtmp.callsOf("chat.setUserStatus").size() == statusBefore + 2; }));
        QCOMPARE(w.rtmp.callsOf("chat.setUserStatus").last().args.value(0).toString(), QString("BUSY"));
        for (auto *row : screen->rows())
            QCOMPARE(row->isSelected(), row == screen->_buttonBusy);

        // Clearing the phrase is a change like any other: the empty text has to reach the server.
        screen->phraseInput()->setText(QString());
        screen->enterPhrase();
        QVERIFY(w.pumpUntil([&] { return w.rtmp.callsOf("chat.setUserStatusPhrase").size() == 1; }));
        QCOMPARE(w.rtmp.callsOf("chat.setUserStatusPhrase").last().args.value(0).toString(), QString());

        screen->phraseInput()->setText("volto já");
        screen->dispose();
        QVERIFY(w.pumpUntil([&] { return w.rtmp.callsOf("chat.setUserStatusPhrase").size() == 2; }));
        QCOMPARE(w.rtmp.callsOf("chat.setUserStatusPhrase").last().args.value(0).toString(), QString("volto já"));
    }

    void statusScreenWithoutConnectionSendsNothing()
    {
        ChatWorld w;
        // The connect request is left unanswered, so the client stays in the connecting state for
        // the whole test.
        w.rtmp.setConnectAction(RtmpTestServer::ConnectAction::Ignore);
        Global::chat = new Chat;
        auto *screen = new ChatConfigurationScreen;
        w.s.stage->root()->addChild(screen);
        screen->chooseStatus(screen->_buttonOnline);
        // The choice is marked at once and does not wait for the server.
        QVERIFY(screen->_buttonOnline->isSelected());
        screen->phraseInput()->setText("x");
        screen->enterPhrase();
        screen->dispose();
        w.settle();
        QVERIFY(w.rtmp.callsOf("chat.getMySelf").isEmpty());
        QVERIFY(w.rtmp.callsOf("chat.setUserStatusPhrase").isEmpty());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("portrait") << 480 << 800;
        QTest::newRow("landscape") << 1280 << 720;
    }
    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString tag = QString("%1x%2").arg(width).arg(height);
        // Each pass builds its own ChatWorld, because the friends reply must be set before the
        // client connects.
        for (const bool empty : {false, true}) {
            ChatWorld w(width, height);
            w.rtmp.setReply("chat.getFriends", Reply::result(empty ? QVariantList{} : hundredFriends()));
            w.rtmp.setReply("chat.getMySelf", Reply::result(QVariantMap{{"status", "ONLINE"}, {"statusPhrase", "Bora jogar um Buraco?"}}));
            Global::chat = new Chat;
            auto *screen = new ChatFriendListScreen;
            w.s.stage->root()->addChild(screen);
            QVERIFY(w.pumpUntil([&] { return screen->header()->title() != "Amigos Online"; }));
            w.settle();
            w.s.shot(QString("chatFriendList-%1-%2").arg(empty ? "empty" : "100").arg(tag));
            screen->dispose();
            // The configuration screen does not depend on the friends, so one picture per size is
            // enough.
            if (empty)
                continue;
            auto *config = new ChatConfigurationScreen;
            w.s.stage->root()->addChild(config);
            QVERIFY(w.pumpUntil([&] { return config->_buttonOnline->isSelected(); }));
            w.settle();
            w.s.shot("chatConfigScreen-" + tag);
            config->dispose();
        }
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestChatFriendList)
#include "tst_ChatFriendList.moc"
