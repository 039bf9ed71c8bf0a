#pragma once

#include "engine/Image.h"
#include "engine/Tween.h"

#include <QList>
#include <QPointer>

class Tween;

// A frame-sequence animation: shows its textures one after another at fps frames a
// second on the shared tween clock (so virtual time drives it in tests). Frames
// usually come from AssetManager::getTextures(prefix). It loops unless told not to;
// completed() is emitted when a non-looping clip reaches its last frame. The
// animation belongs to the clip: it stops when the clip is destroyed.
class MovieClip : public Image
{
    Q_OBJECT
public:
    explicit MovieClip(const QList<Texture> &frames, double fps = 12, QGraphicsItem *parent = nullptr);
    ~MovieClip() override;

    void play();
    void pause();
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return m_tween != nullptr; }
    bool loop() const { return m_loop; }
    void setLoop(bool l) { m_loop = l; }
    double fps() const { return m_fps; }
    void setFps(double fps);
    int numFrames() const { return int(m_frames.size()); }
    int currentFrame() const { return m_current; }
    void setCurrentFrame(int index);
    double totalTime() const { return m_frames.isEmpty() ? 0 : m_frames.size() / m_fps; }

signals:
    void completed();

private:
    void startTween();
    void stopTween();

    QList<Texture> m_frames;
    double m_fps;
    bool m_loop = true;
    int m_current = 0;
    QPointer<Tween> m_tween;
};
