/*
 * Lays out and draws a title bar. The setters swap the item controls and validate the bar again,
 * layoutContent() places the items inward from both edges, and titleRect() works out the title's
 * room from where they ended up. Its result therefore holds only after a layout.
 */
#include "ui/Header.h"

#include <QFontMetricsF>
#include <QPainter>

// The previous items are only taken out of the bar, not disposed here.
void Header::setLeftItems(const QList<UiControl *> &items)
{
    for (auto &i : m_left)
        if (i)
            i->removeFromParent();
    m_left.clear();
    for (UiControl *i : items) {
        addChild(i);
        m_left << i;
    }
    invalidate();
    validate();
}

void Header::setRightItems(const QList<UiControl *> &items)
{
    for (auto &i : m_right)
        if (i)
            i->removeFromParent();
    m_right.clear();
    for (UiControl *i : items) {
        addChild(i);
        m_right << i;
    }
    invalidate();
    validate();
}

QSizeF Header::measure()
{
    QFontMetricsF fm(titleFormat.toFont());
    qreal w = fm.horizontalAdvance(m_title), h = fm.height();
    for (const auto &list : {m_left, m_right})
        for (const auto &i : list)
            if (i) {
                w += i->width() + gap;
                h = std::max(h, i->height());
            }
    return {w + padding.left() + padding.right() + 2 * titleGap, h + padding.top() + padding.bottom()};
}

void Header::layoutContent()
{
    const QRectF c = drawnRect().marginsRemoved(padding);
    qreal x = c.left();
    for (const auto &i : m_left)
        if (i) {
            // setPos() places the pivot point, so the pivot is added to the wanted left and top
            // edge.
            i->setPos(x + i->pivotX(), c.center().y() - i->height() / 2 + i->pivotY());
            x += i->width() + gap;
        }
    x = c.right();
    // Runs from the right edge inward: the first item of the list ends up rightmost.
    for (const auto &i : m_right)
        if (i) {
            x -= i->width();
            i->setPos(x + i->pivotX(), c.center().y() - i->height() / 2 + i->pivotY());
            x -= gap;
        }
}

QRectF Header::titleRect() const
{
    const QRectF c = drawnRect().marginsRemoved(padding);
    qreal l = c.left(), r = c.right();
    for (const auto &i : m_left)
        if (i)
            l = std::max(l, i->x() - i->pivotX() + i->width() + titleGap);
    for (const auto &i : m_right)
        if (i)
            r = std::min(r, i->x() - i->pivotX() - titleGap);
    // Centred on the header where the items allow it.
    const qreal half = std::min(c.center().x() - l, r - c.center().x());
    // With content from 0 to 300 and free room from 80 to 250, the centre is 150 and half is
    // min(70, 100) = 70, so the title gets 80 to 220. Items that reach the centre leave a width of
    // 0.
    return QRectF(c.center().x() - half, c.top(), 2 * std::max<qreal>(0, half), c.height());
}

void Header::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    p->setFont(titleFormat.toFont());
    p->setPen(titleFormat.color);
    QFontMetricsF fm(p->font());
    const QRectF r = titleRect();
    p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, fm.elidedText(m_title, Qt::ElideRight, r.width()));
}
