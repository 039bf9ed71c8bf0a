/*
 * Lays a header across the top of a scroll container and reserves its height as top padding before
 * the base class lays out the content.
 */
#include "ui/Panel.h"

#include "ui/StyleNames.h"

Panel::Panel(QGraphicsItem *parent) : ScrollContainer(parent)
{
    m_header = new Header;
    m_header->addStyleName(StyleNames::HEADER_OF_PANEL_ROLE);
    addChild(m_header);
}

QSizeF Panel::measure()
{
    QSizeF s = ScrollContainer::measure();
    if (m_header)
        s = QSizeF(std::max(s.width(), m_header->width()), s.height() + m_header->height());
    return s;
}

void Panel::layoutContent()
{
    if (m_header) {
        m_header->setWidth(width());
        m_header->setPos(0, 0);
        // A top padding larger than the header is kept: 80 stays 80 above a header 60 high.
        padding.setTop(std::max(padding.top(), m_header->height()));
    }
    ScrollContainer::layoutContent();
}

