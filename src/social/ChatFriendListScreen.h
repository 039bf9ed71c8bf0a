#pragma once

#include "ui/GroupedList.h"
#include "ui/navigation/Screen.h"

#include <QPointer>
#include <QVariantList>

class Button;
class Header;
class Image;
class Quad;
class RoundImageLoader;
class TextField;

// The friends who are online on the chat server, grouped by the initial of their
// user name, each with its presence; a friend opens the private chat, the cog the
// status screen.
class ChatFriendListScreen : public Screen
{
    Q_OBJECT
public:
    explicit ChatFriendListScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    // What the friends' reply becomes: the groups of the online friends, in the order
    // their first member comes in the list sorted by user name, and their count.
    struct Grouping {
        QList<GroupedList::Group> groups;
        int onlineCount = 0;
    };
    static Grouping groupFriends(const QVariantList &friends);

    // The chat client's news of a friend's status: the list keeps the statuses it
    // was loaded with.
    Q_INVOKABLE void statusChanged(const QVariantMap &user) { Q_UNUSED(user); }

    void friendsArrived(const QVariant &reply);

    Header *header() const { return m_header; }
    GroupedList *list() const { return m_list; }
    int onlineCount() const { return m_onlineCount; }
    // The empty-state text, empty while none is shown.
    QString emptyText() const;

private:
    void requestFriends();
    void showEmptyState(const QString &picture, const QString &text);
    void rowTriggered(const QVariantMap &item);

    Quad *m_background = nullptr;
    Header *m_header = nullptr;
    Button *m_cog = nullptr;
    RoundImageLoader *m_photo = nullptr;
    GroupedList *m_list = nullptr;
    QList<GroupedList::Group> m_groups;
    int m_onlineCount = 0;
    Image *m_emptyIcon = nullptr;
    TextField *m_emptyText = nullptr;
    QMetaObject::Connection m_connected;
};
