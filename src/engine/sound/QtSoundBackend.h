#pragma once

#include "engine/sound/SoundBackend.h"

// Sounds on Qt Multimedia: effects on QSoundEffect, music on QMediaPlayer with a
// QAudioOutput. The GStreamer media backend is chosen (the FFmpeg one of Qt 6.4
// crashes when there is no audio device).
class QtSoundBackend : public SoundBackend
{
public:
    QtSoundBackend();

    std::shared_ptr<Sound> loadEffect(const QString &filePath) override;
    std::shared_ptr<Sound> loadMusic(const QString &filePath) override;

    // Picks the GStreamer media backend unless QT_MEDIA_BACKEND names one. Must run
    // before the first Qt Multimedia object is made; the app entry calls it first thing.
    static void chooseMediaBackend();
};
