/*
 * Keeps a control's size, layout and hit area in step. Setters store their value and call
 * validate(), which settles the size, lets layoutContent() place the parts and then refreshes the
 * hit area. Entering the stage applies the theme unless applyTheme() has already run.
 */
#include "ui/UiControl.h"

#include "ui/LumPavetaMobileTheme.h"

#include <QGraphicsScene>
#include <QPainter>

UiControl::UiControl(QGraphicsItem *parent) : Sprite(parent) {}

UiControl::~UiControl() = default;

void UiControl::setWidth(qreal w)
{
    // An unset width is NaN, which equals nothing, so passing NAN gets through too and brings back
    // the measured width.
    if (m_explicitWidth == w)
        return;
    m_explicitWidth = w;
    invalidate();
    validate();
}

void UiControl::setHeight(qreal h)
{
    if (m_explicitHeight == h)
        return;
    m_explicitHeight = h;
    invalidate();
    validate();
}

void UiControl::setEnabled(bool e)
{
    if (m_enabled == e)
        return;
    m_enabled = e;
    QGraphicsObject::setEnabled(e);
    invalidate();
    validate();
}

QRectF UiControl::touchRect() const
{
    QRectF r = drawnRect();
    // A control 30 wide with a minimum of 44 grows by 7 on each side, from -7 to 37.
    if (r.width() < minTouchWidth)
        r.adjust(-(minTouchWidth - r.width()) / 2, 0, (minTouchWidth - r.width()) / 2, 0);
    if (r.height() < minTouchHeight)
        r.adjust(0, -(minTouchHeight - r.height()) / 2, 0, (minTouchHeight - r.height()) / 2);
    return r;
}

void UiControl::updateHitArea()
{
    const QRectF t = touchRect();
    setHitArea(t == drawnRect() ? QRectF() : t);
}

void UiControl::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    backgroundSkin.paint(p, drawnRect());
}

void UiControl::applyTheme()
{
    // Set even when no theme applies, so entering the stage does not try again.
    m_styled = true;
    if (auto *t = LumPavetaMobileTheme::current(); t && t->isBelowRoot(this))
        t->applyStyles(this);
    invalidate();
    validate();
}

void UiControl::invalidate()
{
    m_invalid = true;
}

void UiControl::setActualSize(qreal w, qreal h)
{
    w = std::max<qreal>(0, w);
    h = std::max<qreal>(0, h);
    if (w == m_width && h == m_height)
        return;
    contentGeometryChanging();
    m_width = w;
    m_height = h;
    emit resized();
}

void UiControl::validate()
{
    // Layout code or a resized() handler may call a setter; its value is stored, but this pass
    // does not start over.
    if (m_validating)
        return;
    m_validating = true;
    qreal w = m_explicitWidth, h = m_explicitHeight;
    if (std::isnan(w) || std::isnan(h)) {
        const QSizeF m = measure();
        // Limits bind measured sizes only. The inner max keeps the clamp bounds in order: a
        // minimum of 50 with a maximum of 40 gives 50.
        if (std::isnan(w))
            w = std::clamp<qreal>(m.width(), minWidth, std::max(minWidth, maxWidth));
        if (std::isnan(h))
            h = std::clamp<qreal>(m.height(), minHeight, std::max(minHeight, maxHeight));
    }
    setActualSize(w, h);
    layoutContent();
    updateHitArea();
    m_invalid = false;
    m_validating = false;
    update();
}

void UiControl::onAddedToStage()
{
    if (!m_styled)
        applyTheme();
}
