/*
 * Effects and music load alike: each call makes a fresh SilentSound from the path and the
 * configured length.
 */
#include "engine/sound/SilentSoundBackend.h"

#include "engine/sound/SilentSound.h"

std::shared_ptr<Sound> SilentSoundBackend::loadEffect(const QString &filePath)
{
    return std::make_shared<SilentSound>(filePath, m_lengthMs);
}

std::shared_ptr<Sound> SilentSoundBackend::loadMusic(const QString &filePath)
{
    return std::make_shared<SilentSound>(filePath, m_lengthMs);
}
