/*
 * Turns the page, range and value handed over by the scroller into the thumb's length and place,
 * and hides the bar when everything fits.
 */
#include "ui/SimpleScrollBar.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"

SimpleScrollBar::SimpleScrollBar(Direction d, QGraphicsItem *parent) : UiControl(parent), direction(d)
{
    m_thumb = new Button;
    m_thumb->addStyleName(StyleNames::SCROLL_BAR_THUMB_ROLE);
    m_thumb->setTouchable(false);
    addChild(m_thumb);
    setTouchable(false);
}

void SimpleScrollBar::setRange(qreal page, qreal range, qreal value)
{
    m_page = page;
    m_range = range;
    m_value = value;
    // Half a unit of slack keeps rounding from showing a bar: content of 200.3 on a page of 200
    // stays without one.
    setVisible(m_shown && range > page + 0.5);
    layoutContent();
}

void SimpleScrollBar::setShown(bool shown)
{
    m_shown = shown;
    setVisible(m_shown && m_range > m_page + 0.5);
}

void SimpleScrollBar::layoutContent()
{
    if (!m_thumb)
        return;
    m_thumb->stateToSkin.clear();
    if (!thumbSkin.isNull())
        m_thumb->stateToSkin.setDefault(thumbSkin);
    const QRectF c = drawnRect().marginsRemoved(padding);
    const bool h = direction == Horizontal;
    const qreal track = h ? c.width() : c.height();
    const qreal ratio = m_range > 0 ? std::min<qreal>(1, m_page / m_range) : 1;
    const qreal len = std::max(thumbMinimumLength, track * ratio);
    const qreal maxPos = std::max<qreal>(0, m_range - m_page);
    // With page 200, range 800, value 300 and a track of 200, the thumb is 50 long and sits at 300
    // / 600 of the remaining 150, which is 75.
    const qreal at = maxPos > 0 ? std::clamp<qreal>(m_value / maxPos, 0, 1) * (track - len) : 0;
    // Not positive without a skin; the thumb then fills the bar's thickness.
    const qreal thickness = h ? thumbSkin.naturalSize().height() : thumbSkin.naturalSize().width();
    if (h) {
        m_thumb->setSize(len, thickness > 0 ? thickness : c.height());
        m_thumb->setPos(c.left() + at, c.bottom() - m_thumb->height());
    } else {
        m_thumb->setSize(thickness > 0 ? thickness : c.width(), len);
        m_thumb->setPos(c.right() - m_thumb->width(), c.top() + at);
    }
}
