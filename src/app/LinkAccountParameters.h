#pragma once

#include <QString>

// What the social login hands to the account-link screen: the network's identity of
// the user and the screen its back button returns to. The portal UI fills it right
// before it shows "linkAccountScreen"; the screen reads it when it is built.
class LinkAccountParameters
{
public:
    LinkAccountParameters() = delete;

    static inline int networkId = 0;
    static inline QString networkUserId;
    static inline QString networkUserEmail;
    // The screen id the link screen's back button shows.
    static inline QString backScreenName = QStringLiteral("gameType");

    static void set(int id, const QString &userId, const QString &email, const QString &back)
    {
        networkId = id;
        networkUserId = userId;
        networkUserEmail = email;
        backScreenName = back.isEmpty() ? QStringLiteral("gameType") : back;
    }
};
