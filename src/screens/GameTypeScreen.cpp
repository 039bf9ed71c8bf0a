/*
 * Runs a start screen with a paging showcase above two entry buttons. buildContent() creates the
 * parts and connects them, and layoutContent() sizes them from the current stage size. A repeating
 * timer, the user's scrolling and the page indicator all move the same showcase; each scroll
 * restarts the timer, and a flag keeps the showcase and the indicator from driving each other in a
 * circle. One button leads to the login form or an automatic login, the other to offline play.
 */
#include "screens/GameTypeScreen.h"

#include "offline/LocalServer.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "ui/navigation/ScreenNavigator.h"
#include "core/SharedObjectManager.h"
#include "core/data/SiteUser.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/FacebookManager.h"
#include "net/services/MetricManager.h"
#include "net/services/SiteServices.h"
#include "screens/GameTypeGameDislay.h"
#include "ui/ButtonFactory.h"

GameTypeScreen::GameTypeScreen(QGraphicsItem *parent) : EntryScreen(parent) {}

GameTypeScreen::~GameTypeScreen()
{
    // Ends the repeating call when the screen is destroyed without having left the stage first.
    Scheduler::stop(m_timer);
}

QPair<qreal, qreal> GameTypeScreen::bandFractions() const
{
    return isLandscape() ? qMakePair(0.1406, 0.625) : qMakePair(0.1875, 0.5208);
}

Button *GameTypeScreen::makeEntryButton(const QString &style, const QString &labelKey, const QString &icon,
                                        QPointer<Image> &iconOut)
{
    Button *b = ButtonFactory::createButton(style, this, text(labelKey), false, 220, 40);
    Image *pic = picture(icon);
    // The picture takes no touches itself, so that a press on it counts for the button below.
    pic->setTouchable(false);
    b->addChild(pic);
    iconOut = pic;
    return b;
}

void GameTypeScreen::buildContent()
{
    m_online = makeEntryButton(ButtonFactory::YELLOW_BUTTON, QStringLiteral("playOnline"), QStringLiteral("btn_jogoline"),
                               m_onlineIcon);
    m_alone = makeEntryButton(ButtonFactory::BLUE_BUTTON, QStringLiteral("playAlone"), QStringLiteral("btn_jogorapido"),
                              m_aloneIcon);
    QPointer<GameTypeScreen> self(this);
    connect(m_online, &Button::triggered, this, [self] {
        if (self)
            self->gotoLoginScreen();
    });
    connect(m_alone, &Button::triggered, this, [self] {
        if (self)
            self->gotoOfflineGame();
    });

    m_showcase = new ScrollContainer;
    m_showcase->layout = ScrollContainer::HorizontalLayout;
    m_showcase->verticalScrollPolicy = Scroller::ScrollOff;
    m_showcase->snapToPages = true;
    m_showcase->snapDuration = SHOWCASE_SCROLL_TIME;
    m_showcase->horizontalScrollBar()->setShown(false);
    m_showcase->verticalScrollBar()->setShown(false);
    addChild(m_showcase);
    // Virtual, and run only once m_showcase exists, because an override adds its cards to it and
    // may change its scrolling.
    buildShowcase();
    if (pages()) {
        m_indicator = new PageIndicator;
        // The count is a constant, not the size of m_cards, so it must change together with the
        // list in buildShowcase().
        m_indicator->setPageCount(SHOWCASE_COUNT);
        addChild(m_indicator);
        connect(m_showcase, &Scroller::scrolled, this, [self] {
            if (!self)
                return;
            self->resetScrollContainerTimeInterval();
            // Setting the index can emit changed. The flag makes the handler below ignore that, so
            // only a choice made on the indicator itself starts a scroll.
            self->m_syncingIndicator = true;
            self->m_indicator->setSelectedIndex(self->m_showcase->horizontalPageIndex());
            self->m_syncingIndicator = false;
        });
        connect(m_indicator, &PageIndicator::changed, this, [self] {
            if (!self || self->m_syncingIndicator)
                return;
            self->resetScrollContainerTimeInterval();
            self->m_showcase->scrollToPageIndex(self->m_indicator->selectedIndex(), 0, SHOWCASE_SCROLL_TIME);
        });
        resetScrollContainerTimeInterval();
    }

    // Skipped when the login is already set up or when no application id was given.
    if (!FacebookManager::initialized() && !facebookAppId.isEmpty())
        FacebookManager::initialize(facebookAppId);
}

void GameTypeScreen::buildShowcase()
{
    for (const QString &game : {GameTypeGameDislay::GAME_BURACO, GameTypeGameDislay::GAME_BURACO_FECHADO,
                                GameTypeGameDislay::GAME_BURACO_STBL}) {
        auto *card = new GameTypeGameDislay(game);
        m_cards << card;
        m_showcase->addItem(card);
    }
}

void GameTypeScreen::layoutCard(Sprite *card, qreal width, qreal height)
{
    // The cast relies on buildShowcase() filling m_cards with this class. A subclass that adds
    // another kind of card must override both methods.
    static_cast<GameTypeGameDislay *>(card)->setCardSize(width, height);
}

void GameTypeScreen::layoutContent()
{
    const qreal w = Global::WIDTH;
    const qreal h = Global::HEIGHT;
    const bool land = isLandscape();
    const QRectF band = bandRect();

    // The showcase: one page per screen width, each card centred in its page.
    const qreal cardW = w * (land ? 0.9166 : 0.9062);
    const qreal indicatorH = pages() ? units(16) : 0;
    // The indicator's strip is taken from the card's height only when there are pages. A band 250
    // high with a strip of 16 gives 220 - 16 = 204; the lower limit of 1 keeps the height positive
    // on a tiny stage.
    const qreal cardH = std::max<qreal>(1, band.height() * 0.88 - indicatorH);
    for (Sprite *card : std::as_const(m_cards))
        layoutCard(card, cardW, cardH);
    if (m_showcase) {
        // Padding and gap make the distance from card to card equal to the page width. At w = 320
        // in portrait a card is about 290, the padding 15 and the gap 30, and 290 + 30 = 320.
        m_showcase->layoutPadding = QMarginsF((w - cardW) / 2, 0, (w - cardW) / 2, 0);
        m_showcase->layoutGap = w - cardW;
        m_showcase->pageWidth = w;
        m_showcase->setSize(w, cardH);
        m_showcase->setPos(0, band.top() + (band.height() - cardH - indicatorH) / 2);
        m_showcase->invalidate();
        // Arranges the cards at once, so that the scroll below works with the new page width.
        m_showcase->validate();
        // Returns to the page that was showing, since its offset changes with the width.
        m_showcase->scrollToPageIndex(m_showcase->horizontalPageIndex(), 0);
    }
    if (m_indicator) {
        // Brings the indicator's size up to date before it is used for centring.
        m_indicator->validate();
        m_indicator->setPos((w - m_indicator->width()) / 2, m_showcase->y() + cardH + (indicatorH - m_indicator->height()) / 2);
    }

    // The two buttons under the band: one above the other in portrait ("Jogo Rápido"
    // on top), side by side in landscape ("Jogar Online" on the left).
    for (const auto &[b, icon] : {qMakePair(m_online.data(), m_onlineIcon.data()), qMakePair(m_alone.data(), m_aloneIcon.data())}) {
        if (!b)
            continue;
        if (icon) {
            const qreal side = 0.8 * b->height();
            icon->setScale(1);
            icon->setWidth(side);
            icon->setHeight(side);
            // Centres the picture 25 units from the button's left edge and slightly above the
            // middle: for a height of 40 the side is 32 and the top 19.2 - 16 = 3.2.
            icon->setPos(units(25) - side / 2, 0.48 * b->height() - side / 2);
        }
    }
    // The online button's size stands for both, as makeEntryButton() creates them with the same
    // measures.
    const qreal bw = m_online ? m_online->width() : 0;
    const qreal bh = m_online ? m_online->height() : 0;
    const qreal below = band.bottom();
    if (land) {
        const qreal gap = units(16);
        const qreal y = below + (h - below - bh) / 2;
        if (m_online)
            m_online->setPos(w / 2 - gap / 2 - bw, y);
        if (m_alone)
            m_alone->setPos(w / 2 + gap / 2, y);
    } else {
        const qreal gap = units(10);
        // Centres the pair in the space under the band: with h = 480, a band ending at 340,
        // buttons 40 high and a gap of 10, the upper one is at 365 and the lower at 415.
        const qreal y = below + (h - below - 2 * bh - gap) / 2;
        if (m_alone)
            m_alone->setPos((w - bw) / 2, y);
        if (m_online)
            m_online->setPos((w - bw) / 2, y + bh + gap);
    }

    // Every layout after the first moves the showcase on by one page.
    if (m_laidOut && pages())
        animateScrollContainer();
    m_laidOut = true;
}

void GameTypeScreen::animateScrollContainer()
{
    if (!m_showcase)
        return;
    // The remainder makes the last page lead back to the first: 0, 1, 2, 0.
    m_page = (m_page + 1) % SHOWCASE_COUNT;
    m_showcase->scrollToPageIndex(m_page, 0, SHOWCASE_SCROLL_TIME);
}

void GameTypeScreen::resetScrollContainerTimeInterval()
{
    // The old timer goes before a new one starts, so a single one runs and the next automatic move
    // comes a full interval after the latest scroll.
    Scheduler::stop(m_timer);
    QPointer<GameTypeScreen> self(this);
    m_timer = Scheduler::every(this, SHOWCASE_ANIMATION_TIME, [self] {
        if (self)
            self->animateScrollContainer();
    });
}

void GameTypeScreen::onRemovedFromStage()
{
    Scheduler::stop(m_timer);
    // Forgets the stopped timer, so that the destructor does not stop the same id a second time.
    m_timer = 0;
    EntryScreen::onRemovedFromStage();
}

void GameTypeScreen::gotoLoginScreen()
{
    // Online from here on: the offline server of an earlier quick game goes.
    LocalServer::clearInstance();
    const bool autoLogin = SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool();
    std::shared_ptr<SiteUser> stored = autoLogin ? SiteUser::loadStored() : nullptr;
    // Without automatic login, a stored account or a portal client, the user has to go through the
    // form.
    if (!stored || !Global::siteService) {
        if (owner())
            owner()->showScreen(QStringLiteral("login"));
        return;
    }
    // A refused automatic login must not be sent again at every press: automatic
    // login goes off and the login form shows, the stale password not filled in.
    QPointer<GameTypeScreen> self(this);
    Global::siteService->loginWithLumPaveta(stored->getUsername(), stored->getPassword(),
                                            Global::siteService->loginSuccessCallback(),
                                            [self](const PortalReply &) {
                                                // Done before the check of self, so the setting is
                                                // saved even if the screen is gone when the refusal
                                                // arrives. The form opens only if this screen is
                                                // still the active one, to avoid pulling the user
                                                // away from another.
                                                SharedObjectManager::setData(
                                                    SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, false);
                                                if (self && self->isActiveScreen())
                                                    self->owner()->showScreen(
                                                        QStringLiteral("login"),
                                                        QVariantMap{{QStringLiteral("emptyPassword"), true}});
                                            });
}

void GameTypeScreen::gotoOfflineGame()
{
    if (!Global::siteService) {
        Debug::print(QStringLiteral("GameTypeScreen: no portal client for offline play"));
        return;
    }
    // The stored account or the built-in offline user, then the offline server, the
    // lobby without the footer tab bar and the sound "welcome".
    Global::siteService->playOffline();
    MetricManager::sendLoginOffline();
    AnalyticsManager::playOffline();
}
