#include "ui/navigation/LobbyNavigation.h"

#include "core/Global.h"
#include "ui/navigation/Screen.h"
#include "ui/navigation/ScreenNavigator.h"

ScreenNavigator *LobbyNavigation::navigator()
{
    // The registry knows the app's navigator only by a forward declaration; it is a
    // ScreenNavigator with nothing before it, so both share one address.
    return reinterpret_cast<ScreenNavigator *>(Global::screenNavigator);
}

Screen *LobbyNavigation::showScreen(const QString &id)
{
    ScreenNavigator *nav = navigator();
    return nav ? nav->showScreen(id) : nullptr;
}

QString LobbyNavigation::activeScreenID()
{
    ScreenNavigator *nav = navigator();
    return nav ? nav->activeScreenID() : QString();
}

Screen *LobbyNavigation::activeScreen()
{
    ScreenNavigator *nav = navigator();
    return nav ? nav->activeScreen() : nullptr;
}

void LobbyNavigation::skipNextTransition()
{
    if (Global::screenNavigatorTransition)
        Global::screenNavigatorTransition->skipNextTransition = true;
}
