#pragma once

#include "engine/sound/SoundBackend.h"

// Loads every sound file as a SilentSound of a fixed length.
class SilentSoundBackend : public SoundBackend
{
public:
    explicit SilentSoundBackend(qint64 lengthMs = 1000) : m_lengthMs(lengthMs) {}

    std::shared_ptr<Sound> loadEffect(const QString &filePath) override;
    std::shared_ptr<Sound> loadMusic(const QString &filePath) override;

private:
    qint64 m_lengthMs;
};
