#pragma once

#include <QList>
#include <QPointer>

#include "engine/sound/Sound.h"

// A sound that plays nothing: each playback lasts lengthMs per repetition on the
// scheduler's clock and then completes. Used by tests and where no audio output exists.
class SilentSound : public Sound
{
public:
    explicit SilentSound(const QString &name = QString(), qint64 lengthMs = 1000);

    SoundChannel *play(int repetitions, const SoundTransform &transform) override;
    QString source() const override { return m_name; }

    qint64 lengthMs() const { return m_lengthMs; }
    // While false, play() gives no channel (every output is busy).
    void setChannelsAvailable(bool available) { m_available = available; }
    // Playbacks started so far (null once a channel has ended).
    const QList<QPointer<SoundChannel>> &channels() const { return m_channels; }
    int playCount() const { return int(m_channels.size()); }

private:
    QString m_name;
    qint64 m_lengthMs;
    bool m_available = true;
    QList<QPointer<SoundChannel>> m_channels;
};
