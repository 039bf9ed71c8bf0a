#pragma once

#include <QVariant>

// The native device-identifier extension. Its native side answers the call "getUUID".
class DeviceIdExtension
{
public:
    virtual ~DeviceIdExtension();
    // The extension is installed on this device.
    virtual bool isPresent() const = 0;
    // Calls the extension function by name; an invalid QVariant when it answers nothing.
    virtual QVariant call(const QString &function) = 0;
};
