#pragma once

#include "engine/Sprite.h"

// The animated hand of the first-play hints: it bobs over the point it shows.
class TutorialPointer : public Sprite
{
    Q_OBJECT

public:
    explicit TutorialPointer(QGraphicsItem *parent = nullptr);
    // Shows the pointer at target in container (replacing any shown one).
    static TutorialPointer *showPointer(const QPointF &target, Sprite *container);
    static void hidePointer(Sprite *container);
};
