/*
 * Defines the virtual destructor that lets an implementation be deleted through this interface.
 */
#include "net/services/InstallReferrerExtension.h"

InstallReferrerExtension::~InstallReferrerExtension() = default;
