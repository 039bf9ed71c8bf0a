#pragma once

#include "net/services/DeviceIdExtension.h"

#include <QStringList>

// A device-identifier extension whose answer the test chooses.
class FakeDeviceIdExtension : public DeviceIdExtension
{
public:
    bool present = true;
    QVariant answer;       // what "getUUID" answers (invalid: nothing)
    QStringList calls;     // the function names called

    bool isPresent() const override { return present; }
    QVariant call(const QString &function) override;
};
