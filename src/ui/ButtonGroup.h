#pragma once

#include "ui/UiControl.h"

#include <QList>
#include <QPointer>
#include <functional>

class Button;

// One button of a button group (or of a popup's button row).
struct ButtonGroupItem
{
    QString label;
    std::function<void()> triggered;
    bool isEnabled = true;
};

// A row (or column) of buttons built from item records. Buttons carry the role
// style name, or customButtonStyleName when one is set.
class ButtonGroup : public UiControl
{
    Q_OBJECT
public:
    enum Direction { Horizontal, Vertical };
    explicit ButtonGroup(QGraphicsItem *parent = nullptr);

    void setItems(const QList<ButtonGroupItem> &items);
    const QList<ButtonGroupItem> &items() const { return m_items; }
    QList<Button *> buttons() const;

    Direction direction = Vertical;
    qreal gap = 0;
    bool distributeButtonSizes = true;
    QString customButtonStyleName;
    // Runs on each new button after it is made.
    std::function<void(Button *, const ButtonGroupItem &)> buttonInitializer;

signals:
    // A button was triggered: its index.
    void triggered(int index);

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onAddedToStage() override;

private:
    void rebuild();
    QList<ButtonGroupItem> m_items;
    QList<QPointer<Button>> m_buttons;
};
