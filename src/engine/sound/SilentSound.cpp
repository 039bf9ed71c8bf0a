/*
 * Imitates playback with a scheduler timer instead of audio, and records each channel it starts.
 */
#include "engine/sound/SilentSound.h"

#include <algorithm>

#include "core/Scheduler.h"

namespace {

class SilentChannel : public SoundChannel
{
public:
    SilentChannel(qint64 durationMs, const SoundTransform &t) : SoundChannel(t)
    {
        m_timer = Scheduler::after(this, durationMs, [this] { finishCompleted(); });
    }
    void stop() override
    {
        // Cancels the timer first, so no completion follows the stop.
        Scheduler::stop(m_timer);
        finishStopped();
    }
    bool isPlaying() const override { return !isFinished(); }

protected:
    void applyTransform() override {}

private:
    Scheduler::TimerId m_timer = 0;
};

} // namespace

SilentSound::SilentSound(const QString &name, qint64 lengthMs)
    : m_name(name), m_lengthMs(std::max<qint64>(0, lengthMs))
{
}

SoundChannel *SilentSound::play(int repetitions, const SoundTransform &transform)
{
    if (!m_available)
        return nullptr;
    // Three repetitions of 1000 ms last 3000 ms; zero or negative repetitions count as one.
    auto *channel = new SilentChannel(m_lengthMs * std::max(1, repetitions), transform);
    // Guarded pointers keep the list from owning channels, and ended ones still count in
    // playCount().
    m_channels.append(channel);
    return channel;
}
