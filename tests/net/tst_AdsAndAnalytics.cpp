/*
 * Runs AdsManager and AnalyticsManager, whose entry points are static, against fake extensions
 * that record what they are told to do. A test makes a call or raises an advert event on the fake,
 * moves the virtual clock of FakePortalEnvironment, and then compares the recorded calls, the
 * rendering state and the requests that reached the fake portal. Hooks, extensions and
 * Global::localServer are process-wide, so init() sets up the advert side before each test and
 * cleanup() clears everything after it.
 */
#include <QtTest>

#include "FakeAdsExtension.h"
#include "FakeAnalyticsExtension.h"
#include "FakePortalEnvironment.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/AppServerConfigParameters.h"
#include "net/services/AdsManager.h"
#include "net/services/AnalyticsManager.h"

// Adverts (lobby banner, interstitial with the rendering pause) and analytics reports.
class tst_AdsAndAnalytics : public QObject
{
    Q_OBJECT

    FakeAdsExtension *ads = nullptr;
    // Arguments of the render hook in call order: false is a pause and true a resume. Comparing
    // the whole list also catches a pause or resume reported twice.
    QList<bool> renderCalls;
    int deactivatedFromAd = 0;
    int stand = 0;

    // The pointer is the address of an int, so it may be compared with null but never
    // dereferenced. cleanup() sets it back to null, otherwise the next test would start offline.
    void goOffline() { Global::localServer = reinterpret_cast<LocalServer *>(&stand); } // only tested for null

private slots:
    void init()
    {
        // The raw pointer has to be taken before the move, because the unique_ptr is empty
        // afterwards. AdsManager owns the fake from then on, so ads must not be used once another
        // extension is set.
        auto ext = std::make_unique<FakeAdsExtension>();
        ads = ext.get();
        AdsManager::setExtension(std::move(ext));
        renderCalls.clear();
        deactivatedFromAd = 0;
        AdsManager::renderHook = [this](bool on) { renderCalls << on; };
        AdsManager::deactivatedFromAdHook = [this] { ++deactivatedFromAd; };
    }
    void cleanup()
    {
        // QtTest runs cleanup() after a failed test too. The hooks capture this, so they must not
        // stay installed beyond the test object's life.
        AdsManager::renderHook = nullptr;
        AdsManager::deactivatedFromAdHook = nullptr;
        AdsManager::setExtension(nullptr);
        AnalyticsManager::setExtension(nullptr);
        Global::localServer = nullptr;
    }

    void lobbyBanner_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("canViewAds");
        QTest::addColumn<bool>("adTest");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("calls");
        // Being online alone rules the banner out, although adverts are allowed and test adverts
        // are on.
        QTest::newRow("online") << false << true << true << false << QStringList{};
        // The expected calls cover two showLobbyAds() calls: the first shows the banner, the
        // second only refreshes it. With test adverts on, each of the two is preceded by its own
        // testDevice call.
        QTest::newRow("offline") << true << true << false << true << QStringList{"showBanner", "refreshBanner"};
        QTest::newRow("offline, test adverts") << true << true << true << true
                                               << QStringList{"testDevice", "showBanner", "testDevice", "refreshBanner"};
        QTest::newRow("adverts not allowed") << true << false << false << false << QStringList{};
    }
    void lobbyBanner()
    {
        QFETCH(bool, offline);
        QFETCH(bool, canViewAds);
        QFETCH(bool, adTest);
        QFETCH(bool, shown);
        QFETCH(QStringList, calls);
        FakePortalEnvironment env;
        Global::appServerConfig->setCanViewAds(canViewAds);
        Global::appServerConfig->setAdTest(adTest);
        if (offline)
            goOffline();
        QCOMPARE(AdsManager::showLobbyAds(), shown);
        // The repeat must give the same answer as the first call; only the calls made on the
        // extension differ.
        QCOMPARE(AdsManager::showLobbyAds(), shown);
        QCOMPARE(ads->calls, calls);
    }

    void interstitialPausesRendering()
    {
        FakePortalEnvironment env;
        // The reply is scripted before any advert is raised, because the receipt of an advert
        // sends logGenericEvent to the portal.
        env.portal.script("logGenericEvent", FakePortal::ok());
        AdsManager::setup();
        // Only the five characters of the prefix are compared, so the test does not depend on what
        // setup() passes to the extension after it.
        QCOMPARE(ads->calls.first().left(5), QString("init:"));
        AdsManager::showGameOverAds();
        // Stopping at 399 and then moving by 1 pins the delay: the interstitial is loaded when the
        // clock reaches 400, not earlier.
        env.vs->advance(399);
        QVERIFY(!ads->calls.last().startsWith("loadInterstitial"));
        env.vs->advance(1);
        const AdsManager::AdUnits u = AdsManager::unitsFor("BFS");
        QCOMPARE(ads->calls.last(), "loadInterstitial:" + u.interstitialAndroid + "," + u.interstitialIOS + ",false");

        // The receipt alone, with no clock movement, must pause rendering, run the deactivation
        // hook once and have the advert shown.
        ads->raiseReceived(AdsExtension::AdKind::Interstitial);
        QCOMPARE(renderCalls, QList<bool>{false});
        QVERIFY(!AdsManager::rendering());
        QCOMPARE(deactivatedFromAd, 1);
        QCOMPARE(ads->calls.last(), QString("showInterstitial"));
        // The advert is reported with the match id, "" before the first match.
        QVERIFY(env.portal.waitForRequests(1));
        QCOMPARE(env.portal.last().field("eventName"), QString("SHOW_AD"));
        QCOMPARE(env.portal.last().field("eventParam"), QString(""));

        // A dismissal does not resume at once. Rendering is still off after 399 and back on at
        // 400, and the hook has then seen exactly one pause and one resume.
        ads->raiseDismissed(AdsExtension::AdKind::Interstitial);
        env.vs->advance(399);
        QVERIFY(!AdsManager::rendering());
        env.vs->advance(1);
        QVERIFY(AdsManager::rendering());
        QCOMPARE(renderCalls, (QList<bool>{false, true}));
    }

    void undismissedInterstitialResumesAtActivation()
    {
        FakePortalEnvironment env;
        env.portal.script("logGenericEvent", FakePortal::ok());
        AdsManager::setup();
        ads->raiseReceived(AdsExtension::AdKind::Interstitial);
        QVERIFY(!AdsManager::rendering());
        // Activation resumes immediately, without the clock delay a dismissal has. The second
        // activation finds rendering on already and must not call the hook again, so the list
        // stays at two entries.
        AdsManager::applicationActivated();
        QVERIFY(AdsManager::rendering());
        AdsManager::applicationActivated(); // nothing more to do
        QCOMPARE(renderCalls, (QList<bool>{false, true}));
    }

    // An interstitial that was received but then fails (it cannot be shown) is never
    // dismissed: the screen must not stay frozen while the app is in front.
    void interstitialFailingAfterReceiptResumesRendering()
    {
        FakePortalEnvironment env;
        env.portal.script("logGenericEvent", FakePortal::ok());
        AdsManager::setup();
        ads->raiseReceived(AdsExtension::AdKind::Interstitial);
        QVERIFY(!AdsManager::rendering());
        // Failures are told apart by kind: a failing banner says nothing about the interstitial on
        // top, so rendering has to stay paused.
        ads->raiseFailed(AdsExtension::AdKind::Banner, "banner gone"); // not the one covering the app
        QVERIFY(!AdsManager::rendering());
        ads->raiseFailed(AdsExtension::AdKind::Interstitial, "could not be shown");
        QVERIFY(AdsManager::rendering());
        QCOMPARE(renderCalls, (QList<bool>{false, true}));
        // A dismissal reported after all resumes nothing twice.
        ads->raiseDismissed(AdsExtension::AdKind::Interstitial);
        // A dismissal normally resumes after a delay, so the clock has to run out before the list
        // is compared; otherwise a second resume still pending would go unnoticed.
        env.vs->runUntilIdle();
        QCOMPARE(renderCalls, (QList<bool>{false, true}));
    }

    void bannerAdvertIsReportedWithTheMatch()
    {
        FakePortalEnvironment env;
        env.portal.script("logGenericEvent", FakePortal::ok());
        AdsManager::setup();
        // The id set here has to come back as eventParam of the report. Unlike an interstitial, a
        // received banner leaves rendering on and never calls the render hook.
        AdsManager::setMatchID("1700000000123");
        ads->raiseReceived(AdsExtension::AdKind::Banner);
        QVERIFY(env.portal.waitForRequests(1));
        QCOMPARE(env.portal.last().field("eventParam"), QString("1700000000123"));
        QVERIFY(AdsManager::rendering());
        QVERIFY(renderCalls.isEmpty());
    }

    void interstitialNotAllowed()
    {
        FakePortalEnvironment env;
        Global::appServerConfig->setCanViewAds(false);
        AdsManager::showGameOverAds();
        // showGameOverAds() loads with a delay, so an empty call list proves something only once
        // all pending timers have run.
        env.vs->runUntilIdle();
        QVERIFY(ads->calls.isEmpty());
    }

    void failuresAreOnlyLogged()
    {
        FakePortalEnvironment env;
        AdsManager::setup();
        // Makes the fake throw while the banner is being hidden. hideAds() has to catch this
        // itself and leave the error text in the trace, after its own name.
        ads->hideThrows = true;
        AdsManager::hideAds();
        QVERIFY(Debug::traces().contains("AdsManager.hideAds: banner is gone"));
        // No interstitial was received here, so the failure has no pause to end; it is traced and
        // rendering stays on.
        ads->raiseFailed(AdsExtension::AdKind::Interstitial, "no fill");
        QVERIFY(Debug::traces().contains("AdsManager: advert failed: no fill"));
        QVERIFY(AdsManager::rendering());
    }

    void desktopShowsNoAdvertsAndSendsNoAnalytics()
    {
        FakePortalEnvironment env;
        // This replaces the fake installed by init(), so ads must not be touched in the rest of
        // this test.
        AdsManager::setExtension(nullptr);
        AnalyticsManager::setExtension(nullptr);
        AdsManager::renderHook = [this](bool on) { renderCalls << on; };
        goOffline();
        AdsManager::setup();
        QVERIFY(AdsManager::showLobbyAds()); // asked for; the desktop has nothing to show
        AdsManager::showGameOverAds();
        env.vs->runUntilIdle();
        QVERIFY(AdsManager::rendering());
        QVERIFY(renderCalls.isEmpty());
        AnalyticsManager::setup();
        QVERIFY(!AnalyticsManager::hasTracker());
    }

    void editionsHaveTheirOwnUnits()
    {
        const AdsManager::AdUnits t = AdsManager::unitsFor("T");
        const AdsManager::AdUnits b = AdsManager::unitsFor("BFS");
        QVERIFY(t.bannerAndroid != b.bannerAndroid && t.interstitialIOS != b.interstitialIOS);
        // An edition name that is not known gets the units of "BFS".
        QCOMPARE(AdsManager::unitsFor("X").bannerAndroid, b.bannerAndroid);
    }

    void analyticsReports_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<QStringList>("hits");
        // The tracker entry comes from setup(); the others follow the order of the six report
        // calls in analyticsReports(), one hit for each.
        const QStringList all{"tracker:UA-1",       "screen:home",          "event:click/Jogar Offline",
                              "event:click/Jogar Online", "event:Matches/StartGame", "event:Matches/GameOver",
                              "exception:boom:fatal"};
        QTest::newRow("set up") << true << true << true << all;
        // Without setup() there is no tracker, so the reports are dropped. In the next row the
        // tracker is created, yet none of the six reports goes out.
        QTest::newRow("before the configuration answered") << true << false << true << QStringList{};
        QTest::newRow("sending not allowed") << true << true << false << QStringList{"tracker:UA-1"};
        QTest::newRow("extension unsupported") << false << true << true << QStringList{};
    }
    void analyticsReports()
    {
        QFETCH(bool, supported);
        QFETCH(bool, setUp);
        QFETCH(bool, canSend);
        QFETCH(QStringList, hits);
        FakePortalEnvironment env;
        auto ext = std::make_unique<FakeAnalyticsExtension>();
        ext->supported = supported;
        FakeAnalyticsExtension *fake = ext.get();
        AnalyticsManager::setExtension(std::move(ext));
        // The id and the permission are set before setup(), which creates the tracker with that
        // id, as the hit "tracker:UA-1" shows.
        Global::appServerConfig->setAnalyticsID("UA-1");
        Global::appServerConfig->setCanSendAnalytics(canSend);
        if (setUp)
            AnalyticsManager::setup();
        AnalyticsManager::openScreen("home");
        AnalyticsManager::playOffline();
        AnalyticsManager::playOnline();
        AnalyticsManager::startGame();
        AnalyticsManager::gameOver();
        AnalyticsManager::handleErrors("boom");
        QCOMPARE(fake->hits, hits);
        // The error's log line is written whether or not it was reported.
        QVERIFY(Debug::traces().contains("AnalitycsManager, handleErrors, errorMessage = boom"));
    }
};

QTEST_GUILESS_MAIN(tst_AdsAndAnalytics)
#include "tst_AdsAndAnalytics.moc"
