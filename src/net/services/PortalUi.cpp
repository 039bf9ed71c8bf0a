/*
 * Gives the interface's vtable one home by defining its destructor here.
 */
#include "net/services/PortalUi.h"

PortalUi::~PortalUi() = default;
