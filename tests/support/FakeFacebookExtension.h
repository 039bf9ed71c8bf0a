#pragma once

#include "net/services/FacebookExtension.h"

#include <QList>
#include <QStringList>

// A social-network extension under the test's control: it records logins, logouts and
// graph requests, and raiseLoggedIn() plays the user finishing the login dialog.
class FakeFacebookExtension : public FacebookExtension
{
    Q_OBJECT
public:
    struct GraphRequest {
        QString path;
        QVariantMap params;
        QString verb;
        QString permission;
    };

    bool supported = true;
    bool networkAvailable = true;
    bool authenticated = false;
    QString token;
    QStringList inits;
    QStringList permissionRequests;
    int logouts = 0;
    QList<GraphRequest> graphRequests;

    bool isSupported() const override { return supported; }
    bool isNetworkAvailable() const override { return networkAvailable; }
    void init(const QString &appId) override { inits << appId; }
    bool isAuthenticated() const override { return authenticated; }
    QString accessToken() const override { return token; }
    void openSessionWithReadPermissions(const QString &permissions) override { permissionRequests << permissions; }
    void logout() override
    {
        ++logouts;
        authenticated = false;
    }
    void requestWithGraphPath(const QString &path, const QVariantMap &params, const QString &verb,
                              const QString &permission) override
    {
        graphRequests.append({path, params, verb, permission});
    }

    // The user completed the login: authenticated with newToken, then the event.
    void raiseLoggedIn(const QString &newToken)
    {
        authenticated = true;
        token = newToken;
        emit loggedIn();
    }
};
