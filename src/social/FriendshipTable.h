#pragma once

#include <QString>

class QObject;

// What the friendship popups need of the table they were opened at: a way to answer
// the game server, and the table's lifetime (a popup goes with its table).
class FriendshipTable
{
public:
    virtual ~FriendshipTable() = default;
    // Tells the game server that the friendship of userName is accepted (sent only
    // while the table's room connection is open).
    virtual void confirmFriendRequest(const QString &userName) = 0;
    // The table screen: when it is destroyed, its popups are taken away.
    virtual QObject *tableObject() = 0;
};
