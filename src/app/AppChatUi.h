#pragma once

#include "net/ChatUi.h"

// The chat client's view of the app: the effects player, the main tab bar's unread
// counter and the chat screens of Global::screenNavigator.
//
// The conversation and friend-list screens are reached by their invokable members:
// the conversation screen ("chat") offers `QString getUser()` and
// `void messageReceived(QVariantMap user, QVariantMap message)`, the friend list
// ("chatFriendList") `void statusChanged(QVariantMap user)`. A screen without them
// (a placeholder) is left alone.
class AppChatUi : public ChatUi
{
public:
    // The one instance, to hand to Chat::setUi().
    static AppChatUi *instance();

    void playMessageSound() override;
    bool hasTabBar() const override;
    QString chatCounterText() const override;
    // Writes the counter; the badge shows only while the count is above 0.
    void setChatCounterText(const QString &text) override;
    Shown shownScreen() const override;
    QString conversationUser() const override;
    void conversationMessageReceived(const QVariantMap &user, const QVariantMap &message) override;
    void friendListStatusChanged(const QVariantMap &user) override;
};
