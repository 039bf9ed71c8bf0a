/*
 * Joins one label to the scroller; the label alone holds the text.
 */
#pragma once

#include "ui/Label.h"
#include "ui/Scroller.h"

#include <QPointer>

// A long text that scrolls vertically inside its paddings.
class ScrollText : public Scroller
{
    Q_OBJECT
public:
    explicit ScrollText(QGraphicsItem *parent = nullptr);
    QString text() const { return m_label ? m_label->text() : QString(); }
    void setText(const QString &t);
    // Copied to the label at each layout, so a change shows after the next one.
    TextFormat textFormat = TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF);
    Label *label() const { return m_label; }

protected:
    void layoutContent() override;

private:
    QPointer<Label> m_label;
};
