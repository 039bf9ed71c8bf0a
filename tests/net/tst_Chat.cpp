/*
 * Runs Chat against a fake transport and a fake screen, so that both directions can be followed.
 * Calls made on a Chat are read back from the transport's list of sent commands, and replies or
 * server calls are fed in through the same transport to see what reaches the callbacks, the screen
 * and the log. Chat takes its user, server address and screen from process-wide state, so
 * ChatFixture has to be constructed before the Chat and outlive it. Most tests raise
 * ConnectSuccess first, because Chat sends nothing until then.
 */
#include <QtTest>

#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/Chat.h"
#include "net/ChatUi.h"
#include "net/NetLog.h"
#include "net/PeerLog.h"
#include "tst_NetConnectionFake.h"

namespace {
const QString CHAT_SERVER = QStringLiteral("rtmp://chat.test/lumPavetaChat");
// connectsAndGoesOnline() searches the log for this text, so it must not be something that could
// turn up in a log line for another reason.
const QString SECRET = QStringLiteral("Seg-r3do!");

// Answers Chat's questions about the screen from fields a test sets, and records what Chat does to
// it. Nothing is linked behind the scenes: a test that needs a conversation on screen has to set
// both shown and conversationWith.
class FakeChatUi : public ChatUi
{
public:
    void playMessageSound() override { ++sounds; }
    bool hasTabBar() const override { return tabBar; }
    QString chatCounterText() const override { return counter; }
    void setChatCounterText(const QString &t) override { counter = t; }
    Shown shownScreen() const override { return shown; }
    // The friend's name is given only while the conversation is on screen, otherwise the answer is
    // empty, even if conversationWith is set.
    QString conversationUser() const override { return shown == Shown::Conversation ? conversationWith : QString(); }
    // Keeps the message text alone; who sent it is not recorded.
    void conversationMessageReceived(const QVariantMap &, const QVariantMap &m) override { rows << m.value("message").toString(); }
    void friendListStatusChanged(const QVariantMap &u) override { statusOf << u.value("username").toString(); }

    int sounds = 0;
    bool tabBar = true;
    // The counter is the text of a label, not a number. Chat has to read it, add one and write it
    // back, so tests can also start from text that is no number.
    QString counter = QStringLiteral("0");
    Shown shown = Shown::Other;
    QString conversationWith;
    QStringList rows;
    QStringList statusOf;
};

// Sets up what Chat reads from process-wide state and clears it again. Declared before the Chat in
// each test, it is destroyed after it, so the screen and the transports are still there while the
// Chat shuts down.
struct ChatFixture {
    ScopedFakeTransports fakes;
    FakeChatUi ui;
    ChatFixture(bool withConfig = true)
    {
        // The user has to be in place before a Chat is made, since its constructor already
        // connects with this name and password.
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword(SECRET);
        Global::siteUser = user;
        if (withConfig) {
            Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
            Global::appServerConfig->setChatServer(CHAT_SERVER);
        } else {
            // The reset is explicit so that no configuration from elsewhere can remain: without
            // one, Chat has no server address to connect to.
            Global::appServerConfig.reset();
        }
        Chat::setUi(&ui);
    }
    ~ChatFixture()
    {
        Chat::setUi(nullptr);
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }
};
} // namespace

class tst_Chat : public QObject
{
    Q_OBJECT
private slots:
    // A new client connects to the configured chat server with the user's name and
    // password; no log line holds the password. Its success sets the own status ONLINE.
    void connectsAndGoesOnline()
    {
        ChatFixture fx;
        // The trace is shared by all tests and only grows, so the search below is limited to the
        // part written after this point.
        const qint64 logBefore = Debug::traces().size();
        Chat chat;
        // last() is the transport made most recently, so it is fetched after the Chat has been
        // constructed.
        FakeTransport *t = fx.fakes.last();
        QCOMPARE(chat.connection(), t);
        QCOMPARE(t->uri(), CHAT_SERVER);
        QCOMPARE(t->connectArgs, (QVariantList{"ana", SECRET}));
        QCOMPARE(chat.user(), QStringLiteral("ana"));
        QVERIFY(t->sent.isEmpty());

        t->raise(NetStatus::ConnectSuccess);
        QCOMPARE(t->commands(), QStringList{"chat.setUserStatus"});
        QCOMPARE(t->sent[0].args, QVariantList{"ONLINE"});
        // The status is sent without asking for a reply, so no callback is left waiting for one.
        QVERIFY(!t->sent[0].withReply);

        // Going down must not send another status: the count stays at the one command sent on
        // success.
        t->raise(NetStatus::Closed);
        QCOMPARE(t->sent.size(), 1);
        const QString log = Debug::traces().mid(logBefore);
        // These two checks show that the connect really was logged. Without them an empty log
        // would also pass the search for the password.
        QVERIFY(log.contains("ana"));
        QVERIFY(log.contains(CHAT_SERVER));
        QVERIFY(!log.contains(SECRET));
    }

    void withoutConfigurationNoConnect()
    {
        ChatFixture fx(false);
        Chat chat;
        // The user name is known even without a configuration. A transport is created as well, but
        // its connect is never called.
        QCOMPARE(chat.user(), QStringLiteral("ana"));
        QCOMPARE(fx.fakes.last()->connectCount, 0);
    }

    // Before the connect succeeded (and after the connection went down) nothing is
    // sent, callbacks never run, and a message is reported as not sent.
    void callsWhileDown()
    {
        ChatFixture fx;
        Chat chat;
        FakeTransport *t = fx.fakes.last();
        // Shared by all the callbacks below, so a single wrongly run callback is enough to fail
        // the final check.
        bool ran = false;
        chat.getFriends([&](const QVariant &) { ran = true; });
        chat.getHistory("bia", [&](const QVariant &) { ran = true; });
        // sendMessage() is the call that tells its caller whether the command went out; false here
        // means the text was not sent and will not be queued for later.
        QVERIFY(!chat.sendMessage("bia", "oi", [&](const QVariant &) { ran = true; }));
        chat.setUserStatusPhrase("aqui");
        QVERIFY(t->sent.isEmpty());

        t->raise(NetStatus::ConnectSuccess);
        QVERIFY(chat.sendMessage("bia", "oi", {}));
        t->raise(NetStatus::Failed);
        // Drops the status and the message sent while the connection was up, so that the check for
        // an empty list covers only the calls made after the failure.
        t->sent.clear();
        QVERIFY(!chat.sendMessage("bia", "de novo", [&](const QVariant &) { ran = true; }));
        chat.getMySelf([&](const QVariant &) { ran = true; });
        QVERIFY(t->sent.isEmpty());
        QVERIFY(!ran);
    }

    // Every call member sends its method with its arguments; replies reach the callback.
    void callMembers()
    {
        ChatFixture fx;
        Chat chat;
        FakeTransport *t = fx.fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        // Removes the ONLINE status sent on connecting. After this, the index of a sent command
        // matches the order of the calls below, which the numbers in the argument checks and
        // replies rely on.
        t->sent.clear();
        QVariantList got;
        auto keep = [&](const QVariant &v) { got << v; };
        chat.getFriends(keep);
        chat.getHistory("bia", keep);
        chat.sendMessage("bia", "tudo bem?", keep);
        chat.getMySelf(keep);
        chat.setUserStatus(Chat::STATUS_BUSY);
        chat.setUserStatusPhrase("jogando");
        chat.inviteToPlayFromChat("B", "bia");
        chat.blockUser("eve");
        chat.removeFriend("cid");
        chat.addFriend("dan");
        chat.clearFriendHistory("bia");
        chat.disconnectChat();
        chat.ping();
        QCOMPARE(t->commands(), (QStringList{"chat.getFriends", "chat.getHistory", "chat.sendMessage", "chat.getMySelf",
                                             "chat.setUserStatus", "chat.setUserStatusPhrase", "chat.inviteToPlayFromChat",
                                             "chat.blockUser", "chat.removeFriend", "chat.addFriend", "chat.clearFriendHistory",
                                             "chat.disconnect", "chat.ping"}));
        QCOMPARE(t->sent[1].args, QVariantList{"bia"});
        QCOMPARE(t->sent[2].args, (QVariantList{"bia", "tudo bem?"}));
        QCOMPARE(t->sent[4].args, QVariantList{"BUSY"});
        QCOMPARE(t->sent[6].args, (QVariantList{"B", "bia"}));

        const QVariantList friends{QVariantMap{{"username", "bia"}, {"profilePhoto", "p/bia.png"}, {"status", "AWAY"}}};
        const QVariantMap history{{"messages", QVariantList{QVariantMap{{"sender", "bia"}, {"message", "oi"}}}}};
        // The second argument is the list of result values. The inner QVariant makes the friend
        // list a single value in it, instead of the friends themselves becoming the results.
        t->reply(0, QVariantList{QVariant(friends)});
        t->reply(1, {history});
        t->reply(2, {true});
        t->reply(3, {QVariantMap{{"status", "ONLINE"}, {"statusPhrase", "livre"}}});
        // Four of the calls were given a callback and each has had its reply, so exactly four
        // values arrive, in the order of the replies.
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0], QVariant(friends));
        QCOMPARE(got[1], QVariant(history));
        QCOMPARE(got[3].toMap().value("statusPhrase").toString(), QStringLiteral("livre"));
    }

    // The replies the screens read are checked: a reply of the wrong kind never reaches
    // the callback; a bad entry is left out of its list.
    void checkedReplies_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("reply");
        // One entry for each time the callback runs. An empty list therefore means it was not
        // called at all, which differs from being called with an empty result.
        QTest::addColumn<QVariantList>("delivered");
        const QVariantMap bia{{"username", "bia"}, {"profilePhoto", "p/bia.png"}, {"status", "ONLINE"}};
        const QVariantMap oi{{"sender", "bia"}, {"message", "oi"}};
        QTest::newRow("friends") << "getFriends" << QVariant(QVariantList{bia}) << QVariantList{QVariantList{bia}};
        // Of the four entries, "cid" is not a record, the third has no username, and dan's status
        // is a number. Only bia is left, and the callback still runs.
        QTest::newRow("friends, bad entries left out")
            << "getFriends"
            << QVariant(QVariantList{bia, "cid", QVariantMap{{"status", "AWAY"}}, QVariantMap{{"username", "dan"}, {"status", 3.0}}})
            << QVariantList{QVariantList{bia}};
        QTest::newRow("friends no list") << "getFriends" << QVariant(bia) << QVariantList{};
        QTest::newRow("history") << "getHistory" << QVariant(QVariantMap{{"messages", QVariantList{oi}}})
                                 << QVariantList{QVariantMap{{"messages", QVariantList{oi}}}};
        QTest::newRow("history, bad message left out")
            << "getHistory" << QVariant(QVariantMap{{"messages", QVariantList{oi, QVariantMap{{"sender", "bia"}, {"message", 1.0}}}}})
            << QVariantList{QVariantMap{{"messages", QVariantList{oi}}}};
        // A record without the messages key is a reply of the wrong kind, not an empty history, so
        // nothing is delivered.
        QTest::newRow("history without messages") << "getHistory" << QVariant(QVariantMap{}) << QVariantList{};
        QTest::newRow("history no record") << "getHistory" << QVariant("oi") << QVariantList{};
        QTest::newRow("myself") << "getMySelf" << QVariant(QVariantMap{{"status", "BUSY"}, {"statusPhrase", "jogando"}})
                                << QVariantList{QVariantMap{{"status", "BUSY"}, {"statusPhrase", "jogando"}}};
        // There is no list to leave an entry out of here, so one field of the wrong type rejects
        // the whole record.
        QTest::newRow("myself bad phrase") << "getMySelf" << QVariant(QVariantMap{{"status", "BUSY"}, {"statusPhrase", QVariantList{}}})
                                           << QVariantList{};
        QTest::newRow("myself no record") << "getMySelf" << QVariant(true) << QVariantList{};
    }
    void checkedReplies()
    {
        QFETCH(QString, member);
        QFETCH(QVariant, reply);
        QFETCH(QVariantList, delivered);
        ChatFixture fx;
        Chat chat;
        FakeTransport *t = fx.fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        QVariantList got;
        auto keep = [&](const QVariant &v) { got << v; };
        if (member == "getFriends")
            chat.getFriends(keep);
        else if (member == "getHistory")
            chat.getHistory("bia", keep);
        else
            chat.getMySelf(keep);
        // The position is looked up by name because the status sent on connecting comes before the
        // command in the list.
        t->reply(t->indexOf("chat." + member), {reply});
        QCOMPARE(got, delivered);
    }

    // A received message sounds; it counts as unread only away from the chat screens and
    // reaches the conversation only when it is from the friend on screen.
    void messageReceived_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("tabBar");
        QTest::addColumn<QString>("conversationWith");
        QTest::addColumn<QString>("counterBefore");
        QTest::addColumn<QString>("counterAfter");
        QTest::addColumn<QStringList>("rows");
        using S = ChatUi::Shown;
        // The enum is stored as an int, which QtTest can hold in a column without registering a
        // type, and is cast back in messageReceived().
        QTest::newRow("lobby") << int(S::Other) << true << "" << "2" << "3" << QStringList{};
        // A label that is not a number counts as zero, so the first unread message makes it "1".
        QTest::newRow("lobby, counter not a number") << int(S::Other) << true << "" << "" << "1" << QStringList{};
        // With no tab bar there is no counter to show, so the text stays at "2" although the
        // message arrived away from the chat screens.
        QTest::newRow("no tab bar") << int(S::Other) << false << "" << "2" << "2" << QStringList{};
        QTest::newRow("friend list") << int(S::ChatFriendList) << true << "" << "2" << "2" << QStringList{};
        QTest::newRow("conversation with sender") << int(S::Conversation) << true << "bia" << "0" << "0" << QStringList{"olá"};
        // A conversation with someone else is treated like being elsewhere: bia's message adds to
        // the counter and no row appears in cid's conversation.
        QTest::newRow("conversation with other") << int(S::Conversation) << true << "cid" << "0" << "1" << QStringList{};
    }
    void messageReceived()
    {
        QFETCH(int, shown);
        QFETCH(bool, tabBar);
        QFETCH(QString, conversationWith);
        QFETCH(QString, counterBefore);
        QFETCH(QString, counterAfter);
        QFETCH(QStringList, rows);
        ChatFixture fx;
        fx.ui.shown = ChatUi::Shown(shown);
        fx.ui.tabBar = tabBar;
        fx.ui.conversationWith = conversationWith;
        fx.ui.counter = counterBefore;
        Chat chat;
        FakeTransport *t = fx.fakes.last();
        t->raise(NetStatus::ConnectSuccess);
        t->serverCalls("onMessageReceived", {QVariantMap{{"username", "bia"}, {"status", "ONLINE"}}, QVariantMap{{"message", "olá"}}});
        // Expected in every row: the sound depends neither on the screen nor on the tab bar.
        QCOMPARE(fx.ui.sounds, 1);
        QCOMPARE(fx.ui.counter, counterAfter);
        QCOMPARE(fx.ui.rows, rows);
    }

    // Server calls with bad records or too few arguments are dropped.
    void badServerCalls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("no message record") << "onMessageReceived" << QVariantList{QVariantMap{{"username", "bia"}}, "olá"};
        QTest::newRow("user without name") << "onMessageReceived" << QVariantList{QVariantMap{}, QVariantMap{{"message", "x"}}};
        // The type of each field is checked too: a number is not turned into text but makes the
        // whole call invalid.
        QTest::newRow("message no text") << "onMessageReceived"
                                         << QVariantList{QVariantMap{{"username", "bia"}}, QVariantMap{{"message", 5.0}}};
        QTest::newRow("too few") << "onMessageReceived" << QVariantList{QVariantMap{{"username", "bia"}}};
        QTest::newRow("status no record") << "onUserStatusChanged" << QVariantList{"bia"};
    }
    void badServerCalls()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        ChatFixture fx;
        // Status changes are passed on only while the friend list is shown. On any other screen
        // the bad status call would leave no trace even if it were accepted, and the check would
        // prove nothing.
        fx.ui.shown = ChatUi::Shown::ChatFriendList;
        Chat chat;
        fx.fakes.last()->serverCalls(name, args);
        QCOMPARE(fx.ui.sounds, 0);
        QCOMPARE(fx.ui.counter, QStringLiteral("0"));
        QVERIFY(fx.ui.statusOf.isEmpty());
    }

    // A chat server that floods bad or unknown calls: the first few lines, one that
    // says the rest are counted, the count when the client goes; no line carries
    // more than a prefix of the server's text. A long chat message is cut too.
    void floodOfBadCalls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("unknown, long name") << QString(60000, QLatin1Char('n')) << QVariantList{};
        QTest::newRow("too few arguments") << "onMessageReceived" << QVariantList{};
        QTest::newRow("no user record") << "onUserStatusChanged" << QVariantList{QString(60000, QLatin1Char('u'))};
    }
    void floodOfBadCalls()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        ChatFixture fx;
        NetLog::Capture log;
        {
            // The inner scope destroys the Chat while the capture still runs, because the line
            // with the final count is written only when the Chat goes.
            Chat chat;
            // Removes the lines written while the Chat was being made, so that the counts below
            // cover the flood alone.
            log.clear();
            for (int i = 0; i < 5000; ++i)
                fx.fakes.last()->serverCalls(name, args);
            // After 5000 calls there are defaultLimit ordinary lines and one that announces the
            // counting. Leaving the scope adds the total, hence one more line below.
            QCOMPARE(log.lines().size(), PeerLog::defaultLimit + 1);
        }
        QCOMPARE(log.lines().size(), PeerLog::defaultLimit + 2);
        // The total covers just the calls that got no line of their own: all 5000 less the
        // defaultLimit already written.
        QVERIFY(log.lines().last().contains(QStringLiteral("%1 more").arg(5000 - PeerLog::defaultLimit)));
        // The names and arguments run to 60000 characters, so the bound holds only if each line
        // takes a short piece of them. The failure message is cut as well.
        for (const QString &line : log.lines())
            QVERIFY2(line.size() < 400, qPrintable(line.left(200)));
    }
    void longMessageCut()
    {
        ChatFixture fx;
        NetLog::Capture log;
        Chat chat;
        const QString text(100000, QLatin1Char('m'));
        fx.fakes.last()->serverCalls("onMessageReceived", {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", text}}});
        QVERIFY(log.contains("Chat.onMessageReceived - user = "));
        // The 40 characters of leeway are for whatever a line holds besides the text cut at
        // maxLineLength.
        for (const QString &line : log.lines())
            QVERIFY(line.size() <= NetLog::maxLineLength + 40);
        QCOMPARE(fx.ui.sounds, 1); // cut in the log only
    }

    // Both rows send the same status change; only the screen differs, and away from the friend
    // list the change must not reach it.
    void statusChanged_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("friend list") << int(ChatUi::Shown::ChatFriendList) << QStringList{"bia"};
        QTest::newRow("lobby") << int(ChatUi::Shown::Other) << QStringList{};
    }
    void statusChanged()
    {
        QFETCH(int, shown);
        QFETCH(QStringList, expected);
        ChatFixture fx;
        fx.ui.shown = ChatUi::Shown(shown);
        Chat chat;
        FakeTransport *t = fx.fakes.last();
        // The return value says whether the name is a known client call, not whether it had an
        // effect: it is true in the lobby too, where the screen hears nothing. onBWDone is
        // likewise accepted without a visible result, while an unknown name gives false.
        QVERIFY(chat.invokeClientCall("onUserStatusChanged", {QVariantMap{{"username", "bia"}, {"status", "BUSY"}}}));
        QVERIFY(chat.invokeClientCall("onBWDone", {QVariantMap{}}));
        QVERIFY(!chat.invokeClientCall("formatDisk", {}));
        QCOMPARE(fx.ui.statusOf, expected);
        Q_UNUSED(t);
    }
};

QTEST_GUILESS_MAIN(tst_Chat)
#include "tst_Chat.moc"
