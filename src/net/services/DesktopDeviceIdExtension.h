#pragma once

#include "net/services/DeviceIdExtension.h"

// Desktop: there is no such extension.
class DesktopDeviceIdExtension : public DeviceIdExtension
{
public:
    bool isPresent() const override { return false; }
    QVariant call(const QString &) override { return QVariant(); }
};
