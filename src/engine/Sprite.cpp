/*
 * Builds a display-list style tree on Graphics View items. Pivot, scale and rotation are stored
 * separately, and applyTransform() rebuilds the whole transform from them after a change. Scene
 * changes arrive through itemChange(), and setOnStage() turns them into hooks and signals,
 * ignoring repeats. An accepted left press makes a sprite the source of the moves and release that
 * follow; sendTouch() carries each of these from that sprite up through its parents until a
 * handler stops it.
 */
#include "engine/Sprite.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QtMath>

#include <cmath>

QPointF TouchEvent::location(const QGraphicsItem *space) const
{
    return space ? space->mapFromScene(scenePos) : scenePos;
}

bool TouchEvent::isOver(const QGraphicsItem *space) const
{
    if (!space)
        return true;
    // Children count too, so a container with no content of its own can be tapped through them.
    const QRectF r = space->boundingRect() | space->childrenBoundingRect();
    return r.contains(space->mapFromScene(scenePos));
}

Sprite::Sprite(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // During the base constructor itemChange() does not reach this class yet, so joining the
    // parent's scene is recorded here.
    if (parent && parent->scene())
        setOnStage(true);
}

Sprite::~Sprite()
{
    // Children are deleted by the item tree; no stage hooks run from a destructor.
    m_onStage = false;
}

void Sprite::addChild(QGraphicsItem *child)
{
    Q_ASSERT(child && child != this);
    if (!child || child == this)
        return;
    if (child->parentItem() == this) {
        setChildIndex(child, numChildren() - 1);
        return;
    }
    if (child->scene() && child->scene() != scene())
        child->scene()->removeItem(child);
    child->setParentItem(this);
}

void Sprite::addChildAt(QGraphicsItem *child, int index)
{
    addChild(child);
    setChildIndex(child, index);
}

void Sprite::removeChild(QGraphicsItem *child, bool dispose)
{
    if (!child || child->parentItem() != this)
        return;
    // Children that are not sprites have no removeFromParent(), so they are detached here; plain
    // items also lack deleteLater() and are deleted at once.
    if (child->isWidget() || !child->toGraphicsObject() || !qobject_cast<Sprite *>(child->toGraphicsObject())) {
        if (child->scene())
            child->scene()->removeItem(child);
        else
            child->setParentItem(nullptr);
        if (dispose) {
            if (QGraphicsObject *o = child->toGraphicsObject())
                o->deleteLater();
            else
                delete child;
        }
        return;
    }
    static_cast<Sprite *>(child->toGraphicsObject())->removeFromParent(dispose);
}

void Sprite::removeChildAt(int index, bool dispose)
{
    removeChild(getChildAt(index), dispose);
}

void Sprite::removeChildren(bool dispose)
{
    const auto kids = childItems();
    for (QGraphicsItem *c : kids)
        removeChild(c, dispose);
}

void Sprite::removeFromParent(bool dispose)
{
    if (QGraphicsScene *s = scene())
        s->removeItem(this);        // also detaches from the parent item
    else if (parentItem())
        setParentItem(nullptr);
    setOnStage(false);
    if (dispose)
        this->dispose();
}

void Sprite::dispose()
{
    if (m_disposed)
        return;
    // Set before detaching, so a removal handler that calls dispose() again returns at once.
    m_disposed = true;
    if (scene() || parentItem())
        removeFromParent(false);
    deleteLater();
}

int Sprite::numChildren() const
{
    return int(childItems().size());
}

QGraphicsItem *Sprite::getChildAt(int index) const
{
    const auto kids = childItems();
    if (index < 0 || index >= kids.size())
        return nullptr;
    return kids.at(index);
}

int Sprite::getChildIndex(const QGraphicsItem *child) const
{
    const auto kids = childItems();
    for (int i = 0; i < kids.size(); ++i)
        if (kids.at(i) == child)
            return i;
    return -1;
}

void Sprite::setChildIndex(QGraphicsItem *child, int index)
{
    auto kids = childItems();
    const int from = kids.indexOf(child);
    if (from < 0)
        return;
    // Out-of-range indexes go to the nearest end: 9 among three children becomes 2.
    index = qBound(0, index, int(kids.size()) - 1);
    if (index == from)
        return;
    kids.removeAt(from);
    // Moving C to 0 in A, B, C gives C, A, B; the loop works from the end, putting A before B and
    // then C before A.
    kids.insert(index, child);
    // Restack every child in the wanted order: each goes in front of the next one.
    for (int i = int(kids.size()) - 2; i >= 0; --i)
        kids.at(i)->stackBefore(kids.at(i + 1));
}

bool Sprite::contains(const QGraphicsItem *item) const
{
    // Starts at the item itself, so a sprite contains itself; null gives false.
    for (const QGraphicsItem *p = item; p; p = p->parentItem())
        if (p == this)
            return true;
    return false;
}

Sprite *Sprite::parentSprite() const
{
    QGraphicsItem *p = parentItem();
    if (!p)
        return nullptr;
    return qobject_cast<Sprite *>(p->toGraphicsObject());
}

void Sprite::setPivotX(qreal v) { m_pivotX = v; applyTransform(); }
void Sprite::setPivotY(qreal v) { m_pivotY = v; applyTransform(); }
void Sprite::setPivot(qreal px, qreal py) { m_pivotX = px; m_pivotY = py; applyTransform(); }

void Sprite::alignPivotCenter()
{
    const QRectF r = localBounds();
    setPivot(r.center().x(), r.center().y());
}

void Sprite::setScaleX(qreal v) { m_scaleX = v; applyTransform(); }
void Sprite::setScaleY(qreal v) { m_scaleY = v; applyTransform(); }
void Sprite::setScale(qreal v) { m_scaleX = m_scaleY = v; applyTransform(); }

void Sprite::setAlpha(qreal a)
{
    m_alpha = qBound<qreal>(0, a, 1);
    // Graphics View leaves fully transparent items out of the hit test; the least
    // opacity above 0 draws nothing (it rounds to no colour) and keeps the item hit.
    setOpacity(m_alpha > 0 ? m_alpha : 0.0015);
}

void Sprite::setRotation(qreal radians)
{
    // No angle at all (infinity, not-a-number) leaves the sprite as it is.
    if (!std::isfinite(radians))
        return;
    // Keep the angle in (-pi, pi] as the display-list engines do, in one step: turning
    // back by full turns never ends for an angle too large for a turn to change it.
    radians = std::remainder(radians, 2 * M_PI);
    // remainder() can return exactly -pi, which becomes pi to keep the range half open; 3pi/2 has
    // already become -pi/2 by then.
    if (radians <= -M_PI)
        radians += 2 * M_PI;
    m_rotation = radians;
    applyTransform();
}

void Sprite::applyTransform()
{
    // The order matters: the pivot moves to the origin first, so scaling and rotation work around
    // it and it lands on pos(). With pivot x 50 and scale 2, local x 60 ends at 20.
    QTransform t = QTransform::fromTranslate(-m_pivotX, -m_pivotY);
    t *= QTransform::fromScale(m_scaleX, m_scaleY);
    if (m_rotation != 0) {
        QTransform r;
        r.rotateRadians(m_rotation);
        t *= r;
    }
    setTransform(t);
}

QRectF Sprite::localBounds() const
{
    QRectF r = contentRect();
    const QRectF c = childrenBoundingRect();
    if (r.isNull())
        return c;
    if (c.isNull())
        return r;
    return r | c;
}

QRectF Sprite::bounds() const
{
    const QRectF local = localBounds();
    // An empty sprite still reports where it stands, as a zero-size rectangle at its position.
    if (local.isNull())
        return QRectF(pos(), QSizeF(0, 0));
    return mapRectToParent(local);
}

QRectF Sprite::getBounds(const QGraphicsItem *space) const
{
    const QRectF local = localBounds();
    const QRectF r = local.isNull() ? QRectF(0, 0, 0, 0) : local;
    const QRectF inScene = mapRectToScene(r);
    return space ? space->mapRectFromScene(inScene) : inScene;
}

void Sprite::setWidth(qreal w)
{
    // Measured before scaling, children included: 50 wide and asked for 100 gives scale 2, or -2
    // when mirrored. With no width there is nothing to scale, so the call is ignored.
    const qreal localW = localBounds().width();
    if (localW <= 0)
        return;
    // Drop the rotation out of the sum, as the display-list engines do for an
    // axis-aligned sprite: width = local width * |scaleX|.
    const qreal sign = m_scaleX < 0 ? -1 : 1;
    setScaleX(sign * w / localW);
}

void Sprite::setHeight(qreal h)
{
    const qreal localH = localBounds().height();
    if (localH <= 0)
        return;
    const qreal sign = m_scaleY < 0 ? -1 : 1;
    setScaleY(sign * h / localH);
}

void Sprite::setTouchable(bool t)
{
    m_touchable = t;
}

bool Sprite::isTouchableChain() const
{
    // One hidden or untouchable ancestor switches off the whole branch; ancestors that are not
    // sprites are checked for visibility alone.
    for (const QGraphicsItem *p = this; p; p = p->parentItem()) {
        if (!p->isVisible())
            return false;
        if (const QGraphicsObject *o = p->toGraphicsObject())
            if (const Sprite *s = qobject_cast<const Sprite *>(o))
                if (!s->m_touchable)
                    return false;
    }
    return true;
}

void Sprite::setHitArea(const QRectF &r)
{
    // Must precede the change, because boundingRect() includes the hit area and the scene has to
    // know before an item's bounds change.
    prepareGeometryChange();
    m_hitArea = r;
}

QRectF Sprite::boundingRect() const
{
    const QRectF c = contentRect();
    if (m_hitArea.isNull())
        return c;
    if (c.isNull())
        return m_hitArea;
    return c | m_hitArea;
}

QVariant Sprite::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged)
        setOnStage(value.value<QGraphicsScene *>() != nullptr);
    return QGraphicsObject::itemChange(change, value);
}

void Sprite::setOnStage(bool on)
{
    if (on == m_onStage)
        return;
    // Recorded before the hooks run, so a handler that changes the stage state again is compared
    // with the new value.
    m_onStage = on;
    if (on) {
        onAddedToStage();
        emit addedToStage();
    } else {
        onRemovedFromStage();
        emit removedFromStage();
    }
}

void Sprite::dispatchTouch(TouchEvent &e)
{
    // Stopping in onTouch() suppresses both signals here; stopping in a touched() handler only
    // ends the bubbling, and tapped() can still follow.
    onTouch(e);
    if (e.isStopped())
        return;
    // A touched() handler may delete this sprite, so it is tested before being used again.
    QPointer<Sprite> self(this);
    emit touched(&e);
    if (self && e.phase == TouchEvent::Ended && e.isOver(this))
        emit tapped();
}

void Sprite::sendTouch(TouchEvent::Phase phase, const QPointF &scenePos)
{
    TouchEvent e;
    e.phase = phase;
    e.scenePos = scenePos;
    e.sceneStartPos = m_pressScenePos;
    e.target = this;
    // Bubble up; a handler may delete sprites on the way, so hold guarded pointers.
    QList<QPointer<Sprite>> chain;
    // The route is fixed before any handler runs, so reparenting on the way does not change it. It
    // ends at the first parent that is not a sprite.
    for (Sprite *s = this; s; s = s->parentSprite())
        chain.append(s);
    for (const QPointer<Sprite> &s : chain) {
        if (!s)
            continue;
        s->dispatchTouch(e);
        if (e.isStopped())
            break;
    }
}

void Sprite::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // An ignored press is offered to the items below, and m_pressed stays unset, so later moves
    // are not reported for it.
    if (event->button() != Qt::LeftButton || !isTouchableChain()) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_pressScenePos = event->scenePos();
    sendTouch(TouchEvent::Began, event->scenePos());
}

void Sprite::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    sendTouch(TouchEvent::Moved, event->scenePos());
}

void Sprite::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Cleared before sending, since a handler may delete this sprite.
    m_pressed = false;
    sendTouch(TouchEvent::Ended, event->scenePos());
}
