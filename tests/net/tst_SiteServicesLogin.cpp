/*
 * Runs the start-up configuration request, the logins, the account link and the logout of
 * SiteServices against scripted portal answers. A test builds its own FakePortalEnvironment,
 * scripts the answers before making the request, then waits on a condition, because results arrive
 * after the call has returned. The checks fall on what is left behind: Global state, the stored
 * account, the access token, and the alerts and screens recorded in env.ui. Held answers are let
 * go late with releaseAll(), which shows whether an abandoned request can still change anything.
 * Global and SharedObjectManager are shared by the whole process, and several tests expect no
 * account at their start without clearing one themselves.
 */
#include <QtTest>

#include "FakeAnalyticsExtension.h"
#include "FakePortalEnvironment.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/SiteServices.h"

namespace {

// Builds the data part of a successful login answer. For example, loginData("ana", {{"password",
// "p"}}) gives the keys user, accessToken and password, with id 77 inside user.
QVariantMap loginData(const QString &username = "ana", const QVariantMap &extra = {})
{
    QVariantMap data{{"user", QVariantMap{{"username", username}, {"id", 77}, {"photo", "p/77.png"}}},
                     {"accessToken", "TOKEN-XYZ"}};
    // Inserted last, so an extra entry replaces a default one with the same top-level key. Nested
    // maps are not merged: an extra "user" would drop username, id and photo together.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

// Reads the stored account as raw text, without going through SiteUser::loadStored(), so a test
// can tell whether a password is readable in it. An invalid stored value reads as an empty string,
// which the tests take as nothing stored.
QString storedText()
{
    return SharedObjectManager::getData(SharedObjectManager::SHARED_SITE_USER).toString();
}

} // namespace

// Start-up configuration and the login family against a scripted portal.
class tst_SiteServicesLogin : public QObject
{
    Q_OBJECT

    FakeAnalyticsExtension *analytics = nullptr;

private slots:
    void init()
    {
        auto ext = std::make_unique<FakeAnalyticsExtension>();
        // The raw pointer is taken before the move, since the unique_ptr is null afterwards.
        // Ownership has left the test from then on, so this pointer must not be deleted here.
        analytics = ext.get();
        AnalyticsManager::setExtension(std::move(ext));
    }
    // Runs after every test and every data row, also when one fails, so no extension is carried
    // over. The analytics pointer is not reset and must not be used again until init() has
    // assigned a new one.
    void cleanup() { AnalyticsManager::setExtension(nullptr); }

    // The expected column is the flag given to the callback, while analyticsSetUp says whether a
    // tracker exists afterwards. They differ for html and status 500: an answer did arrive, so a
    // tracker is expected although the configuration is unusable. The last three rows get no
    // answer in time and end with neither.
    void serverConfigCallsBackOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("analyticsSetUp");
        QTest::newRow("json") << "json" << true << true;
        QTest::newRow("html") << "html" << false << true;
        QTest::newRow("status 500") << "500" << false << true;
        QTest::newRow("refused port") << "refused" << false << false;
        QTest::newRow("dropped") << "dropped" << false << false;
        QTest::newRow("no answer") << "timeout" << false << false;
    }
    void serverConfigCallsBackOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, expected);
        QFETCH(bool, analyticsSetUp);
        FakePortalEnvironment env;
        Global::DEVICE_UUID = "dev-1";
        // A token is held on purpose, so that the missing token header checked at the end means it
        // was left out of the request and not merely absent.
        env.site->accessToken = "held-token";
        const QString page = "/serverConfigMobileBuraco.jsp";
        if (kind == "json")
            env.portal.script(page, FakePortal::json({{"adTest", true}, {"analyticsID", "UA-9"}}));
        else if (kind == "html")
            env.portal.script(page, FakePortal::raw("<html><body>down</body></html>"));
        else if (kind == "500")
            env.portal.script(page, FakePortal::json({{"adTest", true}}, 500));
        else if (kind == "dropped")
            env.portal.script(page, FakePortal::dropped());
        else if (kind == "timeout")
            env.portal.script(page, FakePortal::held(FakePortal::json({{"adTest", true}})));
        else if (kind == "refused")
            env.makePortalUnreachable();
        // Kept before the request, to compare with after a failure: a failed request must leave
        // the current configuration in place.
        const auto defaults = Global::appServerConfig;

        QList<bool> calls;
        env.site->serverConfigRequest("desktop", [&](bool ok) { calls << ok; });
        // The request must have reached the portal before time is moved. After 6999 the callback
        // is still outstanding and one more step brings it, which puts the time-out at 7000.
        if (kind == "timeout") {
            QVERIFY(env.portal.waitForRequests(1));
            env.vs->advance(6999);
            QVERIFY(calls.isEmpty());
            env.vs->advance(1);
            QCOMPARE(calls.size(), 1);
            env.portal.releaseAll(); // the answer after the time-out changes nothing
        }
        QVERIFY(env.waitUntil([&] { return !calls.isEmpty(); }));
        if (kind != "refused")
            QVERIFY(env.probe());
        // Lets any work still pending finish before the list is compared. A second callback would
        // make the list longer than one entry, so this comparison is what proves "once".
        env.vs->runUntilIdle();
        QCOMPARE(calls, QList<bool>{expected});

        // This also needs the defaults to have adTest off. The status 500 and timeout rows carry
        // adTest true in their bodies, so taking over either body would show here.
        QCOMPARE(Global::appServerConfig->isAdTest(), expected);
        if (!expected)
            QCOMPARE(Global::appServerConfig, defaults);
        QCOMPARE(AnalyticsManager::hasTracker(), analyticsSetUp);
        // UA-9 comes from the analyticsID of the json answer, so the hit shows that the tracker
        // was set up with the portal's value.
        if (expected)
            QCOMPARE(analytics->hits, QStringList{"tracker:UA-9"});

        // With a refused port no request is recorded, and first() needs a list that is not empty.
        // The dropped and timeout rows did send theirs, so they are checked too.
        if (kind != "refused") {
            const FakePortal::Request r = env.portal.requestsFor(page).first();
            QCOMPARE(r.verb, QByteArray("POST"));
            // Lists compare element by element, so the order of the fields is checked as well as
            // their names.
            QCOMPARE(r.fieldNames(), (QStringList{"platform", "device_uuid", "app_key"}));
            QCOMPARE(r.field("platform"), QString("desktop"));
            QCOMPARE(r.field("device_uuid"), QString("dev-1"));
            QCOMPARE(r.field("app_key"), QString("BFS"));
            QVERIFY(!r.hasHeader("x-mobileportal-token"));
        }
    }

    // The edition given to the environment selects both the page and the app_key. The answer is an
    // empty object and must still count as success: the wait ends on a true result, so a false one
    // would fail the test.
    void serverConfigPageOfTranca()
    {
        FakePortalEnvironment env("T");
        env.portal.script("/serverConfigMobileTranca.jsp", FakePortal::json({}));
        bool got = false;
        env.site->serverConfigRequest("android", [&](bool ok) { got = ok; });
        QVERIFY(env.waitUntil([&] { return got; }));
        QCOMPARE(env.portal.last().field("app_key"), QString("T"));
    }

    // An edition without a configuration page is reported as a failure with no request sent. The
    // result still comes later and not inside the call, so callers can rely on the same order as
    // with a real request.
    void serverConfigOfAnUnknownEdition()
    {
        FakePortalEnvironment env("X");
        QList<bool> calls;
        env.site->serverConfigRequest("desktop", [&](bool ok) { calls << ok; });
        QVERIFY(calls.isEmpty()); // never inside the call
        env.vs->runUntilIdle();
        QCOMPARE(calls, QList<bool>{false});
        QCOMPARE(env.portal.requests().size(), 0);
    }

    // Follows the whole path: the login answer, the caller's callback, loginSuccess(), the ranking
    // prefetch and then the home screen. The caller's callback has to pass the reply to
    // loginSuccess() itself; without that call the login would not move on to a screen.
    void loginSuccessStoresAndEndsOnHome()
    {
        FakePortalEnvironment env;
        env.portal.script("login", FakePortal::ok(loginData()));
        env.portal.script("ranking", FakePortal::ok(QVariantList{QVariantMap{{"gameType", "B"}, {"entries", QVariantList{}}}}));
        QStringList order;
        env.site->loginWithLumPaveta("ana", "s3cret+pw", [&](const PortalReply &r) {
            order << "callback";
            QVERIFY(r.success());
            env.site->loginSuccess(r);
        });
        // The busy popup: "Conectando..." with "Cancelar" after 3 s over a dim.
        QVERIFY(env.ui.waitingShown);
        QCOMPARE(env.ui.waitingText, QString("Conectando..."));
        QCOMPARE(env.ui.waitingButtons.size(), 1);
        QCOMPARE(env.ui.waitingButtons[0].label, QString("Cancelar"));
        QCOMPARE(env.ui.waitingButtonDelay, 3000);

        // Home is the last step of the path, so once it is active the ranking answer has been
        // handled and the checks below need no further waiting.
        QVERIFY(env.waitUntil([&] { return env.ui.active == "home"; }));
        QCOMPARE(order, QStringList{"callback"});
        QVERIFY(Global::siteUser);
        QCOMPARE(Global::siteUser->getUsername(), QString("ana"));
        QCOMPARE(Global::siteUser->getPassword(), QString("s3cret+pw"));
        QCOMPARE(Global::siteUser->getId(), 77.0);
        QCOMPARE(env.site->accessToken, QString("TOKEN-XYZ"));
        QCOMPARE(SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool(), true);
        // Stored for automatic login, the password protected.
        QVERIFY(!storedText().isEmpty());
        // The search uses the part before the plus sign, which would be found even if the sign
        // itself were stored in an escaped form.
        QVERIFY(!storedText().contains("s3cret"));
        QCOMPARE(SiteUser::loadStored()->getPassword(), QString("s3cret+pw"));
        // Ranking prefetched into the cache; the popup stays until "home".
        QCOMPARE(Global::rankingList.toMap().value("data").toList().size(), 1);
        const QStringList tail = env.ui.events.mid(env.ui.events.indexOf("sound:welcome"));
        // Comparing the complete tail fixes the order: the popup is hidden before the screen
        // changes, and nothing is recorded after home.
        QCOMPARE(tail, (QStringList{"sound:welcome", "hideWaiting", "screen:home"}));
        QCOMPARE(env.portal.requests().last().hasHeader("x-mobileportal-token"), true);
        // Neither the password nor the token reached the log.
        QVERIFY(!Debug::traces().contains("s3cret"));
        QVERIFY(!Debug::traces().contains("TOKEN-XYZ"));
        // The token is held as a secret: a later line that carries it is blanked.
        Debug::print("using TOKEN-XYZ now");
        QVERIFY(Debug::traces().contains("using *** now"));
    }

    // The usingTempPassword flag makes the ready-made success callback branch to the
    // change-password screen. That branch skips the ranking prefetch, so the popup has to be
    // hidden without it.
    void temporaryPasswordGoesToChangePassword()
    {
        FakePortalEnvironment env;
        env.portal.script("login", FakePortal::ok(loginData("ana", {{"usingTempPassword", true}})));
        env.site->loginWithLumPaveta("ana", "temp", env.site->loginSuccessCallback());
        QVERIFY(env.waitUntil([&] { return env.ui.active == "changePassword"; }));
        QVERIFY(env.probe());
        QCOMPARE(env.portal.count("ranking"), 0);
        QVERIFY(!env.ui.waitingShown);
    }

    // The two copies of the account differ here: the one in memory takes the typed name, while the
    // stored one keeps the empty name the portal sent. The callback does not call loginSuccess(),
    // so both copies are in place without it.
    void emptyUserNameTakesTheTypedOne()
    {
        FakePortalEnvironment env;
        env.portal.script("login", FakePortal::ok(loginData("")));
        bool done = false;
        env.site->loginWithLumPaveta("typed", "pw", [&](const PortalReply &) { done = true; });
        QVERIFY(env.waitUntil([&] { return done; }));
        QCOMPARE(Global::siteUser->getUsername(), QString("typed"));
        QCOMPARE(SiteUser::loadStored()->getUsername(), QString(""));
    }

    // The first two codes have a text of their own. Any code without one falls back to "code"
    // followed by the number, so -99 gives "code-99".
    void refusalShowsTheAlertOfItsCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("-4") << -4 << "Apelido/E-mail e/ou senha inválido(s)";
        QTest::newRow("-6") << -6 << "Está conta já possui vinculo com o Facebook";
        QTest::newRow("no text of its own") << -99 << "code-99";
    }
    void refusalShowsTheAlertOfItsCode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        FakePortalEnvironment env;
        // The same shared pointer is kept for the comparison at the end, so replacing the earlier
        // account with an equal copy would also fail.
        auto before = std::make_shared<SiteUser>(QVariantMap{{"username", "old"}});
        Global::siteUser = before;
        // Set to false beforehand, because a successful login turns it on. A refusal that went
        // through the same steps would be visible.
        SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, false);
        env.site->accessToken = "OLD-TOKEN";
        env.portal.script("login", FakePortal::refusal(code));
        bool called = false;
        env.site->loginWithLumPaveta("ana", "bad", [&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return !env.ui.alerts.isEmpty(); }));
        const FakePortalUi::Alert &a = *env.ui.lastAlert();
        QCOMPARE(a.message, text);
        QCOMPARE(a.title, QString("ATENÇÃO"));
        QCOMPARE(a.buttons.size(), 1);
        QCOMPARE(a.buttons[0].label, QString("OK"));
        QVERIFY(env.ui.events.contains("clearFocus"));
        QVERIFY(!env.ui.waitingShown);
        // On a refusal the alert takes the place of the caller's callback, so callers must not
        // wait for the callback to learn that a login failed.
        QVERIFY(!called);
        QCOMPARE(Global::siteUser, before);
        QVERIFY(storedText().isEmpty());
        QCOMPARE(SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool(), false);
        // The token of an earlier session does not outlive a failed login.
        QVERIFY(env.site->accessToken.isEmpty());
    }

    // A code that is no whole number within 32 bits is no code: it never reads as the
    // code of another failure (4294967292 is -4 cut to 32 bits) nor goes through an
    // out-of-range conversion.
    void refusalWithAnUnreadableCode_data()
    {
        // The column holds raw JSON text that is spliced into the body, which is why "x" keeps its
        // own quotes.
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("beyond 32 bits") << QByteArray("4294967292");
        QTest::newRow("beyond 64 bits") << QByteArray("1e20");
        QTest::newRow("not a number") << QByteArray("\"x\"");
    }
    void refusalWithAnUnreadableCode()
    {
        QFETCH(QByteArray, code);
        FakePortalEnvironment env;
        // The body is sent as written, so the number reaches the parser with exactly these digits
        // and does not first pass through a C++ integer.
        env.portal.script("login", FakePortal::raw("{\"success\":false,\"code\":" + code + "}", 200, "application/json"));
        env.site->loginWithLumPaveta("ana", "bad", [](const PortalReply &) {});
        QVERIFY(env.waitUntil([&] { return !env.ui.alerts.isEmpty(); }));
        // An unreadable code counts as 0, and 0 takes the fallback text, giving "code0".
        QCOMPARE(env.ui.lastAlert()->message, QString("code0"));
    }

    // Ways to end without a usable login. The status 500 row has a complete success body and fails
    // by its status alone, fieldless json lacks the success flag, and the last row has the flag
    // and a token but no user.
    void portalFailureOffersOfflinePlay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("storedUser");
        QTest::newRow("refused port") << "refused" << false;
        QTest::newRow("refused port, stored account") << "refused" << true;
        QTest::newRow("html") << "html" << false;
        QTest::newRow("status 500") << "500" << false;
        QTest::newRow("fieldless json") << "fieldless" << false;
        QTest::newRow("success without account") << "noUser" << false;
    }
    void portalFailureOffersOfflinePlay()
    {
        QFETCH(QString, kind);
        QFETCH(bool, storedUser);
        FakePortalEnvironment env;
        // Stored before the login attempt, because this is the account that offline play has to
        // pick up once the login has failed.
        if (storedUser) {
            SiteUser stored(QVariantMap{{"username", "kept"}, {"id", 5}});
            stored.setPassword("kept-pw");
            SiteUser::store(stored);
        }
        if (kind == "refused")
            env.makePortalUnreachable();
        else if (kind == "html")
            env.portal.script("login", FakePortal::raw("<html>maintenance</html>"));
        else if (kind == "500")
            env.portal.script("login", FakePortal::json({{"success", true}, {"data", loginData()}}, 500));
        else if (kind == "fieldless")
            env.portal.script("login", FakePortal::json({{"data", loginData()}}));
        else if (kind == "noUser")
            env.portal.script("login", FakePortal::ok(QVariantMap{{"accessToken", "T"}}));
        env.site->accessToken = "OLD";
        bool called = false;
        env.site->loginWithLumPaveta("ana", "pw", [&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return !env.ui.alerts.isEmpty(); }));
        QVERIFY(!env.ui.waitingShown);
        QVERIFY(!called);
        QVERIFY(!Global::siteUser);
        QVERIFY(env.site->accessToken.isEmpty());
        const FakePortalUi::Alert &a = *env.ui.lastAlert();
        QCOMPARE(a.message, QString("Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou jogue Offline"));
        QCOMPARE(a.title, QString("Atenção"));
        // The whole event is compared, to fix the order and style of the buttons too. The title is
        // in mixed case here, unlike the upper-case one of a refusal.
        QCOMPARE(env.ui.events.last(),
                 QString("alert:Atenção|Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou "
                         "jogue Offline|Jogar/greenButton,Cancelar/whiteButton"));

        // Pressing the button is what sets the account, which was still null after the failure. A
        // stored account is preferred; without one the placeholder "Player" is used.
        QVERIFY(env.ui.pressAlertButton("Jogar"));
        QCOMPARE(env.ui.events.last(), QString("offline"));
        QVERIFY(Global::siteUser);
        if (storedUser) {
            QCOMPARE(Global::siteUser->getUsername(), QString("kept"));
            QCOMPARE(Global::siteUser->getPassword(), QString("kept-pw"));
        } else {
            QCOMPARE(Global::siteUser->getUsername(), QString("Player"));
            // The placeholder password can be changed through an environment variable, so its form
            // is checked here and not its value.
            QVERIFY(QRegularExpression("^[0-9]{4}$").match(Global::siteUser->getPassword()).hasMatch());
        }
    }

    // A setting is used when it is exactly four digits, as in 4321. The value 12a45 has a letter
    // and five characters, so it falls back to 1234, just as an unset variable does.
    void placeholderPasswordIsASetting_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("password");
        QTest::newRow("set") << QByteArray("4321") << "4321";
        QTest::newRow("not four digits") << QByteArray("12a45") << "1234";
        // A default-constructed QByteArray is null, which selects qunsetenv() below. An empty but
        // non-null value would be written to the environment instead.
        QTest::newRow("unset") << QByteArray() << "1234";
    }
    void placeholderPasswordIsASetting()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, password);
        FakePortalEnvironment env;
        if (setting.isNull())
            qunsetenv("LUMPAVETA_OFFLINE_PASSWORD");
        else
            qputenv("LUMPAVETA_OFFLINE_PASSWORD", setting);
        const auto user = SiteServices::offlineUser();
        // Removed before the comparisons, since a failing QCOMPARE returns from the function at
        // once and would leave the setting in place for later tests.
        qunsetenv("LUMPAVETA_OFFLINE_PASSWORD");
        QCOMPARE(user->getUsername(), QString("Player"));
        QCOMPARE(user->getPassword(), password);
    }

    // The column names the request whose answer is still outstanding when the button is pressed.
    void cancelAbandonsTheLogin_data()
    {
        QTest::addColumn<QString>("heldMethod");
        QTest::newRow("during the login") << "login";
        QTest::newRow("during the ranking prefetch") << "ranking";
        QTest::newRow("during the social login") << "loginWithFacebook";
    }
    void cancelAbandonsTheLogin()
    {
        QFETCH(QString, heldMethod);
        FakePortalEnvironment env;
        // In the ranking row the login is answered at once and the prefetch is the second request.
        // In the other rows the first request is the one held back.
        const bool heldLogin = heldMethod != "ranking";
        env.portal.script("login", heldLogin ? FakePortal::held(FakePortal::ok(loginData())) : FakePortal::ok(loginData()));
        env.portal.script("loginWithFacebook", FakePortal::held(FakePortal::ok(loginData("ana", {{"password", "p"}}))));
        env.portal.script("ranking", FakePortal::held(FakePortal::ok(QVariantList{})));
        int callbacks = 0;
        const PortalCallback callback = [&](const PortalReply &r) {
            ++callbacks;
            env.site->loginSuccess(r);
        };
        if (heldMethod == "loginWithFacebook")
            env.site->loginWithFacebook("fb-token", callback);
        else
            env.site->loginWithLumPaveta("ana", "pw", callback);
        // Waiting for this number of requests makes sure that cancelling happens in the intended
        // phase and not before the request is out.
        QVERIFY(env.portal.waitForRequests(heldLogin ? 1 : 2));
        QVERIFY(env.ui.pressWaitingButton("Cancelar"));
        QCOMPARE(env.ui.events.mid(env.ui.events.size() - 2), (QStringList{"clearScreen", "screen:gameType"}));
        // Taken before the held answers are released, so even one extra event caused by a late
        // answer makes the counts differ.
        const int eventsAfterCancel = int(env.ui.events.size());
        env.portal.releaseAll();
        QVERIFY(env.probe());
        // The late answer neither stores nor changes screen.
        QCOMPARE(env.ui.events.size(), eventsAfterCancel);
        QCOMPARE(env.ui.active, QString("gameType"));
        // The held ranking answer is a valid, empty list. A valid value here would therefore mean
        // that the late answer was stored.
        QVERIFY(!Global::rankingList.isValid());
        // In the ranking row the login had already succeeded before the cancel, so its callback
        // has run. Cancelling at that point stops the prefetch, and the row makes no claim about
        // the account.
        if (heldLogin) {
            QCOMPARE(callbacks, 0);
            QVERIFY(!Global::siteUser);
            QVERIFY(storedText().isEmpty());
        }
    }

    void aNewLoginReplacesTheOneInFlight()
    {
        FakePortalEnvironment env;
        // Queued answers are used in order. The wait for one request below makes the first login
        // take the held answer, so that the second login gets the immediate one.
        env.portal.scriptQueue("login", {FakePortal::held(FakePortal::ok(loginData("first"))), FakePortal::ok(loginData("second"))});
        QStringList who;
        env.site->loginWithLumPaveta("first", "a", [&](const PortalReply &r) { who << r.dataMap().value("user").toMap().value("username").toString(); });
        QVERIFY(env.portal.waitForRequests(1));
        env.site->loginWithLumPaveta("second", "b", [&](const PortalReply &r) { who << r.dataMap().value("user").toMap().value("username").toString(); });
        QVERIFY(env.waitUntil([&] { return !who.isEmpty(); }));
        // The first answer arrives after the second login is complete. It must neither call its
        // callback nor put the account back to "first".
        env.portal.releaseAll();
        QVERIFY(env.probe());
        QCOMPARE(who, QStringList{"second"});
        QCOMPARE(Global::siteUser->getUsername(), QString("second"));
    }

    // An unlinked social account is a successful answer but not a login. The caller's callback is
    // not called and nothing is stored, and the earlier token stays, whereas a failed login clears
    // it.
    void socialLoginNotLinkedShowsTheLinkScreen()
    {
        FakePortalEnvironment env;
        // The active screen is set first because it is passed on to the link screen: it is the
        // last part of the "link:" event below.
        env.ui.active = "login";
        env.site->accessToken = "OLD";
        env.portal.script("loginWithFacebook",
                          FakePortal::ok(QVariantMap{{"linkAccount", true},
                                                     {"networkId", 1},
                                                     {"networkUserId", "fb-55"},
                                                     {"networkUserEmail", "ana@fb.com"}}));
        bool called = false;
        env.site->loginWithFacebook("fb-token", [&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return env.ui.active == "linkAccountScreen"; }));
        QCOMPARE(env.ui.events.mid(env.ui.events.size() - 2),
                 (QStringList{"link:1,fb-55,ana@fb.com,login", "hideWaiting"}));
        QVERIFY(!called);
        QVERIFY(!Global::siteUser);
        QVERIFY(storedText().isEmpty());
        QCOMPARE(env.site->accessToken, QString("OLD"));
    }

    // The social network's number is a whole number within 32 bits, or none (0).
    void socialLoginNetworkNumberOutOfRange()
    {
        FakePortalEnvironment env;
        env.ui.active = "login";
        // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1, a number that looks
        // usable. Getting 0 shows that the range is checked before the conversion.
        env.portal.script("loginWithFacebook",
                          FakePortal::raw("{\"success\":true,\"data\":{\"linkAccount\":true,\"networkId\":4294967297,"
                                          "\"networkUserId\":\"fb-55\",\"networkUserEmail\":\"ana@fb.com\"}}",
                                          200, "application/json"));
        env.site->loginWithFacebook("fb-token", [](const PortalReply &) {});
        QVERIFY(env.waitUntil([&] { return env.ui.active == "linkAccountScreen"; }));
        QVERIFY(env.ui.events.contains("link:0,fb-55,ana@fb.com,login"));
    }

    // No password is typed in a social login, so the one in the portal's answer is used for the
    // account. It needs the same protection as a typed one, both in storage and in the log.
    void socialLoginStoresThePortalPasswordProtected()
    {
        FakePortalEnvironment env;
        env.portal.script("loginWithFacebook", FakePortal::ok(loginData("ana", {{"password", "fb-side-pw"}})));
        bool called = false;
        env.site->loginWithFacebook("fb-token", [&](const PortalReply &) { called = true; });
        QVERIFY(env.waitUntil([&] { return called; }));
        QCOMPARE(Global::siteUser->getPassword(), QString("fb-side-pw"));
        QVERIFY(!storedText().contains("fb-side-pw"));
        QCOMPARE(SiteUser::loadStored()->getPassword(), QString("fb-side-pw"));
        QCOMPARE(env.site->accessToken, QString("TOKEN-XYZ"));
        QVERIFY(!Debug::traces().contains("fb-side-pw"));
        QVERIFY(!Debug::traces().contains("fb-token"));
    }

    // Linking has one way to succeed and four to fail. The last row reports success but has no
    // user in its data, which must be handled like an unreachable portal.
    void accountLink_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("linked") << "ok";
        QTest::newRow("refused") << "refused";
        QTest::newRow("portal unreachable") << "unreachable";
        QTest::newRow("not json") << "html";
        QTest::newRow("success without account") << "noUser";
    }
    void accountLink()
    {
        QFETCH(QString, kind);
        FakePortalEnvironment env;
        if (kind == "ok")
            env.portal.script("linkFacebookAccount", FakePortal::ok(loginData("ana")));
        else if (kind == "refused")
            env.portal.script("linkFacebookAccount", FakePortal::refusal(-6));
        else if (kind == "html")
            env.portal.script("linkFacebookAccount", FakePortal::raw("<html/>"));
        else if (kind == "noUser")
            env.portal.script("linkFacebookAccount", FakePortal::ok(QVariantMap{{"accessToken", "T"}}));
        else
            env.makePortalUnreachable();
        // The popup is opened here because a failed link has to hide one that is already showing.
        env.ui.showWaitingPopup("Conectando...", {}, 3000, true); // the link screen's own
        env.site->accessToken = "OLD";
        bool called = false;
        env.site->linkFacebook("ana", "typed-pw", [&](const PortalReply &) { called = true; });
        // Either outcome ends the wait, since a success reaches the callback and a failure shows
        // an alert.
        QVERIFY(env.waitUntil([&] { return called || !env.ui.alerts.isEmpty(); }));
        if (kind == "ok") {
            // The answer contains no password, so the typed one is kept, both in memory and in
            // storage.
            QCOMPARE(Global::siteUser->getPassword(), QString("typed-pw"));
            QCOMPARE(SiteUser::loadStored()->getPassword(), QString("typed-pw"));
            QCOMPARE(env.site->accessToken, QString("TOKEN-XYZ"));
            return;
        }
        QVERIFY(!called);
        QVERIFY(!env.ui.waitingShown);
        QVERIFY(!Global::siteUser);
        QVERIFY(env.site->accessToken.isEmpty()); // a link that did not succeed leaves no token
        // A refusal shows the text of its code, here -6. The other failures show the connection
        // message with a single Ok button, without the offline choice that a failed login gives.
        if (kind == "refused")
            QCOMPARE(env.ui.lastAlert()->message, QString("Está conta já possui vinculo com o Facebook"));
        else
            QCOMPARE(env.ui.events.last(),
                     QString("alert:Atenção|Não foi possível conectar-se ao servidor, por favor tente novamente mais "
                             "tarde ou jogue Offline|Ok/whiteButton"));
    }

    // Checked through the next request and not through the field: a request made after logout must
    // go out without the token header.
    void logoutDropsTheToken()
    {
        FakePortalEnvironment env;
        env.site->accessToken = "TOKEN";
        env.site->logout();
        env.portal.script("listFriends", FakePortal::ok(QVariantList{}));
        bool done = false;
        env.site->getListFriends(0, 10, "", [&](const PortalReply &) { done = true; });
        QVERIFY(env.waitUntil([&] { return done; }));
        QVERIFY(!env.portal.last().hasHeader("x-mobileportal-token"));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SiteServicesLogin)
#include "tst_SiteServicesLogin.moc"
