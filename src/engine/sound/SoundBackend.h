#pragma once

#include <QString>
#include <memory>

class Sound;

// Loads sounds for the players. The app uses the Qt Multimedia backend; tests install
// the silent one, which plays nothing and ends each playback on the scheduler's clock.
class SoundBackend
{
public:
    virtual ~SoundBackend();

    // A short effect (kept in memory) or a music track (streamed) from a sound file.
    // Returns null when the file cannot be used.
    virtual std::shared_ptr<Sound> loadEffect(const QString &filePath) = 0;
    virtual std::shared_ptr<Sound> loadMusic(const QString &filePath) = 0;

    // The backend in force: the Qt Multimedia one unless another was installed.
    static SoundBackend *instance();
    // Installs b (not owned); nullptr restores the default.
    static void setInstance(SoundBackend *b);
};
