/*
 * Shows the lobby's side menu by moving the lobby itself: the menu sits just left of the lobby's
 * edge and comes into view when the lobby slides right. openMenu() and closeMenu() go through
 * slideTo(), whose tween ends in slideEnded(), where the lobby's final place decides whether the
 * menu counts as open. The rows flip the sound and music switches, open the support screen or a
 * web page, or log out. resize() lays everything out again and restores the open, closed or
 * sliding state at the new width.
 */
#include "screens/MenuSlider.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/SharedObjectManager.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/sound/SoundManager.h"
#include "ui/navigation/LobbyNavigation.h"
#include "screens/MenuFooter.h"
#include "screens/SessionLogout.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/LumpavetaToggleSwitch.h"
#include "ui/ScrollContainer.h"
#include "ui/UiAssets.h"
#include "ui/WebBrowser.h"

namespace {
const QString kPageFailed = QStringLiteral("Não foi possivel conectar com o servedor, verifique sua conexão e tente novamente.");

Texture textureOf(const QString &name)
{
    const QPixmap pm = UiAssets::texture(name);
    return Texture(pm, pm.rect(), name);
}

// A key that was never stored counts as on, so sound and music start switched on.
bool storedOn(const QString &key)
{
    const QVariant v = SharedObjectManager::getData(key);
    return !v.isValid() || v.isNull() || v.toBool();
}
} // namespace

MenuSlider::MenuSlider(std::function<void()> blockerTapped, QGraphicsItem *parent)
    : Sprite(parent), m_blockerTapped(std::move(blockerTapped))
{
    setName(QStringLiteral("MenuSlider"));
    // Read once, so the menu keeps the row set it was built with.
    m_offline = Global::localServer != nullptr;
    const qreal SF = Global::SCALEFACTOR;

    m_blocker = new Quad(1, 1, Qt::black);
    m_blocker->setAlpha(0.7);
    m_blocker->setVisible(false);
    // The blocker does not close the menu itself; it acts when the touch ends and leaves the rest
    // to the callback, which may be empty.
    connect(m_blocker, &Sprite::touched, this, [this](TouchEvent *e) {
        if (e->phase == TouchEvent::Ended && m_blockerTapped)
            m_blockerTapped();
    });
    addChild(m_blocker);

    m_panel = new Quad(1, 1, Qt::white);
    addChild(m_panel);
    m_headerBar = new Quad(1, 1, QColor(0x3B, 0x3B, 0x3B));
    addChild(m_headerBar);
    m_title = new TextField(1, 1, MultiLanguage::getLanguage(QStringLiteral("configurations")), QStringLiteral("Arial"), 18 * SF,
                            Qt::white);
    m_title->setHAlign(TextField::Center);
    m_title->setVAlign(TextField::VCenter);
    m_title->setTouchable(false);
    addChild(m_title);

    m_scroll = new ScrollContainer;
    m_scroll->horizontalScrollPolicy = ScrollContainer::ScrollOff;
    m_scroll->verticalScrollPolicy = ScrollContainer::ScrollAuto;
    addChild(m_scroll);

    // The order fixes the indices used below, in resize() and in the header's accessors: 0 and 1
    // carry switches, and those from 2 on carry arrows.
    const QStringList keys = {QStringLiteral("sound"), QStringLiteral("music"), QStringLiteral("support"),
                              QStringLiteral("termsOfUse"), QStringLiteral("privacyPolicy")};
    for (int i = 0; i < keys.size(); ++i) {
        Button *row = ButtonFactory::createButton(ButtonFactory::LIST_GRAY_BUTTON, nullptr, MultiLanguage::getLanguage(keys[i]), false);
        row->horizontalAlign = Button::AlignLeft;
        m_scroll->addItem(row);
        m_rows << row;
        if (i >= 2) {
            auto *arrow = new Image(textureOf(QStringLiteral("icon_menuslider_arrow")));
            arrow->setTouchable(false);
            row->addChild(arrow);
            m_arrows << arrow;
        }
    }
    // Offline there is no support row, and the rows below move up.
    m_rows[2]->setVisible(!m_offline);

    m_soundSwitch = new LumpavetaToggleSwitch;
    m_musicSwitch = new LumpavetaToggleSwitch;
    m_rows[0]->addChild(m_soundSwitch);
    m_rows[1]->addChild(m_musicSwitch);
    // The switch shows sound on while muteAll() takes sound off, hence the negation.
    connect(m_soundSwitch, &ToggleSwitch::changed, this, [this] {
        if (Global::soundManager)
            Global::soundManager->muteAll(!m_soundSwitch->isSelected());
    });
    connect(m_musicSwitch, &ToggleSwitch::changed, this, [this] {
        if (Global::musicManager)
            Global::musicManager->muteAll(!m_musicSwitch->isSelected());
    });
    // A switch that starts on takes the same road as a flip, which stores it.
    m_soundSwitch->setSelected(storedOn(SharedObjectManager::SHARED_SOUND_SETTINGS));
    m_musicSwitch->setSelected(storedOn(SharedObjectManager::SHARED_MUSIC_SETTINGS));

    connect(m_rows[0], &Button::triggered, this, [this] { m_soundSwitch->setSelected(!m_soundSwitch->isSelected()); });
    connect(m_rows[1], &Button::triggered, this, [this] { m_musicSwitch->setSelected(!m_musicSwitch->isSelected()); });
    connect(m_rows[2], &Button::triggered, this, &MenuSlider::showSupport);
    connect(m_rows[3], &Button::triggered, this, &MenuSlider::openTerms);
    connect(m_rows[4], &Button::triggered, this, &MenuSlider::openPolicy);

    m_logOut = ButtonFactory::createButton(ButtonFactory::RED_BUTTON, nullptr, MultiLanguage::getLanguage(QStringLiteral("logOut")), false);
    m_scroll->addItem(m_logOut);
    m_logOutIcon = new Image(textureOf(QStringLiteral("ico_off")));
    m_logOutIcon->setTouchable(false);
    m_logOut->addChild(m_logOutIcon);
    connect(m_logOut, &Button::triggered, this, &MenuSlider::logOut);

    // Invisible until first opened.
    setVisible(false);
    resize();
}

MenuSlider::~MenuSlider()
{
    QObject::disconnect(m_resize);
    // The tween moves the lobby, which may outlive this menu, so it must not run on.
    if (m_slide)
        Juggler::instance()->remove(m_slide);
}

QList<Button *> MenuSlider::rows() const
{
    QList<Button *> out;
    // Visibility is judged only up to this menu, so the rows are listed even while the whole menu
    // is hidden.
    for (const auto &r : m_rows)
        if (r && r->isVisibleTo(this))
            out << r.data();
    return out;
}

void MenuSlider::onAddedToStage()
{
    resize();
    if (Stage *stage = Stage::current()) {
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void MenuSlider::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void MenuSlider::setTabBarX(qreal x)
{
    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setX(x);
}

// Moves the lobby to x, replacing a slide that is still running so that two tweens never pull at
// it together. The new slide starts from wherever the lobby stands and takes the full SLIDE_TIME.
// m_opened keeps its old value until slideEnded().
void MenuSlider::slideTo(qreal x)
{
    Sprite *lobby = parentSprite();
    if (m_slide)
        Juggler::instance()->remove(m_slide);
    m_sliding = true;
    m_slideTarget = x;
    // With no lobby to move, the slide ends at once and the menu counts as closed.
    if (!lobby) {
        slideEnded();
        return;
    }
    m_slide = Juggler::instance()->tween(lobby, SLIDE_TIME, {{QStringLiteral("x"), x}, {QStringLiteral("transition"), QStringLiteral("easeInOut")}}, this);
    QPointer<MenuSlider> self(this);
    m_slide->setOnComplete([self] {
        if (self)
            self->slideEnded();
    });
}

void MenuSlider::slideEnded()
{
    Sprite *lobby = parentSprite();
    // qFuzzyCompare() is unreliable near zero, so 1 is added to both sides: a lobby at 400 with a
    // width of 400 compares 401 with 401 and is open, while one at 0 compares 1 with 401 and is
    // closed. The last test keeps a menu of zero width from counting as open.
    m_opened = lobby && qFuzzyCompare(lobby->x() + 1, qreal(sliderMenuWidth) + 1) && sliderMenuWidth > 0;
    m_sliding = false;
}

void MenuSlider::openMenu(bool override)
{
    setVisible(true);
    m_blocker->setVisible(true);
    if (m_sliding && !override)
        return;
    slideTo(sliderMenuWidth);
    setTabBarX(sliderMenuWidth);
}

void MenuSlider::closeMenu(bool override)
{
    // A close asked during the closing slide has nothing to add; during the opening
    // slide it turns the slide round, so the lobby and the tab bar always come back.
    if (m_sliding && !override && m_slideTarget == 0)
        return;
    // The dimming goes at the start of the slide, so taps reach the lobby again while it is still
    // moving back.
    m_blocker->setVisible(false);
    slideTo(0);
    setTabBarX(0);
}

// Puts the lobby back without animation. The flags are set by hand because this path does not go
// through slideEnded().
void MenuSlider::stopAndReset()
{
    if (m_slide)
        Juggler::instance()->remove(m_slide);
    m_sliding = false;
    m_opened = false;
    if (m_blocker)
        m_blocker->setVisible(false);
    if (Sprite *lobby = parentSprite())
        lobby->setX(0);
    setTabBarX(0);
}

void MenuSlider::showSupport()
{
    closeMenu();
    if (Global::musicManager)
        Global::musicManager->stopAllSounds();
    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setVisible(false);
    LobbyNavigation::showScreen(QStringLiteral("supportScreen"));
}

void MenuSlider::openTerms()
{
    openPage(QStringLiteral("_termos.jsp"));
}

void MenuSlider::openPolicy()
{
    openPage(QStringLiteral("_politica.jsp"));
}

void MenuSlider::openPage(const QString &page)
{
    // The page name is joined to the server address as it is, so any separator must already be at
    // the end of Global::webServer.
    if (!WebBrowser::navigateToURL(Global::webServer + page))
        AlertPopup::show(kPageFailed, QStringLiteral("Atenção"), {{QStringLiteral("Ok"), QString(), nullptr}});
}

void MenuSlider::logOut()
{
    // The menu starts to close before the session is ended, while the lobby it moves is still in
    // place.
    closeMenu();
    SessionLogout::run();
}

void MenuSlider::resize()
{
    const qreal SF = Global::SCALEFACTOR, W = Global::WIDTH, H = Global::HEIGHT;
    const bool landscape = W >= H;
    m_blocker->setSize(W, H);
    // The menu takes five sixths of the width, cut to a whole number: 400 of 480, or 416 of 500.
    // The strip left over is where the blocker shows beside the open panel.
    sliderMenuWidth = int(W - W / 6);
    const qreal w = sliderMenuWidth;
    m_panel->setSize(w, H);
    const qreal headerH = (landscape ? 0.1406 : 0.0937) * H;
    m_headerBar->setSize(w, headerH);
    m_title->setBoxSize(w, headerH);
    m_scroll->setPos(0, headerH);
    m_scroll->setSize(w, H - headerH);

    const qreal rowH = ROW_HEIGHT * SF;
    const qreal thumb = (landscape ? 32 : 35) * SF;
    qreal y = 0;
    int arrow = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        Button *row = m_rows[i];
        row->setSize(w, rowH);
        row->setPos(0, y);
        // A hidden row is placed but takes no room. With a scale factor of 1 and no support row,
        // the terms row stands at 100 instead of 150.
        if (row->isVisibleTo(this))
            y += rowH;
        if (i >= 2) {
            // Arrows begin at row 2, so they need a count of their own; it also moves on for the
            // hidden support row, which keeps each arrow with its row.
            Image *a = m_arrows.value(arrow++);
            if (a) {
                // Back to 1 first, so that a repeated resize does not build on the last factor. A
                // picture 48 wide then gets 16 / 48 at a scale factor of 1; a picture with no
                // width keeps 1, which avoids a division by zero.
                a->setScale(1);
                const QRectF b = a->localBounds();
                if (b.width() > 0)
                    a->setScale(16 * SF / b.width());
                a->setPos(0.95 * w - a->width(), (rowH - a->height()) / 2);
            }
        }
    }
    for (LumpavetaToggleSwitch *s : {m_soundSwitch.data(), m_musicSwitch.data()}) {
        if (!s)
            continue;
        s->setSize(70 * SF, 35 * SF);
        // The switch ends at 95% of the width, in line with the arrows: with a width of 400 and a
        // scale factor of 1 it starts at 310.
        s->setPos(0.95 * w - 70 * SF, (rowH - 35 * SF) / 2);
        if (Button *t = s->thumb())
            t->setSize(thumb, thumb);
    }
    const qreal logOutH = (landscape ? 0.1562 : 0.1041) * H;
    const qreal logOutW = 0.9 * w;
    m_logOut->setSize(logOutW, logOutH);
    const qreal scrollH = H - headerH;
    // Landscape lets the button follow the rows; portrait holds it near the bottom unless the rows
    // reach further. For a portrait height of 800, scrollH is 725.04 and logOutH 83.28, so with
    // rows ending at 250 the choice is max(291.64, 600.12) = 600.12.
    const qreal logOutY = landscape ? y + logOutH / 2 : std::max(y + logOutH / 2, scrollH - logOutH - logOutH / 2);
    m_logOut->setPos((w - logOutW) / 2, logOutY);
    // The icon is scaled to the button's full height at its left edge, so the label starts one and
    // a half heights in to stay clear of it.
    m_logOut->padding.setLeft(logOutH * 1.5);
    m_logOut->invalidate();
    m_logOut->validate();
    m_logOutIcon->setScale(1);
    const QRectF ib = m_logOutIcon->localBounds();
    if (ib.height() > 0)
        m_logOutIcon->setScale(logOutH / ib.height());
    m_logOutIcon->setPos(0, 0);
    m_scroll->invalidate();
    m_scroll->validate();

    // The current state is set again at once, so a turn of the device leaves the menu
    // in place at the new width; a slide under way goes on to the new place.
    setPos(-sliderMenuWidth, 0);
    Sprite *lobby = parentSprite();
    if (!lobby)
        return;
    if (m_sliding) {
        // Kept in a local because slideTo() overwrites m_slideTarget, and the tab bar needs the
        // same answer afterwards.
        const bool opening = m_slideTarget > 0;
        slideTo(opening ? sliderMenuWidth : 0);
        setTabBarX(opening ? sliderMenuWidth : 0);
    } else if (m_opened) {
        lobby->setX(sliderMenuWidth);
        setTabBarX(sliderMenuWidth);
    } else {
        lobby->setX(0);
    }
}
