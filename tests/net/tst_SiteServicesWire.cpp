/*
 * Drives the portal operations of SiteServices against a scripted fake portal and checks the
 * requests they send. The main case is a table: a row holds an operation as a callable together
 * with the request it should give, and the test sets up the session state, runs the callable and
 * compares the recorded request field by field. Smaller cases cover requests sent while no token
 * is held, the games asked for by edition, the support ticket's subject and the install
 * attribution ids. Manufacturer, install extension and signed-in user are static state, so a case
 * sets what it needs before it calls an operation.
 */
#include <QtTest>

#include "FakeInstallReferrerExtension.h"
#include "FakePortalEnvironment.h"
#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/InstallTracker.h"
#include "net/services/SiteServices.h"

using Op = std::function<void(SiteServices *)>;
// QTest keeps column values in a QVariant, so a std::function can travel through addColumn and
// QFETCH once its type is declared here.
Q_DECLARE_METATYPE(Op)

// What every portal operation puts on the wire: verb, method, fields in order, values
// and the token header.
class tst_SiteServicesWire : public QObject
{
    Q_OBJECT
private slots:
    void operationsOnTheWire_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QStringList>("fields"); // after "method"
        QTest::addColumn<QStringList>("values");  // of those fields, in order
        QTest::addColumn<bool>("token");

        // The rows' closures capture this callback by copy, because they run later in
        // operationsOnTheWire(), when this local is gone.
        const PortalCallback none = [](const PortalReply &) {};
        // The values hold "+", "&" and "=", which have a meaning of their own in form encoding.
        // The row passes when they are escaped on the way out and read back whole.
        QTest::newRow("login") << Op([=](SiteServices *s) { s->loginWithLumPaveta("ana+1", "p&w=", none); })
                               << "login" << QByteArray("POST") << QStringList{"username", "password", "app_key"}
                               << QStringList{"ana+1", "p&w=", "BFS"} << true;
        // The caller gives just the Facebook token. The two attribution ids are sent even with
        // nothing to report, as "0", and the app key is the edition's.
        QTest::newRow("social login") << Op([=](SiteServices *s) { s->loginWithFacebook("fb+tok", none); })
                                      << "loginWithFacebook" << QByteArray("POST")
                                      << QStringList{"accessToken", "affiliate_id", "artifact_id", "app_key"}
                                      << QStringList{"fb+tok", "0", "0", "BFS"} << true;
        // No Facebook token was obtained before this call, and its field is still sent with an
        // empty value instead of being left out.
        QTest::newRow("link") << Op([=](SiteServices *s) { s->linkFacebook("ana", "pw", none); })
                              << "linkFacebookAccount" << QByteArray("POST")
                              << QStringList{"username", "password", "accessToken", "app_key"}
                              << QStringList{"ana", "pw", "", "BFS"} << true;
        // The one row without the token header, although the test holds a token while it runs. The
        // arguments are name, password, email, while the wire has the email first.
        QTest::newRow("create account")
            << Op([=](SiteServices *s) { s->createAccount("ana", "pw", "a+b@x.com", none); }) << "createAccount"
            << QByteArray("POST") << QStringList{"email", "name", "password", "affiliate_id", "artifact_id", "app_key"}
            << QStringList{"a+b@x.com", "ana", "pw", "0", "0", "BFS"} << false;
        QTest::newRow("forgot password")
            << Op([=](SiteServices *s) { s->sendEmailToRecoveryPassword("a+b@x.com", none); }) << "forgotPassword"
            << QByteArray("GET") << QStringList{"email"} << QStringList{"a+b@x.com"} << true;
        // The caller passes the new password alone; "ana" and "temp" come from the user that the
        // test puts in Global::siteUser.
        QTest::newRow("change temp password")
            << Op([=](SiteServices *s) { s->requestChangePassword("new+1", none); }) << "changeTempPassword"
            << QByteArray("POST") << QStringList{"username", "tempPassword", "password"}
            << QStringList{"ana", "temp", "new+1"} << true;
        // The subject is built from the app's name, the manufacturer set by the test and the
        // caller's subject. The user name "ana" is an argument but no field of the request.
        QTest::newRow("ticket") << Op([=](SiteServices *s) { s->sendEmailToSupport("ana", "Dúvida Geral", "oi & tchau", none); })
                                << "openTicket" << QByteArray("POST")
                                << QStringList{"department", "subject", "message", "app_key"}
                                << QStringList{"20", "[ APP BURACO: TestOS 1 ] Dúvida Geral", "oi & tchau", "BFS"} << true;
        // One field name repeated for each game of the edition, which is why fields and values are
        // two ordered lists and not a map.
        QTest::newRow("ranking") << Op([=](SiteServices *s) { s->getRankListObject(none); }) << "ranking"
                                 << QByteArray("GET") << QStringList{"game", "game", "game"}
                                 << QStringList{"B", "F", "S"} << true;
        QTest::newRow("friends ranking") << Op([=](SiteServices *s) { s->getFriendRankListObject(none); })
                                         << "rankingFriends" << QByteArray("GET") << QStringList{"game", "game", "game"}
                                         << QStringList{"B", "F", "S"} << true;
        // Sent unescaped, this filter would be cut at "&" and bring in a field "x" of its own,
        // which the comparison of field names would show.
        QTest::newRow("list friends") << Op([=](SiteServices *s) { s->getListFriends(20, 10, "jo ão&x=1+2", none); })
                                      << "listFriends" << QByteArray("GET") << QStringList{"offset", "limit", "filter"}
                                      << QStringList{"20", "10", "jo ão&x=1+2"} << true;
        QTest::newRow("add friend") << Op([=](SiteServices *s) { s->addFriend(4321, none); }) << "addFriend"
                                    << QByteArray("GET") << QStringList{"id"} << QStringList{"4321"} << true;
        QTest::newRow("remove friend") << Op([=](SiteServices *s) { s->removeFriends("4321", none); })
                                       << "removeFriend" << QByteArray("GET") << QStringList{"id"}
                                       << QStringList{"4321"} << true;
        QTest::newRow("friendship requests") << Op([=](SiteServices *s) { s->listFriedRequest(none); })
                                             << "listFriendshipRequests" << QByteArray("GET") << QStringList{}
                                             << QStringList{} << true;
        QTest::newRow("reply friendship")
            << Op([=](SiteServices *s) { s->acceptFriendRequest(12, 34, false, none); }) << "replyFriendshipRequest"
            << QByteArray("GET") << QStringList{"friendId", "requestId", "accept"} << QStringList{"12", "34", "false"}
            << true;
        QTest::newRow("profile") << Op([=](SiteServices *s) { s->friendProfileRequest("zé+1", none); }) << "profile"
                                 << QByteArray("GET") << QStringList{"username", "app_key"}
                                 << QStringList{"zé+1", "BFS"} << true;
        QTest::newRow("refresh friends") << Op([=](SiteServices *s) { s->refreshFriends(); }) << "refreshFriends"
                                         << QByteArray("POST") << QStringList{"app_key"} << QStringList{"BFS"} << true;
    }
    void operationsOnTheWire()
    {
        QFETCH(Op, op);
        QFETCH(QString, method);
        QFETCH(QByteArray, verb);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(bool, token);

        FakePortalEnvironment env;
        DeviceRuntime::setManufacturer("TestOS 1");
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("temp");
        Global::siteUser = user;
        // The "+" and "/" show that the header carries the token as it is, without the escaping
        // that the fields get.
        env.site->accessToken = "tok+en/1";
        env.portal.script(method, FakePortal::held(FakePortal::ok()));

        op(env.site);
        QVERIFY(env.portal.waitForRequests(1));
        const FakePortal::Request r = env.portal.last();
        QCOMPARE(r.verb, verb);
        QCOMPARE(r.path, QString("/mobileportal.vx"));
        QCOMPARE(r.method, method);
        // Comparing whole lists pins the order and the number of the fields, so an extra, missing
        // or repeated one fails here.
        QCOMPARE(r.fieldNames(), QStringList{"method"} + fields);
        QStringList got;
        for (int i = 1; i < r.fields.size(); ++i)
            got << r.fields[i].second;
        QCOMPARE(got, values);
        // Checked in both directions: a row with false fails if the header is there, even when its
        // value would be right.
        QCOMPARE(r.hasHeader("x-mobileportal-token"), token);
        if (token)
            QCOMPARE(r.header("x-mobileportal-token"), QByteArray("tok+en/1"));
        // Nothing travels as a raw "+" or blank: both would be read back as blanks.
        QVERIFY2(!r.rawFields.contains('+') && !r.rawFields.contains(' '), r.rawFields);
        DeviceRuntime::setManufacturer(QString());
    }

    void noTokenHeaderWhileNoneIsHeld()
    {
        // The environment starts with no access token. Both operations send the header in the
        // table above, so its absence here depends on the token and not on the operation.
        FakePortalEnvironment env;
        env.portal.script("listFriends", FakePortal::ok());
        env.portal.script("login", FakePortal::held(FakePortal::ok()));
        env.site->getListFriends(0, 10, "", [](const PortalReply &) {});
        env.site->loginWithLumPaveta("ana", "pw");
        QVERIFY(env.portal.waitForRequests(2));
        for (const FakePortal::Request &r : env.portal.requests())
            QVERIFY(!r.hasHeader("x-mobileportal-token"));
    }

    void rankingsAskForTheEditionsGames_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QStringList>("games");
        QTest::newRow("BFS") << "BFS" << QStringList{"B", "F", "S"};
        QTest::newRow("T") << "T" << QStringList{"T"};
    }
    void rankingsAskForTheEditionsGames()
    {
        QFETCH(QString, appKey);
        QFETCH(QStringList, games);
        FakePortalEnvironment env(appKey);
        env.portal.script("ranking", FakePortal::ok(QVariantList{}));
        env.portal.script("rankingFriends", FakePortal::ok(QVariantList{}));
        env.site->getRankListObject([](const PortalReply &) {});
        env.site->getFriendRankListObject([](const PortalReply &) {});
        QVERIFY(env.portal.waitForRequests(2));
        for (const FakePortal::Request &r : env.portal.requests()) {
            QCOMPARE(r.values("game"), games);
            // One more than the games, for "method": BFS gives 3 + 1 = 4 names and T gives 1 + 1 =
            // 2, so no app key or other field is sent with a ranking.
            QCOMPARE(r.fieldNames().size(), games.size() + 1);
        }
    }

    void supportTicketInTranca()
    {
        FakePortalEnvironment env("T");
        DeviceRuntime::setManufacturer("Android Linux");
        env.portal.script("openTicket", FakePortal::ok());
        env.site->sendEmailToSupport("ana", "Dúvida Geral", "msg", [](const PortalReply &) {});
        QVERIFY(env.portal.waitForRequests(1));
        const FakePortal::Request r = env.portal.last();
        QCOMPARE(r.field("subject"), QString("[ APP TRANCA: Android Linux ] Dúvida Geral"));
        QCOMPARE(r.field("department"), QString("20"));
        QCOMPARE(r.field("app_key"), QString("T"));
        // The name must not reach the body under any field. The search is case-sensitive, so
        // "TRANCA" in the subject does not match "ana".
        QVERIFY(!r.rawFields.contains("ana"));
        DeviceRuntime::setManufacturer(QString());
    }

    void installAttributionFields_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QVariant>("params");
        QTest::addColumn<QString>("affiliate");
        QTest::addColumn<QString>("artifact");
        QTest::newRow("AFID only") << "Android Linux" << QVariant(QVariantMap{{"AFID", "42"}}) << "42" << "0";
        // The parameters may arrive as a number or as text; 7 and "9" both end up as plain digits
        // on the wire.
        QTest::newRow("both") << "Android Linux" << QVariant(QVariantMap{{"AFID", 7}, {"AFAID", "9"}}) << "7" << "9";
        // Text that is no number and empty text both fall back to "0" rather than being passed on.
        QTest::newRow("not numbers") << "Android Linux" << QVariant(QVariantMap{{"AFID", "abc"}, {"AFAID", ""}})
                                     << "0" << "0";
        QTest::newRow("no parameters") << "Android Linux" << QVariant() << "0" << "0";
        // The same parameters as in the first row, ignored because the manufacturer is not
        // Android's.
        QTest::newRow("not android") << "Adobe iOS" << QVariant(QVariantMap{{"AFID", "42"}}) << "0" << "0";
    }
    void installAttributionFields()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QVariant, params);
        QFETCH(QString, affiliate);
        QFETCH(QString, artifact);
        FakePortalEnvironment env;
        DeviceRuntime::setManufacturer(manufacturer);
        auto ext = std::make_unique<FakeInstallReferrerExtension>();
        ext->params = params;
        // The tracker takes ownership here, so the parameters are filled in before the move, and
        // the extension is in place before either operation reads it.
        InstallTracker::setExtension(std::move(ext));
        env.portal.script("createAccount", FakePortal::refusal(-1, "x"));
        env.portal.script("loginWithFacebook", FakePortal::held(FakePortal::ok()));
        env.site->createAccount("ana", "pw", "a@x", [](const PortalReply &) {});
        env.site->loginWithFacebook("fb");
        QVERIFY(env.portal.waitForRequests(2));
        for (const FakePortal::Request &r : env.portal.requests()) {
            QCOMPARE(r.field("affiliate_id"), affiliate);
            QCOMPARE(r.field("artifact_id"), artifact);
        }
        InstallTracker::setExtension(nullptr);
        DeviceRuntime::setManufacturer(QString());
    }
};

// A core application without a GUI is enough for this test. The .moc include below it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SiteServicesWire)
#include "tst_SiteServicesWire.moc"
