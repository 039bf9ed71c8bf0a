#include "social/FriendRequestComfirmPopup.h"

FriendRequestComfirmPopup::FriendRequestComfirmPopup(FriendshipTable *table, const QString &userName,
                                                     const QString &photoPath, QGraphicsItem *parent)
    : FriendshipPopup(table, userName, photoPath, parent)
{
}
