/*
 * Drives the social-network login and passes its access token to the portal's social login. One
 * static State holds the extension, the kept callback and the flags, and initialize() must have
 * run with a supported extension before login() or logout() has any effect. With a session open,
 * login() goes straight to the portal. Otherwise it opens the network's login, and the loggedIn
 * signal carries on through callIsPlayingOpenGraph() if that login brought a callback.
 */
#include "net/services/FacebookManager.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "net/services/DesktopFacebookExtension.h"
#include "net/services/SiteServices.h"

#include <QVariantList>
#include <stdexcept>

namespace {
struct State {
    std::unique_ptr<FacebookExtension> ext;
    bool initialized = false;
    QString appId;
    PortalCallback loginCallback;
    // True when the latest initialize() or effective login() brought a callback. loginCallback may
    // still hold an older one while this is false.
    bool performLoginCallback = false;
    QString siteUrl = QStringLiteral("https://www.lumpaveta.com.br/");
};
State &state()
{
    static State s;
    return s;
}

const QString READ_PERMISSIONS = QStringLiteral("public_profile,user_friends,email,user_birthday");

// Reads the token at the moment of the call, so the portal gets the current one. Without a portal
// client it only logs, and the callback is not run.
void startPortalLogin()
{
    if (!Global::siteService) {
        Debug::print(QStringLiteral("FacebookManager: no portal client to log in with"));
        return;
    }
    Global::siteService->loginWithFacebook(FacebookManager::getAcessToken(), state().loginCallback);
}
} // namespace

// Falls back to the desktop extension on first use, so callers here use the result without a null
// check.
FacebookExtension *FacebookManager::extension()
{
    if (!state().ext)
        state().ext = std::make_unique<DesktopFacebookExtension>();
    return state().ext.get();
}

void FacebookManager::setExtension(std::unique_ptr<FacebookExtension> ext)
{
    const QString site = state().siteUrl;
    // Assigning a fresh State destroys the old extension, and the signal connections made on it go
    // too. The flags, app id and callback are reset; the site address saved above is put back.
    state() = State();
    state().siteUrl = site;
    state().ext = std::move(ext);
}

void FacebookManager::initialize(const QString &appId, PortalCallback loginCallback)
{
    if (state().initialized)
        throw std::logic_error("FacebookManager already initialized.");
    FacebookExtension *ext = extension();
    if (!ext->isSupported())
        return;
    state().appId = appId;
    if (loginCallback)
        state().loginCallback = loginCallback;
    // Reached only with a supported extension, so on a device without one initialize() can be
    // called again and does not throw. The flag is set even if the network turns out to be
    // unavailable; isSupported() checks that separately.
    state().initialized = true;
    state().performLoginCallback = bool(loginCallback);
    if (ext->isNetworkAvailable()) {
        ext->init(appId);
        // The extension is both sender and context, so these connections end when it is destroyed.
        // performLoginCallback is read when the signal arrives, so a login() made after
        // initialize() decides whether the portal login follows.
        QObject::connect(ext, &FacebookExtension::loggedIn, ext, [] {
            Debug::print(QStringLiteral("FacebookManager: logged in"));
            if (state().performLoginCallback)
                callIsPlayingOpenGraph();
        });
        QObject::connect(ext, &FacebookExtension::loggedOut, ext,
                         [] { Debug::print(QStringLiteral("FacebookManager: logged out")); });
        QObject::connect(ext, &FacebookExtension::loginCancelled, ext,
                         [] { Debug::print(QStringLiteral("FacebookManager: login cancelled")); });
        QObject::connect(ext, &FacebookExtension::loginFailed, ext, [](const QString &e) {
            Debug::print(QStringLiteral("FacebookManager: login failed: ") + e);
        });
        QObject::connect(ext, &FacebookExtension::dialogCancelled, ext,
                         [] { Debug::print(QStringLiteral("FacebookManager: dialog cancelled")); });
        QObject::connect(ext, &FacebookExtension::dialogFailed, ext, [](const QString &e) {
            Debug::print(QStringLiteral("FacebookManager: dialog failed: ") + e);
        });
        QObject::connect(ext, &FacebookExtension::dialogFinished, ext,
                         [] { Debug::print(QStringLiteral("FacebookManager: dialog finished")); });
        QObject::connect(ext, &FacebookExtension::requestFailed, ext, [](const QString &e) {
            Debug::print(QStringLiteral("FacebookManager: request failed: ") + e);
        });
        // Raw responses may carry tokens: they are not logged.
    } else {
        Debug::print(QStringLiteral("FacebookManager: this device does not support Facebook"));
    }
}

bool FacebookManager::initialized()
{
    return state().initialized;
}

PortalCallback FacebookManager::loginCallback()
{
    return state().loginCallback;
}

void FacebookManager::setLoginCallback(PortalCallback cb)
{
    state().loginCallback = std::move(cb);
}

bool FacebookManager::isSupported()
{
    return state().initialized && extension()->isNetworkAvailable();
}

bool FacebookManager::isAuthenticated()
{
    return state().initialized && extension()->isAuthenticated();
}

QString FacebookManager::getAcessToken()
{
    const QString token = extension()->accessToken();
    Debug::addOwnSecret(token); // it travels in portal forms, never in a log line
    return token;
}

void FacebookManager::login(PortalCallback callback)
{
    if (!state().initialized || !isSupported())
        return;
    // Rewritten by each call that gets this far: without a callback, a later loggedIn signal is
    // only logged, although the previously kept callback stays in place for startPortalLogin().
    state().performLoginCallback = bool(callback);
    if (callback)
        state().loginCallback = std::move(callback);
    if (!isAuthenticated()) {
        // Runs before the session opens, because opening it may take the user out of the app.
        if (deactivatedFromFacebookHook)
            deactivatedFromFacebookHook();
        extension()->openSessionWithReadPermissions(READ_PERMISSIONS);
        return;
    }
    // A session already exists, so there is no loggedIn signal to wait for: the portal login
    // starts at once and no story is posted.
    startPortalLogin();
}

void FacebookManager::logout()
{
    if (state().initialized && isSupported())
        extension()->logout();
}

// The edition selects the name, link, picture and page together. For Edition::T the link is the
// site address plus "tranca-app", and the same link serves both the story and its "JOGAR AGORA!"
// action.
QVariantMap FacebookManager::playingStory()
{
    const bool tranca = Global::edition() == Edition::T;
    const QString name = tranca ? QStringLiteral("Jogou Tranca no Lumpaveta") : QStringLiteral("Jogou Buraco no Lumpaveta");
    const QString link = state().siteUrl + (tranca ? QStringLiteral("tranca-app") : QStringLiteral("buraco-app"));
    QVariantMap story;
    story.insert(QStringLiteral("title"), QStringLiteral("Está jogando"));
    story.insert(QStringLiteral("name"), name);
    story.insert(QStringLiteral("caption"), name);
    story.insert(QStringLiteral("description"), QStringLiteral("Jogue você também!"));
    story.insert(QStringLiteral("link"), link);
    story.insert(QStringLiteral("picture"),
                 Global::webServer
                     + (tranca ? QStringLiteral("opengraph/470x246JOGANDO_TRANCA.png")
                               : QStringLiteral("opengraph/470x246JOGANDO.png")));
    story.insert(QStringLiteral("play"),
                 Global::webServer
                     + (tranca ? QStringLiteral("opengraph/ogesta_jogando_tranca.html")
                               : QStringLiteral("opengraph/ogesta_jogando.html")));
    story.insert(QStringLiteral("actions"),
                 QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("JOGAR AGORA!")},
                                          {QStringLiteral("link"), link}}});
    return story;
}

// The post needs a session, but the portal login is started either way. It does not wait for the
// outcome of the post, which the extension reports through its signals.
void FacebookManager::callIsPlayingOpenGraph()
{
    const QVariantMap story = playingStory();
    if (isAuthenticated())
        extension()->requestWithGraphPath(QStringLiteral("me/feed"), story, QStringLiteral("POST"),
                                          QStringLiteral("publish_actions"));
    startPortalLogin();
}

QString FacebookManager::siteUrl()
{
    return state().siteUrl;
}

// Keeps the trailing slash that playingStory() needs when it appends "tranca-app" or "buraco-app";
// an address that already ends in one is stored unchanged.
void FacebookManager::setSiteUrl(const QString &url)
{
    state().siteUrl = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}
