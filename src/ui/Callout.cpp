/*
 * Draws a box with an arrow on one side around a single content item. The arrow side decides
 * everything: measure adds the arrow's thickness to the padded content, layoutContent shifts the
 * content past a top or left arrow, and paint cuts the same strip off the box, so the three must
 * agree. show() picks the side and position, using only the top and bottom arrows.
 */
#include "ui/Callout.h"

#include "core/Global.h"

#include <QPainter>

void Callout::setContent(UiControl *c)
{
    if (m_content)
        m_content->removeFromParent();
    m_content = c;
    if (c)
        addChild(c);
    invalidate();
    validate();
}

QSizeF Callout::arrowSize() const
{
    switch (arrowPosition) {
    case ArrowTop: return topArrowSkin.naturalSize();
    case ArrowRight: return rightArrowSkin.naturalSize();
    case ArrowBottom: return bottomArrowSkin.naturalSize();
    case ArrowLeft: return leftArrowSkin.naturalSize();
    }
    return {};
}

QSizeF Callout::measure()
{
    const QSizeF c = m_content ? m_content->size() : QSizeF();
    // Content of 200 by 50 with padding of 10 all round and a top arrow 12 high measures 220 by
    // 82; layoutContent then puts the content at 10, 22.
    const qreal a = arrowPosition == ArrowTop || arrowPosition == ArrowBottom ? arrowSize().height() : arrowSize().width();
    QSizeF s(c.width() + padding.left() + padding.right(), c.height() + padding.top() + padding.bottom());
    if (arrowPosition == ArrowTop || arrowPosition == ArrowBottom)
        s.rheight() += a;
    else
        s.rwidth() += a;
    return s;
}

void Callout::layoutContent()
{
    if (!m_content)
        return;
    qreal x = padding.left(), y = padding.top();
    if (arrowPosition == ArrowTop)
        y += arrowSize().height();
    if (arrowPosition == ArrowLeft)
        x += arrowSize().width();
    m_content->setPos(x, y);
}

void Callout::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    QRectF box = drawnRect();
    const QSizeF a = arrowSize();
    switch (arrowPosition) {
    case ArrowTop:
        box.setTop(a.height());
        topArrowSkin.paint(p, QRectF(QPointF(box.center().x() - a.width() / 2, 0), a));
        break;
    case ArrowBottom:
        box.setBottom(box.bottom() - a.height());
        bottomArrowSkin.paint(p, QRectF(QPointF(box.center().x() - a.width() / 2, box.bottom()), a));
        break;
    case ArrowLeft:
        box.setLeft(a.width());
        leftArrowSkin.paint(p, QRectF(QPointF(0, box.center().y() - a.height() / 2), a));
        break;
    case ArrowRight:
        box.setRight(box.right() - a.width());
        rightArrowSkin.paint(p, QRectF(QPointF(box.right(), box.center().y() - a.height() / 2), a));
        break;
    }
    backgroundSkin.paint(p, box);
}

Callout *Callout::show(UiControl *content, const QRectF &origin, Sprite *container, qreal stageMargin)
{
    auto *c = new Callout;
    c->setContent(content);
    if (container)
        container->addChild(c);
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    // The height is still measured with the default top arrow. With H at 600, a margin of 16, an
    // origin ending at 500 and a height of 100, 600 exceeds 584, so the callout goes above. It is
    // measured again because the bottom arrow may differ in size.
    c->arrowPosition = origin.bottom() + c->height() <= H - stageMargin ? ArrowTop : ArrowBottom;
    c->invalidate();
    c->validate();
    // The inner max keeps the upper bound from falling below the lower one when the callout is
    // wider than the stage allows; std::clamp is undefined for such bounds.
    qreal x = std::clamp(origin.center().x() - c->width() / 2, stageMargin, std::max(stageMargin, W - stageMargin - c->width()));
    qreal y = c->arrowPosition == ArrowTop ? origin.bottom() : origin.top() - c->height();
    c->setPos(x, std::max(stageMargin, y));
    return c;
}

void Callout::close()
{
    // Emitted before removal, so listeners run while the callout is still in place.
    emit closed();
    removeFromParent(true);
}
