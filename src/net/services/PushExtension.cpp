/*
 * Defines the virtual destructor through which owners delete concrete push extensions.
 */
#include "net/services/PushExtension.h"

PushExtension::~PushExtension() = default;
