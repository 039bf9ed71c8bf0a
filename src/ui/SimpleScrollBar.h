#pragma once

#include "ui/UiControl.h"

#include <QPointer>

#include "ui/Button.h"

// A thin scroll bar of a scroller: a thumb whose length and place show the visible
// part of the content. It only shows; scrolling happens in the scroller.
class SimpleScrollBar : public UiControl
{
    Q_OBJECT
public:
    enum Direction { Horizontal, Vertical };
    explicit SimpleScrollBar(Direction d, QGraphicsItem *parent = nullptr);
    Direction direction;
    Button *thumb() const { return m_thumb; }
    // The thumb's skin and its least length along the bar.
    Skin thumbSkin;
    qreal thumbMinimumLength = 0;
    // page: visible length; range: the content length; value: scroll position. The bar
    // shows while the content is longer than the page, unless it was turned off.
    void setRange(qreal page, qreal range, qreal value);
    // Off: the bar never shows, whatever the content (a paged showcase has none).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

protected:
    void layoutContent() override;

private:
    QPointer<Button> m_thumb;
    qreal m_page = 0, m_range = 0, m_value = 0;
    bool m_shown = true;
};
