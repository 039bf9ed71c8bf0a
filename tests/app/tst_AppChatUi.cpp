#include "app/AppChatUi.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "engine/AssetManager.h"
#include "engine/TextField.h"
#include "engine/sound/SilentSoundBackend.h"
#include "engine/sound/SoundManager.h"
#include "net/Chat.h"
#include "screens/MenuFooter.h"
#include "social/ChatNotificationCounter.h"
#include "ui/navigation/Screen.h"

#include "FakePortalEnvironment.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Stand-ins of the two chat screens, offering what the chat UI calls on them.
class ConversationStandIn : public Screen
{
    Q_OBJECT
public:
    // Static, because the navigator creates and disposes of the screens: a test can set the friend
    // before the screen exists, change it while the same screen stays up, and read the rows after
    // it has gone.
    static inline QString friendName;
    static inline QList<QPair<QString, QString>> rows;
    // Q_INVOKABLE registers the method with the meta-object, so it can be called by name although
    // Screen is not shown to declare it.
    Q_INVOKABLE QString getUser() const { return friendName; }
    Q_INVOKABLE void messageReceived(const QVariantMap &user, const QVariantMap &message)
    {
        rows.append({user.value("username").toString(), message.value("message").toString()});
    }
};

class FriendListStandIn : public Screen
{
    Q_OBJECT
public:
    static inline QStringList changed;
    Q_INVOKABLE void statusChanged(const QVariantMap &user) { changed << user.value("username").toString(); }
};
} // namespace

// The chat client's UI in the app: the message sound, the tab bar's unread counter and
// the chat screens, with the app brought up offscreen under virtual time.
class tst_AppChatUi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    // Installed by address, so it has to outlive the app that plays through it.
    SilentSoundBackend m_silent;
    std::unique_ptr<FakePortalEnvironment> m_env;
    std::unique_ptr<PortalLumpaveta> m_entry;
    std::unique_ptr<Chat> m_chat;

    ChatNotificationCounter *counter() const { return Global::tabBarMenuPrincipal->iconChatCount; }
    // receivedMessage requires that no message sound is playing when it starts, so the sound of
    // the row before must have run out.
    void settle()
    {
        // Lets the sounds of the previous step end.
        m_env->vs->advance(3000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), m_store.path()});
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        SoundBackend::setInstance(&m_silent);
        m_env = std::make_unique<FakePortalEnvironment>();
        m_entry = std::make_unique<PortalLumpaveta>(QSize(480, 320));
        QDeadlineTimer guard(20000); // against a hang, not a timing assertion
        // Start-up needs both clocks: the virtual one moves a 16 ms frame a turn, while
        // processEvents handles what arrives in real time. root() may still be null in the first
        // turns.
        while (!(m_entry->root() && m_entry->root()->isRunning()) && !guard.hasExpired()) {
            m_env->vs->advance(16);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(m_entry->root() && m_entry->root()->isRunning());
        QVERIFY(Global::tabBarMenuPrincipal && counter());

        Global::screenNavigator->addScreen(QStringLiteral("chat"), [] { return new ConversationStandIn; });
        Global::screenNavigator->addScreen(QStringLiteral("chatFriendList"), [] { return new FriendListStandIn; });
        Chat::setUi(AppChatUi::instance());
        // No configuration: the client keeps the user and opens no connection.
        Global::appServerConfig.reset();
        m_chat = std::make_unique<Chat>();
        QVERIFY(!m_chat->isConnected());
    }
    void cleanupTestCase()
    {
        // The UI is detached first, then the client goes, then the app, and last the environment
        // whose clock the app ran on.
        Chat::setUi(nullptr);
        m_chat.reset();
        m_entry.reset();
        m_env.reset();
    }

    void receivedMessage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("openFriend"); // the friend of the open conversation
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("shownInConversation");
        // Each row gives the counter's text before and after one message: on the lobby "2" becomes
        // "3".
        QTest::newRow("lobby counts it") << "home" << "" << "ana" << "2" << "3" << false;
        QTest::newRow("first unread message") << "home" << "" << "ana" << "0" << "1" << false;
        QTest::newRow("empty counter counts from 0") << "ranking" << "" << "ana" << "" << "1" << false;
        QTest::newRow("friend list does not count") << "chatFriendList" << "" << "ana" << "2" << "2" << false;
        QTest::newRow("open conversation of the sender") << "chat" << "ana" << "ana" << "2" << "2" << true;
        // The conversation is open, but with bia, so ana's message still counts and no row reaches
        // the screen.
        QTest::newRow("conversation with another friend") << "chat" << "bia" << "ana" << "2" << "3" << false;
    }
    void receivedMessage()
    {
        QFETCH(QString, screen);
        QFETCH(QString, openFriend);
        QFETCH(QString, sender);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, shownInConversation);
        settle();
        ConversationStandIn::friendName = openFriend;
        ConversationStandIn::rows.clear();
        Global::screenNavigator->showScreen(screen);
        AppChatUi::instance()->setChatCounterText(before);
        // Without this, a sound left from the previous row could satisfy the check after the
        // message.
        QVERIFY(!Global::soundManager->soundIsPlaying("chatMessage"));

        m_chat->onMessageReceived(QVariantMap{{"username", sender}}, QVariantMap{{"message", "oi"}});

        QVERIFY(Global::soundManager->soundIsPlaying("chatMessage"));
        QCOMPARE(counter()->text(), after);
        // Visibility is taken relative to the tab bar, so a bar hidden on the current screen does
        // not matter.
        QCOMPARE(counter()->isVisibleTo(Global::tabBarMenuPrincipal), after.toInt() > 0);
        using Rows = QList<QPair<QString, QString>>;
        // The single expected row also proves that the message is not delivered twice.
        const Rows expected = shownInConversation ? Rows{{sender, "oi"}} : Rows();
        QCOMPARE(ConversationStandIn::rows, expected);
    }

    void badgeShowsOnlyAboveZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("12") << "12" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("negative") << "-1" << false;
    }
    void badgeShowsOnlyAboveZero()
    {
        QFETCH(QString, text);
        QFETCH(bool, visible);
        // The badge is first made to show, so a hidden badge below results from the second text
        // and not from an earlier state.
        AppChatUi::instance()->setChatCounterText(QStringLiteral("5"));
        AppChatUi::instance()->setChatCounterText(text);
        // The text is kept as written even when the badge hides: "-1" still reads back as "-1".
        QCOMPARE(AppChatUi::instance()->chatCounterText(), text);
        QCOMPARE(counter()->isVisibleTo(Global::tabBarMenuPrincipal), visible);
    }

    void statusChangeReachesOnlyTheFriendList()
    {
        // The event for ana arrives on the lobby and the one for bia on the friend list. A result
        // of just bia shows that the first was neither delivered nor saved up for the list.
        FriendListStandIn::changed.clear();
        Global::screenNavigator->showScreen("home");
        m_chat->onUserStatusChanged(QVariantMap{{"username", "ana"}});
        Global::screenNavigator->showScreen("chatFriendList");
        m_chat->onUserStatusChanged(QVariantMap{{"username", "bia"}});
        QCOMPARE(FriendListStandIn::changed, QStringList{"bia"});
    }

    void screensWithoutTheChatMembersAndNoTabBar()
    {
        // A conversation screen that offers nothing: only the sound, nothing called.
        Global::screenNavigator->addScreen(QStringLiteral("chat"), [] { return new PlaceholderScreen; });
        Global::screenNavigator->showScreen("chat");
        QCOMPARE(AppChatUi::instance()->shownScreen(), ChatUi::Shown::Conversation);
        QVERIFY(AppChatUi::instance()->conversationUser().isEmpty());
        AppChatUi::instance()->conversationMessageReceived(QVariantMap{{"username", "ana"}}, QVariantMap{{"message", "oi"}});

        // Without a tab bar there is no counter to write.
        Global::screenNavigator->showScreen("home");
        // Only the global pointer is cleared; the bar itself lives on and is put back below.
        MenuFooter *bar = Global::tabBarMenuPrincipal;
        Global::tabBarMenuPrincipal = nullptr;
        QVERIFY(!AppChatUi::instance()->hasTabBar());
        settle();
        m_chat->onMessageReceived(QVariantMap{{"username", "ana"}}, QVariantMap{{"message", "oi"}});
        QVERIFY(Global::soundManager->soundIsPlaying("chatMessage"));
        Global::tabBarMenuPrincipal = bar;
        Global::screenNavigator->addScreen(QStringLiteral("chat"), [] { return new ConversationStandIn; });
    }
};

// The moc output is included after this because the Q_OBJECT classes are defined in this .cpp.
QTEST_MAIN(tst_AppChatUi)
#include "tst_AppChatUi.moc"
