#pragma once

#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/Panel.h"

// The toolkit's alert: a panel with a title, a message and a button group.
class Alert : public Panel
{
    Q_OBJECT
public:
    explicit Alert(QGraphicsItem *parent = nullptr);
    Label *message() const { return m_message; }
    ButtonGroup *buttonGroup() const { return m_buttons; }
    void setMessage(const QString &m);

protected:
    void layoutContent() override;
    QSizeF measure() override;

private:
    QPointer<Label> m_message;
    QPointer<ButtonGroup> m_buttons;
};
