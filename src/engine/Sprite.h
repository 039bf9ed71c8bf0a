#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QRectF>

class Sprite;

// One touch as it travels up the display tree. A press on the topmost touchable
// item starts it (Began); the same item keeps receiving the moves (Moved) and the
// release (Ended), wherever they happen. Each phase is handed to the hit sprite and
// then to every ancestor sprite in turn (bubbling) until one calls stopPropagation().
class TouchEvent
{
public:
    enum Phase { Began, Moved, Ended };

    Phase phase = Began;
    QPointF scenePos;            // where the touch is now, in stage coordinates
    QPointF sceneStartPos;       // where it began
    QPointer<Sprite> target;     // the sprite that was hit

    // The touch position in the local coordinates of space (the stage when null).
    QPointF location(const QGraphicsItem *space = nullptr) const;
    // True when the touch is now over space's bounds (with its children).
    bool isOver(const QGraphicsItem *space) const;
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};

// Base of everything the app draws: a display container on Graphics View.
//
// Geometry follows the display-list convention: (x, y) is where the pivot point
// lands in the parent, and scaling and rotation happen about the pivot. rotation is
// in radians. width/height are the bounds of the sprite with its children as the
// parent sees them; setting them scales the sprite.
//
// A plain Sprite draws nothing and is not hit by itself: touches reach it from its
// children (drawn sprites, or a hit area set with setHitArea()).
//
// Stage hooks: onAddedToStage()/onRemovedFromStage() (and the signals of the same
// names) run on every sprite of a subtree when that subtree enters or leaves the
// stage's scene.
class Sprite : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qreal scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(qreal scaleY READ scaleY WRITE setScaleY)
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
    Q_PROPERTY(qreal pivotX READ pivotX WRITE setPivotX)
    Q_PROPERTY(qreal pivotY READ pivotY WRITE setPivotY)
    Q_PROPERTY(qreal width READ width WRITE setWidth)
    Q_PROPERTY(qreal height READ height WRITE setHeight)

public:
    explicit Sprite(QGraphicsItem *parent = nullptr);
    ~Sprite() override;

    // --- display tree ---------------------------------------------------------
    // Adds child on top of the others; a child of this sprite already moves to the top.
    void addChild(QGraphicsItem *child);
    // Adds child at index (0 = bottom); index is clamped to [0, numChildren].
    void addChildAt(QGraphicsItem *child, int index);
    // Takes child out of this sprite and off the stage; dispose also deletes it.
    void removeChild(QGraphicsItem *child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    // Takes this sprite out of its parent and off the stage; dispose also deletes it
    // (deferred, so it is safe from inside this sprite's own handlers).
    void removeFromParent(bool dispose = false);
    int numChildren() const;
    QGraphicsItem *getChildAt(int index) const;
    int getChildIndex(const QGraphicsItem *child) const;
    void setChildIndex(QGraphicsItem *child, int index);
    // True when item is this sprite or lies anywhere below it.
    bool contains(const QGraphicsItem *item) const;
    // The parent when it is a Sprite (null otherwise).
    Sprite *parentSprite() const;
    // Takes the sprite off the stage and deletes it later. Safe to call twice.
    virtual void dispose();
    bool isDisposed() const { return m_disposed; }
    bool isOnStage() const { return m_onStage; }

    QString name() const { return objectName(); }
    void setName(const QString &n) { setObjectName(n); }

    // --- geometry -------------------------------------------------------------
    qreal pivotX() const { return m_pivotX; }
    qreal pivotY() const { return m_pivotY; }
    void setPivotX(qreal v);
    void setPivotY(qreal v);
    void setPivot(qreal px, qreal py);
    void alignPivotCenter();                // pivot at the centre of the local bounds
    qreal scaleX() const { return m_scaleX; }
    qreal scaleY() const { return m_scaleY; }
    void setScaleX(qreal v);
    void setScaleY(qreal v);
    qreal scale() const { return m_scaleX; }
    void setScale(qreal v);                 // both axes
    qreal rotation() const { return m_rotation; }     // radians
    void setRotation(qreal radians);
    // Opacity from 0 to 1. A sprite at alpha 0 is not seen but is still hit by
    // touches, as on the display-list engines (an invisible hit area is a Quad at
    // alpha 0); setVisible(false) or setTouchable(false) takes it out of the hit test.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal a);

    // Bounds with children, in local and in parent coordinates.
    QRectF localBounds() const;
    QRectF bounds() const;
    // Bounds with children in the coordinates of space (the stage when null).
    QRectF getBounds(const QGraphicsItem *space) const;
    QPointF localToGlobal(const QPointF &p) const { return mapToScene(p); }
    QPointF globalToLocal(const QPointF &p) const { return mapFromScene(p); }
    qreal width() const { return bounds().width(); }
    qreal height() const { return bounds().height(); }
    virtual void setWidth(qreal w);
    virtual void setHeight(qreal h);

    // --- touch ----------------------------------------------------------------
    // A sprite that is not touchable, or has an untouchable ancestor, lets touches
    // pass to whatever lies below it; its children are not hit either.
    bool touchable() const { return m_touchable; }
    void setTouchable(bool t);
    bool isTouchableChain() const;
    // A rectangle (local coordinates) that is hit in addition to what is drawn.
    void setHitArea(const QRectF &r);
    QRectF hitArea() const { return m_hitArea; }

    // Called by the engine with each phase of a touch that hit this sprite or one of
    // its children.
    void dispatchTouch(TouchEvent &e);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

signals:
    void addedToStage();
    void removedFromStage();
    void touched(TouchEvent *event);
    // A touch that began on this sprite (or a child) ended over it.
    void tapped();

protected:
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}
    virtual void onTouch(TouchEvent &) {}
    // Drawn sprites override this with their content rectangle (local coordinates).
    virtual QRectF contentRect() const { return QRectF(); }
    // Subclasses that change contentRect() call this before the change.
    void contentGeometryChanging() { prepareGeometryChange(); }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void applyTransform();
    void setOnStage(bool on);
    void sendTouch(TouchEvent::Phase phase, const QPointF &scenePos);

    qreal m_pivotX = 0, m_pivotY = 0;
    qreal m_scaleX = 1, m_scaleY = 1;
    qreal m_rotation = 0;
    qreal m_alpha = 1;
    bool m_touchable = true;
    bool m_onStage = false;
    bool m_disposed = false;
    bool m_pressed = false;
    QPointF m_pressScenePos;
    QRectF m_hitArea;
};
