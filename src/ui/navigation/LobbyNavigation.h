#pragma once

#include <QString>

class Screen;
class ScreenNavigator;

// The screens' way to the app's navigator (Global::screenNavigator) without reaching up
// into the app shell: its navigator derives from ScreenNavigator alone.
class LobbyNavigation
{
public:
    LobbyNavigation() = delete;

    static ScreenNavigator *navigator();
    // Shows the screen of id; null when there is no navigator or no such screen.
    static Screen *showScreen(const QString &id);
    static QString activeScreenID();
    static Screen *activeScreen();
    // Makes the next change of screen instant.
    static void skipNextTransition();
};
