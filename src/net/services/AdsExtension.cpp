/*
 * Defines the interface's destructor out of line, with default behaviour.
 */
#include "net/services/AdsExtension.h"

AdsExtension::~AdsExtension() = default;
