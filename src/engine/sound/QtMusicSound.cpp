/*
 * Streams long tracks, giving each playback a channel with its own player and audio output. The
 * player's signals end a channel by itself, and stop() ends it early. Both Qt objects are children
 * of the channel and are destroyed with it.
 */
#include "engine/sound/QtMusicSound.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <algorithm>

#include "core/Debug.h"

namespace {

class QtMusicChannel : public SoundChannel
{
public:
    QtMusicChannel(const QUrl &url, const QString &name, int repetitions, const SoundTransform &t)
        : SoundChannel(t), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)), m_name(name)
    {
        m_player->setAudioOutput(m_output);
        m_player->setLoops(std::max(1, repetitions));
        // Sets the volume before playback starts; the base constructor could not reach this
        // override.
        applyTransform();
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                finishCompleted();
            else if (s == QMediaPlayer::InvalidMedia) {
                Debug::print(QStringLiteral("Music could not be played: ") + m_name);
                // A file that cannot be played ends as completed, so code waiting for the end is
                // not left hanging.
                finishCompleted();
            }
        });
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &why) {
            Debug::print(QStringLiteral("Music playback error (") + m_name + QStringLiteral("): ") + why);
            finishCompleted();
        });
        // Comes after the connections so that status changes and errors raised by loading are
        // heard.
        m_player->setSource(url);
        m_player->play();
    }

    void stop() override
    {
        if (isFinished())
            return;
        // Ends the channel as stopped before the player reacts, so signals raised by the halt come
        // after that result.
        finishStopped();
        m_player->stop();
    }
    bool isPlaying() const override { return !isFinished(); }

protected:
    void applyTransform() override { m_output->setVolume(float(std::clamp(volume(), 0.0, 1.0))); }

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    QString m_name;
};

} // namespace

QtMusicSound::QtMusicSound(const QString &filePath)
    : m_path(filePath), m_url(QUrl::fromLocalFile(filePath))
{
}

SoundChannel *QtMusicSound::play(int repetitions, const SoundTransform &transform)
{
    return new QtMusicChannel(m_url, m_path, repetitions, transform);
}
