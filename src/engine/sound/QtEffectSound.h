#pragma once

#include <QUrl>

#include "engine/sound/Sound.h"

// A short sound played through QSoundEffect; every playback gets its own effect, so
// the same sound can overlap itself. Without an audio device QSoundEffect never reports
// the end of a playback, so a playback also ends on the scheduler once the file's
// length (times its repetitions) has passed.
class QtEffectSound : public Sound
{
public:
    explicit QtEffectSound(const QString &filePath);

    SoundChannel *play(int repetitions, const SoundTransform &transform) override;
    QString source() const override { return m_path; }

    // Length of one play of a PCM WAV file in milliseconds; -1 when the file is not a
    // WAV whose length can be read.
    static qint64 wavDurationMs(const QString &filePath);

private:
    QString m_path;
    QUrl m_url;
    qint64 m_durationMs = -1;
};
