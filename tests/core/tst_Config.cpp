/*
 * Checks the tunables of Config: their defaults, how the stored card speed and the screen's
 * orientation alter some readings, and which texts setTunable() accepts for each type. A scaled
 * time reads as its base multiplied by the animation factor, which loadAnimationSpeed() takes from
 * the shared store; an oriented fraction is chosen from the width and height in Global at each
 * reading. All of that state is process-wide, so init() opens a store in a temporary directory and
 * resets the tunables, cleanup() undoes this, and the tests that set a screen size zero it at
 * their end.
 */
#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"

#include <QtTest>
#include <cmath>

class tst_Config : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row and not just each test, so no row sees what another wrote. If the
    // directory could not be created, the check fails and the row's test is not run.
    void init()
    {
        QVERIFY(m_dir.isValid());
        SharedObjectManager::setup(m_dir.path());
        Config::resetToDefaults();
    }
    void cleanup()
    {
        Config::resetToDefaults();
        SharedObjectManager::close();
        // The directory lives for the whole run, so the file has to go: otherwise a speed stored
        // by one row would still be there for the row that expects none.
        QFile::remove(m_dir.filePath(SharedObjectManager::SHARED_OBJECT_NAME + QStringLiteral(".store")));
    }

    // The factor is 3 for a stored 0, 1 for 1 and 0.5 for 2: dealing, with a base of 450, takes
    // 1350, 450 and 225. Other values count as normal, and so does the text "0", which is not
    // converted to a number.
    void scaledTimesFollowStoredSpeed_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<int>>("times"); // to the discard pile, dealing, re-layout, into a meld
        QTest::newRow("slow") << QVariant(0) << QList<int>{900, 1350, 900, 450};
        QTest::newRow("normal") << QVariant(1) << QList<int>{300, 450, 300, 150};
        QTest::newRow("fast") << QVariant(2) << QList<int>{150, 225, 150, 75};
        QTest::newRow("absent") << QVariant() << QList<int>{300, 450, 300, 150};
        QTest::newRow("unknown") << QVariant(7) << QList<int>{300, 450, 300, 150};
        QTest::newRow("text") << QVariant(QStringLiteral("0")) << QList<int>{300, 450, 300, 150};
    }
    void scaledTimesFollowStoredSpeed()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<int>, times);
        // The absent row writes nothing at all, so it tests a missing key and not an invalid value
        // under it.
        if (stored.isValid())
            SharedObjectManager::setData(SharedObjectManager::SHARED_CARDS_SPEED, stored);
        // A factor of 2 belongs to none of the rows: if it stayed, the first time would read 600,
        // which no row expects.
        Config::setAnimationSpeed(2.0); // loadAnimationSpeed must replace it
        Config::loadAnimationSpeed();
        QCOMPARE((QList<int>{Config::CONFIG_CARD_TO_GARBAGE_TIME(), Config::CONFIG_DISTRIBUTE_CARD_TIME(),
                             Config::CONFIG_REORGANIZE_CARDS(), Config::CONFIG_INSERT_CARD_ON_TABLE()}),
                 times);
    }

    void orientationDependentFractions()
    {
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        QCOMPARE(Config::CONFIG_GARBAGE_X_PERCENT(), 0.28);
        QCOMPARE(Config::CONFIG_TABLE_GAMES_Y_PERCENT(), 0.6);
        QCOMPARE(Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT(), 0.31);
        QCOMPARE(Config::CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT(), 0.06);
        QCOMPARE(Config::CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT(), 0.19);
        // Turns 480 x 320 into 320 x 480. The same calls must now give the other set of values, so
        // the choice cannot be cached from an earlier reading.
        std::swap(Global::WIDTH, Global::HEIGHT);
        QCOMPARE(Config::CONFIG_GARBAGE_X_PERCENT(), 0.33);
        QCOMPARE(Config::CONFIG_TABLE_GAMES_Y_PERCENT(), 0.52);
        QCOMPARE(Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT(), 0.41);
        QCOMPARE(Config::CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT(), 0.04);
        QCOMPARE(Config::CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT(), 0.25);
        Global::WIDTH = Global::HEIGHT = 400; // a square screen is portrait
        QCOMPARE(Config::CONFIG_GARBAGE_X_PERCENT(), 0.33);
        Global::WIDTH = Global::HEIGHT = 0;
    }

    // The last column is what the tunable reads after the attempt: the new value if written, the
    // default if refused, an invalid variant if the name is unknown.
    void overwriteByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVariant>("reads");
        const int written = int(Config::WriteResult::Written);
        const int refused = int(Config::WriteResult::Refused);
        const int unknown = int(Config::WriteResult::UnknownName);
        QTest::newRow("unsigned") << "CONFIG_TIME_TO_BUY_CARD" << "45" << written << QVariant(45u);
        QTest::newRow("int") << "ROBOT_TIME_STEP" << "800" << written << QVariant(800);
        QTest::newRow("int false") << "ROBOT_TIME_STEP" << "false" << written << QVariant(0);
        // The fraction is cut toward zero; rounding or flooring would give -8.
        QTest::newRow("int drops fraction") << "ROBOT_TIME_STEP" << "-7.9" << written << QVariant(-7);
        QTest::newRow("real false") << "CONNECTION_TIMEOUT" << "false" << written << QVariant(0.0);
        QTest::newRow("real") << "CONFIG_THEME_VOLUME" << "0.75" << written << QVariant(0.75);
        QTest::newRow("text") << "APP_VERSION" << "2.0.1" << written << QVariant(QStringLiteral("2.0.1"));
        // The write replaces the base and the reading still multiplies: 500 times the factor 3
        // that the test sets gives 1500.
        QTest::newRow("scaled takes base") << "CONFIG_CARD_TO_GARBAGE_TIME" << "500" << written << QVariant(1500);
        // The write is accepted, yet a landscape screen goes on reading its own 0.28 and not 0.5.
        QTest::newRow("oriented keeps orientation") << "CONFIG_GARBAGE_X_PERCENT" << "0.5" << written << QVariant(0.28);
        QTest::newRow("unsigned negative") << "CONFIG_TIME_TO_BUY_CARD" << "-1" << refused << QVariant(30u);
        // A turn time must be at least 1, so 0, 0.5 and false, which counts as 0, are refused.
        // ROBOT_TIME_STEP has no such limit and takes false as 0.
        QTest::newRow("turn time 0") << "CONFIG_TIME_TO_DISCARD_CARD" << "0" << refused << QVariant(60u);
        QTest::newRow("turn time below 1") << "CONFIG_TIME_TO_BUY_CARD" << "0.5" << refused << QVariant(30u);
        QTest::newRow("turn time false") << "CONFIG_TIME_TO_BUY_CARD" << "false" << refused << QVariant(30u);
        QTest::newRow("int not a number") << "ROBOT_TIME_STEP" << "fast" << refused << QVariant(1500);
        QTest::newRow("int empty") << "ROBOT_TIME_STEP" << "" << refused << QVariant(1500);
        // This is a valid number but beyond a 32-bit int, and it is refused, not wrapped or
        // clamped.
        QTest::newRow("int out of range") << "ROBOT_TIME_STEP" << "1e12" << refused << QVariant(1500);
        // Qt parses both "nan" and "inf" as doubles, so a successful conversion is not enough; the
        // result must also be finite.
        QTest::newRow("real nan") << "CONNECTION_TIMEOUT" << "nan" << refused << QVariant(10000.0);
        QTest::newRow("real infinite") << "CONNECTION_TIMEOUT" << "inf" << refused << QVariant(10000.0);
        QTest::newRow("unknown name") << "NO_SUCH_TUNABLE" << "1" << unknown << QVariant();
    }
    void overwriteByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, result);
        QFETCH(QVariant, reads);
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        Config::setAnimationSpeed(3.0);
        // ignoreMessage() has to come before the call that logs. It also fails the test if no
        // matching message arrives, so each refusal is required to leave a trace in the log.
        if (result == int(Config::WriteResult::Refused))
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("keeps its value"));
        QCOMPARE(int(Config::setTunable(name, value)), result);
        QCOMPARE(Config::tunable(name), reads);
        Global::WIDTH = Global::HEIGHT = 0;
    }

    // Every tunable's default as it reads on a 480 x 320 landscape layout at the
    // normal animation speed, in declaration order.
    void everyDefault_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        const QList<QPair<const char *, QVariant>> defaults = {
            {"CONFIG_TIME_TO_BUY_CARD", QVariant(30u)},
            {"CONFIG_TIME_TO_DISCARD_CARD", QVariant(60u)},
            {"CONFIG_POINTS_GAME_OVER_MISSING_POINTS_TIME", QVariant(8000)},
            {"APP_VERSION", QVariant(QStringLiteral("1.3.3"))},
            {"ROBOT_TIME_STEP", QVariant(1500)},
            {"TUTORIAL_TIME_BUY_STEP", QVariant(10000)},
            {"TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP", QVariant(30000)},
            {"TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP_SECOND_CHANCE", QVariant(10000)},
            {"CONFIG_TABLE_GAMES_Y_PERCENT", QVariant(0.6)},
            {"CONFIG_TABLE_GAMES_WIDTH_PERCENT", QVariant(0.9)},
            {"CONFIG_TABLE_GAMES_HEIGHT_PERCENT", QVariant(0.31)},
            {"CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT", QVariant(0.06)},
            {"CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT", QVariant(0.19)},
            {"CONFIG_TABLE_GARBAGE_WIDTH_PERCENT", QVariant(0.9)},
            {"CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT", QVariant(0.12)},
            {"CONFIG_GARBAGE_X_PERCENT", QVariant(0.28)},
            {"CONFIG_GARBAGE_Y_PERCENT", QVariant(0.43)},
            {"CONFIG_MAX_BADWORDS_NUNMBER", QVariant(2.0)},
            {"CONFIG_BLOCK_CHAT_TIME", QVariant(10800000.0)},
            {"CONFIG_BLOCK_CHAT_OPEN_TIME", QVariant(2000.0)},
            {"CONFIG_MOUNT_X_PERCENT", QVariant(0.13)},
            {"CONFIG_MOUNT_Y_PERCENT", QVariant(0.43)},
            {"CONFIG_TABLE_SETTINGS_ANIMATION_TIME", QVariant(0.3)},
            {"CONFIG_THEME_VOLUME", QVariant(0.4)},
            {"CONFIG_CARD_TO_GARBAGE_TIME", QVariant(300)},
            {"CONFIG_DISTRIBUTE_CARD_TIME", QVariant(450)},
            {"CONFIG_REORGANIZE_CARDS", QVariant(300)},
            {"CONNECTION_TIMEOUT", QVariant(10000.0)},
            {"CONFIG_INSERT_CARD_ON_TABLE", QVariant(150)},
            {"CONFIG_INACTIVITY_TIMEOUT", QVariant(30000.0)},
        };
        // Gathers the names as the rows are added, so the comparison after the loop covers count,
        // spelling and order: a new tunable needs its row here, at its place in the declaration.
        QStringList order;
        for (const auto &[name, value] : defaults) {
            QTest::newRow(name) << QString::fromLatin1(name) << value;
            order << QString::fromLatin1(name);
        }
        QCOMPARE(Config::tunableNames(), order);
    }
    void everyDefault()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
        // Nothing is stored at this point, so the factor becomes 1 and the scaled times read as
        // their bases.
        Config::loadAnimationSpeed();
        QCOMPARE(Config::tunable(name), value);
        Global::WIDTH = Global::HEIGHT = 0;
    }

    void everyTunableIsNamed()
    {
        const QStringList names = Config::tunableNames();
        QCOMPARE(names.size(), 30);
        QCOMPARE(names.first(), QStringLiteral("CONFIG_TIME_TO_BUY_CARD"));
        QCOMPARE(names.last(), QStringLiteral("CONFIG_INACTIVITY_TIMEOUT"));
        // These read the members directly, which shows that they and the lookup by name agree on
        // the defaults.
        QCOMPARE(Config::ROBOT_TIME_STEP, 1500);
        QCOMPARE(Config::CONFIG_BLOCK_CHAT_TIME, 10800000.0);
        QCOMPARE(Config::APP_VERSION, QStringLiteral("1.3.3"));
        // An unknown name reads as an invalid variant, so this proves that each listed name
        // resolves.
        for (const QString &n : names)
            QVERIFY2(Config::tunable(n).isValid(), qPrintable(n));
    }

private:
    // Deletes the directory with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_Config.moc"
