/*
 * Runs the client's portal operations: start-up configuration, login, accounts, rankings, friends
 * and pictures. An operation fills a PortalForm, sends it and handles the PortalReply in a lambda,
 * which updates Global, raises alerts or runs the caller's callback. Password and social logins
 * meet in loginCompletion(), which installs the user and the token before the callback runs;
 * loginSuccess() then fetches the ranking, which leads to the home screen. m_loginCall marks the
 * login step that can still be cancelled, and accessToken holds the token of the account in use.
 * m_ui may be null, so it is tested before use.
 */
#include "net/services/SiteServices.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/Scheduler.h"
#include "core/Settings.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/FacebookManager.h"
#include "net/services/InstallTracker.h"
#include "net/services/PortalTransport.h"
#include "net/services/PortalUi.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <optional>

namespace {

const QString SERVER_FAIL_MESSAGE = QStringLiteral(
    "Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou jogue Offline");

QString lang(const QString &key)
{
    return MultiLanguage::getLanguage(key);
}

// The payload an operation hands on or keeps.
enum class Payload {
    Account, // data.user (an object) and data.accessToken (a non-empty text)
    List,    // data is an array
    Profile, // data.user is an object
};

bool hasPayload(const PortalReply &reply, Payload need)
{
    const QVariant data = reply.data();
    // Data of another type gives an empty map here, so the tests on its entries simply fail. Types
    // are compared and not converted: a number as accessToken is refused, though toString() would
    // turn it into text. An empty object as user and an empty array as data both pass.
    const QVariantMap map = data.toMap();
    switch (need) {
    case Payload::Account:
        return map.value(QStringLiteral("user")).typeId() == QMetaType::QVariantMap
            && map.value(QStringLiteral("accessToken")).typeId() == QMetaType::QString
            && !map.value(QStringLiteral("accessToken")).toString().isEmpty();
    case Payload::List:
        return data.typeId() == QMetaType::QVariantList;
    case Payload::Profile:
        return map.value(QStringLiteral("user")).typeId() == QMetaType::QVariantMap;
    }
    return false;
}

// A success that lacks its payload is a failure; refusals and failures pass as they are.
PortalReply requirePayload(const PortalReply &reply, Payload need)
{
    if (reply.success() && !hasPayload(reply, need))
        return reply.lackingFields(QStringLiteral("no payload in data"));
    return reply;
}

void addAttribution(PortalForm &form)
{
    const InstallTracker::Attribution a = InstallTracker::attribution();
    form.add(QStringLiteral("affiliate_id"), a.affiliateId);
    form.add(QStringLiteral("artifact_id"), a.artifactId);
}

} // namespace

// The transport is a child of this object and the calls are children of the transport, so they are
// destroyed together. That is what lets the completions below capture a plain this.
SiteServices::SiteServices(QObject *parent) : QObject(parent), m_transport(new PortalTransport(this)) {}

SiteServices::~SiteServices() = default;

QUrl SiteServices::serviceUrl()
{
    // No separator is added, so webServer has to end with its own slash.
    return QUrl(Global::webServer + QStringLiteral("mobileportal.vx"));
}

QPointer<PortalCall> SiteServices::post(const QString &method, PortalForm fields, bool withToken, PortalCallback done)
{
    // The method name goes first and the caller's fields follow in their order. They are copied
    // one by one, so a repeated name survives, as the "game" fields of a ranking request need.
    PortalForm form;
    form.add(QStringLiteral("method"), method);
    for (const PortalForm::Field &f : fields.fields())
        form.add(f.first, f.second);
    return m_transport->post(serviceUrl(), form, withToken ? tokenOrNone() : QString(), std::move(done));
}

QPointer<PortalCall> SiteServices::get(const QString &method, PortalForm fields, PortalCallback done)
{
    PortalForm form;
    form.add(QStringLiteral("method"), method);
    for (const PortalForm::Field &f : fields.fields())
        form.add(f.first, f.second);
    return m_transport->get(serviceUrl(), form, tokenOrNone(), std::move(done));
}

// ---------------------------------------------------------------------------------
// Start-up configuration

void SiteServices::serverConfigRequest(const QString &platform, std::function<void(bool)> callback, int timeoutMs)
{
    Debug::print(QStringLiteral("SiteServices.serverConfigRequest, platform = ") + platform);
    // One answer only, whichever of reply, failure and time-out comes first.
    auto answered = std::make_shared<bool>(false);
    // Reply and time-out share the flag through the pointer, so the first to call answer() reports
    // and the other finds it set.
    auto answer = [answered, callback](bool ok) {
        if (*answered)
            return;
        *answered = true;
        if (callback)
            callback(ok);
    };
    // The reply handler must stop a timer that is started only after the request, so it captures a
    // shared box that receives the id later. The time-out handler reaches the call through a box
    // of its own.
    auto timer = std::make_shared<Scheduler::TimerId>(0);
    auto call = std::make_shared<QPointer<PortalCall>>();

    PortalForm form;
    form.add(QStringLiteral("platform"), platform);
    form.add(QStringLiteral("device_uuid"), Global::DEVICE_UUID); // empty when the device gives none
    form.add(QStringLiteral("app_key"), Global::APP_KEY);

    const QString address = Global::SERVER_CONFIG_URL();
    if (address.isEmpty()) {
        Debug::print(QStringLiteral("SiteServices.serverConfigRequest: no configuration page for edition ") + Global::APP_KEY);
        // The failure is passed to the scheduler instead of being answered here, so a caller gets
        // it the same way as a time-out.
        Scheduler::after(this, 0, [answer] { answer(false); });
        return;
    }

    *call = m_transport->post(QUrl(address), form, QString(), [answer, timer](const PortalReply &reply) {
        Scheduler::stop(*timer);
        if (reply.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.serverConfigRequest failed: ") + reply.failureText());
            answer(false);
            return;
        }
        // The page answers a plain JSON object, without the "success" envelope.
        const bool readable = reply.failure() == PortalReply::Failure::None
            || reply.failure() == PortalReply::Failure::MissingFields;
        // MissingFields comes with the parsed object filled in, because fromExchange() stores it
        // before it looks for "success". A body that is no JSON object, or a status such as 500,
        // leaves nothing to read, and the configuration in force stays.
        if (readable) {
            Global::appServerConfig = std::make_shared<AppServerConfigParameters>(reply.object());
            AnalyticsManager::setup();
            answer(true);
        } else {
            Debug::print(QStringLiteral("SiteServices.serverConfigRequest: ") + reply.failureText());
            AnalyticsManager::setup(); // with the configuration already in force
            answer(false);
        }
    });
    *timer = Scheduler::after(this, timeoutMs, [answer, call] {
        Debug::print(QStringLiteral("SiteServices.serverConfigRequest: no answer in time"));
        // abandon() drops the completion, so a late reply cannot replace Global::appServerConfig
        // after the caller was told false. With timeoutMs above TIME_LIMIT_MS (30000) the call's
        // own limit comes first, and the reply handler reports the failure instead.
        if (*call)
            (*call)->abandon();
        answer(false);
    });
}

// ---------------------------------------------------------------------------------
// Login family

void SiteServices::showLoginWaitingPopup()
{
    if (!m_ui)
        return;
    QList<PortalUi::Button> buttons;
    // The popup belongs to the UI and may outlive this object, so the button holds a guarded
    // pointer.
    QPointer<SiteServices> self(this);
    buttons.append({lang(QStringLiteral("cancel")), QString(), [self] {
                        if (self)
                            self->cancelLogin();
                    }});
    m_ui->showWaitingPopup(lang(QStringLiteral("connecting")) + QStringLiteral("..."), buttons,
                           CANCEL_BUTTON_DELAY_MS, true);
}

void SiteServices::cancelLogin()
{
    Debug::print(QStringLiteral("SiteServices: login cancelled"));
    // Abandoned first, so that a reply on its way can no longer install a user or change the
    // screen. The ranking request that follows a login is held in m_loginCall too and stops here
    // as well. The waiting popup is not hidden here, because a pressed button closes its popup
    // once its handler has run.
    if (m_loginCall)
        m_loginCall->abandon();
    m_loginCall = nullptr;
    if (m_ui) {
        m_ui->clearScreen();
        m_ui->showScreen(QStringLiteral("gameType"));
    }
}

void SiteServices::loginWithLumPaveta(const QString &userName, const QString &password, PortalCallback callback,
                                      PortalCallback refused)
{
    Debug::print(QStringLiteral("SiteServices.loginWithLumPaveta, username = ") + userName);
    if (m_loginCall)
        m_loginCall->abandon(); // a new login replaces the one still in flight
    showLoginWaitingPopup();
    // Kept for a later loginWithFacebook(), which falls back on m_userName. The completion below
    // uses its own captured copies, so another login that changes these members does not affect
    // it.
    m_userPassword = password;
    m_userName = userName;

    PortalForm form;
    form.add(QStringLiteral("username"), userName);
    form.add(QStringLiteral("password"), password);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    m_loginCall = post(QStringLiteral("login"), form, true,
                       [this, userName, password, callback, refused](const PortalReply &reply) {
                           if (reply.failure() == PortalReply::Failure::Network) {
                               Debug::print(QStringLiteral("SiteServices.loginWithLumPaveta failed: ") + reply.failureText());
                               loginFailedToReachPortal(reply);
                               return;
                           }
                           loginCompletion(reply, userName, password, callback, refused);
                       });
}

void SiteServices::loginWithFacebook(const QString &networkToken, PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.loginWithFacebook"));
    if (m_loginCall)
        m_loginCall->abandon();
    showLoginWaitingPopup();

    PortalForm form;
    form.add(QStringLiteral("accessToken"), networkToken);
    addAttribution(form);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    m_loginCall = post(QStringLiteral("loginWithFacebook"), form, true, [this, callback](const PortalReply &reply) {
        if (reply.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.loginWithFacebook failed: ") + reply.failureText());
            loginFailedToReachPortal(reply);
            return;
        }
        if (reply.success()) {
            const QVariantMap data = reply.dataMap();
            // This login takes no password from the user, so the one the portal sends is used, and
            // loginCompletion() stores it with the account. It is empty when the reply has none.
            m_userPassword = data.value(QStringLiteral("password")).toString();
            // A success may still mean that no account is linked. Such a reply is kept from
            // loginCompletion(), which would demand data.user and a token; the link screen takes
            // over, and linkFacebook() continues with what is typed there.
            if (data.value(QStringLiteral("linkAccount")).toBool()) {
                Debug::print(QStringLiteral("SiteServices.loginWithFacebook: the account is not linked yet"));
                m_loginCall = nullptr;
                if (m_ui) {
                    // Read before the link screen is shown, because afterwards it would name that
                    // screen itself.
                    const QString back = m_ui->activeScreenId();
                    m_ui->showLinkAccountScreen(PortalReply::wholeNumber(data.value(QStringLiteral("networkId"))),
                                                data.value(QStringLiteral("networkUserId")).toString(),
                                                data.value(QStringLiteral("networkUserEmail")).toString(), back);
                    m_ui->hideWaitingPopup();
                }
                return;
            }
        }
        // m_userName may be left from an earlier password login and is used only if the reply's
        // user has an empty name.
        loginCompletion(reply, m_userName, m_userPassword, callback);
    });
}

void SiteServices::linkFacebook(const QString &userName, const QString &password, PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.linkFacebook, username = ") + userName);
    PortalForm form;
    form.add(QStringLiteral("username"), userName);
    form.add(QStringLiteral("password"), password);
    form.add(QStringLiteral("accessToken"), FacebookManager::getAcessToken());
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    // The linked account is stored with the password typed on the link screen: the
    // one that automatic login will send to the portal.
    post(QStringLiteral("linkFacebookAccount"), form, true, [this, userName, password, callback](const PortalReply &reply) {
        if (reply.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.linkFacebook failed: ") + reply.failureText());
            accessToken = QString(); // a login that did not succeed leaves no token behind
            if (m_ui) {
                m_ui->hideActivityIndicator();
                m_ui->hideWaitingPopup();
            }
            serverRequestFail();
            return;
        }
        // The same test opens loginCompletion(), which would answer with the offer to play
        // offline. Made here first, it ends in the plain alert, and loginCompletion() then sees
        // only refusals and complete successes.
        if (!reply.ok() || (reply.success() && !isReadableLoginSuccess(reply))) {
            Debug::print(QStringLiteral("SiteServices.linkFacebook: ")
                         + (reply.ok() ? QStringLiteral("reply lacks its fields") : reply.failureText()));
            accessToken = QString();
            if (m_ui) {
                m_ui->hideActivityIndicator();
                m_ui->hideWaitingPopup();
            }
            serverRequestFail();
            return;
        }
        loginCompletion(reply, userName, password, callback);
    });
}

bool SiteServices::isReadableLoginSuccess(const PortalReply &reply)
{
    return hasPayload(reply, Payload::Account);
}

void SiteServices::loginFailedToReachPortal(const PortalReply &)
{
    // Also reached for a status other than 200 and for a success without its payload, not only for
    // a lost connection. The waiting popup is hidden before the alert goes up.
    m_loginCall = nullptr;
    accessToken = QString(); // a login that did not succeed leaves no token behind
    if (m_ui)
        m_ui->hideWaitingPopup();
    serverRequestFailWannaPlay();
}

void SiteServices::loginRefused(const PortalReply &reply)
{
    m_loginCall = nullptr;
    accessToken = QString();
    if (m_ui) {
        m_ui->hideWaitingPopup();
        m_ui->clearTextFocus();
        QList<PortalUi::Button> ok{{QStringLiteral("OK"), QString(), nullptr}};
        // The text is looked up by the reply's code: code 12 asks for the key "code12", and a
        // reply without a usable code asks for "code0".
        m_ui->showAlert(lang(QStringLiteral("code") + QString::number(reply.code())), lang(QStringLiteral("WARNING")), ok);
    }
}

// Sorts the reply three ways. A failed reply, or a success without its payload, counts as a portal
// failure; a well-formed refusal such as {"success":false,"code":3} shows its alert and then runs
// refused; a complete success installs the account. On success the user, the stored record and the
// token are in place before callback runs, because loginSuccess() may at once send a request that
// goes out with the token.
void SiteServices::loginCompletion(const PortalReply &reply, const QString &userName, const QString &userPassword,
                                   const PortalCallback &callback, const PortalCallback &refused)
{
    if (!reply.ok() || (reply.success() && !isReadableLoginSuccess(reply))) {
        Debug::print(QStringLiteral("SiteServices login: ") + (reply.ok() ? QStringLiteral("reply lacks its fields")
                                                                          : reply.failureText()));
        loginFailedToReachPortal(reply);
        return;
    }
    Debug::print(QStringLiteral("SiteServices login reply: ") + reply.textForLog());
    if (!reply.success()) {
        loginRefused(reply);
        if (refused)
            refused(reply);
        return;
    }
    const QVariantMap data = reply.dataMap();
    auto user = std::make_shared<SiteUser>(data.value(QStringLiteral("user")).toMap());
    // Set before store(), so that the stored record holds the password an automatic login has to
    // send.
    user->setPassword(userPassword);
    // The friends of an earlier account must not show for this one.
    Global::friendsList.clear();
    Global::friendRankingList = QVariant();
    Global::siteUser = user;
    SiteUser::store(*user); // "SiteUser", the password protected
    SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, true);
    accessToken = data.value(QStringLiteral("accessToken")).toString();
    Debug::addOwnSecret(accessToken);
    if (user->getUsername().isEmpty())
        user->setUsername(userName); // in memory only: the stored record keeps the reply's
    if (callback)
        callback(reply);
    if (m_ui)
        m_ui->playSound(QStringLiteral("welcome"));
}

PortalCallback SiteServices::loginSuccessCallback()
{
    QPointer<SiteServices> self(this);
    return [self](const PortalReply &reply) {
        if (self)
            self->loginSuccess(reply);
    };
}

void SiteServices::loginSuccess(const PortalReply &reply)
{
    // A temporary password has to be replaced first, so the change screen opens instead of home
    // and no ranking is fetched. The user is already installed by then, which
    // requestChangePassword() depends on.
    if (reply.dataMap().value(QStringLiteral("usingTempPassword")).toBool()) {
        m_loginCall = nullptr;
        if (m_ui) {
            m_ui->hideWaitingPopup();
            m_ui->showScreen(QStringLiteral("changePassword"));
        }
        return;
    }
    // The empty lambda is not called; it only tells getRankListObject() that its result is wanted.
    // With a null callback the waiting popup would stay and the home screen would not open.
    getRankListObject([](const PortalReply &) {});
}

void SiteServices::logout()
{
    Debug::print(QStringLiteral("SiteServices.logout"));
    // Only the token is dropped. Global::siteUser, the stored record and the automatic login
    // setting stay as they are, and nothing is sent to the portal.
    accessToken = QString();
}

// ---------------------------------------------------------------------------------
// Failure alerts and offline play

void SiteServices::serverRequestFail()
{
    if (!m_ui)
        return;
    m_ui->showAlert(SERVER_FAIL_MESSAGE, QStringLiteral("Atenção"),
                    {{QStringLiteral("Ok"), QStringLiteral("whiteButton"), nullptr}});
}

void SiteServices::serverRequestFailWannaPlay()
{
    if (!m_ui)
        return;
    // The alert may still be open when this object is gone, hence the guarded pointer. Only the
    // first button starts offline play; the second just closes the alert.
    QPointer<SiteServices> self(this);
    m_ui->showAlert(SERVER_FAIL_MESSAGE, QStringLiteral("Atenção"),
                    {{QStringLiteral("Jogar"), QStringLiteral("greenButton"),
                      [self] {
                          if (self)
                              self->playOffline();
                      }},
                     {QStringLiteral("Cancelar"), QStringLiteral("whiteButton"), nullptr}});
}

QString SiteServices::placeholderPassword()
{
    // The pattern demands exactly four digits: "0420" is taken, while "420", "12345" or an unset
    // value lead to the default at the end.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    const QString set = Settings::lookup(args, QProcessEnvironment::systemEnvironment(),
                                         QStringLiteral("--offline-password"), QStringLiteral("LUMPAVETA_OFFLINE_PASSWORD"));
    if (fourDigits.match(set).hasMatch())
        return set;
    return QStringLiteral("1234");
}

std::shared_ptr<SiteUser> SiteServices::offlineUser()
{
    // The stored record dates from the last login or password change, so a player who has logged
    // in before keeps that name offline. Otherwise a placeholder user is made, which is not
    // stored.
    if (std::shared_ptr<SiteUser> stored = SiteUser::loadStored())
        return stored;
    auto user = std::make_shared<SiteUser>();
    user->setUsername(QStringLiteral("Player"));
    user->setPassword(placeholderPassword());
    return user;
}

void SiteServices::playOffline()
{
    Debug::print(QStringLiteral("SiteServices: playing offline"));
    // Set before enterOfflinePlay(), which expects a user to be there.
    Global::siteUser = offlineUser();
    if (m_ui)
        m_ui->enterOfflinePlay();
}

// ---------------------------------------------------------------------------------
// Accounts and passwords

void SiteServices::createAccount(const QString &userName, const QString &password, const QString &email,
                                 PortalCallback callback, PortalCallback failed)
{
    // failed gets network failures only, after the offer to play offline has been shown. Other
    // outcomes, bad statuses and refusals included, go to callback, which therefore has to test
    // the reply.
    Debug::print(QStringLiteral("SiteServices.createAccount, username = ") + userName);
    PortalForm form;
    form.add(QStringLiteral("email"), email);
    form.add(QStringLiteral("name"), userName);
    form.add(QStringLiteral("password"), password);
    addAttribution(form);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    post(QStringLiteral("createAccount"), form, false, [this, callback, failed](const PortalReply &answer) {
        if (answer.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.createAccount failed: ") + answer.failureText());
            serverRequestFailWannaPlay();
            if (failed)
                failed(answer);
            return;
        }
        // The screen builds the account from data.user: a success without it (or
        // without a token) is not an account.
        const PortalReply reply = requirePayload(answer, Payload::Account);
        if (!reply.ok())
            Debug::print(QStringLiteral("SiteServices.createAccount: ") + reply.failureText());
        else
            Debug::print(QStringLiteral("SiteServices.createAccount reply: ") + reply.textForLog());
        if (reply.success()) {
            // The request itself went out without a token. Only the new token is kept here;
            // Global::siteUser is not touched.
            accessToken = reply.dataMap().value(QStringLiteral("accessToken")).toString();
            Debug::addOwnSecret(accessToken);
        }
        if (callback)
            callback(reply);
    });
}

void SiteServices::sendEmailToRecoveryPassword(const QString &email, PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.sendEmailToRecoveryPassword"));
    get(QStringLiteral("forgotPassword"), PortalForm().add(QStringLiteral("email"), email),
        [callback](const PortalReply &reply) {
            // No alert is raised here, and network failures too go to callback, so telling the
            // user is left to it.
            if (!reply.ok())
                Debug::print(QStringLiteral("SiteServices.sendEmailToRecoveryPassword: ") + reply.failureText());
            if (callback)
                callback(reply);
        });
}

void SiteServices::requestChangePassword(const QString &newPassword, PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.requestChangePassword"));
    std::shared_ptr<SiteUser> user = Global::siteUser;
    if (!user) {
        Debug::print(QStringLiteral("SiteServices.requestChangePassword: nobody is logged in"));
        Scheduler::after(this, 0, [callback] {
            if (callback)
                callback(PortalReply::failed(PortalReply::Failure::MissingFields, QStringLiteral("no site user")));
        });
        return;
    }
    PortalForm form;
    form.add(QStringLiteral("username"), user->getUsername());
    form.add(QStringLiteral("tempPassword"), user->getPassword());
    form.add(QStringLiteral("password"), newPassword);
    // Held weakly, so a waiting request does not keep a user alive who has been replaced by
    // another login.
    std::weak_ptr<SiteUser> weak = user;
    post(QStringLiteral("changeTempPassword"), form, true, [weak, newPassword, callback](const PortalReply &reply) {
        if (!reply.ok())
            Debug::print(QStringLiteral("SiteServices.requestChangePassword: ") + reply.failureText());
        if (reply.success()) {
            // Kept only now that the portal has it: a refused change leaves the
            // password that still opens the account.
            if (std::shared_ptr<SiteUser> u = weak.lock()) {
                u->setPassword(newPassword);
                // A different user may have logged in while the request ran; storing then would
                // overwrite that account's record with the older one.
                if (u == Global::siteUser)
                    SiteUser::store(*u);
            }
        }
        if (callback)
            callback(reply);
    });
}

void SiteServices::sendEmailToSupport(const QString &userName, const QString &subject, const QString &message,
                                      PortalCallback callback, PortalCallback failed)
{
    Debug::print(QStringLiteral("SiteServices.sendEmailToSupport, username = ") + userName);
    if (m_ui)
        m_ui->showActivityIndicator();
    const QString head = Global::edition() == Edition::T ? QStringLiteral("[ APP TRANCA: ")
                                                          : QStringLiteral("[ APP BURACO: ");
    PortalForm form;
    form.add(QStringLiteral("department"), QStringLiteral("20"));
    // For edition T, a manufacturer text "X" and the subject "Help" this gives "[ APP TRANCA: X ]
    // Help".
    form.add(QStringLiteral("subject"), head + DeviceRuntime::manufacturer() + QStringLiteral(" ] ") + subject);
    form.add(QStringLiteral("message"), message);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    post(QStringLiteral("openTicket"), form, true, [this, callback, failed](const PortalReply &reply) {
        if (m_ui)
            m_ui->hideActivityIndicator();
        // failed hears of network failures only; a bad status or a refusal still goes to callback.
        if (reply.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.sendEmailToSupport failed: ") + reply.failureText());
            serverRequestFail();
            if (failed)
                failed(reply);
            return;
        }
        if (callback)
            callback(reply);
    });
}

// ---------------------------------------------------------------------------------
// Rankings and friends

void SiteServices::addRankingGames(PortalForm &form) const
{
    // Tranca's edition ranks Tranca; any other key the three games of Buraco.
    const Edition edition = Global::edition() == Edition::T ? Edition::T : Edition::BFS;
    // The same field name is added once per game. The form keeps repeated names in order, so three
    // games give three "game" fields.
    for (GameType game : Editions::games(edition))
        form.add(QStringLiteral("game"), GameTypes::letter(game));
}

void SiteServices::getRankListObject(PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.getRankListObject"));
    PortalForm form;
    addRankingGames(form);
    // callback serves only as a switch here and is not run. Without it the reply is dropped
    // unread; with it a good ranking is cached, the popup is closed and the home screen is shown.
    const bool wanted = bool(callback);
    QPointer<PortalCall> call = get(QStringLiteral("ranking"), form, [this, wanted](const PortalReply &reply) {
        if (!wanted)
            return;
        // Only a ranking is kept: the cache is never cleared, and a refusal kept in it
        // would stop the ranking screen from asking again.
        if (requirePayload(reply, Payload::List).success())
            Global::rankingList = reply.parsed();
        else
            Debug::print(QStringLiteral("SiteServices.getRankListObject: ")
                         + (reply.ok() ? QStringLiteral("no ranking in the reply") : reply.failureText()));
        // The login is done either way: the ranking screen fetches again while the
        // cache is empty.
        m_loginCall = nullptr;
        // This also runs after a failed ranking request, so a login still ends on the home screen.
        if (m_ui) {
            m_ui->hideWaitingPopup();
            m_ui->showScreen(QStringLiteral("home"));
        }
    });
    if (wanted)
        m_loginCall = call; // "Cancelar" of a login still showing its popup stops this too
}

void SiteServices::getFriendRankListObject(PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.getFriendRankListObject"));
    PortalForm form;
    addRankingGames(form);
    get(QStringLiteral("rankingFriends"), form, [this, callback](const PortalReply &answer) {
        if (!callback)
            return;
        // A refusal or a failure leaves the earlier friend ranking in place. What is cached on
        // success is the whole parsed reply, not just its data array.
        const PortalReply reply = requirePayload(answer, Payload::List);
        if (reply.success())
            Global::friendRankingList = reply.parsed();
        else if (!reply.ok())
            Debug::print(QStringLiteral("SiteServices.getFriendRankListObject: ") + reply.failureText());
        if (m_ui)
            m_ui->hideWaitingPopup();
        callback(reply);
    });
}

// Builds the shared completion of the friend requests: it checks the payload if need is set, logs
// failures under the name in what, and passes the reply on, failed or not. It touches no member,
// so it needs no pointer to the object.
static PortalCallback reportTo(const QString &what, PortalCallback callback,
                               std::optional<Payload> need = std::nullopt)
{
    return [what, callback, need](const PortalReply &answer) {
        const PortalReply reply = need ? requirePayload(answer, *need) : answer;
        if (!reply.ok())
            Debug::print(QStringLiteral("SiteServices.") + what + QStringLiteral(": ") + reply.failureText());
        if (callback)
            callback(reply);
    };
}

void SiteServices::getListFriends(int offset, int limit, const QString &filter, PortalCallback callback)
{
    // The page is asked for as given, with no range check here. A success that callback sees has
    // an array in data, possibly an empty one.
    PortalForm form;
    form.add(QStringLiteral("offset"), offset);
    form.add(QStringLiteral("limit"), limit);
    form.add(QStringLiteral("filter"), filter);
    get(QStringLiteral("listFriends"), form,
        reportTo(QStringLiteral("getListFriends"), std::move(callback), Payload::List));
}

// No payload is demanded, so success() says only that the portal agreed; data may be missing.
void SiteServices::addFriend(qint64 friendId, PortalCallback callback)
{
    get(QStringLiteral("addFriend"), PortalForm().add(QStringLiteral("id"), friendId),
        reportTo(QStringLiteral("addFriend"), std::move(callback)));
}

// The id is a text here and stays one field whatever it holds: "5,6" travels as id=5%2C6.
void SiteServices::removeFriends(const QString &friendId, PortalCallback callback)
{
    get(QStringLiteral("removeFriend"), PortalForm().add(QStringLiteral("id"), friendId),
        reportTo(QStringLiteral("removeFriends"), std::move(callback)));
}

// The list is not checked as it is in getListFriends(), so callback has to look at the type of
// data itself.
void SiteServices::listFriedRequest(PortalCallback callback)
{
    get(QStringLiteral("listFriendshipRequests"), PortalForm(),
        reportTo(QStringLiteral("listFriedRequest"), std::move(callback)));
}

// Serves both answers to a request: turning down request 9 of friend 7 sends friendId=7,
// requestId=9 and accept=false, since a Boolean travels as text.
void SiteServices::acceptFriendRequest(qint64 friendId, qint64 requestId, bool accept, PortalCallback callback)
{
    PortalForm form;
    form.add(QStringLiteral("friendId"), friendId);
    form.add(QStringLiteral("requestId"), requestId);
    form.add(QStringLiteral("accept"), accept);
    get(QStringLiteral("replyFriendshipRequest"), form,
        reportTo(QStringLiteral("acceptFriendRequest"), std::move(callback)));
}

void SiteServices::friendProfileRequest(const QString &userName, PortalCallback callback)
{
    Debug::print(QStringLiteral("SiteServices.friendProfileRequest, username = ") + userName);
    if (m_ui)
        m_ui->showActivityIndicator();
    PortalForm form;
    form.add(QStringLiteral("username"), userName);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    get(QStringLiteral("profile"), form, [this, callback](const PortalReply &answer) {
        if (m_ui)
            m_ui->hideActivityIndicator();
        // On a network failure the user gets an alert and callback is not run, so a caller cannot
        // count on callback to tidy up its own state.
        if (answer.failure() == PortalReply::Failure::Network) {
            Debug::print(QStringLiteral("SiteServices.friendProfileRequest failed: ") + answer.failureText());
            serverRequestFail();
            return;
        }
        // A success without data.user arrives at callback as a failure, so testing success() is
        // enough before the profile is read.
        const PortalReply reply = requirePayload(answer, Payload::Profile);
        if (!reply.ok())
            Debug::print(QStringLiteral("SiteServices.friendProfileRequest: ") + reply.failureText());
        if (callback)
            callback(reply);
    });
}

void SiteServices::refreshFriends()
{
    // There is no callback and nothing in the reply is kept. A failure shows in the log and, if it
    // is a network failure, in an alert.
    Debug::print(QStringLiteral("SiteServices.refreshFriends"));
    post(QStringLiteral("refreshFriends"), PortalForm().add(QStringLiteral("app_key"), Global::APP_KEY), true,
         [this](const PortalReply &reply) {
             if (reply.failure() == PortalReply::Failure::Network) {
                 Debug::print(QStringLiteral("SiteServices.refreshFriends failed: ") + reply.failureText());
                 if (m_ui)
                     m_ui->hideActivityIndicator();
                 serverRequestFail();
                 return;
             }
             if (!reply.ok())
                 Debug::print(QStringLiteral("SiteServices.refreshFriends: ") + reply.failureText());
         });
}

void SiteServices::getPhotoFromURL(const QString &url, std::function<void(const QVariant &)> callback, int width,
                                   int height)
{
    // Pictures come from the web: an address from outside never opens a local file.
    const QUrl address(url);
    // Both a web scheme and a host are required. A "file:" address fails the scheme test, and so
    // does a relative "pic.png", whose scheme is empty. callback is not told of the refusal.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || address.host().isEmpty()) {
        Debug::print(QStringLiteral("SiteServices.getPhotoFromURL: not a web address: ") + url);
        return;
    }
    QPointer<SiteServices> self(this);
    // callback runs only with a finished texture; a failed download, an empty body or bytes that
    // hold no picture end without it.
    m_transport->download(address, [self, url, callback, width, height](bool ok, const QByteArray &body) {
        if (!ok) {
            Debug::print(QStringLiteral("SiteServices.getPhotoFromURL failed: ") + url);
            return;
        }
        if (body.isEmpty() || !self || !self->m_ui)
            return;
        const QVariant texture = self->m_ui->makePictureTexture(body, width, height);
        if (texture.isValid() && callback)
            callback(texture);
    });
}
