#pragma once

#include "engine/Sprite.h"

#include <QPainterPath>

// A container whose children are drawn, and hit, only inside a mask (a rectangle or
// any path, local coordinates): round photos, scroll areas. The mask itself draws
// nothing and, outside its children, lets touches through.
class MaskSprite : public Sprite
{
    Q_OBJECT
public:
    explicit MaskSprite(const QPainterPath &mask = QPainterPath(), QGraphicsItem *parent = nullptr);

    QPainterPath mask() const { return m_mask; }
    void setMask(const QPainterPath &mask);
    void setMaskRect(const QRectF &r);
    void setMaskEllipse(const QRectF &r);

    QPainterPath shape() const override { return m_mask; }

protected:
    QRectF contentRect() const override { return m_mask.boundingRect(); }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPainterPath m_mask;
};
