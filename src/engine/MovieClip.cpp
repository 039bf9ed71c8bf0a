/*
 * Plays a list of textures through a tween on the shared juggler whose value counts frames. The
 * tween covers the frames left from the current one, and its completion callback either starts the
 * next pass or ends playback.
 */
#include "engine/MovieClip.h"

#include "engine/Juggler.h"
#include "engine/Tween.h"

#include <cmath>

MovieClip::MovieClip(const QList<Texture> &frames, double fps, QGraphicsItem *parent)
    : Image(frames.isEmpty() ? Texture() : frames.first(), parent), m_frames(frames), m_fps(fps > 0 ? fps : 12)
{
}

MovieClip::~MovieClip()
{
    // The tween's callbacks capture this clip, so the tween leaves the clock first.
    stopTween();
}

void MovieClip::setFps(double fps)
{
    if (fps <= 0)
        return;
    m_fps = fps;
    if (isPlaying()) {
        stopTween();
        startTween();
    }
}

void MovieClip::setCurrentFrame(int index)
{
    if (m_frames.isEmpty())
        return;
    index = qBound(0, index, int(m_frames.size()) - 1);
    if (index == m_current && texture() == m_frames.at(index))
        return;
    m_current = index;
    setTexture(m_frames.at(index));
}

void MovieClip::play()
{
    if (isPlaying() || m_frames.size() < 2)
        return;
    startTween();
}

void MovieClip::pause()
{
    stopTween();
}

void MovieClip::stop()
{
    stopTween();
    setCurrentFrame(0);
}

void MovieClip::startTween()
{
    // One pass over the frames that remain from the current one; a looping clip
    // repeats whole passes after the first.
    const int start = m_current;
    const int n = int(m_frames.size());
    // Ten frames at 5 fps from frame 4 leave 6 frames, so 1.2 s. The final value 6 would give
    // index 10, which qMin cuts to 9.
    const double rest = double(n - start) / m_fps;
    auto *t = new Tween(this, rest);
    t->animateWith([this, start, n](double v) {
        setCurrentFrame(qMin(n - 1, start + int(std::floor(v))));
    }, 0, n - start);
    t->setOnComplete([this] {
        // Cleared first, so a completed() handler sees the clip as not playing and can call
        // play().
        m_tween = nullptr;
        if (m_loop) {
            setCurrentFrame(0);
            startTween();
        } else {
            setCurrentFrame(int(m_frames.size()) - 1);
            emit completed();
        }
    });
    m_tween = t;
    Juggler::instance()->add(t);
}

void MovieClip::stopTween()
{
    if (m_tween)
        Juggler::instance()->remove(m_tween);
    m_tween = nullptr;
}
