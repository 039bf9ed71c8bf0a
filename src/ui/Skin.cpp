#include "ui/Skin.h"

#include <QPaintEngine>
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

namespace {
// Draws the nine pieces of a sliced picture: corners at their size, edges stretched
// along, centre stretched both ways. Qt's own routine hands the pieces to the paint
// engine as one batch of fragments; the OpenGL engine of Qt 6.4 draws such a batch
// with whatever texture was bound before it (the last picture drawn), so there each
// piece goes as a picture of its own.
void drawBorder(QPainter *p, const QRect &target, const QMargins &dst, const QPixmap &pm, const QMargins &src)
{
    const QPaintEngine *engine = p->paintEngine();
    if (!engine || (engine->type() != QPaintEngine::OpenGL2 && engine->type() != QPaintEngine::OpenGL)) {
        qDrawBorderPixmap(p, target, dst, pm, pm.rect(), src);
        return;
    }
    const int tx[] = {target.left(), target.left() + dst.left(), target.left() + target.width() - dst.right(),
                      target.left() + target.width()};
    const int ty[] = {target.top(), target.top() + dst.top(), target.top() + target.height() - dst.bottom(),
                      target.top() + target.height()};
    const int sx[] = {0, src.left(), pm.width() - src.right(), pm.width()};
    const int sy[] = {0, src.top(), pm.height() - src.bottom(), pm.height()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRect to(QPoint(tx[col], ty[row]), QPoint(tx[col + 1] - 1, ty[row + 1] - 1));
            const QRect from(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
            if (to.isEmpty() || from.isEmpty())
                continue;
            p->drawPixmap(to, pm, from);
        }
}
} // namespace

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
            drawBorder(p, snapped, dstPx, raw, srcPx);
            p->restore();
            return;
        }
        drawBorder(p, target.toAlignedRect(), dstPx, raw, srcPx);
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
