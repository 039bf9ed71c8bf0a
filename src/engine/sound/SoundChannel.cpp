/*
 * Keeps the requested transform and lets a playback end once, whichever finish call comes first.
 */
#include "engine/sound/SoundChannel.h"

SoundChannel::~SoundChannel() = default;

void SoundChannel::setSoundTransform(const SoundTransform &t)
{
    m_transform = t;
    if (!m_finished)
        applyTransform();
}

void SoundChannel::setVolume(double volume)
{
    SoundTransform t = m_transform;
    t.volume = volume;
    setSoundTransform(t);
}

void SoundChannel::finishCompleted()
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that ends the channel again finds it finished.
    m_finished = true;
    emit soundComplete();
    deleteLater();
}

void SoundChannel::finishStopped()
{
    if (m_finished)
        return;
    m_finished = true;
    deleteLater();
}
