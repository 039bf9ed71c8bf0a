#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

#include "net/services/PortalForm.h"
#include "net/services/PortalReply.h"

class PortalCall;
class PortalTransport;
class PortalUi;
class SiteUser;

// The app's one client of the portal's web service (Global::siteService): the
// start-up configuration, the logins, accounts and passwords, rankings, friends,
// profiles, the support ticket and picture downloads.
//
// Requests go to Global::webServer + "mobileportal.vx" with the operation in
// "method": form-encoded POSTs or GET queries, every value percent-encoded. Every
// operation but the start-up configuration, account creation (and the usage records
// of MetricManager) carries the token header while a token is held.
//
// Every request has its own completion: a reply always reaches the caller of that
// request. A reply that is not a JSON object with a Boolean "success" (or that comes
// with a status other than 200), or a success without the payload its operation hands
// on (the account and token of a login or account creation, the list of a ranking or
// friends list, the user of a profile), is a failure: the busy indicator of the
// operation is taken down and the caller is told with a reply whose ok() is false.
// Every login of the family that does not succeed drops the access token.
class SiteServices : public QObject
{
    Q_OBJECT
public:
    static constexpr int SERVER_CONFIG_TIMEOUT_MS = 7000;
    static constexpr int CANCEL_BUTTON_DELAY_MS = 3000;

    explicit SiteServices(QObject *parent = nullptr);
    ~SiteServices() override;

    // The UI that shows the client's alerts, popups and screens (not owned). Without
    // one nothing is shown.
    void setUi(PortalUi *ui) { m_ui = ui; }
    PortalUi *ui() const { return m_ui; }

    // The portal's access token; null while none is held.
    QString accessToken;

    // Start-up configuration: callback(true) once the portal's configuration is in
    // force, callback(false) on any failure or when no answer came within timeoutMs.
    // The callback runs exactly once.
    void serverConfigRequest(const QString &platform, std::function<void(bool)> callback,
                             int timeoutMs = SERVER_CONFIG_TIMEOUT_MS);

    // Login family. Success: Global::siteUser is the account (with the password used),
    // "SiteUser" and "autoLogin" are stored, the token is taken, callback(reply) runs
    // and "welcome" plays; the waiting popup stays for loginSuccess. A refusal shows
    // the alert of its code; a network failure or unreadable reply offers offline
    // play. "Cancelar" on the waiting popup abandons the request. refused, when given,
    // runs after the refusal's alert (the start screen turns automatic login off).
    void loginWithLumPaveta(const QString &userName, const QString &password, PortalCallback callback = {},
                            PortalCallback refused = {});
    void loginWithFacebook(const QString &networkToken, PortalCallback callback = {});
    void linkFacebook(const QString &userName, const QString &password, PortalCallback callback);
    // The continuation after a login: "changePassword" for a temporary password, else
    // the ranking prefetch and "home".
    void loginSuccess(const PortalReply &reply);
    PortalCallback loginSuccessCallback();
    // Leaving the portal account (side menu): the token is dropped.
    void logout();

    // Connection-failure alerts.
    void serverRequestFail();
    void serverRequestFailWannaPlay();
    // What "Jogar" of the offline offer does: the stored account (or the user "Player"
    // with the placeholder password) becomes Global::siteUser, then offline play.
    void playOffline();
    // The stored account, or the offline placeholder user when none is stored.
    static std::shared_ptr<SiteUser> offlineUser();
    // The placeholder password of the offline user "Player" (a setting of 4 digits).
    static QString placeholderPassword();

    // Other operations. Callbacks receive the reply; ok() false means the request
    // failed or the reply could not be read.
    // failed, when given, runs after the connection-failure alert of createAccount
    // and sendEmailToSupport (their callbacks do not), so a form can take input again.
    void createAccount(const QString &userName, const QString &password, const QString &email, PortalCallback callback,
                       PortalCallback failed = {});
    void sendEmailToRecoveryPassword(const QString &email, PortalCallback callback);
    // The new password is kept in Global::siteUser (and stored) only once the portal
    // has accepted it.
    void requestChangePassword(const QString &newPassword, PortalCallback callback);
    void sendEmailToSupport(const QString &userName, const QString &subject, const QString &message,
                            PortalCallback callback, PortalCallback failed = {});
    // With a callback: a ranking fills Global::rankingList (a refusal or failure is
    // not cached), the waiting popup goes and "home" is shown; the callback itself is
    // not called. Without one the reply is dropped.
    void getRankListObject(PortalCallback callback);
    // With a callback: a ranking fills Global::friendRankingList, the waiting popup
    // goes, and the callback gets the reply.
    void getFriendRankListObject(PortalCallback callback);
    void getListFriends(int offset, int limit, const QString &filter, PortalCallback callback);
    void addFriend(qint64 friendId, PortalCallback callback);
    void removeFriends(const QString &friendId, PortalCallback callback);
    void listFriedRequest(PortalCallback callback);
    void acceptFriendRequest(qint64 friendId, qint64 requestId, bool accept, PortalCallback callback);
    void friendProfileRequest(const QString &userName, PortalCallback callback);
    void refreshFriends();
    // Downloads a picture (no token) from an http or https address and hands the
    // display texture that the UI makes of it (width x height) to callback; failures,
    // and addresses of any other kind, are only logged.
    void getPhotoFromURL(const QString &url, std::function<void(const QVariant &texture)> callback, int width,
                         int height);

    // Global::webServer + "mobileportal.vx".
    static QUrl serviceUrl();
    PortalTransport *transport() const { return m_transport; }

private:

    QPointer<PortalCall> post(const QString &method, PortalForm fields, bool withToken, PortalCallback done);
    QPointer<PortalCall> get(const QString &method, PortalForm fields, PortalCallback done);
    void showLoginWaitingPopup();
    void cancelLogin();
    void loginCompletion(const PortalReply &reply, const QString &userName, const QString &userPassword,
                         const PortalCallback &callback, const PortalCallback &refused = {});
    void loginFailedToReachPortal(const PortalReply &reply);
    void loginRefused(const PortalReply &reply);
    static bool isReadableLoginSuccess(const PortalReply &reply);
    void addRankingGames(PortalForm &form) const;
    QString tokenOrNone() const { return accessToken; }

    PortalTransport *m_transport;
    PortalUi *m_ui = nullptr;
    QString m_userName;
    QString m_userPassword;
    // The request of the login flow now shown behind the login waiting popup; its
    // "Cancelar" abandons it.
    QPointer<PortalCall> m_loginCall;
};
