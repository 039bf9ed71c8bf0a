/*
 * Builds form posts that record logins and named events, and sends them to the portal's service
 * address. Both kinds share addDevice() and addRest() for the device, user and screen fields, and
 * differ in the method name and the fields between and after them. The state comes from Global at
 * the moment of sending.
 */
#include "net/services/MetricManager.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/PortalTransport.h"
#include "net/services/SiteServices.h"

namespace {

// Prefers the portal client's transport. The fallback is created once, on the first call made
// without a client, and later calls switch to the client's transport as soon as one exists.
PortalTransport *transport()
{
    if (Global::siteService)
        return Global::siteService->transport();
    static PortalTransport *own = new PortalTransport(); // lives for the run
    return own;
}

void addDevice(PortalForm &form)
{
    form.add(QStringLiteral("deviceId"), Global::DEVICE_UUID);
    // Without a site user the id is 0, which the form writes as "0".
    form.add(QStringLiteral("userId"), Global::siteUser ? Global::siteUser->getId() : 0.0);
}

void addRest(PortalForm &form)
{
    form.add(QStringLiteral("orig"), 1);
    form.add(QStringLiteral("location"), 0);
    form.add(QStringLiteral("devicePlataform"), DeviceRuntime::manufacturer());
    form.add(QStringLiteral("devicePlataformVersion"), DeviceRuntime::version());
    form.add(QStringLiteral("deviceResolution"),
             QString::number(Global::WIDTH) + QLatin1Char('x') + QString::number(Global::HEIGHT));
}

void sendLogin(int offlineMode)
{
    PortalForm form;
    form.add(QStringLiteral("method"), QStringLiteral("logMobileLogin"));
    addDevice(form);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    form.add(QStringLiteral("offlineMode"), offlineMode);
    addRest(form);
    // No reply handler is given, so a failed login record goes unnoticed here, unlike sendLog(),
    // which logs the outcome.
    transport()->post(SiteServices::serviceUrl(), form, QString(), nullptr);
}

} // namespace

void MetricManager::sendLoginOnline()
{
    sendLogin(0);
}

void MetricManager::sendLoginOffline()
{
    sendLogin(1);
}

// Removes at most one of each bracket: "a<b>c" becomes "abc", but "<<x>>" becomes "<x>".
QString MetricManager::cleanParam(const QString &param)
{
    if (param.isEmpty())
        return QStringLiteral("");
    QString p = param;
    const int lt = p.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        p.remove(lt, 1);
    const int gt = p.indexOf(QLatin1Char('>'));
    if (gt >= 0)
        p.remove(gt, 1);
    return p;
}

void MetricManager::sendLog(const QString &eventName, const QString &eventParam)
{
    PortalForm form;
    form.add(QStringLiteral("method"), QStringLiteral("logGenericEvent"));
    addDevice(form);
    form.add(QStringLiteral("offlineMode"), Global::localServer ? 1 : 0);
    form.add(QStringLiteral("app_key"), Global::APP_KEY);
    addRest(form);
    form.add(QStringLiteral("eventName"), eventName);
    form.add(QStringLiteral("eventParam"), cleanParam(eventParam));
    // eventName is captured by value, so the handler does not depend on the caller's string still
    // existing when the reply arrives.
    transport()->post(SiteServices::serviceUrl(), form, QString(), [eventName](const PortalReply &reply) {
        Debug::print(QStringLiteral("MetricManager.sendLog, ") + eventName + QStringLiteral(": ")
                     + (reply.ok() ? QStringLiteral("answered") : reply.failureText()));
    });
}
