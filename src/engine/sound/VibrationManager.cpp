/*
 * Routes each call to the installed device, or to a desktop one built on first need, and passes a
 * vibration on only when supported and longer than zero.
 */
#include "engine/sound/VibrationManager.h"

#include "engine/sound/DesktopVibrationDevice.h"

namespace {
VibrationDevice *g_device = nullptr;
}

VibrationDevice *VibrationManager::device()
{
    if (g_device)
        return g_device;
    static DesktopVibrationDevice desktop;
    return &desktop;
}

void VibrationManager::setDevice(VibrationDevice *d)
{
    g_device = d;
}

bool VibrationManager::isSupported()
{
    return device()->isSupported();
}

void VibrationManager::vibrate(int time)
{
    VibrationDevice *d = device();
    if (d->isSupported() && time > 0)
        d->vibrate(time);
}
