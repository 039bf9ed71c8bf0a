/*
 * Builds a scrolling column out of groups: setGroups() stores them, and rebuild() makes a row for
 * each non-empty header, each item and each non-empty footer, kept in display order in m_rows.
 * measure(), layoutContent() and onScroll() then walk that one list, whatever the kind of row, and
 * skip rows deleted elsewhere. A triggered item row leads to setSelectedLocation(), which marks it
 * and emits changed() when the location differs.
 */
#include "ui/GroupedList.h"

#include "ui/DefaultListItemRenderer.h"
#include "ui/StyleNames.h"

GroupedList::GroupedList(QGraphicsItem *parent) : Scroller(parent)
{
    horizontalScrollPolicy = ScrollOff;
}

void GroupedList::setGroups(const QList<Group> &groups)
{
    m_groups = groups;
    rebuild();
}

void GroupedList::rebuild()
{
    for (const auto &r : m_rows)
        if (r)
            r->dispose();
    m_rows.clear();
    auto headerOrFooter = [this](const QString &text, const QString &name, const QString &defaultName,
                                 bool header) {
        // headerRendererFactory serves headers only; a footer is always a default row.
        auto *h = header && headerRendererFactory ? headerRendererFactory() : new DefaultGroupedListHeaderOrFooterRenderer;
        // headerRenderers() and footerRenderers() tell the two kinds apart by style name alone, so
        // a footer has to carry FOOTER_ROLE, the fallback here, or INSET_FOOTER_ROLE to be counted
        // as one.
        h->addStyleName(name.isEmpty() ? defaultName : name);
        h->setText(text);
        content()->addChild(h);
        m_rows << h;
    };
    for (int g = 0; g < m_groups.size(); ++g) {
        const Group &grp = m_groups[g];
        if (!grp.header.isEmpty())
            headerOrFooter(grp.header, headerRendererName, QString(), true);
        const int n = int(grp.items.size());
        for (int i = 0; i < n; ++i) {
            auto *r = itemRendererFactory ? itemRendererFactory() : new DefaultGroupedListItemRenderer;
            // The single role beats first, and first beats last; an unset name falls through to
            // the next match and in the end to itemRendererName. With three items and all names
            // set, rows 0, 1 and 2 get the first, the common and the last name.
            QString role = itemRendererName;
            if (n == 1 && !singleItemRendererName.isEmpty())
                role = singleItemRendererName;
            else if (i == 0 && !firstItemRendererName.isEmpty())
                role = firstItemRendererName;
            else if (i == n - 1 && !lastItemRendererName.isEmpty())
                role = lastItemRendererName;
            if (!role.isEmpty())
                r->addStyleName(role);
            r->index = i;
            r->groupIndex = g;
            // setSelectedLocation() marks the selection across the whole list, so rows do not
            // toggle one by one.
            r->isToggle = false;
            r->setData(grp.items[i].toMap());
            connect(r, &Button::triggered, this, [this, g, i] { setSelectedLocation(g, i); });
            content()->addChild(r);
            m_rows << r;
        }
        if (!grp.footer.isEmpty())
            headerOrFooter(grp.footer, footerRendererName, StyleNames::FOOTER_ROLE, false);
    }
    invalidate();
    validate();
}

QList<DefaultGroupedListItemRenderer *> GroupedList::itemRenderers() const
{
    QList<DefaultGroupedListItemRenderer *> out;
    for (const auto &r : m_rows)
        if (auto *i = qobject_cast<DefaultGroupedListItemRenderer *>(r.data()))
            out << i;
    return out;
}

QList<DefaultGroupedListHeaderOrFooterRenderer *> GroupedList::headerRenderers() const
{
    QList<DefaultGroupedListHeaderOrFooterRenderer *> out;
    for (const auto &r : m_rows)
        if (auto *h = qobject_cast<DefaultGroupedListHeaderOrFooterRenderer *>(r.data()))
            if (!h->hasStyleName(StyleNames::FOOTER_ROLE) && !h->hasStyleName(StyleNames::INSET_FOOTER_ROLE))
                out << h;
    return out;
}

QList<DefaultGroupedListHeaderOrFooterRenderer *> GroupedList::footerRenderers() const
{
    QList<DefaultGroupedListHeaderOrFooterRenderer *> out;
    for (const auto &r : m_rows)
        if (auto *h = qobject_cast<DefaultGroupedListHeaderOrFooterRenderer *>(r.data()))
            if (h->hasStyleName(StyleNames::FOOTER_ROLE) || h->hasStyleName(StyleNames::INSET_FOOTER_ROLE))
                out << h;
    return out;
}

void GroupedList::setSelectedLocation(int group, int item)
{
    for (DefaultGroupedListItemRenderer *r : itemRenderers())
        r->setSelected(r->groupIndex == group && r->index == item);
    // The marks above are set even for an unchanged location; only changed() is held back.
    if (group == m_selGroup && item == m_selItem)
        return;
    m_selGroup = group;
    m_selItem = item;
    emit changed();
}

QSizeF GroupedList::measure()
{
    qreal w = 0, h = layoutPadding.top() + layoutPadding.bottom();
    for (const auto &r : m_rows)
        if (r) {
            r->validate();
            w = std::max(w, r->width());
            h += r->height() + gap;
        }
    return QSizeF(w + layoutPadding.left() + layoutPadding.right(), h).expandedTo(backgroundSkin.naturalSize());
}

void GroupedList::layoutContent()
{
    const qreal w = viewPort().width() - layoutPadding.left() - layoutPadding.right();
    qreal y = layoutPadding.top();
    for (const auto &r : m_rows)
        if (r) {
            // Drops the size given in an earlier pass, so that only the new width is fixed and the
            // height is free to follow.
            r->clearExplicitSize();
            r->setWidth(w);
            r->setPos(layoutPadding.left(), y);
            y += r->height() + gap;
        }
    Scroller::layoutContent();
}

// Hides the rows outside the view. A view 100 high scrolled to 50 covers 50 to 150, so a row from
// 30 to 50 only touches its edge and is hidden too.
void GroupedList::onScroll()
{
    const QRectF view(QPointF(0, verticalScrollPosition()), viewPort().size());
    for (const auto &r : m_rows)
        if (r)
            r->setVisible(QRectF(r->pos(), r->size()).intersects(view));
}

void GroupedList::onAddedToStage()
{
    // Has to be read before the base call, after which the list may count as styled; later returns
    // to the stage keep their rows.
    const bool first = !isStyled();
    Scroller::onAddedToStage();
    // The style may have named the row kinds: make the rows again under those names.
    if (first && !m_groups.isEmpty())
        rebuild();
}
