#pragma once

#include <QUrl>

#include "engine/sound/Sound.h"

// A short sound played through QSoundEffect; every playback gets its own effect, so
// the same sound can overlap itself.
class QtEffectSound : public Sound
{
public:
    explicit QtEffectSound(const QString &filePath);

    SoundChannel *play(int repetitions, const SoundTransform &transform) override;
    QString source() const override { return m_path; }

private:
    QString m_path;
    QUrl m_url;
};
