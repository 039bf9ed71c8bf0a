#pragma once

#include <QObject>

// Volume and left/right balance of one playback.
struct SoundTransform {
    double volume = 1;
    double pan = 0;   // -1 left .. 1 right
};

// The handle of one playback of a sound. It plays its repetitions and then emits
// soundComplete() once; stop() ends it early without soundComplete(). A channel deletes
// itself (later) once it has completed or been stopped, so holders keep a QPointer.
class SoundChannel : public QObject
{
    Q_OBJECT
public:
    ~SoundChannel() override;

    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    SoundTransform soundTransform() const { return m_transform; }
    double volume() const { return m_transform.volume; }
    double pan() const { return m_transform.pan; }
    void setSoundTransform(const SoundTransform &t);
    void setVolume(double volume);

signals:
    void soundComplete();

protected:
    explicit SoundChannel(const SoundTransform &t) : m_transform(t) {}
    // Applies the transform to the output (volume clamped to [0, 1]).
    virtual void applyTransform() = 0;
    // Subclasses call these once: at the natural end, or when stopped.
    void finishCompleted();
    void finishStopped();
    bool isFinished() const { return m_finished; }

private:
    SoundTransform m_transform;
    bool m_finished = false;
};
