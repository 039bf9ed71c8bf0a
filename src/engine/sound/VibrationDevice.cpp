/*
 * Defines the out-of-line virtual destructor of the vibration device interface.
 */
#include "engine/sound/VibrationDevice.h"

VibrationDevice::~VibrationDevice() = default;
