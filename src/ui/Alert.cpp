/*
 * Adds a wrapped message and a row of buttons to a panel, reserving height for the row both when
 * measuring and when laying out. The message is a panel item, while the buttons are a direct child
 * that the alert places along its bottom edge itself.
 */
#include "ui/Alert.h"

#include "ui/StyleNames.h"

Alert::Alert(QGraphicsItem *parent) : Panel(parent)
{
    header()->styleNames = {StyleNames::HEADER_OF_ALERT_ROLE};
    m_message = new Label;
    m_message->addStyleName(StyleNames::ALERT_MESSAGE_ROLE);
    m_message->wordWrap = true;
    addItem(m_message);
    m_buttons = new ButtonGroup;
    m_buttons->addStyleName(StyleNames::ALERT_BUTTON_GROUP_ROLE);
    m_buttons->direction = ButtonGroup::Horizontal;
    addChild(m_buttons);
}

void Alert::setMessage(const QString &m)
{
    if (m_message)
        m_message->setText(m);
    invalidate();
    validate();
}

QSizeF Alert::measure()
{
    QSizeF s = Panel::measure();
    if (m_buttons)
        s.rheight() += m_buttons->height();
    return s;
}

void Alert::layoutContent()
{
    if (m_message) {
        m_message->clearExplicitSize();
        m_message->setWidth(std::max<qreal>(1, width() - padding.left() - padding.right()));
    }
    if (m_buttons) {
        m_buttons->setWidth(width());
        m_buttons->setPos(0, height() - m_buttons->height());
        // Set before the panel's own layout so content stays above the buttons. The padding only
        // grows: 20 with buttons 50 high becomes 50.
        padding.setBottom(std::max(padding.bottom(), m_buttons->height()));
    }
    Panel::layoutContent();
}
