/*
 * Turns each item map of the ranking list into calls on one RankingUserItem, which does the
 * drawing, while the base class still receives the item.
 */
#include "social/RankingListItemRenderer.h"

#include "core/Global.h"
#include "social/RankingUserItem.h"

RankingListItemRenderer::RankingListItemRenderer(QGraphicsItem *parent) : DefaultListItemRenderer(parent)
{
    // Ranking items carry no such key, so the base class finds neither label nor icon to show.
    labelField = QStringLiteral("\x01none");
    iconField = QStringLiteral("\x01none");
    m_item = new RankingUserItem(this);
    m_item->setTouchable(false);
}

QSizeF RankingListItemRenderer::measure()
{
    return QSizeF(Global::WIDTH, 30 * Global::SCALEFACTOR);
}

void RankingListItemRenderer::setData(const QVariantMap &d)
{
    DefaultListItemRenderer::setData(d);
    if (d.isEmpty()) {
        // A row without an item shows no texts and keeps its picture.
        m_item->setTexts(QString(), QString(), QString());
        return;
    }
    const QString position = d.value(QStringLiteral("position")).toString();
    m_item->setTexts(position, d.value(QStringLiteral("user")).toString(), d.value(QStringLiteral("score")).toString());
    bool number = false;
    const int n = position.toInt(&number);
    // Odd positions are shaded: 1 and 3, not 2. A position that isn't a number stays unshaded.
    m_item->setShaded(number && n % 2 != 0);
    m_item->updateImage(d.value(QStringLiteral("avatarUrl")).toString());
}
