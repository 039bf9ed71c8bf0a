/*
 * Draws the hint hand and manages it as a child of the container it points into. showPointer()
 * first clears the container through hidePointer(), so repeated calls leave one pointer.
 */
#include "game/TutorialPointer.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"

TutorialPointer::TutorialPointer(QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    setAcceptedMouseButtons(Qt::NoButton);
    setTouchable(false);
    // With no asset manager or no frames, clip stays null and animation() returns null.
    const QList<Texture> frames = Global::assetManager ? Global::assetManager->getTextures(FRAME_PREFIX) : QList<Texture>();
    if (!frames.isEmpty()) {
        // The pointing hand, anchored at the middle of its bottom edge.
        clip = new MovieClip(frames, FPS, this);
        clip->setWidth(75 * u);
        clip->setHeight(80 * u);
        clip->setPos(-37.5 * u, -80 * u);
        clip->setTouchable(false);
        clip->play();
        return;
    }
    // Without the pictures a plain mark stands in the same box.
    auto *mark = new Quad(14 * u, 40 * u, QColor(0xFFD200), this);
    mark->setPos(-7 * u, -80 * u);
}

TutorialPointer *TutorialPointer::showPointer(const QPointF &target, Sprite *container)
{
    hidePointer(container);
    if (!container)
        return nullptr;
    const qreal u = Global::SCALEFACTOR;
    auto *p = new TutorialPointer;
    container->addChild(p);
    // The picture's bottom edge lands 22 units below the target, so its 80 units reach from 58
    // above it to 22 below.
    p->setPos(target.x() + 5 * u, target.y() + 22 * u);
    return p;
}

void TutorialPointer::hidePointer(Sprite *container)
{
    if (!container)
        return;
    // Counts down because each removal shifts the later children's indexes.
    for (int i = container->numChildren() - 1; i >= 0; --i)
        if (auto *p = dynamic_cast<TutorialPointer *>(container->getChildAt(i)))
            container->removeChild(p, true);
}
