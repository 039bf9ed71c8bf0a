/*
 * Checks the usage records that MetricManager posts to the portal, using a fake portal that keeps
 * the form fields in the order sent. A test sets the global device, user and offline state, sends
 * a record, waits for the request and compares its fields. The access token is set beforehand, so
 * the missing token header is a real result. The last test makes the portal unreachable and
 * expects a log line but no UI event.
 */
#include <QtTest>

#include "FakePortalEnvironment.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/MetricManager.h"
#include "net/services/SiteServices.h"

// The usage records: their fields in order, without the token, replies ignored.
class tst_MetricManager : public QObject
{
    Q_OBJECT

    static void deviceSetup()
    {
        // These values come back in the records: the two device strings unchanged, the size joined
        // as "480x800".
        DeviceRuntime::setManufacturer("Android Linux");
        DeviceRuntime::setVersion("AND 11,1");
        Global::WIDTH = 480;
        Global::HEIGHT = 800;
    }

private slots:
    void cleanup()
    {
        DeviceRuntime::setManufacturer(QString());
        DeviceRuntime::setVersion(QString());
        // eventRecords points this at a local variable, so it must be cleared before another test
        // looks at it.
        Global::localServer = nullptr;
    }

    void loginRecords_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("withUser");
        QTest::newRow("online") << false << true;
        QTest::newRow("offline, nobody logged in") << true << false;
    }
    void loginRecords()
    {
        QFETCH(bool, offline);
        QFETCH(bool, withUser);
        FakePortalEnvironment env;
        deviceSetup();
        Global::DEVICE_UUID = withUser ? QString("uuid-1") : QString();
        // The numeric id is sent as the text "1234567"; in the row without a user the record
        // carries "0" and an empty deviceId.
        if (withUser)
            Global::siteUser = std::make_shared<SiteUser>(QVariantMap{{"username", "ana"}, {"id", 1234567}});
        env.site->accessToken = "TOKEN";
        env.portal.script("logMobileLogin", FakePortal::ok());
        // The mode follows from the method called: this test sets no local server, yet
        // sendLoginOffline must send offlineMode "1".
        offline ? MetricManager::sendLoginOffline() : MetricManager::sendLoginOnline();
        QVERIFY(env.portal.waitForRequests(1));
        const FakePortal::Request r = env.portal.last();
        QCOMPARE(r.verb, QByteArray("POST"));
        // Compares lists, so a changed order fails as well as a missing field.
        QCOMPARE(r.fieldNames(), (QStringList{"method", "deviceId", "userId", "app_key", "offlineMode", "orig", "location",
                                              "devicePlataform", "devicePlataformVersion", "deviceResolution"}));
        QStringList values;
        for (const auto &f : r.fields)
            values << f.second;
        QCOMPARE(values, (QStringList{"logMobileLogin", withUser ? "uuid-1" : "", withUser ? "1234567" : "0", "BFS",
                                      offline ? "1" : "0", "1", "0", "Android Linux", "AND 11,1", "480x800"}));
        QVERIFY(!r.hasHeader("x-mobileportal-token"));
    }

    void eventRecords_data()
    {
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("offline");
        QTest::newRow("plain") << "1700000000000" << "1700000000000" << false;
        // One "<" and one ">" are removed, the first of each: "<a<b>c>" loses its first "<" to
        // give "a<b>c>", then its first ">" to give "a<bc>".
        QTest::newRow("two of each") << "<a<b>c>" << "a<bc>" << true;
        QTest::newRow("closing first") << ">x<" << "x" << false;
        QTest::newRow("empty") << "" << "" << false;
        // A null string is still sent as an empty eventParam field, not left out.
        QTest::newRow("none") << QString() << "" << false;
    }
    void eventRecords()
    {
        QFETCH(QString, param);
        QFETCH(QString, sent);
        QFETCH(bool, offline);
        FakePortalEnvironment env;
        deviceSetup();
        // Lends its address as a non-null pointer. Nothing may dereference it, since no
        // LocalServer lives there.
        int stand = 0;
        if (offline)
            Global::localServer = reinterpret_cast<LocalServer *>(&stand); // only tested for null
        env.site->accessToken = "TOKEN";
        env.portal.script("logGenericEvent", FakePortal::ok());
        // Taken before the send, so lines logged from then on count as new.
        const qint64 linesBefore = Debug::lineCount();
        MetricManager::sendLog("START_GAME", param);
        QVERIFY(env.portal.waitForRequests(1));
        const FakePortal::Request r = env.portal.last();
        // Here offlineMode comes before app_key, the reverse of the login record.
        QCOMPARE(r.fieldNames(),
                 (QStringList{"method", "deviceId", "userId", "offlineMode", "app_key", "orig", "location", "devicePlataform",
                              "devicePlataformVersion", "deviceResolution", "eventName", "eventParam"}));
        QCOMPARE(r.field("offlineMode"), QString(offline ? "1" : "0"));
        QCOMPARE(r.field("eventName"), QString("START_GAME"));
        QCOMPARE(r.field("eventParam"), sent);
        QVERIFY(!r.hasHeader("x-mobileportal-token"));
        // The reply is only logged.
        QVERIFY(env.waitUntil([&] { return Debug::lineCount() > linesBefore; }));
        QVERIFY(Debug::traces().contains("MetricManager.sendLog, START_GAME"));
    }

    void failuresAreIgnored()
    {
        FakePortalEnvironment env;
        env.makePortalUnreachable();
        // Looks for the failure of the second record; the login record sent just before it fails
        // too and must not disturb it.
        const QString tail = "MetricManager.sendLog, GAME_OVER: network error";
        MetricManager::sendLoginOnline();
        MetricManager::sendLog("GAME_OVER", "1");
        QVERIFY(env.waitUntil([&] { return Debug::traces().contains(tail); }));
        QVERIFY(env.ui.events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_MetricManager)
#include "tst_MetricManager.moc"
