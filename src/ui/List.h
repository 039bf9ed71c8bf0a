#pragma once

#include "ui/Scroller.h"
#include "ui/TiledRowsLayout.h"

#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

class DefaultListItemRenderer;

// A scrolling column of rows, one item renderer per data item; one row can be
// selected. Given a tiled-rows layout, the rows keep their own size and are laid out
// as tiles in rows instead (a grid, paged when the layout pages).
class List : public Scroller
{
    Q_OBJECT
public:
    explicit List(QGraphicsItem *parent = nullptr);
    void setDataProvider(const QVariantList &items);
    // Adds items at the end: rows are made for them only, the rows already made stay
    // (with what they have loaded) and the scroll position is kept.
    void addItems(const QVariantList &items);
    QVariantList dataProvider() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    QVariant selectedItem() const { return m_items.value(m_selected); }
    bool isSelectable = true;
    qreal gap = 0;
    QMarginsF layoutPadding;
    void setLayout(const TiledRowsLayout &layout);
    const TiledRowsLayout *tiledLayout() const { return m_tiled ? &*m_tiled : nullptr; }
    // Pages of the tiled layout (1 without paging or without a tiled layout).
    int pageCount() const { return m_tiledResult.pageCount; }
    // Style name of the rows; makers of the rows.
    QString itemRendererName;
    std::function<DefaultListItemRenderer *()> itemRendererFactory;
    // Runs on each row after it is made (the theme sets row looks through it).
    std::function<void(DefaultListItemRenderer *)> itemRendererProperties;
    QList<DefaultListItemRenderer *> renderers() const;
    // Rows are made for every item; those outside the view are hidden.
    int visibleRendererCount() const;

signals:
    void changed();
    void itemTriggered(int index);

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onScroll() override;
    QSizeF contentSize() const override;

private:
    void rebuild();
    void makeRow(int index);
    QVariantList m_items;
    QList<QPointer<DefaultListItemRenderer>> m_rows;
    int m_selected = -1;
    std::optional<TiledRowsLayout> m_tiled;
    TiledRowsLayout::Result m_tiledResult;
};
