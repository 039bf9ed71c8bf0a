#pragma once

#include "engine/ResizableImage.h"

// A three-slice picture: cut along one direction into a fixed first region of
// firstLength, a stretchable middle of middleLength and a fixed end (the rest), all
// in texture pixels. Across the other direction the picture is scaled to the size.
class Scale3Image : public ResizableImage
{
    Q_OBJECT
public:
    enum Direction { Horizontal, Vertical };

    Scale3Image(const Texture &texture, qreal firstLength, qreal middleLength, Direction direction = Horizontal,
                qreal textureScale = 1, QGraphicsItem *parent = nullptr);

    Direction direction() const { return m_direction; }
    qreal firstLength() const { return m_first; }
    qreal middleLength() const { return m_middle; }
    QList<QRectF> targetRects() const;
    QList<QRectF> sourceRects() const;

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    qreal m_first;
    qreal m_middle;
    Direction m_direction;
};
