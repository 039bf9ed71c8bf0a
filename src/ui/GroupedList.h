#pragma once

#include "ui/Label.h"
#include "ui/Scroller.h"

#include <QPointer>
#include <QVariantList>
#include <functional>

class DefaultGroupedListItemRenderer;

// The header or footer row of a group in a grouped list.
class DefaultGroupedListHeaderOrFooterRenderer : public Label
{
    Q_OBJECT
public:
    using Label::Label;
    enum Align { AlignLeft, AlignCenter };
    Align contentAlign = AlignLeft;
};

// A scrolling list of groups, each with an optional header and footer row. Rows carry
// role names for first, last and single items so that an inset style can give them
// their own skins.
class GroupedList : public Scroller
{
    Q_OBJECT
public:
    struct Group { QString header; QString footer; QVariantList items; };
    explicit GroupedList(QGraphicsItem *parent = nullptr);
    void setGroups(const QList<Group> &groups);

    // Style names of the row kinds (empty: none); the inset variant sets them.
    QString itemRendererName, firstItemRendererName, lastItemRendererName, singleItemRendererName;
    QString headerRendererName, footerRendererName;
    qreal gap = 0;
    QMarginsF layoutPadding;
    // Makers of the item rows and of the group headers (the default rows without).
    std::function<DefaultGroupedListItemRenderer *()> itemRendererFactory;
    std::function<DefaultGroupedListHeaderOrFooterRenderer *()> headerRendererFactory;

    QList<DefaultGroupedListItemRenderer *> itemRenderers() const;
    QList<DefaultGroupedListHeaderOrFooterRenderer *> headerRenderers() const;
    QList<DefaultGroupedListHeaderOrFooterRenderer *> footerRenderers() const;
    int selectedGroupIndex() const { return m_selGroup; }
    int selectedItemIndex() const { return m_selItem; }
    void setSelectedLocation(int group, int item);

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onScroll() override;
    void onAddedToStage() override;

private:
    void rebuild();
    QList<Group> m_groups;
    QList<QPointer<UiControl>> m_rows; // in order, headers, items and footers
    int m_selGroup = -1, m_selItem = -1;
};
