/*
 * Key codes and screen ids are turned into decisions here without any state; the caller carries
 * them out.
 */
#include "app/BackKey.h"

#include "app/Screens.h"

#include <Qt>

bool BackKey::isBackKey(int qtKey)
{
    return qtKey == Qt::Key_Back || qtKey == Qt::Key_Escape;
}

bool BackKey::isMenuKey(int qtKey)
{
    return qtKey == Qt::Key_Menu;
}

BackKey::Action BackKey::actionFor(const QString &activeScreenId)
{
    if (activeScreenId == Screens::HOME_SCREEN || activeScreenId == Screens::LOGIN_SCREEN)
        return Action::ExitAlert;
    if (activeScreenId == Screens::CHAT_SCREEN)
        return Action::ShowChatFriendList;
    // On other screens the back key does nothing.
    return Action::Nothing;
}

QList<int> BackKey::handledKeys(bool isIOS)
{
    QList<int> keys = {Qt::Key_Back, Qt::Key_Escape};
    // Elsewhere the list ends with the menu key, three keys in all.
    if (!isIOS)
        keys << Qt::Key_Menu;
    return keys;
}
