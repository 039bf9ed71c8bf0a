#pragma once

#include <QString>

// What a key press means to the shell: the back key (Qt's back key, and Escape on the
// desktop) and the menu key, and what the back key does on each screen.
class BackKey
{
public:
    enum class Action { Nothing, ExitAlert, ShowChatFriendList };

    static bool isBackKey(int qtKey);
    static bool isMenuKey(int qtKey);
    static Action actionFor(const QString &activeScreenId);
};
