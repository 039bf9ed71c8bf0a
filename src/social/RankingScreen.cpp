/*
 * Shows the friends or the general ranking of one game, chosen with two tab bars. A tab change
 * leads to buildRanking, which takes the data from the cache in Global or requests the friends
 * ranking, and hands it to the callback of that ranking. The callback fills an empty cache and
 * goes on to fill only if its tab is still selected. Fill picks the block of the current game and
 * turns its entries into list items. Because the callbacks read the tab bar and the list,
 * initialize has to run before them.
 */
#include "social/RankingScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/sound/SoundManager.h"
#include "net/services/SiteServices.h"
#include "social/PortalPicture.h"
#include "social/RankingListItemRenderer.h"
#include "social/SocialNavigation.h"
#include "ui/Button.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/List.h"
#include "ui/TabBar.h"
#include "ui/UiAssets.h"

#include <QPointer>
#include <cmath>

RankingScreen::RankingScreen(QGraphicsItem *parent) : Screen(parent) {}

// Registers the looks of the two tab bars under the names that initialize assigns to
// customTabName; the strings must stay equal in both places. It runs before the bars are made, so
// that their buttons can find the styles. Without a theme nothing is registered.
void RankingScreen::registerStyles()
{
    LumPavetaMobileTheme *theme = Global::theme;
    if (!theme)
        return;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    theme->setInitializerForClass<Button>(
        [tf](Button *b) {
            const QRectF grid(19, 19, 50, 50);
            b->stateToSkin.clear();
            b->stateToSkin.setDefault(Skin::scale9(QStringLiteral("btn_tab_down"), UiAssets::texture(QStringLiteral("btn_tab_down")), grid));
            b->stateToSkin.setDefaultSelected(Skin::scale9(QStringLiteral("btn_tab_selected"),
                                                           UiAssets::texture(QStringLiteral("btn_tab_selected")), grid));
            const TextFormat f(QStringLiteral("SourceSansPro"), 14 * Global::SCALEFACTOR, 0xFFFFFF, false, Qt::AlignCenter);
            b->labelFormats.clear();
            b->labelFormats.setDefault(f);
            b->labelFormats.setDefaultSelected(f);
            Q_UNUSED(tf);
        },
        QStringLiteral("tabbar-ranktype"));
    theme->setInitializerForClass<Button>(
        [tf](Button *b) {
            const QRectF grid(20 * tf, 20 * tf, 20 * tf, 10 * tf);
            b->stateToSkin.clear();
            b->stateToSkin.setDefault(Skin::scale9(QStringLiteral("btn_aba_down"), UiAssets::texture(QStringLiteral("btn_aba_down")), grid));
            b->stateToSkin.setDefaultSelected(Skin::scale9(QStringLiteral("btn_aba"), UiAssets::texture(QStringLiteral("btn_aba")), grid));
        },
        QStringLiteral("tabbar-game"));
}

void RankingScreen::initialize()
{
    registerStyles();
    const qreal s = Global::SCALEFACTOR;
    m_background = new Quad(Global::WIDTH, Global::HEIGHT, Qt::white, this);
    SocialNavigation::showTabBar(true, 1);

    tabBarRankingType = new TabBar;

    addChild(tabBarRankingType);
    tabBarRankingType->customTabName = QStringLiteral("tabbar-ranktype");
    tabBarRankingType->setLabels({QStringLiteral("Ranking Amigos"), QStringLiteral("Ranking Geral")});
    // The selection is set before changed is connected. Otherwise a signal from here could reach
    // buildRanking while rankingList is still null.
    tabBarRankingType->setSelectedIndex(RANKING_ALL);
    tabBarRankingType->setHeight(45 * s);
    connect(tabBarRankingType, &TabBar::changed, this, &RankingScreen::tabsChanged);

    if (hasGameTabs()) {
        tabBarGameList = new TabBar;
        addChild(tabBarGameList);
        tabBarGameList->customTabName = QStringLiteral("tabbar-game");
        QList<TabBar::Tab> tabs;
        for (const char *logo : {"display_logo_buraco", "display_logo_buraco_fechado", "display_logo_buraco_stbl"}) {
            const QString name = QString::fromLatin1(logo);
            tabs << TabBar::Tab{QString(), Skin::plain(name, UiAssets::texture(name)).withSize(79 * s, 38 * s)};
        }
        tabBarGameList->setTabs(tabs);
        tabBarGameList->setSelectedIndex(BURACO);
        tabBarGameList->setHeight(60 * s);
        connect(tabBarGameList, &TabBar::changed, this, &RankingScreen::tabsChanged);
    }

    rankingList = new List;

    addChild(rankingList);
    rankingList->isSelectable = false;
    rankingList->gap = 30 * s;
    rankingList->layoutPadding = QMarginsF(0, 5 * s, 5 * s, 5 * s);
    // The list makes its rows through this factory, so the keys written in fill must be those
    // RankingListItemRenderer reads.
    rankingList->itemRendererFactory = [] { return new RankingListItemRenderer; };

    // Position and size come first, then the content. The first ranking shown is the general one,
    // matching the tab selected above.
    relayout();
    buildRanking(tabBarRankingType->selectedIndex(), BURACO);
}

// May be called before initialize has made the controls; rankingList is the last of them, so its
// presence means that the others can be used too.
void RankingScreen::relayout()
{
    if (!rankingList)
        return;
    const qreal s = Global::SCALEFACTOR;
    m_background->setSize(Global::WIDTH, Global::HEIGHT);
    tabBarRankingType->setWidth(Global::WIDTH);
    tabBarRankingType->setPos(0, 0);
    // The list starts below the bars: at 45 units with the type tabs alone, at 105 when the game
    // tabs are there as well.
    qreal top = 45 * s;
    if (tabBarGameList) {
        tabBarGameList->setWidth(Global::WIDTH);
        tabBarGameList->setPos(0, top);
        top += 60 * s;
    }
    rankingList->setPos(0, top);
    // The list ends above the main tab bar, which counts as 0 high while hidden. The lower bound
    // keeps a very low window from giving a negative height.
    rankingList->setSize(Global::WIDTH, std::max<qreal>(0, Global::HEIGHT - top - SocialNavigation::tabBarHeight()));
}

void RankingScreen::tabsChanged()
{
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    // An edition without game tabs passes 0, which is BURACO; its gameLetter decides which block
    // that means.
    buildRanking(tabBarRankingType->selectedIndex(), tabBarGameList ? tabBarGameList->selectedIndex() : 0);
}

// Maps a tab index to the gameType letter used in the ranking data. An unknown index is treated as
// BURACO.
QString RankingScreen::gameLetter(int game) const
{
    switch (game) {
    case BURACO_FECHADO:
        return QStringLiteral("F");
    case BURACO_STBL:
        return QStringLiteral("S");
    default:
        return QStringLiteral("B");
    }
}

void RankingScreen::buildRanking(int typeRanking, int game)
{
    rankingList->scrollToPosition(0, 0);
    // Stored before either callback runs, because fill takes the game from here. A friends reply
    // that arrives after another game tab was chosen is therefore shown for the newer choice.
    currentGame = game;
    if (typeRanking == RANKING_FRIENDS) {
        // A cached ranking is shown at once without a request. It holds the blocks of the
        // different games, so changing the game only filters it anew.
        if (Global::friendRankingList.isValid()) {
            friendRankingCallBack(Global::friendRankingList);
            return;
        }
        if (!Global::siteService)
            return;
        QPointer<RankingScreen> self(this);
        Global::siteService->getFriendRankListObject([self](const PortalReply &reply) {
            // A reply that comes after the screen has gone changes nothing on screen;
            // the client has already kept it for the next visit.
            if (self && reply.success())
                self->friendRankingCallBack(reply.parsed());
        });
        return;
    }
    if (Global::rankingList.isValid()) {
        rankingCallBack(Global::rankingList);
        return;
    }
    // The login fills the general ranking before the lobby shows; without it there
    // is nothing to show until the next login.
    Debug::print(QStringLiteral("RankingScreen: no general ranking loaded"));
    rankingList->setDataProvider({});
}

// Data is cached only while the cache is invalid, so passing in the cached value itself changes
// nothing. The tab check keeps the general ranking from replacing a friends ranking on screen.
void RankingScreen::rankingCallBack(const QVariant &data)
{
    if (!Global::rankingList.isValid())
        Global::rankingList = data;
    if (tabBarRankingType->selectedIndex() != RANKING_ALL)
        return;
    fill(data);
}

void RankingScreen::friendRankingCallBack(const QVariant &data)
{
    if (!Global::friendRankingList.isValid())
        Global::friendRankingList = data;
    // A friends ranking that arrives after the general tab was chosen only fills its
    // cache.
    if (tabBarRankingType->selectedIndex() != RANKING_FRIENDS)
        return;
    fill(data);
}

// Reads "data" as a list of blocks, each with a "gameType" and its "entries". If no block matches
// the letter, the list becomes empty instead of keeping the rows of the previous game.
void RankingScreen::fill(const QVariant &data)
{
    const QString letter = gameLetter(currentGame);
    QVariantList items;
    const QVariantList blocks = data.toMap().value(QStringLiteral("data")).toList();
    for (const QVariant &b : blocks) {
        const QVariantMap block = b.toMap();
        if (block.value(QStringLiteral("gameType")).toString() != letter)
            continue;
        for (const QVariant &e : block.value(QStringLiteral("entries")).toList()) {
            const QVariantMap entry = e.toMap();
            items << QVariantMap{
                {QStringLiteral("position"), entry.value(QStringLiteral("position"))},
                {QStringLiteral("avatarUrl"), PortalPicture::address(entry.value(QStringLiteral("photo")).toString())},
                {QStringLiteral("user"), entry.value(QStringLiteral("username")).toString()},
                {QStringLiteral("score"), numberFormat(entry.value(QStringLiteral("score")).toDouble())},
            };
        }
        // The first block with the right letter is used; a second one for the same game would be
        // ignored.
        break;
    }
    rankingList->setDataProvider(items);
    rankingList->scrollToPosition(0, 0);
    rankingList->invalidate();
}

// Rounds, prints with a plain point, then splits the text and joins it again with the separators.
// With the defaults 1234567.891 is rounded to 1234567.89 and comes out as "1.234.567,89"; with
// siStyle false it is "1,234,567.89". Infinity and NaN give "0".
QString RankingScreen::numberFormat(double number, int maxDecimals, bool forceDecimals, bool siStyle)
{
    if (!std::isfinite(number))
        return QStringLiteral("0");
    const double factor = std::pow(10.0, maxDecimals);
    double rounded = std::round(number * factor) / factor;
    if (rounded == 0)
        rounded = 0; // no "-0"
    // The shortest form adds no zeros: 12.5 stays "12.5", whereas forceDecimals with two decimals
    // makes it "12.50".
    QString text = forceDecimals ? QString::number(rounded, 'f', maxDecimals)
                                 : QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    // The sign is taken off before grouping, as it would count as a digit: "-123" would turn into
    // "-.123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const int point = int(text.indexOf(QLatin1Char('.')));
    QString intPart = point < 0 ? text : text.left(point);
    const QString decimals = point < 0 ? QString() : text.mid(point + 1);
    const QChar groupSep = siStyle ? QLatin1Char('.') : QLatin1Char(',');
    const QChar decimalSep = siStyle ? QLatin1Char(',') : QLatin1Char('.');
    // Works from the right, so an inserted separator never shifts a place still to come: "1234567"
    // becomes "1234.567" at 4, then "1.234.567" at 1.
    for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
        intPart.insert(i, groupSep);
    QString out = (negative ? QStringLiteral("-") : QString()) + intPart;
    if (!decimals.isEmpty())
        out += decimalSep + decimals;
    return out;
}
