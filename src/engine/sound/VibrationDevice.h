#pragma once

// The device's vibration facility.
class VibrationDevice
{
public:
    virtual ~VibrationDevice();
    virtual bool isSupported() const = 0;
    // Vibrates for ms milliseconds (only called when supported).
    virtual void vibrate(int ms) = 0;
};
