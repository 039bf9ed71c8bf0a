#pragma once

class VibrationDevice;

// Vibrates the device where it can; on a device without vibration every call is a
// quiet no-op.
class VibrationManager
{
public:
    VibrationManager() = delete;

    // Vibrates for time milliseconds when supported; otherwise nothing.
    static void vibrate(int time);
    // Whether the device can vibrate.
    static bool isSupported();

    // The device in force (the desktop one, which cannot vibrate, unless another was
    // installed). setDevice(nullptr) restores the default; the device is not owned.
    static VibrationDevice *device();
    static void setDevice(VibrationDevice *device);
};
