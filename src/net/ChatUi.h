#pragma once

#include <QString>
#include <QVariantMap>

// What the chat client needs of the screens: the message sound, the unread counter of
// the main tab bar, and the chat screens that may be showing. The app installs one with
// Chat::setUi(); without one the client only logs.
class ChatUi
{
public:
    enum class Shown {
        Other,          // any screen but the two below
        ChatFriendList, // the chat friend list
        Conversation,   // a private conversation
    };

    virtual ~ChatUi() = default;

    // The sound "chatMessage" on the sound player.
    virtual void playMessageSound() = 0;
    // The main tab bar's chat counter; hasTabBar() is false while there is no tab bar.
    virtual bool hasTabBar() const = 0;
    virtual QString chatCounterText() const = 0;
    virtual void setChatCounterText(const QString &text) = 0;

    virtual Shown shownScreen() const = 0;
    // The friend of the conversation on screen (empty when none is shown).
    virtual QString conversationUser() const = 0;
    // The conversation on screen adds a received message.
    virtual void conversationMessageReceived(const QVariantMap &user, const QVariantMap &message) = 0;
    // The friend list on screen shows a friend's new status.
    virtual void friendListStatusChanged(const QVariantMap &user) = 0;
};
