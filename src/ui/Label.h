#pragma once

#include "ui/TextFormat.h"
#include "ui/UiControl.h"

// A toolkit text label with a format and a disabled format; wraps words when asked.
// Line feeds always break lines; a text taller than the maximum height shows its
// whole lines only.
class Label : public UiControl
{
    Q_OBJECT
public:
    explicit Label(QGraphicsItem *parent = nullptr) : UiControl(parent) {}
    QString text() const { return m_text; }
    void setText(const QString &t) { m_text = t; invalidate(); validate(); }
    TextFormat textFormat = TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF);
    TextFormat disabledTextFormat;
    bool wordWrap = false;
    TextFormat currentFormat() const { return !isEnabled() && !disabledTextFormat.isNull() ? disabledTextFormat : textFormat; }

protected:
    QSizeF measure() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    int flags() const;
    QString displayText() const;
    QString m_text;
};
