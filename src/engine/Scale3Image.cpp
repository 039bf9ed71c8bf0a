/*
 * Cuts a texture into three slices along one direction and draws them over the sprite's size.
 * sourceRects() gives the slices in texture pixels, targetRects() the places they go, and paint()
 * pairs them by index, so both lists keep the order first, middle, end.
 */
#include "engine/Scale3Image.h"

#include <QPainter>

Scale3Image::Scale3Image(const Texture &texture, qreal firstLength, qreal middleLength, Direction direction,
                         qreal textureScale, QGraphicsItem *parent)
    : ResizableImage(texture, textureScale, parent), m_first(qMax<qreal>(0, firstLength)),
      m_middle(qMax<qreal>(0, middleLength)), m_direction(direction)
{
}

QList<QRectF> Scale3Image::sourceRects() const
{
    const qreal L = m_direction == Horizontal ? m_texture.width() : m_texture.height();
    const qreal across = m_direction == Horizontal ? m_texture.height() : m_texture.width();
    // Clamping keeps the cuts ascending and inside the texture. With length 100, first 30 and
    // middle 90, the cuts are 0, 30, 100, 100 and the end slice is empty.
    const qreal a = qMin(m_first, L);
    const qreal b = qMin(a + m_middle, L);
    const qreal cuts[4] = {0, a, b, L};
    QList<QRectF> out;
    for (int i = 0; i < 3; ++i)
        out << (m_direction == Horizontal ? QRectF(cuts[i], 0, cuts[i + 1] - cuts[i], across)
                                          : QRectF(0, cuts[i], across, cuts[i + 1] - cuts[i]));
    return out;
}

QList<QRectF> Scale3Image::targetRects() const
{
    const QList<QRectF> src = sourceRects();
    const bool h = m_direction == Horizontal;
    const qreal total = h ? m_size.width() : m_size.height();
    const qreal across = h ? m_size.height() : m_size.width();
    qreal a = (h ? src[0].width() : src[0].height()) * m_textureScale;
    qreal c = (h ? src[2].width() : src[2].height()) * m_textureScale;
    // Ends that do not fit shrink evenly: 30 and 10 in a total of 20 give a factor of 0.5, so 15
    // and 5, with nothing left for the middle.
    if (a + c > total && a + c > 0) {
        const qreal f = total / (a + c);
        a *= f;
        c *= f;
    }
    const qreal m = qMax<qreal>(0, total - a - c);
    const qreal lens[3] = {a, m, c};
    QList<QRectF> out;
    qreal pos = 0;
    for (int i = 0; i < 3; ++i) {
        out << (h ? QRectF(pos, 0, lens[i], across) : QRectF(0, pos, across, lens[i]));
        pos += lens[i];
    }
    return out;
}

void Scale3Image::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_texture.isNull())
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QList<QRectF> t = targetRects();
    const QList<QRectF> s = sourceRects();
    for (int i = 0; i < 3; ++i)
        if (!t[i].isEmpty() && !s[i].isEmpty())
            m_texture.draw(p, t[i], s[i]);
}
