/*
 * Draws one symbol per page in a centred row and moves the selection by taps. The symbols are
 * built by the factories in measure and stored; symbolRect and paint work from the stored ones, so
 * a new factory shows only after the next measure.
 */
#include "ui/PageIndicator.h"

#include <QPainter>

void PageIndicator::setPageCount(int n)
{
    // A negative count becomes 0. With index 4 selected, a count of 3 moves the selection to index
    // 2, and changed is not emitted for it.
    m_pageCount = std::max(0, n);
    if (m_selected >= m_pageCount)
        m_selected = std::max(0, m_pageCount - 1);
    invalidate();
    validate();
}

void PageIndicator::setSelectedIndex(int i)
{
    i = std::clamp(i, 0, std::max(0, m_pageCount - 1));
    if (i == m_selected)
        return;
    m_selected = i;
    update();
    emit changed();
}

QSizeF PageIndicator::measure()
{
    m_normalSymbol = normalSymbolFactory ? normalSymbolFactory() : Skin::rect(0xB2B2B2, 10, 10);
    m_selectedSymbol = selectedSymbolFactory ? selectedSymbolFactory() : Skin::rect(0xFFFFFF, 10, 10);
    const QSizeF a = m_normalSymbol.naturalSize(), b = m_selectedSymbol.naturalSize();
    // Four pages with symbols 10 wide and a gap of 5 give 3 * 15 + 10 = 55. With no pages the sum
    // can be negative, hence the lower limit of 0 below.
    const qreal w = (m_pageCount - 1) * (a.width() + gap) + b.width();
    const qreal h = std::max(a.height(), b.height());
    return {std::max<qreal>(0, w) + padding.left() + padding.right(), h + padding.top() + padding.bottom()};
}

void PageIndicator::layoutContent() {}

QRectF PageIndicator::symbolRect(int i) const
{
    const QSizeF a = m_normalSymbol.naturalSize(), b = m_selectedSymbol.naturalSize();
    const qreal total = (m_pageCount - 1) * (a.width() + gap) + b.width();
    qreal x = (width() - total) / 2;
    // Added up one by one because the selected symbol may have another width than the rest.
    for (int k = 0; k < i; ++k)
        x += (k == m_selected ? b.width() : a.width()) + gap;
    const QSizeF s = i == m_selected ? b : a;
    return QRectF(QPointF(x, (height() - s.height()) / 2), s);
}

void PageIndicator::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    for (int i = 0; i < m_pageCount; ++i)
        symbolAt(i).paint(p, symbolRect(i));
}

void PageIndicator::onTouch(TouchEvent &e)
{
    if (e.phase != TouchEvent::Ended || !isEnabled() || !e.isOver(this))
        return;
    const QPointF p = e.location(this);
    // The dividing line is the centre of the selected symbol. A step past either end is clamped by
    // setSelectedIndex and changes nothing.
    setSelectedIndex(p.x() < symbolRect(m_selected).center().x() ? m_selected - 1 : m_selected + 1);
}
