/*
 * Places the items of a scroller in a row or column and reports their extent; adding an item lays
 * out again at once, and arrange() runs both when measuring and when laying out.
 */
#include "ui/ScrollContainer.h"

void ScrollContainer::addItem(QGraphicsItem *item)
{
    content()->addChild(item);
    invalidate();
    validate();
}

void ScrollContainer::arrange()
{
    if (layout == NoLayout)
        return;
    qreal at = layout == HorizontalLayout ? layoutPadding.left() : layoutPadding.top();
    for (QGraphicsItem *c : content()->childItems()) {
        const QRectF b = c->mapRectToParent(c->boundingRect() | c->childrenBoundingRect());
        // The distance from the item's origin to its drawn corner. An item at x 10 drawn from x 4
        // gives 6, so with at = 20 it goes to 26 and its drawing starts at 20.
        const QPointF offset = c->pos() - b.topLeft();
        if (layout == HorizontalLayout) {
            c->setPos(at + offset.x(), layoutPadding.top() + offset.y());
            at += b.width() + layoutGap;
        } else {
            c->setPos(layoutPadding.left() + offset.x(), at + offset.y());
            at += b.height() + layoutGap;
        }
    }
}

QSizeF ScrollContainer::contentSize() const
{
    const QSizeF items = Scroller::contentSize();
    if (layout == NoLayout)
        return items;
    // Only the far padding is added: the base size is measured from the origin, so it already
    // holds the near one.
    return QSizeF(items.width() + layoutPadding.right(), items.height() + layoutPadding.bottom());
}

QSizeF ScrollContainer::measure()
{
    arrange();
    const QRectF c = content()->childrenBoundingRect().united(QRectF(0, 0, 0, 0));
    return QSizeF(c.right() + layoutPadding.right() + padding.left() + padding.right(),
                  c.bottom() + layoutPadding.bottom() + padding.top() + padding.bottom())
        .expandedTo(backgroundSkin.naturalSize());
}

void ScrollContainer::layoutContent()
{
    arrange();
    Scroller::layoutContent();
}
