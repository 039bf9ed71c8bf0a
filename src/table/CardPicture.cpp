/*
 * Paints a card's texture either by copying a ready-made pixmap or by drawing it through the
 * painter's transform. quarterOf decides which: a turn by a multiple of 90 degrees looks up the
 * shared cache, and is rendered into it on a miss, while other angles and very large sizes are
 * drawn directly. The cache is one static table for all cards, keyed by texture, size and turn.
 */
#include "table/CardPicture.h"

#include "engine/Juggler.h"

#include <QHash>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {
struct Key {
    qint64 source;
    QRect region;
    QSize size;
    int quarter;
    bool operator==(const Key &o) const
    {
        return source == o.source && region == o.region && size == o.size && quarter == o.quarter;
    }
};
size_t qHash(const Key &k, size_t seed = 0)
{
    // The region's width and height are left out of the hash but compared in operator==, so
    // regions differing only there collide without being mixed up.
    return qHashMulti(seed, k.source, k.region.x(), k.region.y(), k.size.width(), k.size.height(), k.quarter);
}
QHash<Key, QPixmap> &shared()
{
    static QHash<Key, QPixmap> cache;
    return cache;
}
constexpr int MAX_SHARED = 400;

// The tolerance absorbs rounding: the cosine of a quarter turn given in radians is rarely exactly
// 0.
bool near(qreal a, qreal b) { return std::abs(a - b) < 1e-4; }

// The quarter turn (0 to 3) and the scales along the picture's own axes of a transform
// without shear, or -1.
int quarterOf(const QTransform &t, qreal *sx, qreal *sy)
{
    if (t.type() > QTransform::TxRotate)
        return -1;
    const qreal a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    if (near(b, 0) && near(c, 0) && a > 0 && d > 0) {
        *sx = a;
        *sy = d;
        return 0;
    }
    // A turn by 90 degrees at scale 2 has m12 = 2 and m21 = -2, so both scales come out as 2.
    // Mirrored pictures fit none of the four cases and give -1.
    if (near(a, 0) && near(d, 0) && b > 0 && c < 0) {
        *sx = b;
        *sy = -c;
        return 1;
    }
    if (near(b, 0) && near(c, 0) && a < 0 && d < 0) {
        *sx = -a;
        *sy = -d;
        return 2;
    }
    if (near(a, 0) && near(d, 0) && b < 0 && c > 0) {
        *sx = -b;
        *sy = c;
        return 3;
    }
    return -1;
}
} // namespace

void CardPicture::paint(QPainter *p, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const Texture &tex = texture();
    if (tex.isNull() || color() != Qt::white) {
        Image::paint(p, option, widget);
        return;
    }
    const QRectF local = contentRect();
    const QTransform t = p->worldTransform();
    qreal sx = 1, sy = 1;
    const int quarter = quarterOf(t, &sx, &sy);
    if (quarter < 0 || local.width() * sx > 4096 || local.height() * sy > 4096) {
        // In flight or at an odd angle: drawn as it is, smoothed only when still.
        const bool moving = parentItem() && parentItem()->parentItem()
                            && Juggler::instance()->containsTweens(parentItem()->parentItem()->toGraphicsObject());
        p->setRenderHint(QPainter::SmoothPixmapTransform, !moving);
        tex.draw(p, local);
        return;
    }
    const QRectF device = t.mapRect(local);
    // The size before the quarter turn; turns 1 and 3 swap width and height afterwards.
    const QSize upright(int(std::lround(local.width() * sx)), int(std::lround(local.height() * sy)));
    if (upright.isEmpty())
        return;
    const Key key{tex.source().cacheKey(), tex.region(), upright, quarter};
    QHash<Key, QPixmap> &cache = shared();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // A full cache is dropped whole, before the insert, so the iterator taken below stays
        // valid.
        if (cache.size() >= MAX_SHARED)
            cache.clear();
        QImage img(upright, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The block ends the painter before the image is turned or converted.
            QPainter ip(&img);
            ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
            tex.draw(&ip, QRectF(QPointF(0, 0), QSizeF(upright)));
        }
        if (quarter != 0)
            img = img.transformed(QTransform().rotate(90.0 * quarter));
        it = cache.insert(key, QPixmap::fromImage(img));
    }
    p->save();
    // The pixmap already holds the scale and turn, so it is copied with no transform, at whole
    // pixels to avoid resampling.
    p->setWorldTransform(QTransform());
    p->drawPixmap(QPointF(std::round(device.x()), std::round(device.y())), *it);
    p->restore();
}

int CardPicture::sharedCount()
{
    return int(shared().size());
}

void CardPicture::clearShared()
{
    shared().clear();
}
