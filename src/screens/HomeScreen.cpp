/*
 * Builds the lobby once in initialize(), places everything in relayout(), and turns a PLAY press
 * into a table screen with a running match. A press travels from the card's stored function
 * through one of the goto methods to play(), which reads the saved options, shows the table and
 * calls its connectGame by name. Tab bar, chat, music and signed-in user are shared through
 * Global, and a non-null Global::localServer means offline play. m_built holds back relayout()
 * until the parts exist, and m_adsVisible makes sure a shown ad is hidden just once.
 */
#include "screens/HomeScreen.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/sound/SoundManager.h"
#include "net/Chat.h"
#include "net/services/AdsManager.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/SiteServices.h"
#include "screens/CrossPromotionPopup.h"
#include "screens/GameConfigMenu.h"
#include "screens/HomeGameDisplay.h"
#include "screens/HomeGameTrancaDisplay.h"
#include "ui/navigation/LobbyNavigation.h"
#include "screens/MenuFooter.h"
#include "screens/MenuSlider.h"
#include "screens/OfflineMenuFooter.h"
#include "screens/SessionLogout.h"
#include "social/UserProfile.h"
#include "social/UserProfileTranca.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Header.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/RoundImageLoader.h"
#include "ui/ScrollContainer.h"
#include "ui/UiAssets.h"

#include <QMetaMethod>

namespace {
constexpr qreal kHeaderHeight = 45; // design units
constexpr double kThemeVolume = 0.4;
constexpr int kThemeRepetitions = 9999;
constexpr int kMusicDelayMs = 800;

Texture textureOf(const QString &name)
{
    const QPixmap pm = UiAssets::texture(name);
    return Texture(pm, pm.rect(), name);
}
} // namespace

HomeScreen::HomeScreen(QGraphicsItem *parent) : Screen(parent)
{
    setName(QStringLiteral("HomeScreen"));
}

HomeScreen::~HomeScreen() = default;

// The cards are held by QPointer, so one that has been destroyed reads as null and is left out;
// the list can be shorter than m_cards.
QList<Sprite *> HomeScreen::gameCards() const
{
    QList<Sprite *> out;
    for (const auto &c : m_cards)
        if (c)
            out << c.data();
    return out;
}

// Children are added from back to front: background, scroll area, header shadow, header, photo,
// offline band and last the side menu, which must lie over the rest. Changing the order of the
// addChild calls changes what covers what.
void HomeScreen::initialize()
{
    const qreal SF = Global::SCALEFACTOR;
    const bool offline = Global::localServer != nullptr;

    m_background = new Quad(1, 1, QColor(0x33, 0x33, 0x33));
    addChild(m_background);
    m_scroll = new ScrollContainer;
    m_scroll->layout = ScrollContainer::VerticalLayout;
    m_scroll->horizontalScrollPolicy = ScrollContainer::ScrollOff;
    m_scroll->verticalScrollPolicy = ScrollContainer::ScrollAuto;
    m_scroll->layoutGap = 10 * SF;
    m_scroll->layoutPadding = QMarginsF(0, 10 * SF, 0, 10 * SF);
    addChild(m_scroll);
    m_headerShadow = new Image(textureOf(QStringLiteral("drop_shadow")));
    m_headerShadow->setTouchable(false);
    addChild(m_headerShadow);
    m_header = new Header;
    addChild(m_header);
    m_header->setHeight(kHeaderHeight * SF);
    m_header->validate();

    m_avatarContainer = new Quad(1, kHeaderHeight * SF, Qt::black);
    m_avatarContainer->setAlpha(0.1);
    m_avatarContainer->setTouchable(false);
    m_header->addChild(m_avatarContainer);
    m_menuButton = ButtonFactory::createButton(ButtonFactory::CONFIG_BUTTON, nullptr, QString(), false, 25, 26);
    m_header->addChild(m_menuButton);
    connect(m_menuButton, &Button::triggered, this, &HomeScreen::menuButtonClickHandler);
    m_gameLogo = new Image(textureOf(QStringLiteral("logo_lumpaveta")));
    m_gameLogo->setTouchable(false);
    m_header->addChild(m_gameLogo);

    const QString photo = Global::siteUser ? Global::siteUser->getPhoto() : QString();
    // Without a photo the loader gets an empty address; joining the parts regardless would ask it
    // for the bare server root.
    m_photo = new RoundImageLoader(photo.isEmpty() ? QString() : Global::webServer + photo, 35, 35);
    if (!offline) {
        QPointer<HomeScreen> self(this);
        connect(m_photo, &Sprite::touched, this, [self](TouchEvent *e) {
            if (self && e->phase == TouchEvent::Ended)
                self->showProfile();
        });
    } else {
        // A profile comes from the portal, so offline the photo takes no taps. showProfile()
        // checks for offline play as well.
        m_photo->setTouchable(false);
    }
    addChild(m_photo);
    m_header->setLeftItems({m_menuButton});

    // Online the tab bar on its own layer covers the offline band; offline it is kept
    // out of sight and the band shows.
    if (MenuFooter *bar = Global::tabBarMenuPrincipal) {
        bar->setVisible(!offline);
        bar->setX(0);
        bar->setSelectedIndex(MenuFooter::TAB_HOME);
    }
    m_offlineFooter = new OfflineMenuFooter;
    Global::offlineTabBarMenuPrincipal = m_offlineFooter;
    addChild(m_offlineFooter);

    QPointer<HomeScreen> self(this);
    // Wraps a member function as a plain callable for a card. The QPointer is checked at each
    // call, so a press that arrives after the lobby is destroyed does nothing.
    auto bound = [self](void (HomeScreen::*fn)()) {
        return [self, fn] {
            if (self)
                (self.data()->*fn)();
        };
    };
    // Only the key "BFS" gets the three Buraco cards; any other key gets the single Tranca card.
    if (Global::APP_KEY == QLatin1String("BFS")) {
        m_cards << new HomeGameDisplay(HomeGameDisplay::GAME_BURACO, bound(&HomeScreen::gotoBuraco));
        m_cards << new HomeGameDisplay(HomeGameDisplay::GAME_BURACO_FECHADO, bound(&HomeScreen::gotoBuracoFechado));
        m_cards << new HomeGameDisplay(HomeGameDisplay::GAME_BURACO_STBL, bound(&HomeScreen::gotoBuracoSTBL));
    } else {
        m_cards << new HomeGameTrancaDisplay(HomeGameTrancaDisplay::GAME_TRANCA, bound(&HomeScreen::gotoTranca));
        // The single card fills the area, which never scrolls; the area stays enabled,
        // since a disabled item passes no tap on to the card's buttons.
        m_scroll->verticalScrollPolicy = ScrollContainer::ScrollOff;
    }
    for (const auto &card : m_cards)
        m_scroll->addItem(card);

    startMusicLater();
    // Must be set before the call below, which otherwise returns at once, and after the parts and
    // cards exist, since relayout() uses most of them without a null check. The side menu may come
    // later because relayout() does not touch it.
    m_built = true;
    relayout();

    m_menuSlider = new MenuSlider([self] {
        if (self)
            self->menuButtonClickHandler();
    });
    addChild(m_menuSlider);
    // The menu starts exactly its own width left of the screen, so its right edge touches x 0.
    m_menuSlider->setPos(-m_menuSlider->sliderMenuWidth, 0);

    openChat();

    // With nobody signed in the alias is "0".
    PushNotificationManager::alias(QString::number(qint64(Global::siteUser ? Global::siteUser->getId() : 0)));

    // The flag is global rather than a member, so a lobby that is built again does not repeat the
    // popup.
    if (Global::appServerConfig && Global::appServerConfig->isCrossPromotionAvailable() && !Global::crossPromotionDisplayed) {
        Global::crossPromotionDisplayed = true;
        // The popup covers the whole screen and centres its picture itself.
        LumpavetaPopupManager::addPopup(new CrossPromotionPopup(this), false);
    }

    // m_adsShowed records that the question was settled, even when no ad was asked for;
    // m_adsVisible tells whether one is up. This comes after the relayout() above because
    // relayout() hides a visible ad.
    if (!m_adsShowed) {
        m_adsShowed = true;
        // Asked only in portrait; Android's sensed orientation is not known here, so
        // there only iOS and the desktop take this road.
        if (Global::isIOS && Global::WIDTH < Global::HEIGHT)
            m_adsVisible = AdsManager::showLobbyAds();
    }
}

void HomeScreen::startMusicLater()
{
    SoundManager *music = Global::musicManager;
    // Coming back to the lobby with the theme still playing leaves it running instead of starting
    // it over.
    if (!music || music->soundIsPlaying(SoundManager::MUSIC_THEME1))
        return;
    Scheduler::after(this, kMusicDelayMs, [] {
        // The manager is read again because it may have changed or gone during the delay.
        SoundManager *player = Global::musicManager;
        if (player && player->soundIsAdded(SoundManager::MUSIC_THEME1))
            player->playSound(SoundManager::MUSIC_THEME1, kThemeVolume, kThemeRepetitions);
    });
}

void HomeScreen::openChat()
{
    if (Global::localServer) {
        // Offline play never reaches the chat server.
        if (Global::chat)
            SessionLogout::dropChat();
        return;
    }
    if (!Global::siteUser) {
        // Nobody is signed in: there is no one to chat as.
        SessionLogout::dropChat();
        return;
    }
    const QString user = Global::siteUser->getUsername();
    Chat *chat = Global::chat;
    // All three conditions are needed to keep the client. If one user's open chat is still there
    // when another signs in, the names differ and it is replaced.
    if (chat && !chat->isClosed() && chat->user() == user)
        return;
    // Dropped before the global pointer is overwritten, since afterwards the old client could not
    // be reached through it.
    SessionLogout::dropChat();
    Global::chat = new Chat;
}

void HomeScreen::relayout()
{
    // A layout request may come before initialize() has made the parts, when the pointers below
    // are still null.
    if (!m_built)
        return;
    const qreal SF = Global::SCALEFACTOR, W = Global::WIDTH, H = Global::HEIGHT;
    const bool landscape = W >= H;
    const qreal headerH = kHeaderHeight * SF;

    m_gameLogo->setScale(1);
    const QRectF lb = m_gameLogo->localBounds();
    if (lb.width() > 0 && lb.height() > 0) {
        // The logo is fitted to a fixed box of 91.7 by 35.7 design units, whatever the size of its
        // picture.
        m_gameLogo->setScaleX(131 * 0.7 * SF / lb.width());
        m_gameLogo->setScaleY(51 * 0.7 * SF / lb.height());
    }
    m_background->setSize(W, H);
    m_headerShadow->setScale(1);
    const QRectF sb = m_headerShadow->localBounds();
    if (sb.width() > 0 && sb.height() > 0) {
        m_headerShadow->setScaleX(W / sb.width());
        m_headerShadow->setScaleY(48 * SF / sb.height());
    }
    m_header->setSize(W, headerH);
    m_header->validate();
    m_gameLogo->setPos(W / 2 - m_gameLogo->width() / 2, headerH / 2 - m_gameLogo->height() / 2);
    m_menuButton->setPos(10 * SF, headerH / 2 - m_menuButton->height() / 2);

    // These fractions place the darker band and the photo at the right end of the header. On a 320
    // by 480 portrait screen the band is about 74 wide and starts at 246, and the photo starts at
    // about 253. The photo is a child of the screen and the band a child of the header, so their x
    // values agree only while the header stays at the origin.
    const qreal gap = (landscape ? 0.0312 : 0.0208) * H;
    const qreal photoX = (landscape ? 0.858 : 0.7912) * W;
    const qreal bandW = (landscape ? 0.1562 : 0.2313) * W;
    m_avatarContainer->setSize(bandW, headerH);
    m_avatarContainer->setPos(W - bandW, 0);
    // The photo is 35 units high, so at scale 1 it sits 5 below the top of the 45 high header.
    m_photo->setPos(photoX, headerH / 2 - 35 * SF / 2);

    const qreal footerH = MenuFooter::BAR_HEIGHT * SF;
    m_scroll->layoutPadding = QMarginsF(0, gap, 0, gap);
    m_scroll->layoutGap = gap;
    // Cards are resized before the scroll area is laid out, so that the column is stacked with
    // their new heights. The two card classes share no base with cardSize(), hence the two casts;
    // a destroyed card is null, fails both and is skipped.
    for (const auto &c : m_cards) {
        if (auto *card = qobject_cast<HomeGameDisplay *>(c.data())) {
            card->resize();
            c->setX(W / 2 - card->cardSize().width() / 2);
        } else if (auto *tranca = qobject_cast<HomeGameTrancaDisplay *>(c.data())) {
            tranca->resize();
            c->setX(W / 2 - tranca->cardSize().width() / 2);
        }
    }
    m_scroll->setPos(0, headerH);
    // On a very low window header and footer can exceed the height; the area then gets 0 instead
    // of a negative size.
    m_scroll->setSize(W, std::max<qreal>(0, H - headerH - footerH));
    // The layout is forced now so that the x offsets set below are applied to a finished column.
    m_scroll->invalidate();
    m_scroll->validate();
    // The column is centred: the layout keeps each card's x offset.
    for (const auto &c : m_cards) {
        if (auto *card = qobject_cast<HomeGameDisplay *>(c.data()))
            c->setX(W / 2 - card->cardSize().width() / 2);
        else if (auto *tranca = qobject_cast<HomeGameTrancaDisplay *>(c.data()))
            c->setX(W / 2 - tranca->cardSize().width() / 2);
    }

    // Any later layout, such as one after a rotation, takes the lobby ad down, and it is not asked
    // for again. Clearing the flag first keeps the other places that hide ads from doing it a
    // second time.
    if (m_adsShowed && m_adsVisible) {
        m_adsVisible = false;
        AdsManager::hideAds();
    }
}

// Works as a toggle, for both the header button and the side menu's own callback. Opening the menu
// also takes the ad down; closing it does not bring the ad back.
void HomeScreen::menuButtonClickHandler()
{
    if (!m_menuSlider)
        return;
    if (m_menuSlider->isOpened()) {
        m_menuSlider->closeMenu();
        return;
    }
    m_menuSlider->openMenu();
    if (m_adsShowed && m_adsVisible) {
        m_adsVisible = false;
        AdsManager::hideAds();
    }
}

void HomeScreen::showProfile()
{
    if (Global::localServer || !Global::siteService || !Global::siteUser)
        return;
    // The callback captures nothing and ends in a static method, so the answer can be handled even
    // if this lobby has been destroyed meanwhile.
    Global::siteService->friendProfileRequest(Global::siteUser->getUsername(), [](const PortalReply &reply) {
        // A refused or failed request has no profile to show.
        if (!reply.success()) {
            Debug::print(QStringLiteral("HomeScreen: no profile to show"));
            return;
        }
        // The popup goes over whatever is shown when the answer comes.
        HomeScreen::friendProfileRequestCallbackStatic(reply.parsed());
    });
}

void HomeScreen::friendProfileRequestCallback(const QVariant &data)
{
    friendProfileRequestCallbackStatic(data);
}

void HomeScreen::friendProfileRequestCallbackStatic(const QVariant &data)
{
    Sprite *popup = nullptr;
    // Only the key "T" takes the Tranca popup and any other key the common one. The cards in
    // initialize() default the other way, so a new edition key has to be considered in both
    // places.
    if (Global::APP_KEY == QLatin1String("T"))
        popup = new UserProfileTranca(data);
    else
        popup = new UserProfile(data);
    LumpavetaPopupManager::addPopup(popup, false);
}

HomeScreen::Play HomeScreen::playOf(const QString &prefix, const QString &screenId)
{
    // The options are read from the store at each press, not from the card's options bar, so what
    // counts is what has been saved under the prefix by then.
    return {screenId, GameConfigMenu::storedPlayerNumber(prefix), GameConfigMenu::storedGameType(prefix)};
}

void HomeScreen::play(const QString &prefix, const QString &screenId)
{
    const Play p = playOf(prefix, screenId);
    // The table covers the whole stage: the main tab bar stays out of sight until the
    // lobby is built again and shows it.
    if (MenuFooter *bar = Global::tabBarMenuPrincipal)
        bar->setVisible(false);
    // Has to precede showScreen(), as it applies to the next screen change.
    LobbyNavigation::skipNextTransition();
    // From here on only local values are used, so the rest does not depend on the lobby still
    // being in place.
    Screen *table = LobbyNavigation::showScreen(p.screenId);
    if (!table) {
        Debug::print(QStringLiteral("HomeScreen: no screen ") + p.screenId);
        return;
    }
    const QMetaObject *meta = table->metaObject();
    // The table is called by name, so this file needs no table class. Qt compares normalized
    // signatures, in which a "const QString &" parameter becomes "QString", so a method declared
    // either way is found. The check comes first because a placeholder screen has no such method.
    if (meta->indexOfMethod(QMetaObject::normalizedSignature("connectGame(int,QString)")) < 0) {
        Debug::print(QStringLiteral("HomeScreen: ") + p.screenId + QStringLiteral(" takes no match yet"));
        return;
    }
    QMetaObject::invokeMethod(table, "connectGame", Q_ARG(int, p.numPlayers), Q_ARG(QString, p.beatType));
}

void HomeScreen::gotoBuraco()
{
    play(GameConfigMenu::BURACO, QStringLiteral("gameBuraco"));
}

void HomeScreen::gotoBuracoFechado()
{
    play(GameConfigMenu::BURACO_FECHADO, QStringLiteral("gameBuracoFechado"));
}

void HomeScreen::gotoBuracoSTBL()
{
    play(GameConfigMenu::BURACO_STBL, QStringLiteral("gameBuracoSTBL"));
}

void HomeScreen::gotoTranca()
{
    // Uses the Buraco prefix because the Tranca card's options bar is built with it; the two must
    // stay the same or PLAY would ignore the player's choices.
    play(GameConfigMenu::BURACO, QStringLiteral("gametranca"));
}

void HomeScreen::onRemovedFromStage()
{
    Screen::onRemovedFromStage();
    // Nothing of the side menu outlives the lobby: the tab bar goes back to x 0.
    if (m_menuSlider)
        m_menuSlider->stopAndReset();
    else if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setX(0);
    setX(0);
    // Leaving the stage by any road takes the ad down, so it cannot stay over the next screen.
    if (m_adsShowed && m_adsVisible) {
        m_adsVisible = false;
        AdsManager::hideAds();
    }
}
