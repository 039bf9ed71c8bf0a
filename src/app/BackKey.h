#pragma once

#include <QList>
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
    // The keys the running app handles: the back keys, and the menu key where it turns
    // the display (not on iOS or the desktop).
    static QList<int> handledKeys(bool isIOS);
};
