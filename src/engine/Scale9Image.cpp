#include "engine/Scale9Image.h"

#include <QPainter>

namespace {
// Splits a length into three: fixed a, stretch, fixed b (both fixed parts shrink
// evenly when they do not fit).
void split(qreal total, qreal a, qreal b, qreal out[3])
{
    if (a + b > total && a + b > 0) {
        const qreal f = total / (a + b);
        a *= f;
        b *= f;
    }
    out[0] = a;
    out[1] = qMax<qreal>(0, total - a - b);
    out[2] = b;
}
} // namespace

Scale9Image::Scale9Image(const Texture &texture, const QRect &grid, qreal textureScale, QGraphicsItem *parent)
    : ResizableImage(texture, textureScale, parent)
{
    setGrid(grid);
}

void Scale9Image::setGrid(const QRect &g)
{
    m_grid = g.intersected(QRect(QPoint(0, 0), m_texture.size()));
    update();
}

QList<QRectF> Scale9Image::sourceRects() const
{
    const qreal W = m_texture.width(), H = m_texture.height();
    const qreal xs[4] = {0, qreal(m_grid.x()), qreal(m_grid.x() + m_grid.width()), W};
    const qreal ys[4] = {0, qreal(m_grid.y()), qreal(m_grid.y() + m_grid.height()), H};
    QList<QRectF> out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out << QRectF(QPointF(xs[c], ys[r]), QPointF(xs[c + 1], ys[r + 1]));
    return out;
}

QList<QRectF> Scale9Image::targetRects() const
{
    const qreal W = m_texture.width(), H = m_texture.height();
    qreal cw[3], rh[3];
    split(m_size.width(), m_grid.x() * m_textureScale, (W - m_grid.x() - m_grid.width()) * m_textureScale, cw);
    split(m_size.height(), m_grid.y() * m_textureScale, (H - m_grid.y() - m_grid.height()) * m_textureScale, rh);
    QList<QRectF> out;
    qreal y = 0;
    for (int r = 0; r < 3; ++r) {
        qreal x = 0;
        for (int c = 0; c < 3; ++c) {
            out << QRectF(x, y, cw[c], rh[r]);
            x += cw[c];
        }
        y += rh[r];
    }
    return out;
}

void Scale9Image::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_texture.isNull())
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QList<QRectF> t = targetRects();
    const QList<QRectF> s = sourceRects();
    // Each slice overlaps its neighbours by half a pixel: slices that meet at a
    // fraction of a pixel would otherwise each half-cover that pixel and leave a faint
    // line of the background showing through along the seam.
    for (int i = 0; i < 9; ++i)
        if (!t[i].isEmpty() && !s[i].isEmpty())
            m_texture.draw(p, t[i].adjusted(-0.5, -0.5, 0.5, 0.5), s[i]);
}
