/*
 * Keeps a picture as a shared pixmap plus a rectangle in it, so cutting out or drawing a part only
 * shifts rectangles by the region's top-left corner.
 */
#include "engine/Texture.h"

#include <QPainter>

Texture::Texture(const QPixmap &source, const QRect &region, const QString &name)
    : m_source(source), m_region(region.intersected(source.rect())), m_name(name)
{
}

Texture Texture::fromImage(const QImage &image, const QString &name)
{
    return fromPixmap(QPixmap::fromImage(image), name);
}

Texture Texture::fromPixmap(const QPixmap &pixmap, const QString &name)
{
    return Texture(pixmap, pixmap.rect(), name);
}

Texture Texture::sub(const QRect &r) const
{
    // Clips in local pixels before shifting: in a 50x50 region at (100, 0), r = (40, 0, 20, 10)
    // becomes (140, 0, 10, 10). No overlap gives a null texture.
    const QRect clipped = r.intersected(QRect(QPoint(0, 0), size()));
    Texture t;
    t.m_source = m_source;
    t.m_region = clipped.translated(m_region.topLeft());
    t.m_name = m_name;
    return t;
}

QPixmap Texture::toPixmap() const
{
    if (m_region == m_source.rect())
        return m_source;
    return m_source.copy(m_region);
}

void Texture::draw(QPainter *p, const QRectF &target, const QRectF &src) const
{
    if (isNull() || target.isEmpty() || src.isEmpty())
        return;
    p->drawPixmap(target, m_source, src.translated(m_region.topLeft()));
}
