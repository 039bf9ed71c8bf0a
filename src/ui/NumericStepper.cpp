/*
 * Keeps a number within a range and shows it in a text input between two buttons. Both buttons go
 * through setValue, which clamps, updates the text and emits changed, while measure and
 * layoutContent treat the three children as one row.
 */
#include "ui/NumericStepper.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"
#include "ui/TextInput.h"

NumericStepper::NumericStepper(QGraphicsItem *parent) : UiControl(parent)
{
    m_dec = new Button;
    m_dec->addStyleName(StyleNames::NUMERIC_STEPPER_DECREMENT_ROLE);
    m_inc = new Button;
    m_inc->addStyleName(StyleNames::NUMERIC_STEPPER_INCREMENT_ROLE);
    m_input = new TextInput;
    m_input->addStyleName(StyleNames::NUMERIC_STEPPER_TEXT_INPUT_ROLE);
    // Written by hand because setValue(0) returns early while m_value is still 0.
    m_input->setText(QStringLiteral("0"));
    addChild(m_dec);
    addChild(m_input);
    addChild(m_inc);
    connect(m_dec, &Button::triggered, this, [this] { setValue(m_value - step); });
    connect(m_inc, &Button::triggered, this, [this] { setValue(m_value + step); });
}

void NumericStepper::setValue(qreal v)
{
    // std::clamp needs an upper bound not below the lower one, so a maximum under the minimum
    // counts as the minimum. With maximum 10 and step 3, a press of "+" at 9 gives 10.
    v = std::clamp(v, minimum, std::max(minimum, maximum));
    if (v == m_value)
        return;
    m_value = v;
    if (m_input)
        m_input->setText(QString::number(v));
    emit changed();
}

QSizeF NumericStepper::measure()
{
    qreal w = 0, h = 0;
    for (UiControl *c : {static_cast<UiControl *>(m_dec.data()), static_cast<UiControl *>(m_input.data()), static_cast<UiControl *>(m_inc.data())}) {
        if (!c)
            continue;
        // Each child is validated before its size is read; the widths add up and the tallest child
        // sets the height.
        c->validate();
        w += c->width();
        h = std::max(h, c->height());
    }
    return {w, h};
}

void NumericStepper::layoutContent()
{
    if (!m_dec || !m_inc || !m_input)
        return;
    m_dec->setPos(0, (height() - m_dec->height()) / 2);
    m_input->setPos(m_dec->width(), (height() - m_input->height()) / 2);
    m_inc->setPos(m_dec->width() + m_input->width(), (height() - m_inc->height()) / 2);
}
