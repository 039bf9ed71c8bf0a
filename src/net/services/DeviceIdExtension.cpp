/*
 * Defines the virtual destructor that lets an implementation be deleted through this interface.
 */
#include "net/services/DeviceIdExtension.h"

DeviceIdExtension::~DeviceIdExtension() = default;
