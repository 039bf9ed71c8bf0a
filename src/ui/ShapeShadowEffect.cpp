#include "ui/ShapeShadowEffect.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// One box blur pass of an 8-bit alpha image along rows (horizontal) or columns.
void boxPass(QImage &img, int radius, bool horizontal)
{
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    std::vector<int> line(static_cast<size_t>(len));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uchar & { return horizontal ? img.scanLine(l)[i] : img.scanLine(i)[l]; };
        for (int i = 0; i < len; ++i)
            line[size_t(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < len) ? line[size_t(i)] : 0;
        for (int i = 0; i < len; ++i) {
            at(i) = uchar(sum / window);
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0)
                sum -= line[size_t(out)];
            if (in < len)
                sum += line[size_t(in)];
        }
    }
}
} // namespace

ShapeShadowEffect::ShapeShadowEffect(QObject *parent) : QGraphicsEffect(parent) {}

void ShapeShadowEffect::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    settingsChanged();
}

void ShapeShadowEffect::setStrength(qreal s)
{
    s = std::isfinite(s) ? std::max<qreal>(0, s) : 1;
    if (s == m_strength)
        return;
    m_strength = s;
    settingsChanged();
}

void ShapeShadowEffect::setBlur(qreal b)
{
    // Beyond this the copy would be mostly padding; keep the picture bounded.
    b = std::isfinite(b) ? std::clamp<qreal>(b, 0, 20) : 0;
    if (b == m_blur)
        return;
    m_blur = b;
    settingsChanged();
    updateBoundingRect();
}

void ShapeShadowEffect::setResolution(qreal r)
{
    r = std::isfinite(r) ? std::clamp<qreal>(r, 0.1, 1) : 1;
    if (r == m_resolution)
        return;
    m_resolution = r;
    settingsChanged();
}

void ShapeShadowEffect::setShadowOffset(const QPointF &o)
{
    if (o == m_offset)
        return;
    m_offset = o;
    // Moving the copy does not change it: only the place it is drawn.
    updateBoundingRect();
    update();
}

void ShapeShadowEffect::settingsChanged()
{
    m_sourceKey = 0;
    update();
}

void ShapeShadowEffect::sourceChanged(ChangeFlags flags)
{
    // A change of the drawing shows as a new source picture; only a new item drops the
    // copy at once.
    if (flags & (SourceDetached | SourceAttached)) {
        m_shadow = QPixmap();
        m_sourceKey = 0;
    }
}

QRectF ShapeShadowEffect::boundingRectFor(const QRectF &rect) const
{
    // Room for the blur on every side, and for the copy's offset.
    const qreal m = std::ceil(blurPixels() * 1.5) + 1;
    const QRectF grown = rect.adjusted(-m, -m, m, m);
    return grown.united(grown.translated(m_offset));
}

QPixmap ShapeShadowEffect::build(const QPixmap &source) const
{
    const qreal res = m_resolution;
    const QSize small(std::max(1, int(std::ceil(source.width() * res))), std::max(1, int(std::ceil(source.height() * res))));
    // The shape: the source's coverage, at the blur's resolution.
    QImage mask = source.toImage().convertToFormat(QImage::Format_Alpha8).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Three box passes each way come close to a Gaussian; the radius of a pass is a
    // third of the spread.
    const int radius = int(std::round(blurPixels() * res / 3));
    if (radius > 0)
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(mask, radius, true);
            boxPass(mask, radius, false);
        }
    QImage tinted(small, QImage::Format_ARGB32_Premultiplied);
    const qreal gain = m_strength * m_color.alphaF();
    for (int y = 0; y < small.height(); ++y) {
        const uchar *a = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const int alpha = std::min(255, int(a[x] * gain + 0.5));
            out[x] = qPremultiply(qRgba(m_color.red(), m_color.green(), m_color.blue(), alpha));
        }
    }
    // Kept at the item's size, so each frame only copies it (no scaling per frame).
    if (small != source.size())
        tinted = tinted.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap out = QPixmap::fromImage(tinted);
    out.setDevicePixelRatio(source.devicePixelRatio());
    return out;
}

void ShapeShadowEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull()) {
        drawSource(painter);
        return;
    }
    // The source picture is kept by Graphics View until the item's drawing changes, so
    // the same picture means the same shape.
    if (m_shadow.isNull() || source.cacheKey() != m_sourceKey) {
        m_shadow = build(source);
        m_sourceKey = source.cacheKey();
        ++m_builds;
    }
    painter->drawPixmap(QPointF(offset) + m_offset, m_shadow);
    drawSource(painter);
}
