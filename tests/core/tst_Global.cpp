/*
 * Exercises the process-wide values in Global and the start-up options in Settings, which come
 * from the command line and the environment. All of this is static state shared by every slot, and
 * Qt Test runs the slots in declaration order. initialValues therefore needs the slots above it to
 * put back what they change, partly through cleanup and partly by themselves.
 */
#include "core/Debug.h"
#include "core/Global.h"
#include "core/Settings.h"

#include <QtTest>

class tst_Global : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row as well as after each plain slot. Without it the
    // "bfs" key left by editionOfTheBuild would still be set when initialValues expects "BFS".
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
        // A key of no known edition gives an empty address, not the page of some default edition.
        QTest::newRow("other") << "X" << "";
    }
    void serverConfigUrl()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, url);
        // The portal is passed without its final slash, yet the expected addresses have one before
        // the page name, so this also covers the slash being added. "app" stands where the program
        // name sits in a real argument list.
        Settings::init({QStringLiteral("app"), QStringLiteral("--portal"), QStringLiteral("https://p.test")}, QProcessEnvironment());
        Global::APP_KEY = appKey;
        QCOMPARE(Global::SERVER_CONFIG_URL(), url);
    }

    // The open table's game as a type: none for no table and for a letter of no game,
    // which is logged; setGame writes the letter the wire and the store use.
    void gameOfTheOpenTable_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("game"); // -1: none
        QTest::newRow("none") << QString() << -1;
        QTest::newRow("B") << "B" << int(GameType::Buraco);
        QTest::newRow("F") << "F" << int(GameType::BuracoFechado);
        QTest::newRow("S") << "S" << int(GameType::BuracoSTBL);
        QTest::newRow("T") << "T" << int(GameType::Tranca);
        QTest::newRow("lower case") << "b" << -1;
        QTest::newRow("edition key") << "BFS" << -1;
    }
    void gameOfTheOpenTable()
    {
        QFETCH(QString, letter);
        QFETCH(int, game);
        const qint64 before = Debug::lineCount();
        Global::gameType = letter;
        const auto parsed = Global::game();
        // The optional is flattened to an int so that "none" fits the same column as the real
        // types.
        QCOMPARE(parsed ? int(*parsed) : -1, game);
        const bool logged = Debug::lineCount() > before;
        // A line is logged exactly when a letter is present but names no game. "b" gives -1 and is
        // not empty, so it logs; the null string gives -1 too but stays quiet, and "B" parses and
        // stays quiet.
        QCOMPARE(logged, game < 0 && !letter.isEmpty());
        // The trace must quote the refused letter, as in (Global.gameType): "b". The quiet rows
        // have no trace to look for, hence the guard.
        if (logged)
            QVERIFY(Debug::traces().contains(QStringLiteral("(Global.gameType): \"") + letter + '"'));
        // Writing the parsed value back closes the circle: "B" stays "B", while "b" parsed to none
        // and so ends up as an empty string.
        Global::setGame(parsed);
        QCOMPARE(Global::gameType, game < 0 ? QString() : letter);
        // cleanup does not touch gameType, and initialValues later requires it to be null, not
        // just empty. clear() gives a null string.
        Global::gameType.clear();
    }

    void editionOfTheBuild()
    {
        Global::APP_KEY = QStringLiteral("T");
        QCOMPARE(Global::edition(), Edition::T);
        Global::APP_KEY = QStringLiteral("BFS");
        QCOMPARE(Global::edition(), Edition::BFS);
        // Edition keys are case sensitive, so "bfs" yields no edition at all.
        Global::APP_KEY = QStringLiteral("bfs");
        QVERIFY(!Global::edition());
    }

    void platform_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("platform");
        // The system name carries a version here, so the match cannot be on the whole string.
        QTest::newRow("ios") << "iOS 17" << "ios";
        QTest::newRow("android") << "Android" << "android";
        // Names of neither mobile system fall through to "desktop".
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
        // Only the final slash is checked, because page names are appended directly to this
        // address.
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
        // The value has no final slash and must gain one; the next row already ends in one and
        // must not get a second.
        QTest::newRow("environment") << QStringList() << "http://env.test/x" << "http://env.test/x/";
        QTest::newRow("command line wins") << QStringList{"--portal", "http://cli.test/"} << "http://env.test/" << "http://cli.test/";
        QTest::newRow("with =") << QStringList{"--portal=http://eq.test"} << QString() << "http://eq.test/";
        // A flag with nothing after it is ignored and the default stays.
        QTest::newRow("flag without value") << QStringList{"--portal"} << QString() << Settings::DEFAULT_PORTAL_URL;
    }
    void settingsPrecedence()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, portal);
        QProcessEnvironment e;
        // A null column means the variable is left unset, which is a different case from a
        // variable set to an empty string.
        if (!env.isNull())
            e.insert(QStringLiteral("LUMPAVETA_PORTAL_URL"), env);
        e.insert(QStringLiteral("LUMPAVETA_STORE_DIR"), QStringLiteral("/tmp/store-x"));
        Settings::init(QStringList{QStringLiteral("app")} + args, e);
        QCOMPARE(Settings::portalUrl(), portal);
        // init must hand the chosen portal on to Global as well, so both places agree.
        QCOMPARE(Global::webServer, portal);
        QCOMPARE(Settings::storeDir(), QStringLiteral("/tmp/store-x"));
        QVERIFY(Settings::gameServer().isEmpty());
        // The key file has to live outside the store directory, even when that directory is
        // overridden as it is here.
        QVERIFY(!Settings::keyFile().startsWith(Settings::storeDir()));
    }
};

QTEST_GUILESS_MAIN(tst_Global)
#include "tst_Global.moc"
