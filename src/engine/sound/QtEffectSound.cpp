#include "engine/sound/QtEffectSound.h"

#include <QSoundEffect>
#include <algorithm>

#include "core/Debug.h"

namespace {

class QtEffectChannel : public SoundChannel
{
public:
    QtEffectChannel(const QUrl &url, const QString &name, int repetitions, const SoundTransform &t)
        : SoundChannel(t), m_effect(new QSoundEffect(this)), m_name(name)
    {
        m_effect->setLoopCount(std::max(1, repetitions));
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
        m_effect->setSource(url);
        m_effect->play();
    }

    void stop() override
    {
        if (isFinished())
            return;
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
};

} // namespace

QtEffectSound::QtEffectSound(const QString &filePath)
    : m_path(filePath), m_url(QUrl::fromLocalFile(filePath))
{
}

SoundChannel *QtEffectSound::play(int repetitions, const SoundTransform &transform)
{
    return new QtEffectChannel(m_url, m_path, repetitions, transform);
}
