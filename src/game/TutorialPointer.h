#pragma once

#include "engine/Sprite.h"

class MovieClip;

// The animated hand of the first-play hints over the point it shows: a frame animation
// of the pictures named FRAME_PREFIX..., 75 x 80 units, anchored at the middle of its
// bottom edge. It takes no touches.
class TutorialPointer : public Sprite
{
    Q_OBJECT

public:
    static inline const QString FRAME_PREFIX = QStringLiteral("mao_animada_");
    static constexpr double FPS = 17;
    explicit TutorialPointer(QGraphicsItem *parent = nullptr);
    // Shows the pointer at target in container (replacing any shown one).
    static TutorialPointer *showPointer(const QPointF &target, Sprite *container);
    static void hidePointer(Sprite *container);
    MovieClip *animation() const { return clip; }

private:
    MovieClip *clip = nullptr;
};
