#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// A picture: a rectangle of a source image (usually a texture atlas). Cheap to copy
// (the pixels are shared). Sizes are in the source image's pixels.
class Texture
{
public:
    Texture() = default;
    Texture(const QPixmap &source, const QRect &region, const QString &name = QString());
    static Texture fromImage(const QImage &image, const QString &name = QString());
    static Texture fromPixmap(const QPixmap &pixmap, const QString &name = QString());

    bool isNull() const { return m_source.isNull() || m_region.isEmpty(); }
    int width() const { return m_region.width(); }
    int height() const { return m_region.height(); }
    QSize size() const { return m_region.size(); }
    QString name() const { return m_name; }
    // The rectangle in the source image.
    QRect region() const { return m_region; }
    const QPixmap &source() const { return m_source; }
    // A sub-rectangle of this texture (in this texture's pixels), clipped to it.
    Texture sub(const QRect &r) const;
    // A pixmap of just this region (a copy only when the region is not the whole source).
    QPixmap toPixmap() const;
    QImage toImage() const { return toPixmap().toImage(); }

    // Draws the part src (in this texture's pixels) into target.
    void draw(QPainter *p, const QRectF &target, const QRectF &src) const;
    void draw(QPainter *p, const QRectF &target) const { draw(p, target, QRectF(QPointF(0, 0), QSizeF(size()))); }

    bool operator==(const Texture &o) const
    {
        return m_region == o.m_region && m_source.cacheKey() == o.m_source.cacheKey();
    }

private:
    QPixmap m_source;
    QRect m_region;
    QString m_name;
};
