/*
 * Asks one process-wide extension for the device identifier, creating a default extension on first
 * use if none was set.
 */
#include "net/services/UUIDCreator.h"

#include "net/services/DesktopDeviceIdExtension.h"
#include "net/services/DeviceRuntime.h"

namespace {
std::unique_ptr<DeviceIdExtension> &slot()
{
    static std::unique_ptr<DeviceIdExtension> ext;
    return ext;
}
} // namespace

DeviceIdExtension *UUIDCreator::extension()
{
    // Also true after setExtension was given null: the desktop extension then returns, so callers
    // can use the result unchecked.
    if (!slot())
        slot() = std::make_unique<DesktopDeviceIdExtension>();
    return slot().get();
}

void UUIDCreator::setExtension(std::unique_ptr<DeviceIdExtension> ext)
{
    // Destroys the previous extension, so a pointer from extension() must not be kept across this
    // call.
    slot() = std::move(ext);
}

bool UUIDCreator::isSupported()
{
    if (!extension()->isPresent())
        return false;
    // Lowercased so that "iOS" matches "ios" below.
    const QString m = DeviceRuntime::manufacturer().toLower();
    return m.contains(QLatin1String("ios")) || m.contains(QLatin1String("android"));
}

QString UUIDCreator::getUUID()
{
    DeviceIdExtension *ext = extension();
    if (!ext->isPresent())
        return QString();
    const QVariant answer = ext->call(QStringLiteral("getUUID"));
    if (!answer.isValid() || answer.isNull())
        return QString();
    const QString text = answer.toString();
    if (text.isEmpty() || text == QLatin1String("null"))
        return QString();
    return text;
}
