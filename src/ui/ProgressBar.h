#pragma once

#include "ui/UiControl.h"

// A bar filled in proportion to value between minimum and maximum.
class ProgressBar : public UiControl
{
    Q_OBJECT
public:
    explicit ProgressBar(QGraphicsItem *parent = nullptr) : UiControl(parent) {}
    qreal minimum = 0;
    qreal maximum = 1;
    qreal value() const { return m_value; }
    void setValue(qreal v);
    Skin backgroundDisabledSkin;
    Skin fillSkin;
    Skin fillDisabledSkin;
    // The fill's rectangle at the current value (at least the fill skin's width).
    QRectF fillRect() const;

protected:
    QSizeF measure() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    qreal m_value = 0;
};
