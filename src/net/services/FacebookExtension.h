#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The native social-network (Facebook) extension: login, access token, logout and
// graph requests; its events arrive as signals.
class FacebookExtension : public QObject
{
    Q_OBJECT
public:
    ~FacebookExtension() override;

    // The extension exists on this device.
    virtual bool isSupported() const = 0;
    // The social network itself is available on the device.
    virtual bool isNetworkAvailable() const = 0;
    virtual void init(const QString &appId) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual QString accessToken() const = 0;
    // Asks the user to log in with the given read permissions (comma separated).
    virtual void openSessionWithReadPermissions(const QString &permissions) = 0;
    virtual void logout() = 0;
    virtual void requestWithGraphPath(const QString &path, const QVariantMap &params, const QString &verb,
                                      const QString &publishPermission) = 0;

signals:
    void loggedIn();
    void loggedOut();
    void loginCancelled();
    void loginFailed(const QString &error);
    void dialogCancelled();
    void dialogFailed(const QString &error);
    void dialogFinished();
    void requestFailed(const QString &error);
    void rawResponse(const QString &data);
};
