#pragma once

#include "engine/ResizableImage.h"

#include <QRect>

// A nine-slice picture: grid is the stretchable centre of the texture, in texture
// pixels. Drawn at a size, the four corners keep their size (times textureScale),
// the edges stretch along one direction and the centre both ways. When the size is
// smaller than the corners, the corners shrink to share it.
class Scale9Image : public ResizableImage
{
    Q_OBJECT
public:
    Scale9Image(const Texture &texture, const QRect &grid, qreal textureScale = 1, QGraphicsItem *parent = nullptr);

    QRect grid() const { return m_grid; }
    void setGrid(const QRect &g);
    // The nine target rectangles (row by row, top-left first) for the current size,
    // with the nine source rectangles of the texture they show.
    QList<QRectF> targetRects() const;
    QList<QRectF> sourceRects() const;

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QRect m_grid;
};
