/*
 * Clips children to one path, which also serves as the item's shape and content bounds; the
 * rectangle and ellipse setters build a path and pass it to setMask().
 */
#include "engine/MaskSprite.h"

#include <QGraphicsSceneMouseEvent>

MaskSprite::MaskSprite(const QPainterPath &mask, QGraphicsItem *parent)
    : Sprite(parent), m_mask(mask)
{
    setFlag(ItemClipsChildrenToShape, true);
}

void MaskSprite::setMask(const QPainterPath &mask)
{
    // Comes before the assignment because contentRect() is computed from m_mask.
    contentGeometryChanging();
    m_mask = mask;
    update();
}

void MaskSprite::setMaskRect(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r);
    setMask(p);
}

void MaskSprite::setMaskEllipse(const QRectF &r)
{
    QPainterPath p;
    p.addEllipse(r);
    setMask(p);
}

void MaskSprite::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Only a hit area makes the mask itself touchable.
    if (hitArea().isNull() || !hitArea().contains(event->pos())) {
        event->ignore();
        return;
    }
    Sprite::mousePressEvent(event);
}
