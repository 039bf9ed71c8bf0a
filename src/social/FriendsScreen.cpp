/*
 * Shows friends in a grid that grows page by page, with the raw records in Global::friendsList and
 * the display items in defaultlist. initialize() starts from the cached records or asks the portal
 * for the first page. Records pass through buildFriendListCallback(), which drops duplicates and
 * feeds the grid, and reaching the bottom asks for the next page. A search filters the loaded
 * items and swaps the grid's data, leaving defaultlist untouched. A generation counter ties
 * replies to the list they were requested for.
 */
#include "social/FriendsScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/sound/SoundManager.h"
#include "net/services/SiteServices.h"
#include "social/FriendsListItemRenderer.h"
#include "social/PortalPicture.h"
#include "social/SocialNavigation.h"
#include "social/UserProfile.h"
#include "social/UserProfileTranca.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Header.h"
#include "ui/List.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/RoundImageLoader.h"
#include "ui/TextInputFactory.h"
#include "ui/UiAssets.h"

#include <QPointer>

FriendsScreen::FriendsScreen(QGraphicsItem *parent) : Screen(parent) {}

void FriendsScreen::initialize()
{
    const qreal s = Global::SCALEFACTOR;
    m_background = new Quad(Global::WIDTH, Global::HEIGHT, Qt::white, this);
    m_header = new Header;
    addChild(m_header);
    m_header->titleFormat = TextFormat(QStringLiteral("Arial"), 14 * s, 0xFFFFFF, true, Qt::AlignCenter);
    m_header->setTitle(QStringLiteral("AMIGOS"));
    const QPixmap logo = UiAssets::texture(QStringLiteral("logo_lumpaveta"));
    m_logo = new Image(Texture(logo, logo.rect(), QStringLiteral("logo_lumpaveta")), this);
    m_photo = new RoundImageLoader(Global::siteUser ? PortalPicture::address(Global::siteUser->getPhoto()) : QString(), 35, 35);
    m_photo->setParentItem(this);

    m_searchBar = new Quad(Global::WIDTH, 10, QColor(0xD7D7D7), this);
    inputSearch = TextInputFactory::createTextInput(TextInputFactory::FRIENDS_TEXT_INPUT_THEME, this,
                                                    QStringLiteral("Buscar um amigo"), false, false);
    connect(inputSearch, &TextInput::changed, this, &FriendsScreen::searchFriendInputHandler);
    buttonSearch = ButtonFactory::createButton(ButtonFactory::SEARCH_BUTTON, this, QString(), false);

    m_grid = new List;
    m_grid->isSelectable = false;
    m_grid->itemRendererFactory = [] { return new FriendsListItemRenderer; };
    addChild(m_grid);
    connect(m_grid, &List::itemTriggered, this, &FriendsScreen::tileTriggered);
    // A grid too short to scroll has a maximum of 0, so its resting position already counts as the
    // bottom.
    connect(m_grid, &Scroller::scrolled, this, [this] {
        if (m_grid->verticalScrollPosition() >= m_grid->maxVerticalScrollPosition())
            scrollCompleteHandler();
    });

    SocialNavigation::showTabBar(true, 2);
    relayout();

    // Cached records fill the grid at once, without a request. At most one page of them is kept:
    // 100 cached friends are cut to 48, and the rest come again by scrolling.
    if (!Global::friendsList.isEmpty()) {
        // A list of its own is needed here, because buildFriendListCallback() clears
        // Global::friendsList before it reads the records it was given.
        QVariantList cached = Global::friendsList.mid(0, numPageElements);
        Global::friendsList = cached;
        buildFriendListCallback(cached, true);
        _currentOffset = int(cached.size());
        // Whole pages only: with 48 cached friends this is 1 and the next request covers 48 to 96.
        // With 30 it is 0, so the next request covers 30 to 48 and fills up the first page.
        numPageSize = int(cached.size()) / numPageElements;
    } else {
        buildFriendList(0, numPageSize * numPageElements, QString());
        _currentOffset = numPageSize * numPageElements;
    }
}

void FriendsScreen::relayout()
{
    // The grid is the last control initialize() creates, so once it exists the others used below
    // exist too.
    if (!m_grid)
        return;
    const qreal s = Global::SCALEFACTOR;
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    const bool landscape = W >= H;
    // Header and search bar share this height, which is why the grid starts at twice its value. In
    // portrait with a height of 1280 it is 120, so the search bar covers 120 to 240 and the grid
    // begins at 240.
    const qreal bar = H * (landscape ? 0.1406 : 0.09375);
    m_background->setSize(W, H);
    m_header->setSize(W, bar);
    // The logo at a third of its picture's size, kept inside the header.
    const QSizeF logoSize = m_logo->texture().isNull() ? QSizeF(1, 1) : QSizeF(m_logo->texture().width(), m_logo->texture().height());
    m_logo->setScale(std::min(0.35 * s / std::max(1, Global::TEXTURE_FACTOR), 0.8 * bar / std::max<qreal>(1, logoSize.height())));
    m_logo->setPos(5 * s, (bar - m_logo->height()) / 2);
    m_photo->setPos(W - 40 * s, (bar - 35 * s) / 2);
    m_searchBar->setSize(W, bar);
    m_searchBar->setPos(0, bar);
    inputSearch->setSize(W * (landscape ? 0.895 : 0.87), H * (landscape ? 0.115 : 0.0755));
    inputSearch->setPos(5 * s, bar + 5 * s);
    const qreal side = H * (landscape ? 0.122 : 0.0805);
    buttonSearch->setSize(side, side);
    buttonSearch->setPos(W - 5 * s - side, bar + 5 * s - 1 * s);

    TiledRowsLayout layout;
    // A tile is 100 units wide but its photo covers only the middle 50, so in portrait
    // neighbouring tiles can overlap by 20 units and still leave 30 between photos.
    layout.horizontalGap = (landscape ? 10 : -20) * s;
    layout.verticalGap = -10 * s;
    layout.padding = QMarginsF(13 * s, 10 * s, 0, 10 * s);
    layout.horizontalAlign = TiledRowsLayout::AlignCenter;
    layout.verticalAlign = TiledRowsLayout::AlignMiddle;
    layout.useSquareTiles = false;
    m_grid->setLayout(layout);
    m_grid->setPos(0, 2 * bar);
    m_grid->setSize(W, std::max<qreal>(0, H - 2 * bar - SocialNavigation::tabBarHeight()));
}

// Despite its name, limit is the end of the range and not a count: the second page is asked for
// with offset 48 and limit 96. The reply comes through a callback, so callers move _currentOffset
// on right after the call and a failed reply moves it back.
void FriendsScreen::buildFriendList(int offset, int limit, const QString &filter)
{
    if (!Global::siteService)
        return;
    m_loading = true;
    // The number is captured by value, so that the reply can be compared with whatever
    // m_generation has become by then. A stale reply returns before touching m_loading, which by
    // then belongs to the newer request.
    const int generation = m_generation;
    QPointer<FriendsScreen> self(this);
    Global::siteService->getListFriends(offset, limit, filter, [self, generation, offset, limit](const PortalReply &reply) {
        // A reply after the screen has gone, or for a list that was reset since, is
        // not added.
        if (!self || self->m_generation != generation)
            return;
        self->m_loading = false;
        if (!reply.success()) {
            // Nothing came: the same page is asked for at the next rest at the bottom.
            self->_currentOffset = offset;
            // scrollCompleteHandler() adds one before asking, so the count goes back to the pages
            // before this one: a failure at offset 48 gives 1, and the retry again covers 48 to
            // 96.
            self->numPageSize = offset / numPageElements;
            return;
        }
        const QVariantList records = reply.data().toList();
        // A short page means there are no more friends: 20 records for the range 48 to 96 end the
        // paging until resetList().
        if (records.isEmpty() || records.size() < limit - offset)
            self->m_end = true;
        self->buildFriendListCallback(records, offset == 0);
    });
}

// The prefixes keep the two kinds of key apart, so a friend with id 12 and a friend without id
// whose user name is "12" do not count as the same.
QString FriendsScreen::keyOf(const QVariantMap &record) const
{
    const QVariant id = record.value(QStringLiteral("id"));
    if (id.isValid() && !id.toString().isEmpty())
        return QStringLiteral("id:") + id.toString();
    return QStringLiteral("user:") + record.value(QStringLiteral("username")).toString();
}

QVariantMap FriendsScreen::itemOf(const QVariantMap &record) const
{
    return {{QStringLiteral("user"), record.value(QStringLiteral("username")).toString()},
            {QStringLiteral("avatarUrl"), PortalPicture::address(record.value(QStringLiteral("photo")).toString())},
            {QStringLiteral("id"), record.value(QStringLiteral("id"))}};
}

// With fromStart the records replace everything loaded before; otherwise they are appended.
// Records, keys and display items are cleared together, since a key left behind would make its
// friend be skipped as a duplicate.
void FriendsScreen::buildFriendListCallback(const QVariantList &records, bool fromStart)
{
    Debug::print(QStringLiteral("buildFriendListCallback"));
    if (fromStart) {
        Global::friendsList.clear();
        m_loadedKeys.clear();
        defaultlist.clear();
    }
    QVariantList added;
    for (const QVariant &v : records) {
        const QVariantMap record = v.toMap();
        // A friend already loaded (pages that overlap) is shown once.
        const QString key = keyOf(record);
        if (m_loadedKeys.contains(key))
            continue;
        m_loadedKeys.insert(key);
        Global::friendsList << record;
        const QVariantMap item = itemOf(record);
        defaultlist << item;
        added << item;
    }
    // While search results are shown the new friends go only into defaultlist, and appear once the
    // text is cleared or searched again.
    if (!m_showingSearch) {
        if (fromStart)
            m_grid->setDataProvider(defaultlist);
        else
            m_grid->addItems(added);
    }
    // Typing has no effect before the first records have arrived, since there is nothing to filter
    // yet.
    m_searchOn = true;
}

QVariantList FriendsScreen::search(const QString &text) const
{
    QVariantList out;
    for (const QVariant &v : defaultlist) {
        const QVariantMap item = v.toMap();
        // A match may stand anywhere in the name but must agree in case: "an" finds "Juan" and not
        // "Ana".
        if (item.value(QStringLiteral("user")).toString().contains(text, Qt::CaseSensitive))
            out << QVariantMap{{QStringLiteral("user"), item.value(QStringLiteral("user"))},
                               {QStringLiteral("avatarUrl"), item.value(QStringLiteral("avatarUrl"))}};
    }
    return out;
}

void FriendsScreen::searchFriendInputHandler()
{
    if (!m_searchOn)
        return;
    // Each change filters the full defaultlist and not the previous results, so deleting
    // characters brings friends back.
    const QString text = inputSearch->text();
    if (text.isEmpty()) {
        m_showingSearch = false;
        m_grid->setDataProvider(defaultlist);
        return;
    }
    searchlist = search(text);
    m_showingSearch = true;
    m_grid->setDataProvider(searchlist);
}

void FriendsScreen::scrollCompleteHandler()
{
    Debug::print(QStringLiteral("scrollCompleteHandler, friendsList.maxVerticalScrollPosition = ")
                 + QString::number(m_grid->maxVerticalScrollPosition()));
    // Checked here as well as in the scroll connection, because this method is public and can be
    // called directly.
    if (m_grid->verticalScrollPosition() < m_grid->maxVerticalScrollPosition())
        return;
    if (m_loading || m_end)
        return;
    // The range runs from the current offset to the end of the next page; after one full page that
    // is 48 to 96.
    ++numPageSize;
    buildFriendList(_currentOffset, numPageSize * numPageElements, QString());
    _currentOffset = numPageSize * numPageElements;
}

void FriendsScreen::resetList()
{
    ++m_generation; // a page still on its way belongs to the list dropped here
    m_loading = false;
    m_end = false;
    m_showingSearch = false;
    defaultlist.clear();
    m_loadedKeys.clear();
    m_grid->setDataProvider({});
    // A failed first page leaves the count at 0, which would ask for an empty range. Otherwise as
    // many pages as before are fetched in one request, for example 0 to 144 for three.
    numPageSize = std::max(1, numPageSize);
    buildFriendList(0, numPageSize * numPageElements, QString());
    _currentOffset = numPageSize * numPageElements;
}

void FriendsScreen::tileTriggered(int index)
{
    // Read from the grid's current data, so the index fits both the full list and search results.
    // An index out of range gives an empty name, and no profile is requested.
    const QString user = m_grid->dataProvider().value(index).toMap().value(QStringLiteral("user")).toString();
    if (Global::soundManager)
        Global::soundManager->playSound(QStringLiteral("ui_click4"));
    if (!Global::siteService || user.isEmpty())
        return;
    // The callback captures nothing of the screen, so the profile can still open if the screen has
    // gone before the reply.
    Global::siteService->friendProfileRequest(user, [](const PortalReply &reply) {
        if (!reply.success())
            return;
        if (profileOpener) {
            profileOpener(reply);
            return;
        }
        UserProfile *popup = Global::APP_KEY == QLatin1String("T") ? new UserProfileTranca(reply.parsed())
                                                                   : new UserProfile(reply.parsed());
        LumpavetaPopupManager::addPopup(popup, false);
    });
}
