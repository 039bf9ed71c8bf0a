/*
 * Chat requests are passed on to whatever the app has on screen, looked up again through Global at
 * each call and never kept. Calls for a chat screen go through activeScreenWithId() and then
 * offers(), so a different screen or one lacking the method receives nothing. The counter calls go
 * through hasTabBar() in the same way.
 */
#include "app/AppChatUi.h"

#include "app/LumpavetaScreenNavigator.h"
#include "app/Screens.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "social/ChatNotificationCounter.h"
#include "engine/sound/SoundManager.h"
#include "screens/MenuFooter.h"
#include "ui/navigation/Screen.h"

#include <QMetaMethod>

namespace {
// The active screen when it is the one registered under id.
Screen *activeScreenWithId(const QString &id)
{
    auto *nav = Global::screenNavigator;
    if (!nav || nav->activeScreenID() != id)
        return nullptr;
    return nav->activeScreen();
}

bool offers(const QObject *target, const char *signature)
{
    // indexOfMethod() gives -1 for an unknown method, and the normalized form makes spacing in the
    // signature irrelevant. A null target counts as offering nothing, which spares the callers a
    // check of their own.
    return target && target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}
} // namespace

AppChatUi *AppChatUi::instance()
{
    static AppChatUi ui;
    return &ui;
}

void AppChatUi::playMessageSound()
{
    SoundManager *player = Global::soundManager;
    if (!player || !player->soundIsAdded(SoundManager::SOUND_CHAT_MESSAGE)) {
        Debug::print(QStringLiteral("AppChatUi: no message sound to play"));
        return;
    }
    player->playSound(SoundManager::SOUND_CHAT_MESSAGE);
}

bool AppChatUi::hasTabBar() const
{
    // Both the bar and its counter must exist, since the two counter methods dereference them on
    // the strength of this test.
    return Global::tabBarMenuPrincipal && Global::tabBarMenuPrincipal->iconChatCount;
}

QString AppChatUi::chatCounterText() const
{
    return hasTabBar() ? Global::tabBarMenuPrincipal->iconChatCount->text() : QString();
}

void AppChatUi::setChatCounterText(const QString &text)
{
    if (!hasTabBar())
        return;
    // The badge shows itself only while the count is above 0.
    Global::tabBarMenuPrincipal->iconChatCount->setText(text);
}

ChatUi::Shown AppChatUi::shownScreen() const
{
    // With no navigator the id is null and the result is Other.
    const QString id = Global::screenNavigator ? Global::screenNavigator->activeScreenID() : QString();
    if (id == Screens::CHAT_FRIENDS_LIST_SCREEN)
        return Shown::ChatFriendList;
    if (id == Screens::CHAT_SCREEN)
        return Shown::Conversation;
    return Shown::Other;
}

QString AppChatUi::conversationUser() const
{
    Screen *screen = activeScreenWithId(Screens::CHAT_SCREEN);
    if (!offers(screen, "getUser()"))
        return {};
    QString user;
    // The direct call runs before invokeMethod() returns, so user is filled by the next line. A
    // queued call could not deliver a return value.
    QMetaObject::invokeMethod(screen, "getUser", Qt::DirectConnection, Q_RETURN_ARG(QString, user));
    return user;
}

void AppChatUi::conversationMessageReceived(const QVariantMap &user, const QVariantMap &message)
{
    Screen *screen = activeScreenWithId(Screens::CHAT_SCREEN);
    if (!offers(screen, "messageReceived(QVariantMap,QVariantMap)")) {
        Debug::print(QStringLiteral("AppChatUi: the conversation on screen takes no messages"));
        return;
    }
    QMetaObject::invokeMethod(screen, "messageReceived", Qt::DirectConnection, Q_ARG(QVariantMap, user),
                              Q_ARG(QVariantMap, message));
}

void AppChatUi::friendListStatusChanged(const QVariantMap &user)
{
    Screen *screen = activeScreenWithId(Screens::CHAT_FRIENDS_LIST_SCREEN);
    if (!offers(screen, "statusChanged(QVariantMap)"))
        return;
    QMetaObject::invokeMethod(screen, "statusChanged", Qt::DirectConnection, Q_ARG(QVariantMap, user));
}
