#pragma once

#include "ui/Scroller.h"

#include <QPointer>
#include <QVariantList>
#include <functional>

class DefaultListItemRenderer;

// A scrolling column of rows, one item renderer per data item; one row can be
// selected.
class List : public Scroller
{
    Q_OBJECT
public:
    explicit List(QGraphicsItem *parent = nullptr);
    void setDataProvider(const QVariantList &items);
    QVariantList dataProvider() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    QVariant selectedItem() const { return m_items.value(m_selected); }
    bool isSelectable = true;
    qreal gap = 0;
    QMarginsF layoutPadding;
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

private:
    void rebuild();
    QVariantList m_items;
    QList<QPointer<DefaultListItemRenderer>> m_rows;
    int m_selected = -1;
};
