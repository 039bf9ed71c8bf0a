/*
 * Runs the static FacebookManager against a fake extension that stands in for the social network,
 * and in several tests against a fake portal that records requests. The usual path is initialize,
 * then login, then a login event raised by hand on the fake, after which a test reads what the
 * extension and the portal received. The manager's state is global, so init() installs a fresh
 * fake before a test and cleanup() takes it out again. The tests rely on that swap to clear the
 * initialized state too, because a repeated initialize throws.
 */
#include "core/Debug.h"
#include <QtTest>

#include "FakeFacebookExtension.h"
#include "FakePortalEnvironment.h"
#include "core/Global.h"
#include "net/services/FacebookManager.h"
#include "net/services/SiteServices.h"

#include <stdexcept>

// Social-network login: the story, the hand-over of the token to the portal login,
// and the kept callback.
class tst_FacebookManager : public QObject
{
    Q_OBJECT

    FakeFacebookExtension *fb = nullptr;
    // Counts calls of the hook, so a test can tell a login that had to ask for permissions (1)
    // from one that went straight through (0).
    int deactivated = 0;

private slots:
    void init()
    {
        // Ownership moves to the manager, and fb is a borrowed pointer for steering the fake and
        // reading its records. It must be taken before the move empties ext.
        auto ext = std::make_unique<FakeFacebookExtension>();
        fb = ext.get();
        FacebookManager::setExtension(std::move(ext));
        deactivated = 0;
        FacebookManager::deactivatedFromFacebookHook = [this] { ++deactivated; };
    }
    void cleanup()
    {
        // The hook captures this, so it is dropped before the test object can go away. After the
        // next line fb must not be used until init() sets it again.
        FacebookManager::deactivatedFromFacebookHook = nullptr;
        FacebookManager::setExtension(nullptr);
    }

    // The app key selects the texts, link and pictures of the story: "T" must give the tranca-app
    // link and the JOGANDO_TRANCA image, "BFS" the buraco ones.
    void firstLoginPostsTheStoryThenLogsIn_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkEnd");
        QTest::addColumn<QString>("pictureEnd");
        QTest::addColumn<QString>("playEnd");
        QTest::newRow("BFS") << "BFS" << "Jogou Buraco no Lumpaveta" << "buraco-app" << "opengraph/470x246JOGANDO.png"
                             << "opengraph/ogesta_jogando.html";
        QTest::newRow("T") << "T" << "Jogou Tranca no Lumpaveta" << "tranca-app" << "opengraph/470x246JOGANDO_TRANCA.png"
                           << "opengraph/ogesta_jogando_tranca.html";
    }
    void firstLoginPostsTheStoryThenLogsIn()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, name);
        QFETCH(QString, linkEnd);
        QFETCH(QString, pictureEnd);
        QFETCH(QString, playEnd);
        FakePortalEnvironment env(appKey);
        env.portal.script("loginWithFacebook", FakePortal::held(FakePortal::ok()));
        FacebookManager::initialize("fb-app-1");
        QCOMPARE(fb->inits, QStringList{"fb-app-1"});
        FacebookManager::login([](const PortalReply &) {});
        // Without a session, login() fires the hook and asks for permissions. The portal has to
        // stay untouched until the network reports a token.
        QCOMPARE(deactivated, 1);
        QCOMPARE(fb->permissionRequests, QStringList{"public_profile,user_friends,email,user_birthday"});
        QCOMPARE(env.portal.requests().size(), 0);

        // Continues the login that was waiting for permissions: the story goes out within this
        // call, before the portal login is awaited below.
        fb->raiseLoggedIn("NEW-FB-TOKEN");
        QCOMPARE(fb->graphRequests.size(), 1);
        const FakeFacebookExtension::GraphRequest g = fb->graphRequests.first();
        QCOMPARE(g.path, QString("me/feed"));
        QCOMPARE(g.verb, QString("POST"));
        QCOMPARE(g.permission, QString("publish_actions"));
        QCOMPARE(g.params.value("title").toString(), QString("Está jogando"));
        QCOMPARE(g.params.value("name").toString(), name);
        QCOMPARE(g.params.value("caption").toString(), name);
        QCOMPARE(g.params.value("description").toString(), QString("Jogue você também!"));
        QVERIFY(g.params.value("link").toString().endsWith(linkEnd));
        QCOMPARE(g.params.value("picture").toString(), Global::webServer + pictureEnd);
        QCOMPARE(g.params.value("play").toString(), Global::webServer + playEnd);
        // Stricter than the endsWith check above: the whole link must be the site address plus the
        // ending, with nothing in between.
        QCOMPARE(g.params.value("link").toString(), FacebookManager::siteUrl() + linkEnd);
        // A missing list or entry turns into an empty map here, so a story without an action fails
        // in the comparisons instead of crashing.
        const QVariantMap action = g.params.value("actions").toList().value(0).toMap();
        QCOMPARE(action.value("name").toString(), QString("JOGAR AGORA!"));
        QCOMPARE(action.value("link"), g.params.value("link"));

        // The portal request arrives asynchronously, so it is awaited before last() is read.
        QVERIFY(env.portal.waitForRequests(1));
        QCOMPARE(env.portal.last().method, QString("loginWithFacebook"));
        QCOMPARE(env.portal.last().field("accessToken"), QString("NEW-FB-TOKEN"));
        QVERIFY(FacebookManager::loginCallback()); // kept for the account link
    }

    void alreadyAuthenticatedLogsInAtOnce()
    {
        FakePortalEnvironment env;
        env.portal.script("loginWithFacebook",
                          FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "ana"}}}, {"accessToken", "P"}}));
        FacebookManager::initialize("fb-app-1");
        // Set before login(), so the call finds a running session and takes the short path: no
        // story, no permission request, no hook.
        fb->authenticated = true;
        fb->token = "CURRENT";
        bool continued = false;
        FacebookManager::login([&](const PortalReply &) { continued = true; });
        QVERIFY(fb->graphRequests.isEmpty());
        QCOMPARE(deactivated, 0);
        // The callback runs after the scripted portal reply has been handled, so it shows that the
        // login went through to its end.
        QVERIFY(env.waitUntil([&] { return continued; }));
        QCOMPARE(env.portal.last().field("accessToken"), QString("CURRENT"));
        // The social network's token, once read, never shows in the log.
        Debug::print("social token CURRENT used");
        // The test prints the line itself, so the masking happens in Debug. It knows "CURRENT" as
        // a secret because the login above read that token.
        QVERIFY(Debug::traces().contains("social token *** used"));
    }

    void loginWithoutCallbackDoesNothingAfterLoggingIn()
    {
        FakePortalEnvironment env;
        FacebookManager::initialize("fb-app-1");
        // With no callback given here or to initialize, the same login event that posts a story in
        // the first test leads to neither a story nor a portal login.
        FacebookManager::login();
        fb->raiseLoggedIn("T");
        QVERIFY(fb->graphRequests.isEmpty());
        QVERIFY(env.probe());
        QCOMPARE(env.portal.count("loginWithFacebook"), 0);
    }

    void secondInitializeIsAnError()
    {
        FacebookManager::initialize("a");
        try {
            // The same id is used twice on purpose: a repeated call is refused even when nothing
            // would change.
            FacebookManager::initialize("a");
            QFAIL("no error");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString(e.what()), QString("FacebookManager already initialized."));
        }
    }

    void withoutTheExtensionNothingHappens()
    {
        FakePortalEnvironment env;
        // Must be set before initialize, which then leaves the manager uninitialized; login and
        // logout below stop at that state and do not reach the extension.
        fb->supported = false;
        FacebookManager::initialize("a");
        QVERIFY(!FacebookManager::initialized());
        FacebookManager::login([](const PortalReply &) {});
        FacebookManager::logout();
        QVERIFY(fb->permissionRequests.isEmpty());
        QCOMPARE(fb->logouts, 0);
        QVERIFY(!FacebookManager::isAuthenticated());
        // A second initialize is allowed: the first one did not take.
        FacebookManager::initialize("a");
    }

    void desktopHasNoSocialLogin()
    {
        // Replaces the fake from init(), so fb is not touched in the rest of this test.
        FacebookManager::setExtension(nullptr); // the desktop extension
        FacebookManager::initialize("a");
        QVERIFY(!FacebookManager::initialized());
        QVERIFY(!FacebookManager::isSupported());
        QVERIFY(!FacebookManager::isAuthenticated());
        QVERIFY(FacebookManager::getAcessToken().isEmpty());
    }

    void networkUnavailableStaysQuiet()
    {
        // Differs from a missing extension: the manager counts as initialized, yet it reports no
        // support and does not start the extension.
        fb->networkAvailable = false;
        FacebookManager::initialize("a");
        QVERIFY(FacebookManager::initialized());
        QVERIFY(!FacebookManager::isSupported());
        QVERIFY(fb->inits.isEmpty());
        FacebookManager::login([](const PortalReply &) {});
        QVERIFY(fb->permissionRequests.isEmpty());
    }

    void linkUsesTheKeptCallbackAndCurrentToken()
    {
        FakePortalEnvironment env;
        env.portal.script("linkFacebookAccount",
                          FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "ana"}}}, {"accessToken", "P"}}));
        bool kept = false;
        // A callback handed to initialize is kept as well, so loginCallback() returns it below
        // without a login() before it.
        FacebookManager::initialize("a", [&](const PortalReply &) { kept = true; });
        fb->authenticated = true;
        // Set after initialize, so finding "FB-NOW" in the request shows that the token is read
        // when the link is made.
        fb->token = "FB-NOW";
        env.site->linkFacebook("ana", "pw", FacebookManager::loginCallback());
        QVERIFY(env.waitUntil([&] { return kept; }));
        QCOMPARE(env.portal.last().field("accessToken"), QString("FB-NOW"));
        FacebookManager::logout();
        QCOMPARE(fb->logouts, 1);
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FacebookManager)
#include "tst_FacebookManager.moc"
