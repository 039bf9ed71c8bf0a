/*
 * Drives the private chat as a user and a server would: conversations opened from the friend list,
 * history, sending, incoming messages, scrolling, the soft keyboard and the tab bar. ChatApp wires
 * a navigator, a local RTMP server and the signed-in user "ana"; NavigatorChatUi carries calls
 * from the chat client to whichever screen is active. Most tests start with openWithBia(), then
 * type through input() and send() or let the server speak through callClient() and replyTo(), and
 * read the outcome from the rows. Chat's ui and the navigation's tab bar are shared state that
 * ChatApp sets and must clear again.
 */
#include "SocialStage.h"

#include "FakeSoftKeyboard.h"
#include "RtmpTestServer.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "engine/TextField.h"
#include "net/Chat.h"
#include "net/ChatUi.h"
#include "engine/Quad.h"
#include "ui/navigation/ScreenNavigator.h"
#include "social/ChatFriendListScreen.h"
#include "social/ChatScreen.h"
#include "social/ChatStatusIcon.h"
#include "social/FriendStatusItemRenderer.h"
#include "social/PrivateChatFloodGuard.h"
#include "social/PrivateChatMessageRow.h"
#include "social/SocialNavigation.h"
#include "ui/Button.h"
#include "ui/Header.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/ScrollContainer.h"
#include "ui/TabBar.h"

#include <QDeadlineTimer>
#include <QtTest>

using Reply = RtmpTestServer::Reply;

namespace {

// The shape of a history entry. A sender equal to the signed-in "ana" makes an own row. Live
// messages come differently, as one map for the user and one for the message.
QVariantMap msg(const QString &sender, const QString &text)
{
    return {{"sender", sender}, {"message", text}};
}

// The screens' side of the chat client, as the app wires it: the unread counter and
// the chat screens of the navigator.
struct NavigatorChatUi : ChatUi
{
    // Used without a null check, so it has to be set before the chat client can call in; ChatApp
    // does that just before Chat::setUi().
    ScreenNavigator *nav = nullptr;
    // Kept as text, as the ui interface passes it; a test sees one counted message as "1".
    QString counter = QStringLiteral("0");
    void playMessageSound() override {}
    bool hasTabBar() const override { return true; }
    QString chatCounterText() const override { return counter; }
    void setChatCounterText(const QString &t) override { counter = t; }
    // Goes by screen id. Any other screen, the chat configuration included, counts as Other.
    Shown shownScreen() const override
    {
        const QString id = nav->activeScreenID();
        return id == "chat" ? Shown::Conversation : id == "chatFriendList" ? Shown::ChatFriendList : Shown::Other;
    }
    // Empty when the active screen is not a conversation, so no friend's name matches by accident.
    QString conversationUser() const override
    {
        auto *c = qobject_cast<ChatScreen *>(nav->activeScreen());
        return c ? c->getUser() : QString();
    }
    // The message reaches the screen only while a conversation is active; otherwise the cast gives
    // null and the call does nothing.
    void conversationMessageReceived(const QVariantMap &u, const QVariantMap &m) override
    {
        if (auto *c = qobject_cast<ChatScreen *>(nav->activeScreen()))
            c->messageReceived(u, m);
    }
    void friendListStatusChanged(const QVariantMap &u) override
    {
        if (auto *l = qobject_cast<ChatFriendListScreen *>(nav->activeScreen()))
            l->statusChanged(u);
    }
};

// A navigator with the social screens, a main tab bar, the chat server and a
// connected chat client for the user "ana".
struct ChatApp
{
    SocialStage s;
    RtmpTestServer rtmp;
    ScreenNavigator *nav = nullptr;
    // A plain Quad is enough where a test asks only whether the bar is visible;
    // tabBarFollowsTheScreen() puts a real TabBar in its place.
    Quad *tabBar = nullptr;
    NavigatorChatUi ui;

    explicit ChatApp(int w = 480, int h = 800) : s(w, h)
    {
        QVERIFY(rtmp.listen());
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("s3nha-chat");
        user->setPhoto("fotos/ana.png");
        Global::siteUser = user;
        Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
        Global::appServerConfig->setChatServer(rtmp.url("lumPavetaChat"));
        nav = new ScreenNavigator;
        s.stage->root()->addChild(nav);
        nav->setSize(w, h);
        SocialNavigation::install(nav, "BFS");
        tabBar = new Quad(w, 50, Qt::darkGray);
        s.stage->root()->addChild(tabBar);
        // Handed over as a function, not as a pointer, so that the bar can be exchanged later. The
        // lambda holds this object and must be dropped before it dies.
        SocialNavigation::setTabBar([this]() -> Sprite * { return tabBar; });
        ui.nav = nav;
        Chat::setUi(&ui);
    }
    // The order matters. The ui is detached first, so deleting the client cannot call into it;
    // then the navigation lets go of the navigator and of the lambda that holds this object. The
    // stage and the server are members and go after this body has run.
    ~ChatApp()
    {
        Chat::setUi(nullptr);
        delete Global::chat;
        Global::chat = nullptr;
        SocialNavigation::setNavigator(nullptr);
        SocialNavigation::setTabBar({});
        Global::siteUser.reset();
        Global::appServerConfig.reset();
    }
    // Waits in real time for at most 10 s while the stage's clock stands still. A scroll that
    // starts during the wait is therefore still at its beginning when this returns, which
    // newestRowScrollsInAndStopsAtTheEnd() relies on.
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
    // Gives calls that should have no effect the time to arrive, since there is no condition to
    // wait for.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            s.env.vs->advance(0);
        }
    }
    // Takes the first connection the server saw, so a client must have connected before this is
    // called. Later connections are not considered.
    int peer() const { return rtmp.callsOf("connect").first().peer; }
    // Opens the conversation with bia from the friend list, as a tap does.
    ChatScreen *openWithBia(const QVariantList &history)
    {
        // Both replies are set before the client exists. The names sort as bia, cid, so the first
        // row of the list is bia.
        rtmp.setReply("chat.getFriends", Reply::result(QVariantList{
            QVariantMap{{"username", "bia"}, {"profilePhoto", "fotos/bia.png"}, {"status", "ONLINE"}},
            QVariantMap{{"username", "cid"}, {"profilePhoto", ""}, {"status", "AWAY"}}}));
        rtmp.setReply("chat.getHistory", Reply::result(QVariantMap{{"messages", history}}));
        Global::chat = new Chat;
        // QVERIFY cannot be used in a function that returns a pointer, so a failed step prints a
        // warning and returns null; callers check the result before they use it.
        if (!pumpUntil([&] { return Global::chat->isConnected(); })) {
            qWarning("chat not connected");
            return nullptr;
        }
        auto *list = qobject_cast<ChatFriendListScreen *>(nav->showScreen("chatFriendList"));
        if (!list || !pumpUntil([&] { return list->list()->itemRenderers().size() == 2; })) {
            qWarning("no friend rows");
            return nullptr;
        }
        // The tap goes through the row itself, so opening the conversation is tested along with
        // its content.
        list->list()->itemRenderers().first()->press();
        list->list()->itemRenderers().first()->release(true);
        auto *chat = qobject_cast<ChatScreen *>(nav->activeScreen());
        // The input becoming enabled is taken as the sign that the conversation is ready for use.
        if (!chat || !pumpUntil([&] { return chat->input()->isEnabled(); })) {
            qWarning("no chat screen %p", (void *)chat);
            return nullptr;
        }
        settle();
        s.env.vs->advance(1); // the history is scrolled to its end a millisecond after it arrives
        return chat;
    }
};

// Puts the side and the text into one string, such as "them:m1", so that a single comparison
// checks order, sender and wording.
QStringList texts(ChatScreen *c)
{
    QStringList out;
    for (auto *r : c->rows())
        out << (r->isOwn() ? "me:" : "them:") + r->text();
    return out;
}

} // namespace

class TestChatScreen : public QObject
{
    Q_OBJECT

private slots:
    void floodGuard()
    {
        // True means refused. Three messages pass (0, 100, 200) and the fourth at 300 is refused.
        // The pause ends at 5300, which is 5000 after that first refusal; the attempts at 400 and
        // 5299 do not extend it. After the pause four pass, 5300 to 5303, before 5304 is refused.
        PrivateChatFloodGuard g(0);
        QList<bool> refused;
        for (qint64 t : {0, 100, 200, 300, 400, 5299, 5300, 5301, 5302, 5303, 5304})
            refused << g.maxMessagesOnChatReached(t);
        QCOMPARE(refused, QList<bool>({false, false, false, true, true, true, false, false, false, false, true}));
    }

    // The history comes newest first and shows oldest first, received texts plain;
    // the conversation is scrolled to its end and never past it.
    void historyInOrder()
    {
        ChatApp app;
        QVariantList history{msg("bia", "m3 <b>negrito</b>"), msg("ana", "m2"), msg("bia", "m1")};
        // Prepending makes each of these newer than the three above, so "mais 29" leads the reply
        // and m1, m2, m3 must be the first rows shown. The 30 extra messages also make the
        // conversation taller than its area, without which the scroll checks below would prove
        // nothing.
        for (int i = 0; i < 30; ++i)
            history.prepend(msg(i % 2 ? "ana" : "bia", QString("mais %1").arg(i)));
        ChatScreen *chat = app.openWithBia(history);
        QVERIFY(chat);
        QCOMPARE(chat->getUser(), QString("bia"));
        QCOMPARE(chat->header()->title(), QString("bia"));
        QCOMPARE(app.rtmp.callsOf("chat.getHistory").last().args.value(0).toString(), QString("bia"));
        const QStringList shown = texts(chat);
        QCOMPARE(shown.mid(0, 3), QStringList({"them:m1", "me:m2", "them:m3 <b>negrito</b>"}));
        QVERIFY(!chat->rows().at(2)->isRichText());
        QVERIFY(chat->messageArea()->maxVerticalScrollPosition() > 0);
        QCOMPARE(chat->messageArea()->verticalScrollPosition(), chat->messageArea()->maxVerticalScrollPosition());
        QVERIFY(!app.tabBar->isVisible());
    }

    void sending()
    {
        ChatApp app;
        QList<RtmpTestServer::Call> held;
        // The second argument is the text. "falha" gets an error at once; other texts get no
        // answer, so the test decides through replyTo() when the server confirms them.
        app.rtmp.setReply("chat.sendMessage", [&](int, const QVariantList &args) {
            if (args.value(1).toString() == "falha")
                return Reply::error(QVariantMap{{"code", "NetConnection.Call.Failed"}});
            return Reply::none();
        });
        ChatScreen *chat = app.openWithBia({});
        QVERIFY(chat);
        QVERIFY(chat->rows().isEmpty());

        // A blank text is dropped before it reaches the flood guard. If it counted, "falha" below
        // would be the fourth attempt and would be refused instead of sent.
        chat->input()->setText(" ");
        chat->send();
        app.settle();
        QVERIFY(app.rtmp.callsOf("chat.sendMessage").isEmpty());

        // Typed while the answer is on its way: the new text stays in the input.
        chat->input()->setText("<i>oi</i>  ");
        chat->send();
        QVERIFY(app.pumpUntil([&] { return app.rtmp.callsOf("chat.sendMessage").size() == 1; }));
        // The text travels exactly as typed, with its markup and trailing spaces.
        QCOMPARE(app.rtmp.callsOf("chat.sendMessage").last().args, QVariantList({"bia", "<i>oi</i>  "}));
        // The row appears with the server's answer, not with the tap on send.
        QVERIFY(chat->rows().isEmpty());
        chat->input()->setText("tudo bem?");
        app.rtmp.replyTo(app.rtmp.callsOf("chat.sendMessage").last(), Reply::result(QVariant()));
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 1; }));
        QCOMPARE(texts(chat), QStringList({"me:<i>oi</i>  "}));
        QVERIFY(!chat->rows().first()->isRichText());
        QCOMPARE(chat->input()->text(), QString("tudo bem?"));

        // This time the input still holds the sent text when the answer comes, so it is cleared.
        chat->send();
        QVERIFY(app.pumpUntil([&] { return app.rtmp.callsOf("chat.sendMessage").size() == 2; }));
        app.rtmp.replyTo(app.rtmp.callsOf("chat.sendMessage").last(), Reply::result(QVariant()));
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 2; }));
        QCOMPARE(chat->input()->text(), QString());

        // An error answer keeps the text and says the message did not go.
        chat->input()->setText("falha");
        chat->send();
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 3; }));
        QCOMPARE(chat->rows().last()->text(), ChatScreen::NOT_SENT_MESSAGE);
        QCOMPARE(chat->input()->text(), QString("falha"));

        // The fourth attempt within the window is refused with the alert.
        chat->input()->setText("de novo");
        chat->send();
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 4; }));
        QCOMPARE(chat->rows().last()->text(), PrivateChatFloodGuard::ALERT_MESSAGE);
        // The alert is the one row shown as rich text; the user's own words above were plain.
        QVERIFY(chat->rows().last()->isRichText());
        QCOMPARE(chat->input()->text(), QString("de novo"));
        // The three calls are "<i>oi</i>  ", "tudo bem?" and "falha". The refused attempt never
        // left the client.
        QCOMPARE(app.rtmp.callsOf("chat.sendMessage").size(), 3);
    }

    void notConnectedSendsNothingAndSaysSo()
    {
        ChatApp app;
        ChatScreen *chat = app.openWithBia({});
        QVERIFY(chat);
        app.rtmp.closePeer(app.peer());
        // The client has to notice the closed connection first; until then send() would still take
        // it as connected.
        QVERIFY(app.pumpUntil([&] { return !Global::chat->isConnected(); }));
        chat->input()->setText("alguém?");
        chat->send();
        // No events are pumped after send(), so the notice must be added within the call itself.
        QCOMPARE(texts(chat), QStringList({"me:" + ChatScreen::NOT_SENT_MESSAGE}));
        QCOMPARE(chat->input()->text(), QString("alguém?"));
    }

    // A message from the friend of the conversation shows; one from another friend is
    // counted on the badge. Presence changes leave the friend list as loaded.
    void incomingMessagesAndPresence()
    {
        ChatApp app;
        ChatScreen *chat = app.openWithBia({});
        QVERIFY(chat);
        app.rtmp.callClient(app.peer(), "onMessageReceived", {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", "<b>oi</b>"}}});
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 1; }));
        QCOMPARE(texts(chat), QStringList({"them:<b>oi</b>"}));
        QVERIFY(!chat->rows().first()->isRichText());
        app.rtmp.callClient(app.peer(), "onMessageReceived", {QVariantMap{{"username", "cid"}}, QVariantMap{{"message", "e aí"}}});
        // The badge reaching "1" also shows that the message from bia, already on screen, was not
        // counted.
        QVERIFY(app.pumpUntil([&] { return app.ui.counter == "1"; }));
        QCOMPARE(chat->rows().size(), 1);

        auto *list = qobject_cast<ChatFriendListScreen *>(app.nav->showScreen("chatFriendList"));
        QVERIFY(app.pumpUntil([&] { return list->list()->itemRenderers().size() == 2; }));
        app.rtmp.callClient(app.peer(), "onUserStatusChanged", {QVariantMap{{"username", "bia"}, {"status", "BUSY"}}});
        // Nothing should change, so the call is only given time to arrive before the row is read.
        app.settle();
        auto *row = static_cast<FriendStatusItemRenderer *>(list->list()->itemRenderers().first());
        QCOMPARE(row->user(), QString("bia"));
        QCOMPARE(row->statusIcon()->getStatus(), QString("ONLINE"));
    }

    // Texts that arrive are plain whatever they hold: the flood alert's markup from the
    // history or from the friend shows as typed; only the local guard styles its row.
    void receivedAlertTextStaysPlain()
    {
        ChatApp app;
        // The same text comes in by both ways, once in the history and once live below, because
        // each has to leave it unstyled.
        ChatScreen *chat = app.openWithBia({msg("bia", PrivateChatFloodGuard::ALERT_MESSAGE)});
        QVERIFY(chat);
        app.rtmp.callClient(app.peer(), "onMessageReceived",
                            {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", PrivateChatFloodGuard::ALERT_MESSAGE}}});
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 2; }));
        for (PrivateChatMessageRow *r : chat->rows()) {
            QCOMPARE(r->text(), PrivateChatFloodGuard::ALERT_MESSAGE);
            QVERIFY(!r->isRichText());
        }
    }

    // A new row scrolls into view over 0.3 s and stops at the end of the content.
    void newestRowScrollsInAndStopsAtTheEnd()
    {
        ChatApp app;
        QVariantList history;
        // Thirty rows overflow the area, so a new one has to scroll into view.
        for (int i = 0; i < 30; ++i)
            history << msg(i % 2 ? "ana" : "bia", QString("linha %1").arg(i));
        ChatScreen *chat = app.openWithBia(history);
        QVERIFY(chat);
        ScrollContainer *area = chat->messageArea();
        QCOMPARE(area->verticalScrollPosition(), area->maxVerticalScrollPosition());
        const qreal before = area->maxVerticalScrollPosition();
        app.rtmp.callClient(app.peer(), "onMessageReceived", {QVariantMap{{"username", "bia"}}, QVariantMap{{"message", "nova"}}});
        QVERIFY(app.pumpUntil([&] { return chat->rows().size() == 31; }));
        const qreal end = area->maxVerticalScrollPosition();
        QVERIFY(end > before);
        QVERIFY(area->isScrolling());
        // The stage's clock has not moved since the row came, so the scroll has begun but cannot
        // have reached the end.
        QVERIFY(area->verticalScrollPosition() < end);
        // Half of the 300 ms: the area must be strictly between the old end and the new one.
        app.s.env.vs->advance(150);
        QVERIFY(area->verticalScrollPosition() > before);
        QVERIFY(area->verticalScrollPosition() < end);
        // Now 350 ms in total, past the end of the scroll; the position must be the end exactly
        // and not beyond it.
        app.s.env.vs->advance(200);
        QVERIFY(!area->isScrolling());
        QCOMPARE(area->verticalScrollPosition(), end);

        // Rows that still fit leave the area where it is.
        ChatApp few;
        // One row is lower than the area, so there is nothing to scroll and the position stays 0.
        ChatScreen *short_ = few.openWithBia({msg("bia", "oi")});
        QVERIFY(short_);
        QCOMPARE(short_->messageArea()->verticalScrollPosition(), 0.0);
        QVERIFY(!short_->messageArea()->isScrolling());
    }

    // With the soft keyboard open the header stands lower and the area is shorter by
    // its height; the newest row stays in view; closing it puts both back.
    void softKeyboardLayout()
    {
        // Declared before the app so that it outlives the screens that react to it.
        FakeSoftKeyboard keyboard;
        ChatApp app;
        QVariantList history;
        for (int i = 0; i < 30; ++i)
            history << msg("bia", QString("linha %1").arg(i));
        ChatScreen *chat = app.openWithBia(history);
        QVERIFY(chat);
        ScrollContainer *area = chat->messageArea();
        const qreal headerY = chat->header()->y(), areaY = area->y(), areaH = area->height();
        const qreal inputY = chat->input()->y();
        // The height is set before the signal, because the layout is worked out when the input
        // reports its focus.
        keyboard.height = 300;
        emit chat->input()->focusIn();
        // The top edge moves down by 300 and the height shrinks by the same 300, so the lower edge
        // of the area stays where it was, above the unmoved input.
        QCOMPARE(chat->header()->y(), headerY + 300);
        QCOMPARE(area->y(), areaY + 300);
        QCOMPARE(area->height(), areaH - 300);
        QCOMPARE(chat->input()->y(), inputY); // the footer stays at the bottom
        // A shorter area has a larger scroll range; the position must follow it or the newest row
        // would slip out of view.
        QCOMPARE(area->verticalScrollPosition(), area->maxVerticalScrollPosition());
        keyboard.height = 0;
        emit chat->input()->focusOut();
        QCOMPARE(chat->header()->y(), headerY);
        QCOMPARE(area->height(), areaH);
        QCOMPARE(area->verticalScrollPosition(), area->maxVerticalScrollPosition());
    }

    // The main tab bar follows the screen shown: the friend list selects the chat tab,
    // the ranking its own tab, the private chat hides the bar.
    void tabBarFollowsTheScreen()
    {
        ChatApp app;
        auto *tabs = new TabBar;
        app.s.stage->root()->addChild(tabs);
        tabs->setLabels({"lobby", "ranking", "amigos", "chat"});
        int changes = 0;
        connect(tabs, &TabBar::changed, tabs, [&] { ++changes; });
        // Replaces the Quad from ChatApp, which has no selection to follow.
        SocialNavigation::setTabBar([tabs]() -> Sprite * { return tabs; });
        QCOMPARE(tabs->selectedIndex(), 0);
        app.nav->showScreen("chatFriendList");
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(tabs->isVisible());
        // Moving from the first tab to the chat tab is a real change and is reported once.
        QCOMPARE(changes, 1);
        app.nav->showScreen("chatConfigScreen");
        QCOMPARE(tabs->selectedIndex(), 3);
        QCOMPARE(changes, 1); // already selected: no change event, the badge is left alone
        app.nav->showScreen("ranking");
        QCOMPARE(tabs->selectedIndex(), 1);
        app.nav->showScreen("chat");
        QVERIFY(!tabs->isVisible());
        // The function holds the raw pointer, so it is removed before the bar is deleted.
        SocialNavigation::setTabBar({});
        delete tabs;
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
        ChatApp app(width, height);
        QVariantList history;
        // Counts down because the history comes newest first, so "mensagem 1" ends up on top.
        // Multiples of 3 are own messages, and number 4 is a long one from bia that has to wrap.
        for (int i = 12; i > 0; --i)
            history << msg(i % 3 ? "bia" : "ana",
                           i == 4 ? "Uma mensagem bem comprida para ver como o balão quebra as linhas quando o texto passa da largura"
                                  : QString("mensagem %1 <b>sem negrito</b>").arg(i));
        ChatScreen *chat = app.openWithBia(history);
        QVERIFY(chat);
        chat->input()->setText("escrevendo...");
        app.settle();
        app.s.shot(QString("chat-%1x%2").arg(width).arg(height));
    }
};

QTEST_MAIN(TestChatScreen)
#include "tst_ChatScreen.moc"
