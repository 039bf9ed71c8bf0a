#pragma once

#include "engine/Sprite.h"
#include "engine/Texture.h"

// A sprite that shows a texture. Its natural size is the texture's size times
// textureScale; width/height (inherited) scale it like any sprite. smoothing is on.
class Image : public Sprite
{
    Q_OBJECT
public:
    explicit Image(const Texture &texture = Texture(), QGraphicsItem *parent = nullptr);

    const Texture &texture() const { return m_texture; }
    // Changes the picture; the natural size follows the new texture (readjustSize).
    void setTexture(const Texture &t);
    qreal textureScale() const { return m_textureScale; }
    void setTextureScale(qreal s);
    // Multiplies the picture by a colour (white leaves it as it is).
    void setColor(const QColor &c);
    QColor color() const { return m_color; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    QRectF contentRect() const override;

private:
    Texture m_texture;
    qreal m_textureScale = 1;
    QColor m_color = Qt::white;
    QPixmap m_tinted;
};
