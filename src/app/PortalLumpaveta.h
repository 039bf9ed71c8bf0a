#pragma once

#include <QObject>
#include <QString>

class ActivationController;

// The application's entry object: prepares the device, opens the store, loads the
// stored look, starts the display engine with the engine root and drives it frame by
// frame; owns deactivation and activation.
class PortalLumpaveta : public QObject
{
public:
    // While false the frame loop does no drawing work at all (an interstitial covers
    // the app).
    static inline bool RENDER = true;
    // Set by the advert and social-login wrappers: the next activation only clears them.
    static inline bool DEACTIVATED_FROM_AD = false;
    static inline bool DEACTIVATED_FROM_FACEBOOK = false;

    static QString FACEBOOK_APP_ID();
    static QString GOOGLE_GCM_PROJECT_NUMBER();
    static QString AIRSHIP_KEY();
    static QString AIRSHIP_SECRET();
};
