/*
 * Plays short WAV files, giving each playback a channel with its own QSoundEffect. The file's
 * length is read once, when the sound is constructed, and passed to every channel. A channel can
 * end through the effect's signals, through a scheduler timer based on that length, or through
 * stop().
 */
#include "engine/sound/QtEffectSound.h"

#include <QFile>
#include <QSoundEffect>
#include <QtEndian>
#include <algorithm>

#include "core/Debug.h"
#include "core/Scheduler.h"

namespace {

class QtEffectChannel : public SoundChannel
{
public:
    QtEffectChannel(const QUrl &url, const QString &name, int repetitions, qint64 durationMs,
                    const SoundTransform &t)
        : SoundChannel(t), m_effect(new QSoundEffect(this)), m_name(name)
    {
        const int loops = std::max(1, repetitions);
        m_effect->setLoopCount(loops);
        if (durationMs >= 0) {
            // A little slack so that a real device normally reports the end first.
            m_watchdog = Scheduler::after(this, durationMs * loops + 100, [this] { finishCompleted(); });
        }
        // Called here because a virtual call in the base constructor would not reach this class's
        // override, and m_effect must exist first.
        applyTransform();
        QObject::connect(m_effect, &QSoundEffect::playingChanged, this, [this] {
            if (m_effect->isPlaying())
                m_started = true;
            else if (m_started)
                finishCompleted();
        });
        QObject::connect(m_effect, &QSoundEffect::statusChanged, this, [this] {
            if (m_effect->status() == QSoundEffect::Error) {
                Debug::print(QStringLiteral("Sound could not be played: ") + m_name);
                finishCompleted();
            }
        });
        // The source is set after the connections, so an error raised while loading reaches the
        // handler.
        m_effect->setSource(url);
        m_effect->play();
    }

    void stop() override
    {
        if (isFinished())
            return;
        Scheduler::stop(m_watchdog);
        // Marked as stopped before the effect is halted, because halting it can emit
        // playingChanged, whose handler would report a completed playback.
        finishStopped();
        m_effect->stop();
    }
    bool isPlaying() const override { return !isFinished(); }

protected:
    void applyTransform() override { m_effect->setVolume(float(std::clamp(volume(), 0.0, 1.0))); }

private:
    QSoundEffect *m_effect;
    QString m_name;
    bool m_started = false;
    Scheduler::TimerId m_watchdog = 0;
};

} // namespace

QtEffectSound::QtEffectSound(const QString &filePath)
    : m_path(filePath), m_url(QUrl::fromLocalFile(filePath)), m_durationMs(wavDurationMs(filePath))
{
}

SoundChannel *QtEffectSound::play(int repetitions, const SoundTransform &transform)
{
    return new QtEffectChannel(m_url, m_path, repetitions, m_durationMs, transform);
}

qint64 QtEffectSound::wavDurationMs(const QString &filePath)
{
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length of the samples.
    for (int guard = 0; guard < 64; ++guard) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // The byte rate sits at offset 8 of this chunk, whose basic form is 16 bytes long.
            const QByteArray fmt = f.read(size);
            if (fmt.size() < 16)
                return -1;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            // RIFF pads chunks of odd size to an even length, and the pad byte is not counted in
            // size.
            if (size & 1)
                f.skip(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return -1;
            // 352800 bytes at 176400 bytes per second give 2000 ms. Widening first keeps the
            // product from overflowing 32 bits.
            return qint64(size) * 1000 / byteRate;
        } else if (!f.skip(qint64(size) + (size & 1))) {
            return -1;
        }
    }
    return -1;
}
