#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class Screen;
class ScreenNavigator;
class Sprite;

// How the social screens reach the app's navigator and the main tab bar: the app
// hands over its navigator once (install), and the screens show each other by id.
// Opening a conversation with a chosen friend is kept here, in one place.
class SocialNavigation
{
public:
    SocialNavigation() = delete;

    // Registers the social screens on nav (replacing what stood under their ids) and
    // keeps nav for show(). appKey picks the ranking screen of the edition.
    static void install(ScreenNavigator *nav, const QString &appKey);
    static void setNavigator(ScreenNavigator *nav);
    static ScreenNavigator *navigator();

    // Shows a new instance of the screen of id; null without a navigator.
    static Screen *show(const QString &id);
    // Shows "chat" and hands it the friend item ("user", "avatarUrl", "status").
    static Screen *openChat(const QVariantMap &friendItem);

    // Where the main tab bar is found (it is made after the screens are registered);
    // without it the screens show no tab bar.
    static void setTabBar(std::function<Sprite *()> tabBar);
    // The main tab bar: shown or hidden, with a tab selected, and its height (0
    // while it is absent or hidden).
    static void showTabBar(bool visible, int selectedTab = -1);
    static qreal tabBarHeight();
};
