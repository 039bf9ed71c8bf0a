/*
 * Keeps one push extension and an initialised flag for the whole process and routes the static
 * calls to them. initialize() has to succeed first: it starts the service, connects the
 * extension's signals to the log and, for the device token, to MetricManager, and sets the flag
 * last. Until then alias() and tags() only log, while enabled() works at any time. The extension
 * is created on first use unless setExtension() has installed one.
 */
#include "net/services/PushNotificationManager.h"

#include "core/Debug.h"
#include "net/services/DesktopPushExtension.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/MetricManager.h"

#include <stdexcept>

namespace {
struct State {
    std::unique_ptr<PushExtension> ext;
    bool initialized = false;
};
State &state()
{
    // A function-local static is built on first use, whatever the order in which other statics are
    // set up.
    static State s;
    return s;
}
} // namespace

PushExtension *PushNotificationManager::extension()
{
    if (!state().ext)
        state().ext = std::make_unique<DesktopPushExtension>();
    return state().ext.get();
}

void PushNotificationManager::setExtension(std::unique_ptr<PushExtension> ext)
{
    // Replacing the pointer destroys the old extension, and with it the connections made in
    // initialize(). The flag is reset so that the new one can be started.
    state().ext = std::move(ext);
    state().initialized = false;
}

bool PushNotificationManager::initialized()
{
    return state().initialized;
}

void PushNotificationManager::initialize(const QString &key, const QString &secret, const QString &senderNumber)
{
    Debug::print(QStringLiteral("[PushNotificationManager] Initialize"));
    if (state().initialized)
        throw std::logic_error("PushNotificationManager already initialized.");
    PushExtension *ext = extension();
    // Both early returns leave the flag unset, so initialize() may be tried again later without
    // the exception.
    if (!ext->isSupported()) {
        Debug::print(QStringLiteral("[PushNotificationManager] Push notifications are not supported on this platform."));
        return;
    }
    if (!ext->notificationsEnabled()) {
        Debug::print(QStringLiteral("[PushNotificationManager] Notifications are disabled!"));
        return;
    }
    ext->start(key, secret, senderNumber, false, true, true);

    QObject::connect(ext, &PushExtension::alertDismissed, ext, [](const QString &alert) {
        Debug::print(QStringLiteral("[PushNotificationManager] Dismissed Alert ") + alert);
    });
    QObject::connect(ext, &PushExtension::notification, ext,
                     [](const QString &type, const QString &payload, const QString &badge, const QString &title) {
                         Debug::print(QStringLiteral("[PushNotificationManager] ") + type + QLatin1Char('=') + payload
                                      + QLatin1Char(',') + badge + QLatin1Char(',') + title);
                     });
    QObject::connect(ext, &PushExtension::tokenRegistered, ext, [](const QString &token) {
        Debug::print(QStringLiteral("[PushNotificationManager] Token Registered:") + token);
        MetricManager::sendLog(QStringLiteral("URBAN_APP_ID"), token);
    });
    QObject::connect(ext, &PushExtension::registrationFailed, ext, [](const QString &id, const QString &message) {
        Debug::print(QStringLiteral("[PushNotificationManager] Reg Failed: ") + id + QLatin1Char('=') + message);
    });
    QObject::connect(ext, &PushExtension::typesDisabled, ext, [](const QString &types) {
        Debug::print(QStringLiteral("[PushNotificationManager] Disabled Token Types:") + types);
    });
    state().initialized = true;
}

void PushNotificationManager::alias(const QString &text)
{
    if (!state().initialized) {
        Debug::print(QStringLiteral("alias - PushNotificationManager not initialized."));
        return;
    }
    extension()->setAlias(text);
}

void PushNotificationManager::tags(const QStringList &tags)
{
    if (!state().initialized) {
        Debug::print(QStringLiteral("tags - PushNotificationManager not initialized."));
        return;
    }
    extension()->setTags(tags);
}

bool PushNotificationManager::enabled()
{
    return extension()->notificationsEnabled();
}

QString PushNotificationManager::platformTag()
{
    const QString m = DeviceRuntime::manufacturer();
    // The search starts at index 1: "Maker iOS" is found at 6 and gives "ios", while a text whose
    // only "iOS" stands at its very beginning gives "android".
    return m.indexOf(QLatin1String("iOS"), 1) > 0 ? QStringLiteral("ios") : QStringLiteral("android");
}
