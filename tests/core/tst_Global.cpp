#include "core/Global.h"
#include "core/Settings.h"

#include <QtTest>

class tst_Global : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        Global::APP_KEY = QStringLiteral("BFS");
        Settings::reset();
    }

    void serverConfigUrl_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("url");
        QTest::newRow("BFS") << "BFS" << "https://p.test/serverConfigMobileBuraco.jsp";
        QTest::newRow("T") << "T" << "https://p.test/serverConfigMobileTranca.jsp";
        QTest::newRow("other") << "X" << "";
    }
    void serverConfigUrl()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, url);
        Settings::init({QStringLiteral("app"), QStringLiteral("--portal"), QStringLiteral("https://p.test")}, QProcessEnvironment());
        Global::APP_KEY = appKey;
        QCOMPARE(Global::SERVER_CONFIG_URL(), url);
    }

    void platform_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("platform");
        QTest::newRow("ios") << "iOS 17" << "ios";
        QTest::newRow("android") << "Android" << "android";
        QTest::newRow("linux") << "debian" << "desktop";
        QTest::newRow("windows") << "windows" << "desktop";
    }
    void platform()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, platform);
        QCOMPARE(Global::platformOf(runtime), platform);
    }

    void initialValues()
    {
        QCOMPARE(Global::APP_KEY, QStringLiteral("BFS"));
        QCOMPARE(Global::PLATFORM, QStringLiteral("desktop"));
        QVERIFY(Global::webServer.endsWith(QLatin1Char('/')));
        QVERIFY(Global::gameType.isNull());
        QVERIFY(!Global::player && !Global::siteUser && !Global::appServerConfig);
        QVERIFY(!Global::rankingList.isValid());
        QVERIFY(Global::friendsList.isEmpty());
        QCOMPARE(Global::WIDTH, 0);
        QCOMPARE(Global::HEIGHT, 0);
        QCOMPARE(Global::TEXTURE_FACTOR, 0);
        QVERIFY(Global::DEVICE_UUID.isNull());
        QVERIFY(!Global::isIOS && !Global::keyboardIsOpened && !Global::crossPromotionDisplayed);
        QVERIFY(!Global::friendRankingList.isValid());
        QVERIFY(!Global::assetManager && !Global::screenNavigator && !Global::screenNavigatorTransition);
        QVERIFY(!Global::chat && !Global::tabBarMenuPrincipal && !Global::offlineTabBarMenuPrincipal);
        QVERIFY(!Global::server && !Global::localServer && !Global::soundManager && !Global::musicManager);
        QVERIFY(!Global::theme && !Global::stageContainer && !Global::main);
    }

    void settingsPrecedence_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("portal");
        QTest::newRow("default") << QStringList() << QString() << Settings::DEFAULT_PORTAL_URL;
        QTest::newRow("environment") << QStringList() << "http://env.test/x" << "http://env.test/x/";
        QTest::newRow("command line wins") << QStringList{"--portal", "http://cli.test/"} << "http://env.test/" << "http://cli.test/";
        QTest::newRow("with =") << QStringList{"--portal=http://eq.test"} << QString() << "http://eq.test/";
        QTest::newRow("flag without value") << QStringList{"--portal"} << QString() << Settings::DEFAULT_PORTAL_URL;
    }
    void settingsPrecedence()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, portal);
        QProcessEnvironment e;
        if (!env.isNull())
            e.insert(QStringLiteral("LUMPAVETA_PORTAL_URL"), env);
        e.insert(QStringLiteral("LUMPAVETA_STORE_DIR"), QStringLiteral("/tmp/store-x"));
        Settings::init(QStringList{QStringLiteral("app")} + args, e);
        QCOMPARE(Settings::portalUrl(), portal);
        QCOMPARE(Global::webServer, portal);
        QCOMPARE(Settings::storeDir(), QStringLiteral("/tmp/store-x"));
        QVERIFY(Settings::gameServer().isEmpty());
        QVERIFY(!Settings::keyFile().startsWith(Settings::storeDir()));
    }
};

QTEST_GUILESS_MAIN(tst_Global)
#include "tst_Global.moc"
