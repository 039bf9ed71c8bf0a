/*
 * Defines the out-of-line virtual destructor of the abstract sound interface.
 */
#include "engine/sound/Sound.h"

Sound::~Sound() = default;
