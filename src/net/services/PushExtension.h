#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The native push-notification extension: starts the push service, sets the device's
// alias and tags, and reports the service's events as signals.
class PushExtension : public QObject
{
    Q_OBJECT
public:
    ~PushExtension() override;

    // The extension works on this platform (Android and iOS only).
    virtual bool isSupported() const = 0;
    // Notifications are enabled for the app.
    virtual bool notificationsEnabled() const = 0;
    // Starts the service; the three options go to the native side as given.
    virtual void start(const QString &key, const QString &secret, const QString &senderNumber, bool option1,
                       bool option2, bool option3) = 0;
    virtual void setAlias(const QString &alias) = 0;
    virtual void setTags(const QStringList &tags) = 0;

signals:
    void tokenRegistered(const QString &token);
    void registrationFailed(const QString &errorId, const QString &message);
    void typesDisabled(const QString &types);
    void alertDismissed(const QString &alert);
    // type is "NOTIFICATION_IN_FOREGROUND" or "RESUMED_FROM_NOTIFICATION".
    void notification(const QString &type, const QString &payload, const QString &badge, const QString &title);
};
