#pragma once

#include "core/data/BuracoServerConfigParameters.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the game-server configuration of a table from the portal's page
// "serverConfig.jsp". Static only. A request made while an earlier one is in flight
// replaces it: the earlier reply is never handled and its callback never runs. A
// failed request calls nothing (the table's connection time-out covers it).
//
// The reply is "key=value&key=value...": keys beginning "CONFIG_" overwrite the
// Config tunable named by the rest of the key, the others fill the record.
class BuracoServerConfigHandler
{
public:
    BuracoServerConfigHandler() = delete;

    using Callback = std::function<void(const BuracoServerConfigParameters &)>;

    // Replies larger than this are dropped.
    static constexpr qint64 MAX_REPLY_BYTES = 1 << 20;

    // appVersion and username are not used: the request names Config::APP_VERSION and
    // the user of Global::siteUser at the time of the call.
    static void getServerConfig(const QString &appVersion, const QString &username, const QString &gameType,
                                Callback callback);
    // Handles the text of a reply: builds the record and calls the pending callback.
    static void serverConfigLoaded(const QString &text);

    // The record and tunable writes of one reply text.
    static BuracoServerConfigParameters parseReply(const QString &text);
    // The request address for the two random draws r and r2 in [0, 1).
    static QUrl requestUrl(const QString &gameType, double r, double r2);
    // Drops the request in flight and its callback.
    static void cancel();

private:
    static void onFinished(QNetworkReply *reply);

    static inline Callback callback;
    static inline QPointer<QNetworkAccessManager> loaderServerConfig;
    static inline QPointer<QNetworkReply> pending;
};
