/*
 * Runs the bottom tab bar and turns a change of tab into a change of screen. init() fills the bar,
 * hangs the unread badge on the chat tab and only then listens for changes, each of which
 * onTabChanged() maps to a screen id. While on the stage the bar follows its size, and each layout
 * puts the badge back beside the chat picture.
 */
#include "screens/MenuFooter.h"

#include "core/Global.h"
#include "engine/Stage.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/UiAssets.h"
#include "ui/navigation/LobbyNavigation.h"
#include "social/ChatNotificationCounter.h"

namespace {
struct TabPicture {
    const char *name;
    qreal width, height; // design units
};
// The order must follow the TAB_ constants: init() adds the tabs in this order, and
// layoutContent() looks up the chat picture by TAB_CHAT.
const TabPicture kTabs[] = {
    {"icon_lobby", 28, 26},
    {"icon_ranking", 28, 26},
    {"icon_friends", 41, 27},
    {"icon_chat", 37, 27},
};
} // namespace

MenuFooter::MenuFooter(QGraphicsItem *parent) : TabBar(parent)
{
    setName(QStringLiteral("MenuFooter"));
}

QString MenuFooter::screenIdOf(int tab)
{
    switch (tab) {
    case TAB_HOME:
        return QStringLiteral("home");
    case TAB_RANKING:
        return QStringLiteral("ranking");
    case TAB_FRIENDS:
        return QStringLiteral("friends");
    case TAB_CHAT:
        return QStringLiteral("chatFriendList");
    default:
        // An empty id tells onTabChanged() to show no screen.
        return QString();
    }
}

void MenuFooter::init()
{
    const qreal SF = Global::SCALEFACTOR;
    QList<Tab> tabs;
    for (const TabPicture &t : kTabs) {
        const QString name = QString::fromLatin1(t.name);
        tabs << Tab{QString(), Skin::plain(name, UiAssets::texture(name)).withSize(t.width * SF, t.height * SF)};
    }
    // Selects the first tab before listening, so building the bar shows no screen.
    setTabs(tabs);
    // The badge is a child of the chat button, so it can be added only after setTabs() has made
    // the buttons.
    iconChatCount = new ChatNotificationCounter;
    if (Button *chatTab = this->tabs().value(TAB_CHAT))
        chatTab->addChild(iconChatCount);
    // A second link would run onTabChanged() twice for each change, so a repeated init() does not
    // connect again.
    if (!m_listening) {
        m_listening = true;
        connect(this, &TabBar::changed, this, &MenuFooter::onTabChanged);
    }
    resize();
}

void MenuFooter::onTabChanged()
{
    ButtonFactory::playClick();
    const int tab = selectedIndex();
    if (tab == TAB_CHAT && iconChatCount)
        iconChatCount->setText(QStringLiteral("0"));
    const QString id = screenIdOf(tab);
    // A screen selecting its own tab while it is shown asks for itself: it stays.
    if (!id.isEmpty() && id != LobbyNavigation::activeScreenID())
        LobbyNavigation::showScreen(id);
}

void MenuFooter::onAddedToStage()
{
    TabBar::onAddedToStage();
    // The first layer is kept when the bar is later added elsewhere, since putBackOnLayer()
    // returns the bar to it.
    if (!m_layer)
        m_layer = parentSprite();
    resize();
    if (Stage *stage = Stage::current()) {
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void MenuFooter::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
    TabBar::onRemovedFromStage();
}

void MenuFooter::resize()
{
    // With a scale factor of 2 and a height of 960 the bar is 90 high and starts at 870.
    const qreal h = BAR_HEIGHT * Global::SCALEFACTOR;
    setSize(Global::WIDTH, h);
    setPos(0, Global::HEIGHT - h);
    invalidate();
    validate();
}

void MenuFooter::layoutContent()
{
    TabBar::layoutContent();
    // The badge sits at the top left corner of the chat picture.
    Button *chatTab = tabs().value(TAB_CHAT);
    if (!chatTab || !iconChatCount)
        return;
    const qreal SF = Global::SCALEFACTOR;
    const qreal iconW = kTabs[TAB_CHAT].width * SF, iconH = kTabs[TAB_CHAT].height * SF;
    // With a scale factor of 1 and a tab of 80 by 45, the picture of 37 by 27 starts at (21.5, 9)
    // and the badge at (15.5, 3).
    iconChatCount->setPos((chatTab->width() - iconW) / 2 - 6 * SF, (chatTab->height() - iconH) / 2 - 6 * SF);
}

void MenuFooter::putBackOnLayer()
{
    // A bar that still has a parent stays where it is.
    if (!parentItem() && m_layer)
        m_layer->addChild(this);
}
