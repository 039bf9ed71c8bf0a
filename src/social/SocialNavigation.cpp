/*
 * Keeps the navigator and a way to find the main tab bar in file-wide variables, so that the
 * social screens can reach both through static calls. Install registers a factory per screen id,
 * and show and openChat then ask the navigator for those ids. Calls made while the navigator or
 * the bar is absent do nothing and return null or 0.
 */
#include "social/SocialNavigation.h"

#include "core/Global.h"
#include "engine/Sprite.h"
#include "social/ChatConfigurationScreen.h"
#include "social/ChatFriendListScreen.h"
#include "social/ChatScreen.h"
#include "social/FriendsScreen.h"
#include "social/RankingScreen.h"
#include "social/RankingTrancaScreen.h"
#include "ui/TabBar.h"
#include "ui/navigation/ScreenNavigator.h"

// A QPointer turns null when the navigator is destroyed, so show and openChat then return null
// instead of using a dead object.
static QPointer<ScreenNavigator> s_nav;
static std::function<Sprite *()> s_tabBar;

void SocialNavigation::setTabBar(std::function<Sprite *()> tabBar)
{
    s_tabBar = std::move(tabBar);
}

void SocialNavigation::install(ScreenNavigator *nav, const QString &appKey)
{
    setNavigator(nav);
    if (!nav)
        return;
    const bool tranca = appKey == QLatin1String("T");
    // The edition flag is captured by value, since the factory runs long after install has
    // returned.
    nav->addScreen(QStringLiteral("ranking"), [tranca]() -> Screen * {
        if (tranca)
            return new RankingTrancaScreen;
        return new RankingScreen;
    });
    nav->addScreen(QStringLiteral("friends"), [] { return new FriendsScreen; });
    nav->addScreen(QStringLiteral("chatFriendList"), [] { return new ChatFriendListScreen; });
    nav->addScreen(QStringLiteral("chatConfigScreen"), [] { return new ChatConfigurationScreen; });
    // The conversation is shown with its friend item as the parameters.
    nav->addScreen(QStringLiteral("chat"), [](const QVariant &friendItem) -> Screen * {
        auto *chat = new ChatScreen;
        // Opened through show, the chat gets no friend item and init is not called.
        if (friendItem.isValid())
            chat->init(friendItem.toMap());
        return chat;
    });
}

void SocialNavigation::setNavigator(ScreenNavigator *nav)
{
    s_nav = nav;
}

ScreenNavigator *SocialNavigation::navigator()
{
    return s_nav;
}

Screen *SocialNavigation::show(const QString &id)
{
    return s_nav ? s_nav->showScreen(id) : nullptr;
}

Screen *SocialNavigation::openChat(const QVariantMap &friendItem)
{
    return s_nav ? s_nav->showScreen(QStringLiteral("chat"), friendItem) : nullptr;
}

// A negative selectedTab, the default, changes only the visibility.
void SocialNavigation::showTabBar(bool visible, int selectedTab)
{
    Sprite *bar = s_tabBar ? s_tabBar() : nullptr;
    if (!bar)
        return;
    bar->setVisible(visible);
    // The bar follows the screen shown; selecting the tab of the screen already shown
    // leaves the navigator where it is.
    if (auto *tabs = qobject_cast<TabBar *>(bar); tabs && selectedTab >= 0)
        tabs->setSelectedIndex(selectedTab);
}

// The bar is looked up anew on each call, so screens should ask again whenever they lay themselves
// out.
qreal SocialNavigation::tabBarHeight()
{
    Sprite *bar = s_tabBar ? s_tabBar() : nullptr;
    if (!bar || !bar->isVisible())
        return 0;
    return bar->height();
}
