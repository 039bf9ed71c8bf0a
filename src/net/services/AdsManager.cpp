/*
 * Drives one advertising extension from process-wide state: a lobby banner, created once and then
 * refreshed, and an interstitial requested after a game. setup() connects the extension's signals,
 * and those handlers carry the interstitial's second half: its arrival turns rendering off and
 * shows it, and its dismissal or failure, or the app's return to the front, turns rendering on
 * again. setExtension() discards all of this state, so setup() has to run after it.
 */
#include "net/services/AdsManager.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/AppServerConfigParameters.h"
#include "net/services/DesktopAdsExtension.h"
#include "net/services/MetricManager.h"

namespace {
struct State {
    std::unique_ptr<AdsExtension> ext;
    bool bannerCreated = false;
    QString matchID;
    bool rendering = true;
    Scheduler::TimerId resumeTimer = 0;
    bool listening = false;
};
// Built on first use, so no order of static initialisation matters to callers.
State &state()
{
    static State s;
    return s;
}

bool canViewAds()
{
    // Until the server configuration exists, adverts count as not allowed.
    return Global::appServerConfig && Global::appServerConfig->isCanViewAds();
}

bool adTest()
{
    return Global::appServerConfig && Global::appServerConfig->isAdTest();
}

// Advert unit identifiers; real values are set per build where adverts are sold.
const AdsManager::AdUnits UNITS_TRANCA{
    QStringLiteral("ca-app-pub-0000000000000000/1000000001"), QStringLiteral("ca-app-pub-0000000000000000/1000000002"),
    QStringLiteral("ca-app-pub-0000000000000000/1000000003"), QStringLiteral("ca-app-pub-0000000000000000/1000000004")};
const AdsManager::AdUnits UNITS_BURACO{
    QStringLiteral("ca-app-pub-0000000000000000/2000000001"), QStringLiteral("ca-app-pub-0000000000000000/2000000002"),
    QStringLiteral("ca-app-pub-0000000000000000/2000000003"), QStringLiteral("ca-app-pub-0000000000000000/2000000004")};
} // namespace

AdsManager::AdUnits AdsManager::unitsFor(const QString &appKey)
{
    // Any key that does not parse as Edition::T falls to UNITS_BURACO.
    return Editions::tryParse(appKey) == Edition::T ? UNITS_TRANCA : UNITS_BURACO;
}

AdsExtension *AdsManager::extension()
{
    // The desktop extension is only the fallback: one given to setExtension() is used instead, and
    // passing null there brings this one back on the next call.
    if (!state().ext)
        state().ext = std::make_unique<DesktopAdsExtension>();
    return state().ext.get();
}

void AdsManager::setExtension(std::unique_ptr<AdsExtension> ext)
{
    // Resets the flags along with the extension: the new one has no banner yet and no connected
    // handlers.
    state() = State();
    state().ext = std::move(ext);
}

QString AdsManager::matchID()
{
    return state().matchID;
}

void AdsManager::setMatchID(const QString &id)
{
    state().matchID = id;
}

bool AdsManager::rendering()
{
    return state().rendering;
}

void AdsManager::setRendering(bool on)
{
    // Stored before the hook runs, so a hook that asks rendering() sees the new value. The hook is
    // called even when the value has not changed.
    state().rendering = on;
    if (renderHook)
        renderHook(on);
}

void AdsManager::setup()
{
    AdsExtension *ext = extension();
    const AdUnits units = unitsFor(Global::APP_KEY);
    ext->init(units.bannerAndroid, units.bannerIOS);
    // Repeated calls run init() again but connect only once; a second set of handlers would log
    // and show each advert twice.
    if (state().listening)
        return;
    state().listening = true;
    // The extension is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(ext, &AdsExtension::adReceived, ext, [ext](AdsExtension::AdKind kind) {
        const bool interstitial = kind == AdsExtension::AdKind::Interstitial;
        Debug::print(interstitial ? QStringLiteral("AdsManager: interstitial received")
                                  : QStringLiteral("AdsManager: banner received"));
        MetricManager::sendLog(QStringLiteral("SHOW_AD"), state().matchID);
        if (interstitial) {
            // A resume still pending from an earlier interstitial would turn rendering on
            // underneath this one.
            Scheduler::stop(state().resumeTimer);
            state().resumeTimer = 0;
            // Off before showInterstitial(), so that a failure signalled from inside that call
            // finds rendering off and restores it.
            setRendering(false);
            if (deactivatedFromAdHook)
                deactivatedFromAdHook();
            ext->showInterstitial();
        }
    });
    QObject::connect(ext, &AdsExtension::adDismissed, ext, [ext](AdsExtension::AdKind kind) {
        if (kind != AdsExtension::AdKind::Interstitial)
            return;
        Scheduler::stop(state().resumeTimer);
        // Rendering resumes after a delay. The timer id is kept so that a new interstitial, a
        // failure or the app coming to the front can cancel it.
        state().resumeTimer = Scheduler::after(ext, RESUME_RENDER_DELAY_MS, [] {
            state().resumeTimer = 0;
            if (!state().rendering) // resumed already (a failure, the way back to the front)
                setRendering(true);
        });
    });
    QObject::connect(ext, &AdsExtension::adFailed, ext, [](AdsExtension::AdKind kind, const QString &error) {
        Debug::print(QStringLiteral("AdsManager: advert failed: ") + error);
        // An interstitial that fails once received is never shown, so never dismissed:
        // rendering would stay off with the app in front.
        if (kind == AdsExtension::AdKind::Interstitial && !state().rendering) {
            Scheduler::stop(state().resumeTimer);
            state().resumeTimer = 0;
            setRendering(true);
        }
    });
}

bool AdsManager::showLobbyAds()
{
    if (!Global::localServer)
        return false;
    if (!canViewAds())
        return false;
    AdsExtension *ext = extension();
    if (adTest())
        ext->setTestDevice();
    // hideAds() leaves this flag set, so after a hide the banner comes back through
    // refreshBanner() and is not created again.
    if (!state().bannerCreated) {
        state().bannerCreated = true;
        ext->showBanner();
    } else {
        ext->refreshBanner();
    }
    return true;
}

void AdsManager::hideAds()
{
    try {
        // hideBanner() may throw; the error is logged here and does not reach the caller.
        extension()->hideBanner();
    } catch (const std::exception &e) {
        Debug::print(QStringLiteral("AdsManager.hideAds: ") + QString::fromUtf8(e.what()));
    }
}

void AdsManager::showGameOverAds()
{
    AdsExtension *ext = extension();
    if (adTest())
        ext->setTestDevice();
    if (!canViewAds())
        return;
    // Only loads the advert: with autoShow false, the adReceived handler from setup() is what
    // shows it. The units are looked up when the delay ends, so they follow the APP_KEY of that
    // moment.
    Scheduler::after(ext, INTERSTITIAL_DELAY_MS, [ext] {
        const AdUnits units = unitsFor(Global::APP_KEY);
        ext->loadInterstitial(units.interstitialAndroid, units.interstitialIOS, false);
    });
}

void AdsManager::applicationActivated()
{
    // Nothing to do unless an interstitial turned rendering off. Otherwise this covers one whose
    // dismissal was not reported or whose resume delay is still running; stopping the timer avoids
    // a second resume.
    if (state().rendering)
        return;
    Debug::print(QStringLiteral("AdsManager: back in front while an interstitial kept rendering off"));
    Scheduler::stop(state().resumeTimer);
    state().resumeTimer = 0;
    setRendering(true);
}
