#pragma once

#include "ui/UiControl.h"

#include <functional>

// A row of symbols, one per page, the selected page's symbol marked. A tap on the
// left or right half moves the selection one page back or forth.
class PageIndicator : public UiControl
{
    Q_OBJECT
public:
    explicit PageIndicator(QGraphicsItem *parent = nullptr) : UiControl(parent) {}
    int pageCount() const { return m_pageCount; }
    void setPageCount(int n);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    std::function<Skin()> normalSymbolFactory;
    std::function<Skin()> selectedSymbolFactory;
    qreal gap = 0;
    Skin symbolAt(int i) const { return i == m_selected ? m_selectedSymbol : m_normalSymbol; }

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;
    void onTouch(TouchEvent &e) override;

private:
    QRectF symbolRect(int i) const;
    int m_pageCount = 1;
    int m_selected = 0;
    Skin m_normalSymbol, m_selectedSymbol;
};
