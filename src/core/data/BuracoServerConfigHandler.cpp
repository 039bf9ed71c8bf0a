/*
 * Asks the portal for a table's server configuration and hands the parsed record to one waiting
 * callback. getServerConfig cancels what is in flight, sends the request and leaves the rest to
 * onFinished, which checks the reply and passes its text to serverConfigLoaded. All calls share a
 * single callback and a single pending reply, so there is one request at a time. Parsing also
 * writes Config tunables, and this happens before the callback runs.
 */
#include "core/data/BuracoServerConfigHandler.h"

#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/data/Entity.h"
#include "core/data/SiteUser.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cmath>

namespace {
// Escapes "&" and "=" as well, so a user name holding them cannot break up the query.
QByteArray enc(const QString &v)
{
    return QUrl::toPercentEncoding(v);
}
} // namespace

QUrl BuracoServerConfigHandler::requestUrl(const QString &gameType, double r, double r2)
{
    // Without a signed-in user the name is null and userId is sent with no value.
    const QString user = Global::siteUser ? Global::siteUser->getUsername() : QString();
    QByteArray query;
    query += "clientVersion=" + enc(Config::APP_VERSION);
    query += "&userId=" + enc(user);
    query += "&game=" + enc(gameType);
    // The first draw is cut to a whole number and the second, below, is not: 0.5 gives 49999 here
    // and 49999.5 there.
    query += "&random=" + enc(Entity::numberText(std::floor(r * 99999)));
    // The two form variables, appended to the query of a GET.
    query += "&clientVersion=" + enc(QStringLiteral("00r00"));
    query += "&random=" + enc(Entity::numberText(r2 * 99999));
    QUrl url(Global::webServer + QStringLiteral("serverConfig.jsp"));
    // The values are percent-encoded already, so the query is plain ASCII and is taken as it
    // stands.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void BuracoServerConfigHandler::cancel()
{
    callback = nullptr;
    if (pending) {
        QNetworkReply *old = pending;
        // Cleared and disconnected before abort(), which emits finished at once; otherwise
        // onFinished would run for a dropped request. As it does not run, the reply has to be
        // released here.
        pending = nullptr;
        QObject::disconnect(old, nullptr, nullptr, nullptr);
        old->abort();
        old->deleteLater();
    }
}

void BuracoServerConfigHandler::getServerConfig(const QString &appVersion, const QString &username,
                                                const QString &gameType, Callback cb)
{
    Q_UNUSED(appVersion);
    Q_UNUSED(username);
    // Must come before the new callback is stored, because cancel() clears the callback.
    cancel();
    callback = std::move(cb);
    // Made on first use and owned by the application object; the QPointer turns null should the
    // manager be destroyed.
    if (!loaderServerConfig)
        loaderServerConfig = new QNetworkAccessManager(QCoreApplication::instance());
    // Drawn in two statements to fix their order; as two arguments of one call they could be drawn
    // either way round.
    const double r = RandomSource::next();
    const double r2 = RandomSource::next();
    QNetworkRequest request(requestUrl(gameType, r, r2));
    QNetworkReply *reply = loaderServerConfig->get(request);
    pending = reply;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MAX_REPLY_BYTES) {
            Debug::print(QStringLiteral("serverConfig: the reply is too large; it is dropped"));
            // abort() ends in onFinished with an error set, and the callback is dropped there.
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] { onFinished(reply); });
}

void BuracoServerConfigHandler::onFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply that is no longer the pending one must not touch the callback, which may belong to a
    // newer request.
    if (reply != pending)
        return;
    pending = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        Debug::print(QStringLiteral("serverConfig: the request failed: ") + reply->errorString());
        callback = nullptr;
        return;
    }
    // One byte more than allowed is asked for, so a body of exactly 1048576 bytes passes and a
    // longer one shows itself.
    const QByteArray body = reply->read(MAX_REPLY_BYTES + 1);
    if (body.size() > MAX_REPLY_BYTES) {
        Debug::print(QStringLiteral("serverConfig: the reply is too large; it is dropped"));
        callback = nullptr;
        return;
    }
    serverConfigLoaded(QString::fromUtf8(body));
}

BuracoServerConfigParameters BuracoServerConfigHandler::parseReply(const QString &text)
{
    BuracoServerConfigParameters params;
    static const QString prefix = QStringLiteral("CONFIG_");
    for (const QString &piece : text.split(QLatin1Char('&'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        const QString key = parts.at(0);
        // An empty reply, or "&&" inside one, yields an empty piece.
        if (key.isEmpty())
            continue;
        // A key without "=" gets a null text.
        const QString value = parts.size() > 1 ? parts.at(1) : QString();
        if (key.startsWith(prefix)) {
            const QString name = key.mid(prefix.size());
            // "CONFIG_abc=5" writes the tunable "abc" and stays out of the record. Only an unknown
            // name is logged; other outcomes pass silently.
            if (Config::setTunable(name, value) == Config::WriteResult::UnknownName)
                Debug::print(QStringLiteral("serverConfig: no tunable named ") + name);
            continue;
        }
        params.setValue(key, value);
    }
    return params;
}

void BuracoServerConfigHandler::serverConfigLoaded(const QString &text)
{
    const BuracoServerConfigParameters params = parseReply(text);
    // Taken out and cleared before the call, since the callback may start a new request; clearing
    // afterwards would wipe the callback of that request.
    Callback cb = std::move(callback);
    callback = nullptr;
    if (cb)
        cb(params);
}
