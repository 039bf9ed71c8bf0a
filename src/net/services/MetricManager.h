#pragma once

#include <QString>

// Posts usage records (logins and named events) to the portal's web service, without
// the token header. Replies and failures are ignored. Static only.
class MetricManager
{
public:
    MetricManager() = delete;

    // "logMobileLogin" with offlineMode 0 / 1.
    static void sendLoginOnline();
    static void sendLoginOffline();
    // "logGenericEvent": eventName, and eventParam with its first "<" and then its
    // first ">" removed ("" for a null or empty parameter).
    static void sendLog(const QString &eventName, const QString &eventParam = QString());

    // The parameter as it is sent.
    static QString cleanParam(const QString &param);
};
