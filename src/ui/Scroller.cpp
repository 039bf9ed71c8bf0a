/*
 * Moves a content sprite behind a clipping viewport and keeps the scroll bars in step. Wheel
 * steps, timed scrolls and the events of QScroller all end in applyScroll(), the one place that
 * changes the scroll position, limits it to the content and emits scrolled(). A timed scroll is a
 * tween held in m_animation, and whichever move takes over must first remove it from the juggler.
 * When the kinetic scroller comes to rest, settle() either reports the end or starts a timed move
 * to the nearest page. Kinetic scrolling exists only once the control has been on the stage.
 */
#include "ui/Scroller.h"

#include "ui/SimpleScrollBar.h"

#include "engine/Juggler.h"
#include "engine/Tween.h"

#include <QGraphicsSceneWheelEvent>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>

namespace {
// The viewport: clips the content to its rectangle and takes the touches that fall
// between the content's items, so a drag anywhere scrolls.
class ClipSprite : public Sprite
{
public:
    using Sprite::Sprite;
    QRectF rect;
    void setRect(const QRectF &r) { contentGeometryChanging(); rect = r; }

protected:
    QRectF contentRect() const override { return rect; }
};
}

Scroller::Scroller(QGraphicsItem *parent) : UiControl(parent)
{
    auto *clip = new ClipSprite;
    clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_clip = clip;
    addChild(m_clip);
    m_content = new Sprite;
    m_clip->addChild(m_content);
    m_hBar = new SimpleScrollBar(SimpleScrollBar::Horizontal);
    m_vBar = new SimpleScrollBar(SimpleScrollBar::Vertical);
    addChild(m_hBar);
    addChild(m_vBar);
    setAcceptedMouseButtons(Qt::LeftButton);
}

Scroller::~Scroller()
{
    if (m_grabbed)
        QScroller::ungrabGesture(this);
}

void Scroller::onAddedToStage()
{
    UiControl::onAddedToStage();
    // Grabbed once, however often the control returns to the stage; a second connection would run
    // settle() twice for each rest.
    if (!m_grabbed) {
        m_grabbed = true;
        QScroller::grabGesture(this, QScroller::LeftMouseButtonGesture);
        connect(QScroller::scroller(this), &QScroller::stateChanged, this, [this](QScroller::State state) {
            if (state == QScroller::Pressed || state == QScroller::Dragging) {
                // The user takes over from an animated scroll.
                if (m_animation)
                    Juggler::instance()->remove(m_animation);
                m_animation = nullptr;
            } else if (state == QScroller::Inactive) {
                settle();
            }
        });
    }
}

QSizeF Scroller::contentSize() const
{
    // Uniting with a unit square at the origin counts the space before the first item, so items
    // spanning 20 to 300 give 300, and empty content gives 1 by 1.
    return m_content ? m_content->childrenBoundingRect().united(QRectF(0, 0, 1, 1)).size() : QSizeF();
}

qreal Scroller::maxHorizontalScrollPosition() const
{
    if (horizontalScrollPolicy == ScrollOff)
        return 0;
    // Never below 0, which the clamps rely on: std::clamp needs its upper bound to be no less than
    // its lower one.
    return std::max<qreal>(0, contentSize().width() - viewPort().width());
}

qreal Scroller::maxVerticalScrollPosition() const
{
    if (verticalScrollPolicy == ScrollOff)
        return 0;
    return std::max<qreal>(0, contentSize().height() - viewPort().height());
}

qreal Scroller::effectivePageWidth() const
{
    return pageWidth > 0 ? pageWidth : viewPort().width();
}

qreal Scroller::effectivePageHeight() const
{
    return pageHeight > 0 ? pageHeight : viewPort().height();
}

int Scroller::horizontalPageIndex() const
{
    const qreal w = effectivePageWidth();
    // The nearest page, not the one at the left edge: with pages of 500, a position of 740 is page
    // 1 and 750 is page 2.
    return w > 0 ? int(std::lround(m_scroll.x() / w)) : 0;
}

int Scroller::verticalPageIndex() const
{
    const qreal h = effectivePageHeight();
    return h > 0 ? int(std::lround(m_scroll.y() / h)) : 0;
}

int Scroller::horizontalPageCount() const
{
    const qreal w = effectivePageWidth();
    // The small deduction keeps rounding noise from adding a page: a range of 1000.3 over pages of
    // 500 gives 2.0006, which would round up to 3 and count 4 pages instead of 3.
    return w > 0 ? 1 + int(std::ceil(maxHorizontalScrollPosition() / w - 0.001)) : 1;
}

void Scroller::scrollToPageIndex(int horizontalPage, int verticalPage, double duration)
{
    scrollToPosition(horizontalPage * effectivePageWidth(), verticalPage * effectivePageHeight(), duration);
}

void Scroller::scrollToPosition(qreal x, qreal y, double duration)
{
    if (m_animation)
        Juggler::instance()->remove(m_animation);
    m_animation = nullptr;
    // Limited before the comparison below, so a request past the end made while already at the end
    // completes at once instead of running an idle tween.
    const QPointF to(std::clamp<qreal>(x, 0, maxHorizontalScrollPosition()),
                     std::clamp<qreal>(y, 0, maxVerticalScrollPosition()));
    if (duration <= 0 || to == m_scroll) {
        scrollToPosition(to.x(), to.y());
        emit scrollComplete();
        return;
    }
    const QPointF from = m_scroll;
    auto *tween = new Tween(this, duration, QStringLiteral("easeOut"));
    // Each step calls applyScroll() directly, because scrollToPosition() would remove the very
    // tween that is running. The limits are checked again at each step, so content that shrinks
    // meanwhile is not overrun.
    tween->animateWith([this, from, to](double t) { applyScroll(from.x() + (to.x() - from.x()) * t,
                                                                from.y() + (to.y() - from.y()) * t); },
                       0, 1);
    tween->setOnComplete([this] {
        // Cleared before the signal, so a listener sees isScrolling() as false and may start
        // another scroll.
        m_animation = nullptr;
        emit scrollComplete();
    });
    m_animation = tween;
    Juggler::instance()->add(tween);
}

void Scroller::stopScrolling()
{
    if (m_animation)
        Juggler::instance()->remove(m_animation);
    m_animation = nullptr;
    // QScroller::scroller() creates a scroller for an object that has none, hence the check.
    if (m_grabbed)
        QScroller::scroller(this)->stop();
}

void Scroller::settle()
{
    // A running timed scroll emits scrollComplete() itself when it ends.
    if (m_animation)
        return;
    if (!snapToPages) {
        emit scrollComplete();
        return;
    }
    const qreal w = effectivePageWidth();
    const qreal h = effectivePageHeight();
    // With pages of 300, resting at 430 returns to 300 and 460 goes on to 600. A page that starts
    // beyond the range is cut back to the range's end by scrollToPosition().
    const qreal x = w > 0 ? std::round(m_scroll.x() / w) * w : m_scroll.x();
    const qreal y = h > 0 ? std::round(m_scroll.y() / h) * h : m_scroll.y();
    scrollToPosition(x, y, snapDuration);
}

void Scroller::scrollToPosition(qreal x, qreal y)
{
    if (m_animation)
        Juggler::instance()->remove(m_animation);
    m_animation = nullptr;
    applyScroll(x, y);
}

void Scroller::applyScroll(qreal x, qreal y)
{
    const QPointF p(std::clamp<qreal>(x, 0, maxHorizontalScrollPosition()), std::clamp<qreal>(y, 0, maxVerticalScrollPosition()));
    const bool moved = p != m_scroll;
    m_scroll = p;
    // The content moves against the scroll: position 120 puts it at -120 within the viewport.
    if (m_content)
        m_content->setPos(-m_scroll);
    updateScrollBars();
    // Runs even when the position is unchanged, since a layout may have altered what is in view;
    // scrolled() is kept for real moves.
    onScroll();
    if (moved)
        emit scrolled();
}

void Scroller::layoutContent()
{
    const QRectF v = viewPort();
    if (auto *clip = static_cast<ClipSprite *>(m_clip.data())) {
        clip->setPos(v.topLeft());
        clip->setRect(QRectF(QPointF(0, 0), v.size()));
    }
    if (m_hBar)
        m_hBar->setSize(v.width(), 10);
    if (m_vBar)
        m_vBar->setSize(10, v.height());
    if (m_grabbed) {
        QScroller *kinetic = QScroller::scroller(this);
        if (snapToPages) {
            // Snap points at 0 and every page after it; the empty lists below remove them when
            // paging is turned off.
            kinetic->setSnapPositionsX(0, effectivePageWidth());
            kinetic->setSnapPositionsY(0, effectivePageHeight());
        } else {
            kinetic->setSnapPositionsX(QList<qreal>());
            kinetic->setSnapPositionsY(QList<qreal>());
        }
    }
    // Applies the old position to the new sizes: it is pulled back if the range has shrunk, and
    // the bars are placed anew.
    applyScroll(m_scroll.x(), m_scroll.y());
}

void Scroller::updateScrollBars()
{
    const QRectF v = viewPort();
    const QSizeF cs = contentSize();
    if (m_hBar) {
        m_hBar->setPos(v.left(), v.bottom() - m_hBar->height());
        m_hBar->setWidth(v.width());
        // A range of 0 is never longer than the page, so the bar hides when this direction is off.
        m_hBar->setRange(v.width(), horizontalScrollPolicy == ScrollOff ? 0 : cs.width(), m_scroll.x());
    }
    if (m_vBar) {
        m_vBar->setPos(v.right() - m_vBar->width(), v.top());
        m_vBar->setHeight(v.height());
        m_vBar->setRange(v.height(), verticalScrollPolicy == ScrollOff ? 0 : cs.height(), m_scroll.y());
    }
}

bool Scroller::sceneEvent(QEvent *e)
{
    if (e->type() == QEvent::ScrollPrepare) {
        auto *se = static_cast<QScrollPrepareEvent *>(e);
        se->setViewportSize(viewPort().size());
        se->setContentPosRange(QRectF(0, 0, maxHorizontalScrollPosition(), maxVerticalScrollPosition()));
        se->setContentPos(m_scroll);
        // QScroller starts scrolling only if this event is accepted; the range and position given
        // here are the basis for its later scroll events.
        se->accept();
        return true;
    }
    if (e->type() == QEvent::Scroll) {
        auto *se = static_cast<QScrollEvent *>(e);
        // Overshoot past either end is cut off by the limits, so the content does not bounce.
        applyScroll(se->contentPos().x(), se->contentPos().y());
        return true;
    }
    return UiControl::sceneEvent(e);
}

void Scroller::wheelEvent(QGraphicsSceneWheelEvent *e)
{
    // A usual wheel notch is 120, which moves 40 units; a positive delta moves back towards the
    // start.
    const qreal step = e->delta() / 120.0 * 40;
    // Without a vertical range, an ordinary wheel scrolls sideways.
    if (e->orientation() == Qt::Horizontal || maxVerticalScrollPosition() <= 0)
        scrollToPosition(m_scroll.x() - step, m_scroll.y());
    else
        scrollToPosition(m_scroll.x(), m_scroll.y() - step);
    e->accept();
}
