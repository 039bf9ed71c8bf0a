/*
 * Keeps a value between two bounds and paints a background with a fill as wide as the value's
 * share of the range.
 */
#include "ui/ProgressBar.h"

void ProgressBar::setValue(qreal v)
{
    // The bounds are sorted because std::clamp needs the lower one first.
    v = std::clamp(v, std::min(minimum, maximum), std::max(minimum, maximum));
    if (v == m_value)
        return;
    m_value = v;
    update();
}

QSizeF ProgressBar::measure()
{
    return backgroundSkin.naturalSize().expandedTo(fillSkin.naturalSize());
}

QRectF ProgressBar::fillRect() const
{
    const QRectF c = drawnRect().marginsRemoved(padding);
    const qreal range = maximum - minimum;
    const qreal ratio = range > 0 ? (m_value - minimum) / range : 0;
    // In a content width of 200, value 3 of 0 to 10 fills 60. At the minimum the fill keeps its
    // skin's width, or the content's if that is narrower.
    const qreal minFill = std::min(c.width(), fillSkin.naturalSize().width());
    return QRectF(c.left(), c.top(), std::max(minFill, c.width() * ratio), c.height());
}

void ProgressBar::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const bool off = !isEnabled();
    (off && !backgroundDisabledSkin.isNull() ? backgroundDisabledSkin : backgroundSkin).paint(p, drawnRect());
    (off && !fillDisabledSkin.isNull() ? fillDisabledSkin : fillSkin).paint(p, fillRect());
}
