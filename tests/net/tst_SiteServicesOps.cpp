/*
 * Runs portal operations of SiteServices against a scripted fake portal and checks the replies
 * handed to callers, the global caches, the access token, the alerts and the busy indicators. A
 * test builds its own FakePortalEnvironment, scripts the answer for a portal method, calls the
 * operation with a callback that records into locals, then runs the environment until the outcome
 * can be seen. Functions ending in _data fill a table, and QtTest runs the function of the same
 * name without that ending once per row. Replies are judged on two levels: ok() says a well-formed
 * answer came back, success() that the portal also granted the request. Account, rankings and
 * traces live in globals, so tests check those as well as the reply.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "FakePortalEnvironment.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/data/SiteUser.h"
#include "net/services/PortalTransport.h"
#include "net/services/SiteServices.h"

using Op = std::function<void(SiteServices *, PortalCallback)>;
// QtTest keeps table cells as QVariant, so the function type has to be known to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Op)

namespace {
// Compared with the whole alert message, so a change of wording or accent in the service has to be
// repeated here.
const QString SERVER_FAIL =
    QStringLiteral("Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou jogue Offline");
}

// The account, ranking, friend, profile, support and picture operations: what reaches
// the caller, the caches, the busy indicators and the failures.
class tst_SiteServicesOps : public QObject
{
    Q_OBJECT
private slots:
    // replyOk and passwordAfter are separate columns because a refusal is still a well-formed
    // reply: ok() is true, yet the old password must stay. Only the accepted row ends with the new
    // one.
    void changeTempPassword_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("passwordAfter");
        QTest::addColumn<bool>("replyOk");
        QTest::newRow("accepted") << "accepted" << "new-pw" << true;
        QTest::newRow("refused") << "refused" << "temp-pw" << true;
        QTest::newRow("unreachable") << "unreachable" << "temp-pw" << false;
        QTest::newRow("not json") << "html" << "temp-pw" << false;
    }
    // Follows the password in two places, the account in memory and the stored copy. Both must
    // change together on acceptance and both must keep the old value on a refusal, an unreadable
    // reply or no connection.
    void changeTempPassword()
    {
        // QFETCH declares a local and looks up the column of the same name, so the names and types
        // here must match the addColumn calls.
        QFETCH(QString, kind);
        QFETCH(QString, passwordAfter);
        QFETCH(bool, replyOk);
        FakePortalEnvironment env;
        auto user = std::make_shared<SiteUser>(QVariantMap{{"username", "ana"}, {"id", 3}});
        user->setPassword("temp-pw");
        Global::siteUser = user;
        // Stores the account with the temporary password first, so that the loadStored check at
        // the end has an old value to find in the rows where nothing may change.
        SiteUser::store(*user);
        if (kind == "accepted")
            env.portal.script("changeTempPassword", FakePortal::ok());
        else if (kind == "refused")
            env.portal.script("changeTempPassword", FakePortal::refusal(-2));
        else if (kind == "html")
            env.portal.script("changeTempPassword", FakePortal::raw("<html/>"));
        else
            env.makePortalUnreachable();

        // A list rather than a flag, so a callback that fires twice is caught by the size check.
        // That check also guards replies[0], since a failed QCOMPARE leaves the function at once.
        QList<PortalReply> replies;
        env.site->requestChangePassword("new-pw", [&](const PortalReply &r) { replies << r; });
        // Until the portal answers, the password that opens the account stays.
        QCOMPARE(Global::siteUser->getPassword(), QString("temp-pw"));
        QVERIFY(env.waitUntil([&] { return !replies.isEmpty(); }));
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies[0].ok(), replyOk);
        QCOMPARE(Global::siteUser->getPassword(), passwordAfter);
        QCOMPARE(SiteUser::loadStored()->getPassword(), passwordAfter);
        // With the portal unreachable there is no recorded request to inspect. In the other rows
        // the request must carry the old password next to the new one, whatever the portal
        // answers.
        if (kind != "unreachable") {
            const FakePortal::Request r = env.portal.last();
            QCOMPARE(r.field("username"), QString("ana"));
            QCOMPARE(r.field("tempPassword"), QString("temp-pw"));
            QCOMPARE(r.field("password"), QString("new-pw"));
        }
    }

    // With no account set up there is nothing to change the password of, so the caller must get a
    // failed reply without any request going out. The flag is read after running until idle, which
    // accepts a callback made at once as well as one made later.
    void changeTempPasswordWithoutAccountReportsFailure()
    {
        FakePortalEnvironment env;
        bool failed = false;
        env.site->requestChangePassword("x", [&](const PortalReply &r) { failed = !r.ok(); });
        env.vs->runUntilIdle();
        QVERIFY(failed);
        QCOMPARE(env.portal.requests().size(), 0);
    }

    // Crosses ten operations with four kinds of failure, giving 40 rows such as "listFriends
    // html".
    void failuresReachTheCaller_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("kind");
        // The string does double duty: it labels the row and is the portal method whose answer
        // gets scripted. It must therefore equal the method the operation really requests, or the
        // scripted failure would not be the one that is met.
        const QList<QPair<QString, Op>> ops{
            {"forgotPassword", [](SiteServices *s, PortalCallback cb) { s->sendEmailToRecoveryPassword("a@x", cb); }},
            {"rankingFriends", [](SiteServices *s, PortalCallback cb) { s->getFriendRankListObject(cb); }},
            {"listFriends", [](SiteServices *s, PortalCallback cb) { s->getListFriends(0, 10, "", cb); }},
            {"addFriend", [](SiteServices *s, PortalCallback cb) { s->addFriend(1, cb); }},
            {"removeFriend", [](SiteServices *s, PortalCallback cb) { s->removeFriends("1", cb); }},
            {"listFriendshipRequests", [](SiteServices *s, PortalCallback cb) { s->listFriedRequest(cb); }},
            {"replyFriendshipRequest", [](SiteServices *s, PortalCallback cb) { s->acceptFriendRequest(1, 2, true, cb); }},
            {"createAccount", [](SiteServices *s, PortalCallback cb) { s->createAccount("a", "b", "c", cb); }},
            {"profile", [](SiteServices *s, PortalCallback cb) { s->friendProfileRequest("zé", cb); }},
            {"openTicket", [](SiteServices *s, PortalCallback cb) { s->sendEmailToSupport("a", "b", "c", cb); }},
        };
        for (const auto &o : ops) {
            QTest::addRow("%s unreachable", qPrintable(o.first)) << o.second << o.first << "unreachable";
            QTest::addRow("%s html", qPrintable(o.first)) << o.second << o.first << "html";
            // A fieldless reply is valid JSON that has "data" but no "success" field, which must
            // count as a failure and not as a refusal.
            QTest::addRow("%s fieldless", qPrintable(o.first)) << o.second << o.first << "fieldless";
            QTest::addRow("%s status 500", qPrintable(o.first)) << o.second << o.first << "500";
        }
    }
    // Runs one operation against one kind of failure. Most combinations end in a single failed
    // reply; createAccount, profile and openTicket answer an unreachable portal with an alert and
    // leave the callback uncalled.
    void failuresReachTheCaller()
    {
        // A failed request or an unreadable reply is reported, never left hanging:
        // the caller gets a failed reply, or, where the operation answers failures
        // with an alert, the alert shows and the busy indicator is gone.
        QFETCH(Op, op);
        QFETCH(QString, method);
        QFETCH(QString, kind);
        FakePortalEnvironment env;
        if (kind == "unreachable")
            env.makePortalUnreachable();
        else if (kind == "html")
            env.portal.script(method, FakePortal::raw("<html>error</html>"));
        else if (kind == "500") // even one that reads like a success
            env.portal.script(method, FakePortal::json({{"success", true}, {"data", QVariantList{}}}, 500));
        else
            env.portal.script(method, FakePortal::json({{"data", QVariantList{}}}));
        // The popup is put up beforehand so that its removal can be observed. It is tracked apart
        // from the activity indicator, and rankingFriends is the operation checked for taking it
        // down.
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true);

        QList<PortalReply> replies;
        op(env.site, [&](const PortalReply &r) { replies << r; });
        // Either outcome ends the wait, because waiting for a reply alone would never finish in
        // the rows that answer with an alert.
        QVERIFY(env.waitUntil([&] { return !replies.isEmpty() || !env.ui.alerts.isEmpty(); }));
        QVERIFY(!env.ui.activityShown);
        // This holds for the method alone and matters only together with "unreachable". For
        // example, createAccount with an html body still goes to the else branch: one failed reply
        // and no alert.
        const bool alertsNetworkFailure = method == "createAccount" || method == "profile" || method == "openTicket";
        if (kind == "unreachable" && alertsNetworkFailure) {
            QVERIFY(replies.isEmpty());
            QCOMPARE(env.ui.lastAlert()->message, SERVER_FAIL);
            const int buttons = method == "createAccount" ? 2 : 1; // offline offer vs plain alert
            QCOMPARE(env.ui.lastAlert()->buttons.size(), buttons);
        } else {
            QCOMPARE(replies.size(), 1);
            QVERIFY(!replies[0].ok());
            QVERIFY(!replies[0].success());
            QVERIFY(env.ui.alerts.isEmpty());
        }
        if (method == "rankingFriends")
            QVERIFY(!env.ui.waitingShown);
        // Whatever the operation was, a failure must leave neither a cached friends ranking nor an
        // access token behind.
        QVERIFY(!Global::friendRankingList.isValid());
        QVERIFY(env.site->accessToken.isEmpty());
    }

    // Two requests overlap and the later one is answered first. The friends reply is held back
    // while the profile reply goes through, so replies handed out by order of arrival instead of
    // by request would land in the wrong variable.
    void eachCallerGetsItsOwnReply()
    {
        FakePortalEnvironment env;
        env.portal.script("listFriends", FakePortal::held(FakePortal::ok(QVariantList{QVariantMap{{"username", "bia"}}})));
        env.portal.script("profile", FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "bia"}}}, {"friend", true}}));
        QVariant friends, profile;
        env.site->getListFriends(0, 10, "", [&](const PortalReply &r) { friends = r.data(); });
        // Makes sure the friends request has reached the portal before the profile request starts,
        // so the two really overlap in the intended order.
        QVERIFY(env.portal.waitForRequests(1));
        env.site->friendProfileRequest("bia", [&](const PortalReply &r) { profile = r.data(); });
        QVERIFY(env.waitUntil([&] { return profile.isValid(); }));
        // The profile has been delivered while the friends reply is still held, so anything in
        // friends at this point would be another request's reply.
        QVERIFY(!friends.isValid());
        env.portal.releaseAll();
        QVERIFY(env.waitUntil([&] { return friends.isValid(); }));
        QCOMPARE(profile.toMap().value("friend").toBool(), true);
        QCOMPARE(friends.toList().first().toMap().value("username").toString(), QString("bia"));
    }

    // On success getRankListObject does not call the callback it was given. The result shows in
    // the cache, in the popup going away and in the home screen becoming active, so the test waits
    // for the screen.
    void rankingFillsItsCacheAndEndsOnHome()
    {
        FakePortalEnvironment env;
        const QVariantList data{QVariantMap{{"gameType", "B"}, {"entries", QVariantList{QVariantMap{{"position", 1}}}}}};
        env.portal.script("ranking", FakePortal::ok(data));
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true);
        bool called = false;
        env.site->getRankListObject([&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return env.ui.active == "home"; }));
        QVERIFY(!called);
        QVERIFY(!env.ui.waitingShown);
        // The cache holds the whole parsed reply, with the list under its "data" key, and not the
        // bare list.
        QCOMPARE(Global::rankingList.toMap().value("data").toList(), data);
    }

    // Passing no callback changes the behaviour: the request is still sent, but a good reply is
    // neither cached nor followed by any UI event.
    void rankingWithoutCallbackIsNotCached()
    {
        FakePortalEnvironment env;
        env.portal.script("ranking", FakePortal::ok(QVariantList{}));
        env.site->getRankListObject(nullptr);
        QVERIFY(env.portal.waitForRequests(1));
        // Nothing visible marks the end of this operation, so a further round trip through the
        // portal gives the ranking reply time to be handled before the checks that nothing
        // happened.
        QVERIFY(env.probe());
        QVERIFY(!Global::rankingList.isValid());
        QVERIFY(env.ui.events.isEmpty());
    }

    // Even without a connection the user must reach the home screen with the popup gone, or the
    // application would stay stuck behind it. The cache stays invalid.
    void failedRankingStillLeavesTheBusyPopup()
    {
        FakePortalEnvironment env;
        env.makePortalUnreachable();
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true);
        env.site->getRankListObject([](const PortalReply &) {});
        QVERIFY(env.waitUntil([&] { return env.ui.active == "home"; }));
        QVERIFY(!env.ui.waitingShown);
        QVERIFY(!Global::rankingList.isValid());
    }

    // Unlike the general ranking, this operation does call back. The cache must equal parsed(),
    // the complete reply map, and not just the list inside it.
    void friendsRankingFillsItsCache()
    {
        FakePortalEnvironment env;
        const QVariantList data{QVariantMap{{"gameType", "F"}, {"entries", QVariantList{}}}};
        env.portal.script("rankingFriends", FakePortal::ok(data));
        QVariant got;
        env.site->getFriendRankListObject([&](const PortalReply &r) { got = r.parsed(); });
        QVERIFY(env.waitUntil([&] { return got.isValid(); }));
        QCOMPARE(Global::friendRankingList, got);
        QCOMPARE(got.toMap().value("data").toList(), data);
    }

    // A token received with a new account has to be known to the log from then on, so later
    // messages that happen to contain it are masked.
    void newAccountTokenIsBlankedInTheLog()
    {
        FakePortalEnvironment env;
        env.portal.script("createAccount", FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "ana"}}},
                                                                      {"accessToken", "ACCOUNT-TOKEN-1"}}));
        bool called = false;
        env.site->createAccount("ana", "pw", "a@x", [&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return called; }));
        QCOMPARE(env.site->accessToken, QString("ACCOUNT-TOKEN-1"));
        // Printed after the reply has been taken in, since the token cannot be masked before it is
        // known. The surrounding words must survive: "token ACCOUNT-TOKEN-1 in use" becomes "token
        // *** in use".
        Debug::print("token ACCOUNT-TOKEN-1 in use");
        QVERIFY(Debug::traces().contains("token *** in use"));
        QVERIFY(!Debug::traces().contains("ACCOUNT-TOKEN-1"));
    }

    void successWithoutItsPayloadIsAFailure_data()
    {
        // What each operation hands on or keeps; a "success" without it, or a refusal,
        // is neither handed on as a success nor cached.
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QVariant>("data"); // of a success; invalid: no "data"
        const Op account = [](SiteServices *s, PortalCallback cb) { s->createAccount("ana", "pw", "a@x", cb); };
        const Op friendsRanking = [](SiteServices *s, PortalCallback cb) { s->getFriendRankListObject(cb); };
        const Op friends = [](SiteServices *s, PortalCallback cb) { s->getListFriends(0, 10, "", cb); };
        const Op profile = [](SiteServices *s, PortalCallback cb) { s->friendProfileRequest("bia", cb); };
        const QVariantMap user{{"username", "ana"}};
        // Account creation needs both the user and the token. This row and the next leave out one
        // each, so checking for just one of them would let a row through.
        QTest::newRow("account without token") << account << "createAccount" << false << QVariant(QVariantMap{{"user", user}});
        QTest::newRow("account without user") << account << "createAccount" << false
                                              << QVariant(QVariantMap{{"accessToken", "NEW"}});
        QTest::newRow("account, no data") << account << "createAccount" << false << QVariant();
        QTest::newRow("friends ranking, no data") << friendsRanking << "rankingFriends" << false << QVariant();
        // Here "data" is present but is a map, so a check for mere presence would not be enough:
        // the rankings and the friends list need a list.
        QTest::newRow("friends ranking not a list") << friendsRanking << "rankingFriends" << false
                                                    << QVariant(QVariantMap{{"B", 1}});
        QTest::newRow("friends ranking refused") << friendsRanking << "rankingFriends" << true << QVariant();
        QTest::newRow("friends not a list") << friends << "listFriends" << false << QVariant(QString("x"));
        QTest::newRow("profile without user") << profile << "profile" << false << QVariant(QVariantMap{{"friend", true}});
    }
    // Feeds each operation an answer that lacks what it needs and expects exactly one reply
    // without success, no alert and untouched state.
    void successWithoutItsPayloadIsAFailure()
    {
        QFETCH(Op, op);
        QFETCH(QString, method);
        QFETCH(bool, refused);
        QFETCH(QVariant, data);
        FakePortalEnvironment env;
        // A token is set beforehand so that the final check notices both an overwrite, as with
        // "NEW" in the row without a user, and a clearing.
        env.site->accessToken = "OLD";
        // The data column is not used for refused rows; a refusal carries a code and a message
        // instead.
        env.portal.script(method, refused ? FakePortal::refusal(-1, "no") : FakePortal::ok(data));
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true);
        QList<PortalReply> replies;
        op(env.site, [&](const PortalReply &r) { replies << r; });
        QVERIFY(env.waitUntil([&] { return !replies.isEmpty(); }));
        QCOMPARE(replies.size(), 1);
        QVERIFY(!replies[0].success());
        // A success lacking its payload is downgraded to a reply that is not ok, while a refusal
        // stays ok without success. So "account, no data" expects false here and "friends ranking
        // refused" expects true.
        QCOMPARE(replies[0].ok(), refused); // a refusal is a well-formed reply
        QVERIFY(!env.ui.activityShown);
        QVERIFY(env.ui.alerts.isEmpty());
        if (method == "rankingFriends")
            QVERIFY(!env.ui.waitingShown);
        QVERIFY(!Global::friendRankingList.isValid());
        QCOMPARE(env.site->accessToken, QString("OLD"));
    }

    void rankingKeepsOnlyARanking_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QVariant>("data"); // of a success; invalid: no "data"
        QTest::newRow("refused") << true << QVariant();
        QTest::newRow("no data") << false << QVariant();
        QTest::newRow("not a list") << false << QVariant(QString("x"));
    }
    // Refused, empty and malformed rankings all follow the same path as a good one as far as the
    // screen goes: popup gone, home active. Only the cache tells them apart.
    void rankingKeepsOnlyARanking()
    {
        QFETCH(bool, refused);
        QFETCH(QVariant, data);
        FakePortalEnvironment env;
        env.portal.script("ranking", refused ? FakePortal::refusal(-1) : FakePortal::ok(data));
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true);
        env.site->getRankListObject([](const PortalReply &) {});
        QVERIFY(env.waitUntil([&] { return env.ui.active == "home"; }));
        QVERIFY(!env.ui.waitingShown);
        // Not cached: the ranking screen asks again.
        QVERIFY(!Global::rankingList.isValid());
    }

    // Checks that the new token is taken over before or by the time the caller sees success, and
    // that neither it nor the typed password shows up in the traces.
    void accountCreationTakesTheToken()
    {
        FakePortalEnvironment env;
        env.portal.script("createAccount",
                          FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "ana"}}}, {"accessToken", "NEW-TOKEN-81"}}));
        bool done = false;
        env.site->createAccount("ana", "typed-pw-81", "a@x", [&](const PortalReply &r) { done = r.success(); });
        QVERIFY(env.waitUntil([&] { return done; }));
        QCOMPARE(env.site->accessToken, QString("NEW-TOKEN-81"));
        QVERIFY(!Debug::traces().contains("NEW-TOKEN-81"));
        QVERIFY(!Debug::traces().contains("typed-pw-81"));
        // The token arrives with the reply to this very request, so the request itself must go out
        // without the token header.
        QVERIFY(!env.portal.last().hasHeader("x-mobileportal-token"));
    }

    // Holding the reply back opens a window between sending and answering in which the indicator
    // can be seen.
    void supportTicketShowsTheIndicatorUntilTheReply()
    {
        FakePortalEnvironment env;
        env.portal.script("openTicket", FakePortal::held(FakePortal::ok()));
        bool sent = false;
        env.site->sendEmailToSupport("ana", "Outros", "texto", [&](const PortalReply &r) { sent = r.success(); });
        // Checked straight after the call, before the environment runs any further, so the
        // indicator has to go up within the call itself.
        QVERIFY(env.ui.activityShown);
        QVERIFY(env.portal.waitForRequests(1));
        env.portal.releaseAll();
        QVERIFY(env.waitUntil([&] { return sent; }));
        QVERIFY(!env.ui.activityShown);
    }

    // The two failing rows isolate one reason each: "empty" has a good status but no bytes,
    // "missing" has bytes but status 404. Both status and body must be right for a picture to be
    // delivered.
    void pictureDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("picture") << 200 << QByteArray("\x89PNG-bytes") << true;
        QTest::newRow("empty") << 200 << QByteArray() << false;
        QTest::newRow("missing") << 404 << QByteArray("nope") << false;
    }
    // Delivers a texture made from the downloaded bytes at the requested size, or leaves the
    // caller's variable invalid.
    void pictureDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, delivered);
        FakePortalEnvironment env;
        // Set so that the header check at the end means something: the service holds a token and
        // still must not send it along with a picture request.
        env.site->accessToken = "TOKEN";
        env.portal.script("/promo.png", FakePortal::raw(body, status, "image/png"));
        QVariant texture;
        env.site->getPhotoFromURL(env.portal.baseUrl() + "promo.png", [&](const QVariant &t) { texture = t; }, 300, 200);
        // Waits on the request and then on a probe, not on the callback, because the failing rows
        // deliver no picture to wait for.
        QVERIFY(env.portal.waitForRequests(1));
        QVERIFY(env.probe());
        QCOMPARE(texture.isValid(), delivered);
        if (delivered)
            QCOMPARE(texture.toString(), QString("texture:300x200:%1").arg(body.size()));
        QVERIFY(!env.portal.requests().first().hasHeader("x-mobileportal-token"));
    }

    // Addresses that must be turned down before any fetch: schemes other than the web ones, no
    // scheme at all, and web addresses that name no host.
    void pictureOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/hostname";
        QTest::newRow("local file named by host") << "file://localhost/etc/hostname";
        QTest::newRow("other protocol") << "ftp://127.0.0.1/x.png";
        QTest::newRow("resource") << "qrc:/images/logo.png";
        QTest::newRow("no scheme") << "promo.png";
        QTest::newRow("empty") << "";
        QTest::newRow("web without a host") << "http:///x";
        QTest::newRow("secure web, nothing else") << "https:";
    }
    // Proves that nothing is fetched, which is more than nothing being delivered: a local file
    // could be read and then dropped without the callback ever running.
    void pictureOnlyFromTheWeb()
    {
        QFETCH(QString, address);
        FakePortalEnvironment env;
        // Every request the transport makes ends in "finished", a refused local read or
        // an address without a host at once: only the probe may show up there.
        QSignalSpy fetched(env.site->transport()->manager(), &QNetworkAccessManager::finished);
        bool delivered = false;
        env.site->getPhotoFromURL(address, [&](const QVariant &) { delivered = true; }, 300, 200);
        QVERIFY(env.probe());
        QVERIFY(!delivered);
        QCOMPARE(env.portal.requests().size(), 1); // the probe only
        QCOMPARE(fetched.count(), 1);
        // The first argument of the finished signal is the reply, and its path identifies the
        // single finished request as the probe to the service address and not the picture.
        QCOMPARE(fetched.first().first().value<QNetworkReply *>()->url().path(), SiteServices::serviceUrl().path());
    }

    // This operation takes no callback, so a failure can reach the user through the alert alone.
    // The indicator is turned on first so that its removal can be seen.
    void refreshFriendsFailureShowsTheAlert()
    {
        FakePortalEnvironment env;
        env.makePortalUnreachable();
        env.ui.showActivityIndicator();
        env.site->refreshFriends();
        QVERIFY(env.waitUntil([&] { return !env.ui.alerts.isEmpty(); }));
        QVERIFY(!env.ui.activityShown);
        QCOMPARE(env.ui.lastAlert()->message, SERVER_FAIL);
    }
};

// Runs the tests with a core application and no GUI, which works because alerts, popups and
// screens are those of the fake UI. The moc include has to follow the class, since a Q_OBJECT
// class defined in a source file needs its generated code compiled into that same file.
QTEST_GUILESS_MAIN(tst_SiteServicesOps)
#include "tst_SiteServicesOps.moc"
