#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class PushExtension;

// Registers the device with the push-notification service under the user's alias and
// a platform tag, and reports the device's push token to the portal. Static only.
class PushNotificationManager
{
public:
    PushNotificationManager() = delete;

    // Starts the push service once. A second call throws std::logic_error
    // "PushNotificationManager already initialized.". On a platform without push, or
    // with notifications disabled, the manager stays uninitialised.
    static void initialize(const QString &key, const QString &secret, const QString &senderNumber);
    static bool initialized();

    // Sets the device's push alias (uninitialised: only logs).
    static void alias(const QString &text);
    // Sets the device's push tags in order (uninitialised: only logs).
    static void tags(const QStringList &tags);
    // Notifications are enabled for the app.
    static bool enabled();

    // The tag of this device: "ios" when the runtime's manufacturer text holds "iOS"
    // anywhere after its first character, else "android".
    static QString platformTag();

    static PushExtension *extension();
    // Installs ext (tests) and forgets the initialised state.
    static void setExtension(std::unique_ptr<PushExtension> ext);
};
