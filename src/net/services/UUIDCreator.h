#pragma once

#include <QString>
#include <memory>

class DeviceIdExtension;

// Reads the device identifier from the device-identifier extension.
//
// An extension that answers nothing, or answers the text "null", gives no identifier
// (a null text), never the four letters "null".
class UUIDCreator
{
public:
    UUIDCreator() = delete;

    // The extension is present and the runtime's manufacturer text names iOS or Android.
    static bool isSupported();
    // The identifier; null when the extension is absent or gives none.
    static QString getUUID();

    // The extension in use (the desktop one, which is absent, until another is set).
    static DeviceIdExtension *extension();
    static void setExtension(std::unique_ptr<DeviceIdExtension> ext);
};
