#pragma once

#include "ui/DefaultListItemRenderer.h"

class RankingUserItem;

// The ranking list's row: one RankingUserItem and no label of its own. An item
// carries "position", "avatarUrl", "user" and "score" (already formatted).
class RankingListItemRenderer : public DefaultListItemRenderer
{
    Q_OBJECT
public:
    explicit RankingListItemRenderer(QGraphicsItem *parent = nullptr);
    void setData(const QVariantMap &d) override;
    RankingUserItem *userItem() const { return m_item; }

protected:
    QSizeF measure() override;

private:
    RankingUserItem *m_item = nullptr;
};
