/*
 * Checks how Player, UserAccount and UserProfileTO read loosely typed maps into fields, and how
 * the first two write themselves back. Records are built from literal maps and read through their
 * getters. Seat rotation and itsMe also depend on Global::player, the local player, so those tests
 * set it before asking other players anything. The photo prefix depends on Global::webServer in
 * the same way.
 */
#include "core/Global.h"
#include "core/data/ClientInformation.h"
#include "core/data/Player.h"
#include "core/data/UserAccount.h"
#include "core/data/UserProfileTO.h"

#include <QtTest>
#include <cmath>

class tst_PlayerRecords : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and each data row, even when a check failed, so a
    // local player set by one cannot change the seats or names seen by the next.
    void cleanup() { Global::player.reset(); }

    void playerDefaultsSurviveZeroAndEmpty()
    {
        // Zero and empty text count as missing: status 0, room "" and the nested account's id 0
        // read as the defaults, just as the absent gameStatus does.
        const Player p(QVariantMap{{"status", 0}, {"room", ""}, {"name", "ana"}, {"gameLocale", "N"},
                                   {"userObj", QVariantMap{{"id", 0}, {"name", "ana"}}}});
        QCOMPARE(p.getStatus(), Player::STATUS_JUST_ARRIVED);
        QCOMPARE(p.getRoom(), Player::ROOM_LOBBY);
        QCOMPARE(p.getGameStatus(), Player::GAME_STATUS_PLAYING);
        QVERIFY(p.getUserObj());
        QCOMPARE(p.getUserObj()->getId(), -1);
        QCOMPARE(p.getUserObjName(), QStringLiteral("ana"));
        // isNull is needed here because a null QString compares equal to an empty one.
        QVERIFY(Player().getGameLocale().isNull());
        QCOMPARE(p.getAsObject().value("userObj").toMap().value("name"), QVariant(QStringLiteral("ana")));
        QCOMPARE(Player::WRITTEN_KEYS(), (QStringList{"name", "status", "gameStatus", "room", "avatarId", "userObj", "gameLocale"}));
    }

    void accountCountersDoNotSurviveAWriteAndRead()
    {
        // The counters are read under one set of keys and written under another: playedGamesSueca
        // comes in, gamesPlayedSueca goes out.
        const UserAccount a(QVariantMap{{"playedGamesSueca", 12}, {"wonGamesSueca", 5}, {"scoreSueca", 900},
                                        {"city", "Recife"}, {"localPhoto", "robot_2"},
                                        {"clientInformation", QVariantMap{{"os", "Linux"}}}});
        QCOMPARE(a.getPlayedGamesSueca(), 12);
        QCOMPARE(a.getLocalPhoto(), QStringLiteral("robot_2"));
        QCOMPARE(a.getClientInformation()->getOs(), QStringLiteral("Linux"));
        QCOMPARE(a.getClientInformation()->getGameVersion(), QStringLiteral("undefined"));
        const QVariantMap out = a.getAsObject();
        QCOMPARE(out.size(), 20);
        QCOMPARE(out.value("gamesPlayedSueca"), QVariant(12));
        QCOMPARE(out.value("wonGames"), QVariant(5));
        QCOMPARE(out.value("score"), QVariant(900));
        QVERIFY(!out.contains("city") && !out.contains("clientInformation") && !out.contains("localPhoto"));
        QVERIFY(std::isnan(out.value("poolChips").toDouble()));
        // The constructor does not take the written counter keys, so 12, 5 and 900 fall back to 0,
        // and the NaN poolChips reads as 0.0.
        const UserAccount back(out);
        QCOMPARE(back.getPlayedGamesSueca(), 0);
        QCOMPARE(back.getWonGamesSueca(), 0);
        QCOMPARE(back.getScoreSueca(), 0);
        QVERIFY(back.getCity().isNull());
        QVERIFY(!back.getClientInformation());
        QCOMPARE(back.getPoolChips(), 0.0);
    }

    void seatRotation_data()
    {
        QTest::addColumn<QString>("local");
        // The local player is drawn at S and the rest turn with them. With the local player at L,
        // N goes to L, S to O, L to S and O to N.
        QTest::addColumn<QStringList>("drawnAt"); // for players at N, S, L, O
        QTest::newRow("local at S") << "S" << QStringList{"N", "S", "L", "O"};
        QTest::newRow("local at N") << "N" << QStringList{"S", "N", "O", "L"};
        QTest::newRow("local at L") << "L" << QStringList{"L", "O", "S", "N"};
        QTest::newRow("local at O") << "O" << QStringList{"O", "L", "N", "S"};
        QTest::newRow("local seat unknown") << "E" << QStringList{"N", "S", "L", "O"};
    }
    void seatRotation()
    {
        QFETCH(QString, local);
        QFETCH(QStringList, drawnAt);
        Global::player = std::make_shared<Player>(QVariantMap{{"gameLocale", local}});
        const QStringList seats{"N", "S", "L", "O"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Player(QVariantMap{{"gameLocale", seats[i]}}).getGameLocaleRotate(), drawnAt[i]);
        // A seat outside the four, or none, is placed as if at S.
        QCOMPARE(Player(QVariantMap{{"gameLocale", "E"}}).getGameLocaleRotate(), drawnAt[1]);
        // Index 1 is the S entry. The fallback seat is still rotated: with the local player at N,
        // a player without a seat is drawn at N.
        QCOMPARE(Player().getGameLocaleRotate(), drawnAt[1]);
    }

    void itsMeComparesAccountNames()
    {
        Global::player = std::make_shared<Player>(QVariantMap{{"userObj", QVariantMap{{"name", "ana"}}}});
        QVERIFY(Player(QVariantMap{{"userObj", QVariantMap{{"name", "ana"}}}}).itsMe());
        QVERIFY(!Player(QVariantMap{{"userObj", QVariantMap{{"name", "bia"}}}}).itsMe());
        // Without a local player, even a matching name is not "me".
        Global::player.reset();
        QVERIFY(!Player(QVariantMap{{"userObj", QVariantMap{{"name", "ana"}}}}).itsMe());
    }

    void profilePhotoPrefix_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("relative") << "fotos/ana.jpg" << "https://portal.test/fotos/ana.jpg";
        QTest::newRow("http") << "http://cdn.test/a.jpg" << "http://cdn.test/a.jpg";
        QTest::newRow("https") << "https://cdn.test/a.jpg" << "https://cdn.test/a.jpg";
        // An address counts as absolute only when it starts with the scheme, so this one still
        // gets the prefix.
        QTest::newRow("http inside") << "fotos/http://x.jpg" << "https://portal.test/fotos/http://x.jpg";
    }
    void profilePhotoPrefix()
    {
        QFETCH(QString, photo);
        QFETCH(QString, shown);
        // cleanup does not touch webServer, so the test puts the old value back itself.
        const QString saved = Global::webServer;
        Global::webServer = QStringLiteral("https://portal.test/");
        QCOMPARE(UserAccount(QVariantMap{{"profilePhoto", photo}}).getProfilePhotoWithPrefix(), shown);
        Global::webServer = saved;
    }

    void accountToStringHidesPassword()
    {
        const UserAccount a(QVariantMap{{"name", "ana"}, {"password", "s3cr3t-pass"}});
        const QString s = a.toString();
        QVERIFY(s.contains("name=ana"));
        // The field stays listed with its value masked.
        QVERIFY(s.contains("password=***"));
        QVERIFY(!s.contains("s3cr3t-pass"));
    }

    void profileRecord()
    {
        // Numbers may arrive as a double or as text: 10.0 reads as 10 and "3" as 3, while the
        // missing score reads as 0.
        const UserProfileTO p(QVariantMap{{"gameType", "T"}, {"playedGames", 10.0}, {"rank", "3"}, {"wonGames", 4}});
        QCOMPARE(p.getGameType(), QStringLiteral("T"));
        QCOMPARE(p.getPlayedGames(), 10);
        QCOMPARE(p.getRank(), 3);
        QCOMPARE(p.getScore(), 0);
        QCOMPARE(p.getWonGames(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_PlayerRecords)
#include "tst_PlayerRecords.moc"
