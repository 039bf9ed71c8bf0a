/*
 * Keeps a scrolling set of rows, one per data item, as a column or as tiles. setDataProvider()
 * makes the rows anew while addItems() only appends, both through makeRow(), which ties a row to
 * its index. measure() and layoutContent() branch on m_tiled, and contentSize() reads what the
 * last tiled layout left in m_tiledResult. onScroll() hides the rows outside the view.
 */
#include "ui/List.h"

#include "ui/DefaultListItemRenderer.h"

List::List(QGraphicsItem *parent) : Scroller(parent)
{
    horizontalScrollPolicy = ScrollOff;
}

void List::setDataProvider(const QVariantList &items)
{
    m_items = items;
    // A selection past the new end is dropped without changed(); one still in range keeps its
    // index, though the item there may differ.
    if (m_selected >= items.size())
        m_selected = -1;
    rebuild();
}

QList<DefaultListItemRenderer *> List::renderers() const
{
    QList<DefaultListItemRenderer *> out;
    for (const auto &r : m_rows)
        if (r)
            out << r.data();
    return out;
}

void List::rebuild()
{
    for (const auto &r : m_rows)
        if (r)
            r->dispose();
    m_rows.clear();
    for (int i = 0; i < m_items.size(); ++i)
        makeRow(i);
    invalidate();
    validate();
}

void List::addItems(const QVariantList &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    m_items += items;
    for (int i = first; i < m_items.size(); ++i)
        makeRow(i);
    invalidate();
    validate();
}

void List::makeRow(int i)
{
    DefaultListItemRenderer *r = itemRendererFactory ? itemRendererFactory() : new DefaultListItemRenderer;
    if (!itemRendererName.isEmpty())
        r->addStyleName(itemRendererName);
    r->index = i;
    // Runs before setData(), which reads the field names and the icon loader that may be set here.
    if (itemRendererProperties)
        itemRendererProperties(r);
    r->setData(m_items[i].toMap());
    r->setSelected(i == m_selected);
    // The renderer starts out as a toggle; here the list marks the selection instead.
    r->isToggle = false;
    connect(r, &Button::triggered, this, [this, i] {
        // changed() comes before itemTriggered(), which is also emitted for a row already selected
        // or when the list is not selectable.
        if (isSelectable)
            setSelectedIndex(i);
        emit itemTriggered(i);
    });
    content()->addChild(r);
    m_rows << r;
}

void List::setSelectedIndex(int i)
{
    // An index out of range clears the selection, as -1 does.
    if (i < -1 || i >= m_items.size())
        i = -1;
    for (int k = 0; k < m_rows.size(); ++k)
        if (m_rows[k])
            m_rows[k]->setSelected(k == i);
    if (i == m_selected)
        return;
    m_selected = i;
    emit changed();
}

void List::setLayout(const TiledRowsLayout &layout)
{
    m_tiled = layout;
    // No validate() follows here, so the rows move at the next validation.
    invalidate();
}

QSizeF List::contentSize() const
{
    return m_tiled ? m_tiledResult.contentSize : Scroller::contentSize();
}

QSizeF List::measure()
{
    if (m_tiled) {
        // One tile and the paddings: a tiled list is meant to be given its size.
        QList<QSizeF> sizes;
        for (DefaultListItemRenderer *r : renderers()) {
            r->validate();
            sizes << r->size();
        }
        // Only the tile size is wanted, so no view size is given.
        const QSizeF tile = m_tiled->layout(sizes, QSizeF()).tileSize;
        const QMarginsF &lp = m_tiled->padding;
        return QSizeF(tile.width() + lp.left() + lp.right() + padding.left() + padding.right(),
                      tile.height() + lp.top() + lp.bottom() + padding.top() + padding.bottom())
            .expandedTo(backgroundSkin.naturalSize());
    }
    qreal w = 0, h = layoutPadding.top() + layoutPadding.bottom();
    for (DefaultListItemRenderer *r : renderers()) {
        r->validate();
        w = std::max(w, r->width());
        h += r->height() + gap;
    }
    // No gap follows the last row: three rows of 20 with a gap of 5 add up to 75, and taking 5 off
    // leaves 70.
    if (!m_rows.isEmpty())
        h -= gap;
    return QSizeF(w + layoutPadding.left() + layoutPadding.right() + padding.left() + padding.right(), h + padding.top() + padding.bottom())
        .expandedTo(backgroundSkin.naturalSize());
}

void List::layoutContent()
{
    if (m_tiled) {
        const QList<DefaultListItemRenderer *> rows = renderers();
        QList<QSizeF> sizes;
        for (DefaultListItemRenderer *r : rows) {
            r->validate();
            sizes << r->size();
        }
        // contentSize() reads this result, so it has to be stored before the base class lays out.
        m_tiledResult = m_tiled->layout(sizes, viewPort().size());
        for (int i = 0; i < rows.size(); ++i)
            rows[i]->setPos(m_tiledResult.positions.value(i));
        Scroller::layoutContent();
        return;
    }
    const qreal w = viewPort().width() - layoutPadding.left() - layoutPadding.right();
    qreal y = layoutPadding.top();
    for (DefaultListItemRenderer *r : renderers()) {
        // Unlike tiles, which keep their own size, column rows take the view's width less the
        // paddings, and any size from an earlier pass is dropped first.
        r->clearExplicitSize();
        r->setWidth(w);
        r->setPos(layoutPadding.left(), y);
        y += r->height() + gap;
    }
    Scroller::layoutContent();
}

void List::onScroll()
{
    // The view in content coordinates; a row that only touches its edge is hidden as well.
    const QRectF view(QPointF(horizontalScrollPosition(), verticalScrollPosition()), viewPort().size());
    for (DefaultListItemRenderer *r : renderers())
        r->setVisible(QRectF(r->pos(), r->size()).intersects(view));
}

int List::visibleRendererCount() const
{
    int n = 0;
    for (DefaultListItemRenderer *r : renderers())
        n += r->isVisible();
    return n;
}
