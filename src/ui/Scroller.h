#pragma once

#include "ui/UiControl.h"

#include <QPointer>

#include "engine/Tween.h"
#include "ui/SimpleScrollBar.h"

// A viewport over content larger than itself. Dragging scrolls it with kinetic
// scrolling (QScroller), the wheel scrolls it too, and thin scroll bars show where the
// view is. It can page (a drag or fling comes to rest on the nearest page), scroll to
// a position over a time, and stop where it is. scrolled() fires at every move,
// scrollComplete() when an animated scroll, or the user's drag or fling, has come to
// rest.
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
    // Moves to (x, y) over duration seconds along "easeOut" (at once for 0 or less);
    // a new call, a drag or stopScrolling() takes over from a scroll still running.
    void scrollToPosition(qreal x, qreal y, double duration);
    // Pages: the viewport's size unless pageWidth or pageHeight is set.
    bool snapToPages = false;
    qreal pageWidth = 0;
    qreal pageHeight = 0;
    qreal effectivePageWidth() const;
    qreal effectivePageHeight() const;
    int horizontalPageIndex() const;
    int verticalPageIndex() const;
    int horizontalPageCount() const;
    void scrollToPageIndex(int horizontalPage, int verticalPage, double duration = 0);
    // Stops an animated or kinetic scroll where it is.
    void stopScrolling();
    bool isScrolling() const { return !m_animation.isNull(); }
    // The user's drag or fling has ended (the kinetic scroller calls it): with paging
    // the view moves to the nearest page, else scrollComplete() fires.
    void settle();
    // Seconds a settling move to the nearest page takes.
    double snapDuration = 0.3;
    qreal maxHorizontalScrollPosition() const;
    qreal maxVerticalScrollPosition() const;
    QRectF viewPort() const { return drawnRect().marginsRemoved(padding); }

    Sprite *content() const { return m_content; }
    SimpleScrollBar *horizontalScrollBar() const { return m_hBar; }
    SimpleScrollBar *verticalScrollBar() const { return m_vBar; }

signals:
    void scrolled();
    void scrollComplete();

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
    void applyScroll(qreal x, qreal y);
    QPointF m_scroll;
    QPointer<Tween> m_animation;
    bool m_grabbed = false;
};
