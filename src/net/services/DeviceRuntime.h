#pragma once

#include <QString>

// What the device runtime says about itself: its manufacturer text (the platform's own
// description, which names the operating system, e.g. "Android Linux" or "Debian
// GNU/Linux 12") and its version text. Tests and the app shell may set either.
class DeviceRuntime
{
public:
    DeviceRuntime() = delete;

    static QString manufacturer();
    static QString version();

    // A null text restores what the system reports.
    static void setManufacturer(const QString &text);
    static void setVersion(const QString &text);
};
