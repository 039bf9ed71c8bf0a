#include "ui/Skin.h"

#include <QPainter>
#include <qdrawutil.h>

Skin Skin::plain(const QString &name, const QPixmap &pm, qreal textureScale)
{
    Skin s;
    s.kind = Plain;
    s.name = name;
    s.pixmap = pm;
    s.textureScale = textureScale;
    return s;
}

Skin Skin::scale9(const QString &name, const QPixmap &pm, const QRectF &grid, qreal textureScale)
{
    Skin s = plain(name, pm, textureScale);
    s.kind = Scale9;
    s.grid = grid;
    return s;
}

Skin Skin::scale3(const QString &name, const QPixmap &pm, qreal r1, qreal r2, bool horizontal, qreal textureScale)
{
    Skin s = plain(name, pm, textureScale);
    s.kind = horizontal ? Scale3Horizontal : Scale3Vertical;
    s.region1 = r1;
    s.region2 = r2;
    return s;
}

Skin Skin::tiled(const QString &name, const QPixmap &pm, qreal textureScale)
{
    Skin s = plain(name, pm, textureScale);
    s.kind = Tiled;
    return s;
}

Skin Skin::rect(QRgb rgb, qreal w, qreal h, qreal alpha)
{
    Skin s;
    s.kind = Rect;
    s.color = QColor::fromRgb(rgb);
    s.alpha = alpha;
    s.size = QSizeF(w, h);
    return s;
}

QSizeF Skin::naturalSize() const
{
    if (!size.isEmpty())
        return size;
    if (kind == None || kind == Rect || pixmap.isNull())
        return size.isValid() ? size : QSizeF();
    return QSizeF(pixmap.deviceIndependentSize()) * textureScale;
}

void Skin::paint(QPainter *p, const QRectF &target) const
{
    if (kind == None || target.isEmpty())
        return;
    if (kind == Rect) {
        if (alpha <= 0)
            return;
        QColor c = color;
        c.setAlphaF(float(c.alphaF() * alpha));
        p->fillRect(target, c);
        return;
    }
    if (pixmap.isNull())
        return;
    const qreal oldOpacity = p->opacity();
    p->setOpacity(oldOpacity * alpha);
    const QSizeF ps = pixmap.deviceIndependentSize();
    const qreal dpr = pixmap.devicePixelRatio();
    auto draw9 = [&](QMarginsF src) {
        // Source margins are in texture pixels; on screen they keep their size times
        // the texture scale, shrunk only when the target is smaller than the corners.
        QMarginsF dst = src * textureScale;
        if (dst.left() + dst.right() > target.width()) {
            const qreal k = target.width() / std::max<qreal>(1e-6, dst.left() + dst.right());
            dst.setLeft(dst.left() * k);
            dst.setRight(dst.right() * k);
        }
        if (dst.top() + dst.bottom() > target.height()) {
            const qreal k = target.height() / std::max<qreal>(1e-6, dst.top() + dst.bottom());
            dst.setTop(dst.top() * k);
            dst.setBottom(dst.bottom() * k);
        }
        const QMargins srcPx(int(src.left() * dpr), int(src.top() * dpr), int(src.right() * dpr), int(src.bottom() * dpr));
        const QMargins dstPx(qRound(dst.left()), qRound(dst.top()), qRound(dst.right()), qRound(dst.bottom()));
        QPixmap raw = pixmap;
        raw.setDevicePixelRatio(1);
        // Drawn at a fraction of a pixel, the stretched edges would be filtered across
        // two pixel rows while the corners are not, which shows as seams: on a painter
        // that only translates, the slices go to whole device pixels.
        const QTransform t = p->worldTransform();
        if (t.type() <= QTransform::TxTranslate) {
            const QPointF whole(std::round(t.dx()), std::round(t.dy()));
            const QRectF dev = target.translated(t.dx() - whole.x(), t.dy() - whole.y());
            const QRect snapped(QPoint(qRound(dev.left()), qRound(dev.top())), QPoint(qRound(dev.right()) - 1, qRound(dev.bottom()) - 1));
            p->save();
            p->setWorldTransform(QTransform::fromTranslate(whole.x(), whole.y()));
            qDrawBorderPixmap(p, snapped, dstPx, raw, raw.rect(), srcPx);
            p->restore();
            return;
        }
        qDrawBorderPixmap(p, target.toAlignedRect(), dstPx, raw, raw.rect(), srcPx);
    };
    switch (kind) {
    case Plain:
        p->drawPixmap(target, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
        break;
    case Scale9:
        draw9(QMarginsF(grid.left(), grid.top(), ps.width() - grid.right(), ps.height() - grid.bottom()));
        break;
    case Scale3Horizontal:
        draw9(QMarginsF(region1, 0, ps.width() - region1 - region2, 0));
        break;
    case Scale3Vertical:
        draw9(QMarginsF(0, region1, 0, ps.height() - region1 - region2));
        break;
    case Tiled: {
        p->save();
        p->setClipRect(target, Qt::IntersectClip);
        p->translate(target.topLeft());
        p->scale(textureScale, textureScale);
        p->drawTiledPixmap(QRectF(0, 0, target.width() / textureScale, target.height() / textureScale), pixmap);
        p->restore();
        break;
    }
    default:
        break;
    }
    p->setOpacity(oldOpacity);
}
