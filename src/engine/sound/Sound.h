#pragma once

#include <QString>

#include "engine/sound/SoundChannel.h"

// A loaded sound that can be played any number of times, also at once.
class Sound
{
public:
    virtual ~Sound();

    // Starts a playback from the beginning, repeated repetitions times in a row (at
    // least once), with the given volume and balance. Returns the new channel, or null
    // when no output channel is free.
    virtual SoundChannel *play(int repetitions, const SoundTransform &transform) = 0;
    // Where the sound came from (file path or name), for log lines.
    virtual QString source() const = 0;
};
