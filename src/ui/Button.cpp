/*
 * Turns touches into clicks and draws a skin, an icon and a label that suit the button's state.
 * Enabled, pressed and hover flags are reduced to one state, which together with the selection
 * picks all three looks. Measuring, icon placement and label placement each repeat the same
 * padding and gap arithmetic, so a change to one has to be carried to the others. A touch passes
 * through press and release, and only a release inside an enabled, pressed button sends the click
 * signal.
 */
#include "ui/Button.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

Button::Button(QGraphicsItem *parent) : UiControl(parent)
{
    setAcceptHoverEvents(true);
}

void Button::setLabel(const QString &l)
{
    if (m_label == l)
        return;
    m_label = l;
    invalidate();
    validate();
}

void Button::setSelected(bool s)
{
    if (m_selected == s)
        return;
    m_selected = s;
    update();
    emit changed();
}

ControlState Button::currentState() const
{
    // The order of the tests is the precedence: disabled hides a press, and a press hides hover.
    if (!isEnabled())
        return ControlState::Disabled;
    if (m_down)
        return ControlState::Down;
    if (m_hover)
        return ControlState::Hover;
    return ControlState::Up;
}

Skin Button::currentSkin() const
{
    return stateToSkin.select(currentState(), m_selected).value_or(Skin());
}

Skin Button::currentIcon() const
{
    return stateToIcon.select(currentState(), m_selected).value_or(Skin());
}

TextFormat Button::currentLabelFormat() const
{
    if (auto f = labelFormats.select(currentState(), m_selected))
        return *f;
    return TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF);
}

QSizeF Button::labelSize() const
{
    if (m_label.isEmpty())
        return {};
    QFontMetricsF fm(currentLabelFormat().toFont());
    // Rounded up so that a fractional text width is not cut off. The font is that of the current
    // state, so the size can differ between states.
    return {std::ceil(fm.horizontalAdvance(m_label)), std::ceil(fm.height())};
}

QSizeF Button::measure()
{
    const QSizeF ls = labelSize();
    const QSizeF is = currentIcon().naturalSize();
    // A gap counts only between a label and an icon that both exist. An infinite one means the two
    // are pushed apart, so it adds nothing to the natural size.
    const qreal g = (ls.isEmpty() || is.isEmpty() || std::isinf(gap)) ? (ls.isEmpty() || is.isEmpty() ? 0 : 0) : gap;
    qreal cw, ch;
    if (iconPosition == IconLeft || iconPosition == IconRight) {
        cw = ls.width() + is.width() + g;
        ch = std::max(ls.height(), is.height());
    } else {
        cw = std::max(ls.width(), is.width());
        ch = ls.height() + is.height() + g;
    }
    QSizeF s(cw + padding.left() + padding.right(), ch + padding.top() + padding.bottom());
    QSizeF skin = skinSize.isEmpty() ? currentSkin().naturalSize() : skinSize;
    // The larger value wins on each axis: content of 90 by 20 with a skin of 80 by 40 gives 90 by
    // 40.
    return s.expandedTo(skin);
}

QRectF Button::iconRect() const
{
    const QSizeF is = currentIcon().naturalSize();
    if (is.isEmpty())
        return {};
    const QRectF c = drawnRect().marginsRemoved(padding);
    const QSizeF ls = labelSize();
    const qreal g = std::isinf(gap) ? 0 : gap;
    QPointF p;
    switch (iconPosition) {
    case IconLeft:
        // An infinite gap pins the icon to the left edge of the padded area, or to the right edge
        // under right alignment.
        if (horizontalAlign == AlignLeft || std::isinf(gap))
            p.setX(std::isinf(gap) && horizontalAlign == AlignRight ? c.right() - is.width() : c.left());
        else if (horizontalAlign == AlignRight)
            p.setX(c.right() - ls.width() - g - is.width());
        else
            p.setX(c.center().x() - (ls.width() + g + is.width()) / 2);
        p.setY(c.center().y() - is.height() / 2);
        break;
    case IconRight:
        if (std::isinf(gap) || horizontalAlign == AlignRight)
            p.setX(c.right() - is.width());
        else if (horizontalAlign == AlignLeft)
            p.setX(c.left() + ls.width() + g);
        else
            p.setX(c.center().x() + (ls.width() + g + is.width()) / 2 - is.width());
        p.setY(c.center().y() - is.height() / 2);
        break;
    case IconTop:
        p = QPointF(c.center().x() - is.width() / 2, c.center().y() - (ls.height() + g + is.height()) / 2);
        break;
    case IconBottom:
        p = QPointF(c.center().x() - is.width() / 2, c.center().y() + (ls.height() + g + is.height()) / 2 - is.height());
        break;
    }
    if (snapIconToPixels)
        p = QPointF(std::round(p.x()), std::round(p.y()));
    return QRectF(p, is);
}

QRectF Button::labelRect() const
{
    const QSizeF ls = labelSize();
    if (ls.isEmpty())
        return {};
    const QRectF c = drawnRect().marginsRemoved(padding);
    const QSizeF is = currentIcon().naturalSize();
    const qreal g = is.isEmpty() || std::isinf(gap) ? 0 : gap;
    // Only an icon beside the label takes up width; one above or below shifts the label vertically
    // instead.
    const bool side = !is.isEmpty() && (iconPosition == IconLeft || iconPosition == IconRight);
    const qreal total = ls.width() + (side ? is.width() + g : 0);
    qreal x;
    if (horizontalAlign == AlignLeft)
        x = c.left();
    else if (horizontalAlign == AlignRight)
        x = c.right() - total;
    else
        x = c.center().x() - total / 2;
    if (side && iconPosition == IconLeft) {
        if (std::isinf(gap))
            x = horizontalAlign == AlignRight ? c.right() - ls.width() : c.left() + is.width();
        else
            x += is.width() + g;
    } else if (side && iconPosition == IconRight && std::isinf(gap) && horizontalAlign == AlignCenter) {
        // The label is centred in the space left of the pinned icon: area 200, icon 20 and label
        // 60 put it at 60.
        x = c.left() + (c.width() - is.width() - ls.width()) / 2;
    }
    qreal y = c.center().y() - ls.height() / 2;
    // The stack is centred as a whole. In a height of 100, icon 30, gap 10 and label 20 make 60,
    // so the icon starts at 20 and the label at 60.
    if (!is.isEmpty() && iconPosition == IconTop)
        y = c.center().y() - (ls.height() + g + is.height()) / 2 + is.height() + g;
    else if (!is.isEmpty() && iconPosition == IconBottom)
        y = c.center().y() - (ls.height() + g + is.height()) / 2;
    return QRectF(QPointF(x, y), ls);
}

void Button::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    currentSkin().paint(p, drawnRect());
    const Skin icon = currentIcon();
    if (!icon.isNull())
        icon.paint(p, iconRect());
    if (!m_label.isEmpty()) {
        const TextFormat f = currentLabelFormat();
        p->setFont(f.toFont());
        p->setPen(f.color);
        // Left alignment is right for every setting, since the rectangle is already placed and
        // exactly as wide as the label.
        p->drawText(labelRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
    }
}

void Button::press()
{
    if (!isEnabled())
        return;
    m_down = true;
    update();
}

void Button::release(bool inside)
{
    if (!m_down)
        return;
    // Cleared before the signals go out, so a handler sees the button up again.
    m_down = false;
    update();
    if (!inside || !isEnabled())
        return;
    // The selection flips first, so a handler of the click signal reads the new value.
    if (isToggle)
        setSelected(!m_selected);
    emit triggered();
}

void Button::onTouch(TouchEvent &e)
{
    // Only the touches that hit this button itself, not those bubbling from children.
    if (e.target != this)
        return;
    const bool over = shape().contains(mapFromScene(e.scenePos));
    switch (e.phase) {
    case TouchEvent::Began:
        press();
        break;
    case TouchEvent::Moved:
        // Dragging off lifts the button and dragging back presses it again, without a click. The
        // tracking flag remembers that the touch crossed the edge.
        if (m_down != over && isEnabled()) {
            m_down = over;
            m_tracking = true;
            update();
        }
        break;
    case TouchEvent::Ended:
        // A touch that left and then ends over the button with no move in between still counts as
        // pressed, which release needs in order to click.
        m_down = m_down || (m_tracking && over);
        m_tracking = false;
        release(over);
        break;
    }
}

void Button::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    m_hover = true;
    update();
}

void Button::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    m_hover = false;
    update();
}
