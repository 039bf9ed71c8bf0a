/*
 * Holds a layout size that starts as the texture's size times the scale and then follows
 * setSize(); a new texture or texture scale leaves it unchanged.
 */
#include "engine/ResizableImage.h"

ResizableImage::ResizableImage(const Texture &texture, qreal textureScale, QGraphicsItem *parent)
    : Sprite(parent), m_texture(texture), m_textureScale(textureScale > 0 ? textureScale : 1),
      m_size(texture.width() * m_textureScale, texture.height() * m_textureScale)
{
}

void ResizableImage::setTexture(const Texture &t)
{
    m_texture = t;
    update();
}

void ResizableImage::setTextureScale(qreal s)
{
    m_textureScale = s > 0 ? s : 1;
    update();
}

void ResizableImage::setWidth(qreal w)
{
    // The stored size is unscaled: asking for 200 at scaleX 2 stores 100. A zero scale counts as 1
    // to avoid dividing by it.
    const qreal sx = qAbs(scaleX()) > 0 ? qAbs(scaleX()) : 1;
    setSize(w / sx, m_size.height());
}

void ResizableImage::setHeight(qreal h)
{
    const qreal sy = qAbs(scaleY()) > 0 ? qAbs(scaleY()) : 1;
    setSize(m_size.width(), h / sy);
}

void ResizableImage::setSize(qreal w, qreal h)
{
    contentGeometryChanging();
    m_size = QSizeF(qMax<qreal>(0, w), qMax<qreal>(0, h));
    update();
}
