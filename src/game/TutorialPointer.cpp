#include "game/TutorialPointer.h"

#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Tween.h"

TutorialPointer::TutorialPointer(QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    setAcceptedMouseButtons(Qt::NoButton);
    auto *tip = new Quad(14 * u, 30 * u, QColor(0xFFD200), this);
    tip->setPos(-7 * u, 0);
    auto *palm = new Quad(30 * u, 26 * u, QColor(0xFFD200), this);
    palm->setPos(-7 * u, 26 * u);
    auto *bob = new Tween(this, 0.5, QStringLiteral("easeInOut"), this);
    bob->animate("scale", 0.85);
    bob->setRepeatCount(0);
    bob->setReverse(true);
    Juggler::instance()->add(bob);
}

TutorialPointer *TutorialPointer::showPointer(const QPointF &target, Sprite *container)
{
    hidePointer(container);
    if (!container)
        return nullptr;
    const qreal u = Global::SCALEFACTOR;
    auto *p = new TutorialPointer;
    container->addChild(p);
    p->setPos(target.x() + 5 * u, target.y() + 22 * u);
    return p;
}

void TutorialPointer::hidePointer(Sprite *container)
{
    if (!container)
        return;
    for (int i = container->numChildren() - 1; i >= 0; --i)
        if (auto *p = dynamic_cast<TutorialPointer *>(container->getChildAt(i)))
            container->removeChild(p, true);
}
