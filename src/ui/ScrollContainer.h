#pragma once

#include "ui/Scroller.h"

// A scroller whose content is the items added to it, laid out in a row, a column or
// left where they are.
class ScrollContainer : public Scroller
{
    Q_OBJECT
public:
    enum Layout { NoLayout, HorizontalLayout, VerticalLayout };
    explicit ScrollContainer(QGraphicsItem *parent = nullptr) : Scroller(parent) {}
    Layout layout = NoLayout;
    qreal layoutGap = 0;
    QMarginsF layoutPadding;
    bool hasLayout() const { return layout != NoLayout; }
    void addItem(QGraphicsItem *item);

    // The items' extent and the layout's padding after the last item, so the scroll
    // range reaches the end of the padding as it reaches its start.
    QSizeF contentSize() const override;

protected:
    QSizeF measure() override;
    void layoutContent() override;

private:
    void arrange();
};
