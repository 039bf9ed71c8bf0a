#pragma once

#include "ui/TextFormat.h"
#include "ui/UiControl.h"

#include <QPointer>
#include <functional>

class Button;

// An on/off switch: a thumb that slides along a single track. A tap flips it.
class ToggleSwitch : public UiControl
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QGraphicsItem *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool s);

    QString onText = QStringLiteral("ON");
    QString offText = QStringLiteral("OFF");
    TextFormat defaultLabelFormat;
    TextFormat onLabelFormat;

    // Makers of the thumb and the track; the switch takes the button over.
    std::function<Button *()> thumbFactory;
    std::function<Button *()> trackFactory;
    Button *thumb() const { return m_thumb; }
    Button *track() const { return m_track; }
    // Builds the thumb and the track anew from the makers.
    void rebuildParts();

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onTouch(TouchEvent &e) override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QPointer<Button> m_thumb;
    QPointer<Button> m_track;
    bool m_selected = false;
};
