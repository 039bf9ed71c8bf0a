#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "net/services/PortalReply.h"

class FacebookExtension;

// Logs the user in with the social network (Facebook), posts the playing story and
// hands the network's access token to the portal's social login. Static only.
class FacebookManager
{
public:
    FacebookManager() = delete;

    // Once per run; a second call throws std::logic_error "FacebookManager already
    // initialized.". Without the extension on the device it stays uninitialised.
    static void initialize(const QString &appId, PortalCallback loginCallback = {});
    // initialize() ran on a device that has the extension.
    static bool initialized();

    // The kept login callback (the account link uses it).
    static PortalCallback loginCallback();
    static void setLoginCallback(PortalCallback cb);

    // Initialised and the social network is available on the device.
    static bool isSupported();
    // Initialised and the user is logged in with the social network.
    static bool isAuthenticated();
    // The social network's current access token.
    static QString getAcessToken();

    // Social-network login that ends in SiteServices::loginWithFacebook.
    static void login(PortalCallback callback = {});
    static void logout();
    // Posts the playing story (when authenticated), then starts the portal's social
    // login with the current token and the kept callback.
    static void callIsPlayingOpenGraph();

    // The playing story of the edition in force.
    static QVariantMap playingStory();

    // Address of the portal's public site used in the story links (ends in "/").
    static QString siteUrl();
    static void setSiteUrl(const QString &url);

    // Called when the app is about to leave for the social network's login, so that
    // the next activation asks for no interstitial (the shell sets its flag here).
    static inline std::function<void()> deactivatedFromFacebookHook;

    static FacebookExtension *extension();
    // Installs ext (tests) and forgets all state.
    static void setExtension(std::unique_ptr<FacebookExtension> ext);
};
