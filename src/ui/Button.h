#pragma once

#include "ui/StateSelector.h"
#include "ui/TextFormat.h"
#include "ui/UiControl.h"

// The toolkit button: a skin per state (and selected flag) behind an optional icon and
// label. A tap released on it triggers it; a toggle button also flips its selection.
class Button : public UiControl
{
    Q_OBJECT
public:
    enum IconPosition { IconLeft, IconRight, IconTop, IconBottom };
    enum HorizontalAlign { AlignLeft, AlignCenter, AlignRight };

    explicit Button(QGraphicsItem *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &l);

    StateSelector<Skin> stateToSkin;
    StateSelector<Skin> stateToIcon;
    StateSelector<TextFormat> labelFormats;
    // Skins drawn at this size when the control has no size of its own.
    QSizeF skinSize;

    IconPosition iconPosition = IconLeft;
    HorizontalAlign horizontalAlign = AlignCenter;
    qreal gap = 0;       // INFINITY pushes the icon to the far side
    bool snapIconToPixels = false;

    bool isToggle = false;
    bool isSelected() const { return m_selected; }
    void setSelected(bool s);

    ControlState currentState() const;
    // What is shown now.
    Skin currentSkin() const;
    Skin currentIcon() const;
    TextFormat currentLabelFormat() const;

    // Simulated input (also used by keyboard and tests).
    void press();
    void release(bool inside = true);

signals:
    void triggered();
    void changed();

protected:
    QSizeF measure() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;
    void onTouch(TouchEvent &e) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override;
    QSizeF labelSize() const;
    QRectF labelRect() const;
    QRectF iconRect() const;

private:
    QString m_label;
    bool m_selected = false;
    bool m_down = false;
    bool m_hover = false;
    bool m_tracking = false;
};
