/*
 * Drives the static push manager through a fake extension that records what it is told and emits
 * the platform's signals on demand. A fresh fake is installed before each test, and the tests then
 * initialise the manager, raise events and look at the fake, the debug trace and a loopback
 * portal. Of the events raised here, only a registered token may lead to a portal request; the
 * rest must end in the trace. Checks on the trace look for exact text, so the wording of the log
 * lines is part of what is tested.
 */
#include <QtTest>

#include "FakePortalEnvironment.h"
#include "FakePushExtension.h"
#include "core/Debug.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/PushNotificationManager.h"

#include <stdexcept>

class tst_PushNotificationManager : public QObject
{
    Q_OBJECT

    FakePushExtension *push = nullptr;

private slots:
    // The manager takes ownership of the fake, so the raw pointer is read before the move and is
    // only for use within the current test. Several tests initialise anew without a throw, so
    // installing an extension must also clear the initialised state.
    void init()
    {
        auto ext = std::make_unique<FakePushExtension>();
        push = ext.get();
        PushNotificationManager::setExtension(std::move(ext));
    }
    // Both settings are static and would leak into the next test if they were not put back.
    void cleanup()
    {
        PushNotificationManager::setExtension(nullptr);
        DeviceRuntime::setManufacturer(QString());
    }

    void initializeOnce()
    {
        PushNotificationManager::initialize("k", "s", "123");
        QVERIFY(PushNotificationManager::initialized());
        // The whole argument list is compared, so the three trailing flags and their order are
        // fixed along with the values passed in.
        QCOMPARE(push->started, (QVariantList{"k", "s", "123", false, true, true}));
        PushNotificationManager::alias("77");
        PushNotificationManager::tags({"android"});
        QCOMPARE(push->aliases, QStringList{"77"});
        QCOMPARE(push->tagCalls, QList<QStringList>{{"android"}});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, PushNotificationManager::initialize("k", "s", "123"));
        // The macro above checks only the exception type; this second attempt reads the message.
        try {
            PushNotificationManager::initialize("k", "s", "123");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString(e.what()), QString("PushNotificationManager already initialized."));
        }
    }

    // Either condition alone is enough to stop initialisation: each row turns off one and leaves
    // the other on.
    void uninitialisedOnlyLogs_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("why");
        QTest::newRow("notifications off") << true << false << "[PushNotificationManager] Notifications are disabled!";
        QTest::newRow("no push on this platform") << false << true << "not supported";
    }
    void uninitialisedOnlyLogs()
    {
        QFETCH(bool, supported);
        QFETCH(bool, enabled);
        QFETCH(QString, why);
        push->supported = supported;
        push->enabled = enabled;
        PushNotificationManager::initialize("k", "s", "123");
        QVERIFY(!PushNotificationManager::initialized());
        QVERIFY(push->started.isEmpty());
        QVERIFY(Debug::traces().contains(why));
        // Taken after initialize(), which logs a line of its own, so the difference counts just
        // the two calls below. Lines are numbered from zero: with 5 lines before, alias gets
        // number 5 and tags gets 6, which is the before + 1 expected in the text.
        const qint64 before = Debug::lineCount();
        PushNotificationManager::alias("77");
        PushNotificationManager::tags({"ios"});
        QVERIFY(push->aliases.isEmpty() && push->tagCalls.isEmpty());
        QCOMPARE(Debug::lineCount(), before + 2);
        QVERIFY(Debug::traces().endsWith("alias - PushNotificationManager not initialized.\n"
                                         + QString::number(before + 1) + " tags - PushNotificationManager not initialized.\n"));
    }

    void registeredTokenReachesThePortal()
    {
        // The environment is set up before the token is raised so that its portal is there to
        // receive the request.
        FakePortalEnvironment env;
        env.portal.script("logGenericEvent", FakePortal::ok());
        PushNotificationManager::initialize("k", "s", "123");
        push->raiseTokenRegistered("push-token-1");
        QVERIFY(env.portal.waitForRequests(1));
        QCOMPARE(env.portal.last().field("eventName"), QString("URBAN_APP_ID"));
        QCOMPARE(env.portal.last().field("eventParam"), QString("push-token-1"));
        // Notifications only log.
        emit push->notification("NOTIFICATION_IN_FOREGROUND", "{}", "1", "Oi");
        QVERIFY(Debug::traces().contains("[PushNotificationManager] NOTIFICATION_IN_FOREGROUND={},1,Oi"));
        QVERIFY(env.ui.events.isEmpty());
    }

    // The number selects the signal to emit in the switch, since a data table holds values and not
    // signals. Each expected line also shows how the signal's arguments are joined, such as E7=no
    // network.
    void otherEventsAreOnlyLogged_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("line");
        QTest::newRow("registration failed") << 0 << "[PushNotificationManager] Reg Failed: E7=no network";
        QTest::newRow("types disabled") << 1 << "[PushNotificationManager] Disabled Token Types:badge";
        QTest::newRow("alert dismissed") << 2 << "[PushNotificationManager] Dismissed Alert Oi";
        QTest::newRow("resumed") << 3 << "[PushNotificationManager] RESUMED_FROM_NOTIFICATION={\"a\":1},2,Mesa";
    }
    void otherEventsAreOnlyLogged()
    {
        QFETCH(int, event);
        QFETCH(QString, line);
        FakePortalEnvironment env;
        PushNotificationManager::initialize("k", "s", "123");
        switch (event) {
        case 0: emit push->registrationFailed("E7", "no network"); break;
        case 1: emit push->typesDisabled("badge"); break;
        case 2: emit push->alertDismissed("Oi"); break;
        default: emit push->notification("RESUMED_FROM_NOTIFICATION", "{\"a\":1}", "2", "Mesa"); break;
        }
        QVERIFY2(Debug::traces().contains(line), qPrintable(Debug::traces().right(300)));
        // A request that must not happen cannot be waited for. The probe makes a round trip after
        // the event instead, so a stray request would push the count from 1 to 2.
        QVERIFY(env.probe());
        QCOMPARE(env.portal.requests().size(), 1); // the probe only: nothing reaches the portal
        QVERIFY(env.ui.events.isEmpty());
    }

    // Replaces the fake from init(). A second initialize() must not throw here, because the first
    // one never took effect; the exception is for a manager that really is initialised.
    void desktopHasNoPush()
    {
        PushNotificationManager::setExtension(nullptr); // the desktop extension
        PushNotificationManager::initialize("k", "s", "1");
        QVERIFY(!PushNotificationManager::initialized());
        QVERIFY(!PushNotificationManager::enabled());
        PushNotificationManager::initialize("k", "s", "1"); // still not a second initialisation
    }

    // The position of the match matters as well as its presence: "Adobe iOS" gives ios, but a name
    // that begins with iOS is expected to give android. Everything else, desktop included, also
    // falls back to android.
    void platformTag_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("tag");
        QTest::newRow("ios") << "Adobe iOS" << "ios";
        QTest::newRow("ios first") << "iOS device" << "android";
        QTest::newRow("android") << "Android Linux" << "android";
        QTest::newRow("desktop") << "Debian GNU/Linux 12" << "android";
    }
    void platformTag()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, tag);
        DeviceRuntime::setManufacturer(manufacturer);
        QCOMPARE(PushNotificationManager::platformTag(), tag);
    }
};

QTEST_GUILESS_MAIN(tst_PushNotificationManager)
#include "tst_PushNotificationManager.moc"
