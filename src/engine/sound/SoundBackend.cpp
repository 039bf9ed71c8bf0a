/*
 * Hands out one process-wide backend: the installed pointer if set, otherwise a Qt one built on
 * first need.
 */
#include "engine/sound/SoundBackend.h"

#include "engine/sound/QtSoundBackend.h"

namespace {
SoundBackend *g_installed = nullptr;
}

SoundBackend::~SoundBackend() = default;

SoundBackend *SoundBackend::instance()
{
    if (g_installed)
        return g_installed;
    static QtSoundBackend qtBackend;
    return &qtBackend;
}

void SoundBackend::setInstance(SoundBackend *b)
{
    g_installed = b;
}
