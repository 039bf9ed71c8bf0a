/*
 * Draws a texture as a sprite, scaled and optionally tinted. The tinted copy is kept at texture
 * size, made in paint when first needed and dropped when the texture or colour changes.
 */
#include "engine/Image.h"

#include <QPainter>

Image::Image(const Texture &texture, QGraphicsItem *parent)
    : Sprite(parent), m_texture(texture)
{
}

void Image::setTexture(const Texture &t)
{
    // Must come before the assignment: contentRect() follows the new texture at once, and a
    // graphics scene needs notice ahead of a change of bounds.
    contentGeometryChanging();
    m_texture = t;
    m_tinted = QPixmap();
    update();
}

void Image::setTextureScale(qreal s)
{
    contentGeometryChanging();
    m_textureScale = s > 0 ? s : 1;
    update();
}

void Image::setColor(const QColor &c)
{
    m_color = c;
    m_tinted = QPixmap();
    update();
}

QRectF Image::contentRect() const
{
    if (m_texture.isNull())
        return QRectF();
    return QRectF(0, 0, m_texture.width() * m_textureScale, m_texture.height() * m_textureScale);
}

void Image::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_texture.isNull())
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_color == Qt::white) {
        m_texture.draw(p, contentRect());
        return;
    }
    if (m_tinted.isNull()) {
        QImage img = m_texture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&img);
        // Multiply scales each channel, so 200 tinted with 128 gives about 100, but it also
        // colours transparent areas; DestinationIn then cuts the result back to the texture's own
        // alpha.
        tp.setCompositionMode(QPainter::CompositionMode_Multiply);
        tp.fillRect(img.rect(), m_color);
        tp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tp.drawImage(0, 0, m_texture.toImage());
        tp.end();
        m_tinted = QPixmap::fromImage(img);
    }
    p->drawPixmap(contentRect(), m_tinted, QRectF(m_tinted.rect()));
}
