/*
 * Defines the virtual destructor that lets an implementation be deleted through this interface.
 */
#include "net/services/AnalyticsExtension.h"

AnalyticsExtension::~AnalyticsExtension() = default;
