#pragma once

#include "engine/Sprite.h"
#include "engine/Texture.h"

// Base of the pictures that are laid out to a size instead of being scaled: setting
// width or height changes the drawn size (nine-slice, three-slice and tiled images).
// The natural size is the texture's size times textureScale.
class ResizableImage : public Sprite
{
    Q_OBJECT
public:
    explicit ResizableImage(const Texture &texture, qreal textureScale = 1, QGraphicsItem *parent = nullptr);

    const Texture &texture() const { return m_texture; }
    void setTexture(const Texture &t);
    qreal textureScale() const { return m_textureScale; }
    void setTextureScale(qreal s);

    void setWidth(qreal w) override;
    void setHeight(qreal h) override;
    void setSize(qreal w, qreal h);
    // The unscaled drawn size.
    QSizeF size() const { return m_size; }

protected:
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_size); }

    Texture m_texture;
    qreal m_textureScale = 1;
    QSizeF m_size;
};
