#pragma once

#include "ui/GroupedList.h"

// A group header of the chat friend list: the initial letter on a thin band, 20
// design units high.
class FriendStatusHeaderRenderer : public DefaultGroupedListHeaderOrFooterRenderer
{
    Q_OBJECT
public:
    explicit FriendStatusHeaderRenderer(QGraphicsItem *parent = nullptr);

protected:
    QSizeF measure() override;
};
