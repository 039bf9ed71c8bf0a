#pragma once

#include <QString>
#include <functional>
#include <memory>

class AdsExtension;

// The lobby banner (offline play only) and the interstitial after a match or on the
// way back to the front. Rendering pauses while an interstitial covers the app.
// Static only.
class AdsManager
{
public:
    AdsManager() = delete;

    static constexpr int INTERSTITIAL_DELAY_MS = 400;
    static constexpr int RESUME_RENDER_DELAY_MS = 400;

    struct AdUnits {
        QString bannerAndroid;
        QString bannerIOS;
        QString interstitialAndroid;
        QString interstitialIOS;
    };
    // The advert units of an edition: "T" has its own, every other key the other set.
    static AdUnits unitsFor(const QString &appKey);

    // Initialises the extension with the edition's banner units and listens to it.
    static void setup();
    // Shows (first call of the run) or re-shows and refreshes the lobby banner; false
    // and nothing shown while online or when adverts are not allowed.
    static bool showLobbyAds();
    static void hideAds();
    // Requests an interstitial 400 ms from now, when adverts are allowed.
    static void showGameOverAds();
    // The app came back to the front: an interstitial that never reported its
    // dismissal no longer keeps rendering off.
    static void applicationActivated();

    // Id of the current match (decimal text of its start time), sent with "SHOW_AD".
    static QString matchID();
    static void setMatchID(const QString &id);

    // Whether the frame loop may render (false while an interstitial covers the app).
    static bool rendering();

    // The shell's flags: renderHook(false/true) pauses and resumes the frame loop;
    // deactivatedFromAdHook() marks that the next activation follows an advert.
    static inline std::function<void(bool)> renderHook;
    static inline std::function<void()> deactivatedFromAdHook;

    static AdsExtension *extension();
    // Installs ext (tests) and forgets the banner, the match id and the pause.
    static void setExtension(std::unique_ptr<AdsExtension> ext);

private:
    static void setRendering(bool on);
};
