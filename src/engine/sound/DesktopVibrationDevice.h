/*
 * Reports vibration as unsupported and ignores every request to vibrate.
 */
#pragma once

#include "engine/sound/VibrationDevice.h"

// Desktops cannot vibrate.
class DesktopVibrationDevice : public VibrationDevice
{
public:
    bool isSupported() const override { return false; }
    void vibrate(int) override {}
};
