#pragma once

#include <QUrl>

#include "engine/sound/Sound.h"

// A music track streamed through QMediaPlayer and QAudioOutput.
class QtMusicSound : public Sound
{
public:
    explicit QtMusicSound(const QString &filePath);

    SoundChannel *play(int repetitions, const SoundTransform &transform) override;
    QString source() const override { return m_path; }

private:
    QString m_path;
    QUrl m_url;
};
