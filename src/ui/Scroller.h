#pragma once

#include "ui/UiControl.h"

#include <QPointer>

#include "ui/SimpleScrollBar.h"

// A viewport over content larger than itself. Dragging scrolls it with kinetic
// scrolling (QScroller), the wheel scrolls it too, and thin scroll bars show where the
// view is.
class Scroller : public UiControl
{
    Q_OBJECT
public:
    enum ScrollPolicy { ScrollAuto, ScrollOn, ScrollOff };
    explicit Scroller(QGraphicsItem *parent = nullptr);
    ~Scroller() override;

    ScrollPolicy horizontalScrollPolicy = ScrollAuto;
    ScrollPolicy verticalScrollPolicy = ScrollAuto;

    qreal horizontalScrollPosition() const { return m_scroll.x(); }
    qreal verticalScrollPosition() const { return m_scroll.y(); }
    void scrollToPosition(qreal x, qreal y);
    qreal maxHorizontalScrollPosition() const;
    qreal maxVerticalScrollPosition() const;
    QRectF viewPort() const { return drawnRect().marginsRemoved(padding); }

    Sprite *content() const { return m_content; }
    SimpleScrollBar *horizontalScrollBar() const { return m_hBar; }
    SimpleScrollBar *verticalScrollBar() const { return m_vBar; }

signals:
    void scrolled();

protected:
    // Size of the content (laid out by subclasses).
    virtual QSizeF contentSize() const;
    void layoutContent() override;
    bool sceneEvent(QEvent *e) override;
    void wheelEvent(QGraphicsSceneWheelEvent *e) override;
    void onAddedToStage() override;
    // Called after each scroll (subclasses hide what is outside the view).
    virtual void onScroll() {}
    void updateScrollBars();

private:
    QPointer<Sprite> m_clip;
    QPointer<Sprite> m_content;
    QPointer<SimpleScrollBar> m_hBar, m_vBar;
    QPointF m_scroll;
    bool m_grabbed = false;
};
