/*
 * Keeps a number within a range and shows it as a thumb over two tracks, which are buttons told
 * apart by style name. Callers and dragging both end in setValue(), which limits and snaps the
 * number, moves the parts through layoutContent() and then emits changed(). onTouch() reverses the
 * mapping of layoutContent(), from position back to ratio.
 */
#include "ui/Slider.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"

Slider::Slider(QGraphicsItem *parent) : UiControl(parent)
{
    auto make = [this](const QString &role) {
        auto *b = new Button;
        b->addStyleName(role);
        addChild(b);
        return b;
    };
    m_minTrack = make(StyleNames::SLIDER_MINIMUM_TRACK_ROLE);
    m_maxTrack = make(StyleNames::SLIDER_MAXIMUM_TRACK_ROLE);
    m_thumb = make(StyleNames::SLIDER_THUMB_ROLE);
}

void Slider::setValue(qreal v)
{
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires. Steps count from minimum, not from zero: with minimum 1, maximum 9 and step 2, 3.6
    // becomes 3.
    v = std::clamp(v, minimum, std::max(minimum, maximum));
    if (step > 0)
        v = minimum + std::round((v - minimum) / step) * step;
    if (v == m_value)
        return;
    m_value = v;
    layoutContent();
    emit changed();
}

void Slider::setEnabled(bool e)
{
    UiControl::setEnabled(e);
    for (Button *b : {m_thumb.data(), m_minTrack.data(), m_maxTrack.data()})
        if (b)
            b->setEnabled(e);
}

QSizeF Slider::measure()
{
    QSizeF t = m_minTrack ? m_minTrack->skinSize : QSizeF();
    if (t.isEmpty() && m_minTrack)
        t = m_minTrack->size();
    return t.expandedTo(m_thumb ? m_thumb->size() : QSizeF());
}

void Slider::layoutContent()
{
    if (!m_thumb || !m_minTrack || !m_maxTrack)
        return;
    const qreal range = maximum - minimum;
    const qreal ratio = range > 0 ? (m_value - minimum) / range : 0;
    if (direction == Horizontal) {
        // The tracks meet under the thumb's centre: width 200, thumb 20 and ratio 0.5 give x 90
        // and two tracks of 100.
        const qreal x = ratio * (width() - m_thumb->width());
        m_thumb->setPos(x, (height() - m_thumb->height()) / 2);
        m_minTrack->setSize(x + m_thumb->width() / 2, height());
        m_minTrack->setPos(0, 0);
        m_maxTrack->setSize(width() - m_minTrack->width(), height());
        m_maxTrack->setPos(m_minTrack->width(), 0);
    } else {
        // Inverted because y grows downwards while the maximum is at the top.
        const qreal y = (1 - ratio) * (height() - m_thumb->height());
        m_thumb->setPos((width() - m_thumb->width()) / 2, y);
        m_maxTrack->setSize(width(), y + m_thumb->height() / 2);
        m_maxTrack->setPos(0, 0);
        m_minTrack->setSize(width(), height() - m_maxTrack->height());
        m_minTrack->setPos(0, m_maxTrack->height());
    }
}

void Slider::onTouch(TouchEvent &e)
{
    if (!isEnabled() || e.phase == TouchEvent::Began)
        return;
    const QPointF p = e.location(this);
    const qreal range = maximum - minimum;
    // Half a thumb is subtracted so that its centre follows the finger.
    const qreal ratio = direction == Horizontal ? (p.x() - m_thumb->width() / 2) / std::max<qreal>(1, width() - m_thumb->width())
                                                : 1 - (p.y() - m_thumb->height() / 2) / std::max<qreal>(1, height() - m_thumb->height());
    setValue(minimum + std::clamp<qreal>(ratio, 0, 1) * range);
}
