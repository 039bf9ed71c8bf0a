/*
 * Shows wrapped text as the scroller's content, fitted to the viewport's width so that it grows
 * downwards.
 */
#include "ui/ScrollText.h"

ScrollText::ScrollText(QGraphicsItem *parent) : Scroller(parent)
{
    horizontalScrollPolicy = ScrollOff;
    m_label = new Label;
    m_label->wordWrap = true;
    content()->addChild(m_label);
}

void ScrollText::setText(const QString &t)
{
    if (m_label)
        m_label->setText(t);
    invalidate();
    validate();
}

void ScrollText::layoutContent()
{
    if (m_label) {
        m_label->textFormat = textFormat;
        m_label->clearExplicitSize();
        // At least 1, as paddings wider than the control would leave no width.
        m_label->setWidth(std::max<qreal>(1, viewPort().width()));
    }
    Scroller::layoutContent();
}
