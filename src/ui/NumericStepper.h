#pragma once

#include "ui/UiControl.h"

#include <QPointer>

class Button;
class TextInput;

// A number with a "-" button on its left and a "+" button on its right.
class NumericStepper : public UiControl
{
    Q_OBJECT
public:
    explicit NumericStepper(QGraphicsItem *parent = nullptr);
    qreal minimum = 0, maximum = 10, step = 1;
    qreal value() const { return m_value; }
    void setValue(qreal v);
    Button *decrementButton() const { return m_dec; }
    Button *incrementButton() const { return m_inc; }
    TextInput *textInput() const { return m_input; }

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;

private:
    QPointer<Button> m_dec, m_inc;
    QPointer<TextInput> m_input;
    qreal m_value = 0;
};
