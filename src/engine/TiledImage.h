#pragma once

#include "engine/ResizableImage.h"

// A picture repeated to fill its size, each tile drawn at the texture's size times
// textureScale, from the top-left corner.
class TiledImage : public ResizableImage
{
    Q_OBJECT
public:
    explicit TiledImage(const Texture &texture, qreal textureScale = 1, QGraphicsItem *parent = nullptr);

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;
};
