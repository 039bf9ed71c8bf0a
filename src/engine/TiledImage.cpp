/*
 * Fills the item with scaled copies of its texture, laid row by row from (0, 0).
 */
#include "engine/TiledImage.h"

#include <QPainter>

TiledImage::TiledImage(const Texture &texture, qreal textureScale, QGraphicsItem *parent)
    : ResizableImage(texture, textureScale, parent)
{
}

void TiledImage::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_texture.isNull() || m_size.isEmpty())
        return;
    const qreal tw = m_texture.width() * m_textureScale;
    const qreal th = m_texture.height() * m_textureScale;
    // Also keeps the loop steps below positive, since a zero step would never end.
    if (tw < 0.5 || th < 0.5)
        return;
    p->save();
    // Tiles 30 wide over a width of 100 start at 0, 30, 60 and 90; the clip cuts the last one.
    p->setClipRect(contentRect(), Qt::IntersectClip);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (qreal y = 0; y < m_size.height(); y += th)
        for (qreal x = 0; x < m_size.width(); x += tw)
            m_texture.draw(p, QRectF(x, y, tw, th));
    p->restore();
}
