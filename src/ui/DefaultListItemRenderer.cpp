/*
 * Turns a data map into a drawn list row: setData() reads label, accessory text and icon through
 * the three field names, and paint() lets Button draw the row before adding the accessory at its
 * right end. The field names and iconLoader are read only in setData(), so they have to be set
 * before it is called.
 */
#include "ui/DefaultListItemRenderer.h"

#include "ui/UiAssets.h"

#include <QFontMetricsF>
#include <QPainter>

DefaultListItemRenderer::DefaultListItemRenderer(QGraphicsItem *parent) : Button(parent)
{
    isToggle = true;
    horizontalAlign = AlignLeft;
}

void DefaultListItemRenderer::setData(const QVariantMap &d)
{
    m_data = d;
    setLabel(d.value(labelField).toString());
    m_accessoryText = d.value(accessoryLabelField).toString();
    const QString icon = d.value(iconField).toString();
    // Without an icon name, stateToIcon keeps whatever it held.
    if (!icon.isEmpty()) {
        stateToIcon.clear();
        stateToIcon.setDefault(iconLoader ? iconLoader(icon) : Skin::plain(icon, UiAssets::texture(icon)));
    }
    update();
}

void DefaultListItemRenderer::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    // A selectedIcon replaces the data's icon at each paint, since the selection may have changed
    // in between.
    if (!selectedIcon.isNull()) {
        stateToIcon.clear();
        if (isSelected())
            stateToIcon.setDefault(selectedIcon);
        else if (keepIconPlace)
            stateToIcon.setDefault(Skin::rect(0, selectedIcon.naturalSize().width(), selectedIcon.naturalSize().height(), 0));
    }
    Button::paint(p, o, w);
    const QRectF c = drawnRect().marginsRemoved(padding);
    // The picture wins over the text when both are set.
    if (!accessorySkin.isNull()) {
        const QSizeF s = accessorySkin.naturalSize();
        accessorySkin.paint(p, QRectF(QPointF(c.right() - s.width(), c.center().y() - s.height() / 2), s));
    } else if (!m_accessoryText.isEmpty()) {
        p->setFont(accessoryLabelFormat.toFont());
        p->setPen(accessoryLabelFormat.color);
        p->drawText(c, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_accessoryText);
    }
}
