/*
 * Start-up runs as a chain: the constructor builds the stage tree and starts loading assets,
 * onProgress() asks for the server configuration once loading is complete, and onConfigAnswered()
 * replaces the splash with the first screen, the footer, the players and the key handling.
 * m_configRequested and m_running keep those last two steps from running twice. From then on keys,
 * accelerometer readings and keyboard calls lead to navigation or to forceRotate(), which updates
 * the shared sizes in Global. Objects made here are published through Global slots that empty
 * themselves when the object is destroyed.
 */
#include "app/Main.h"

#include "app/BackKey.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Preloader.h"
#include "app/Screens.h"
#include "social/SocialNavigation.h"
#include "app/StageContainer.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/MultiLanguage.h"
#include "core/data/AppServerConfigParameters.h"
#include "engine/AssetManager.h"
#include "engine/FontRegistry.h"
#include "engine/Stage.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundBackend.h"
#include "engine/sound/SoundManager.h"
#include "game/GameBuracoFechadoScreen.h"
#include "game/GameBuracoSTBLScreen.h"
#include "game/GameBuracoScreen.h"
#include "game/GameTrancaScreen.h"
#include "game/TextFilter.h"
#include "net/services/AdsManager.h"
#include "net/services/SiteServices.h"
#include "app/PortalLumpaveta.h"
#include "screens/BlankScreen.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/ForgotPasswordScreen.h"
#include "screens/GameTypeScreen.h"
#include "screens/GameTypeScreenTranca.h"
#include "screens/LinkAccountScreen.h"
#include "screens/LoginScreen.h"
#include "screens/HomeScreen.h"
#include "social/SocialTableGlue.h"
#include "screens/MenuFooter.h"
#include "screens/SignInScreen.h"
#include "screens/SupportScreen.h"
#include "ui/AlertPopup.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/PopupItem.h"
#include "ui/navigation/Screen.h"

#include <QAccelerometer>
#include <QCoreApplication>
#include <QtMath>

namespace {
// Effect ids in registration order; each is the name of its sound in "sounds".
const QStringList kEffectIds = {
    QStringLiteral("canastra_real1"), QStringLiteral("canastra_real1_carimbo"), QStringLiteral("canastra_real_complete"),
    QStringLiteral("canastra_suja2"), QStringLiteral("carta_comprar"), QStringLiteral("carta_pornamesa"),
    QStringLiteral("cartas_embaralhar"), QStringLiteral("derrota"), QStringLiteral("morto"),
    QStringLiteral("ui_click4"), QStringLiteral("vitoria_aplausos"), QStringLiteral("adicionarAmigo"),
    QStringLiteral("chatMessage"), QStringLiteral("selectCard"), QStringLiteral("turn"),
    QStringLiteral("startgame"), QStringLiteral("welcome"), QStringLiteral("addPlayer"),
    QStringLiteral("tictac"), QStringLiteral("lock"), QStringLiteral("selectCard")};

// The registry forgets an object the engine root made once it is destroyed, so that
// nothing reaches it through Global afterwards.
template <class T>
void forgetWhenDestroyed(T *&slot, T *object)
{
    slot = object;
    // The slot is captured by reference, so it must outlive the object; the Global members passed
    // here do.
    QObject::connect(object, &QObject::destroyed, [&slot, object] {
        // The comparison protects a successor: if the slot already holds a newer object, the end
        // of the old one leaves it alone.
        if (slot == object)
            slot = nullptr;
    });
}

void registerSounds(SoundManager *player, const QStringList &ids, bool music)
{
    for (const QString &id : ids) {
        // Without an asset manager the name stays empty, and the sound is treated like one that
        // was not found.
        const QString file = Global::assetManager ? Global::assetManager->getSound(id) : QString();
        std::shared_ptr<Sound> sound;
        if (!file.isEmpty())
            sound = music ? SoundBackend::instance()->loadMusic(file) : SoundBackend::instance()->loadEffect(file);
        if (!sound) {
            // A missing sound is logged and skipped, so it cannot stop the start-up.
            Debug::print(QStringLiteral("Som nao encontrado: ") + id);
            continue;
        }
        player->addSound(id, sound);
    }
}
} // namespace

Main::Main(QGraphicsItem *parent) : Sprite(parent)
{
    setName(QStringLiteral("Main"));
    Global::main = this;
    // Only 1 and 2 occur: a scale of 1.5 or 3 gives 2, a scale of 1 gives 1. It is set before the
    // asset manager, which takes it and whose image folder is named after it, "images/2x" for 2.
    Global::TEXTURE_FACTOR = Global::SCALEFACTOR > 1 ? 2 : 1;
    // The one theme, with the whole stage as its root: it styles every control and
    // colours the stage and the window. This root owns it.
    forgetWhenDestroyed(Global::theme, new LumPavetaMobileTheme(nullptr, true, this));

    forgetWhenDestroyed(Global::assetManager, new AssetManager(Global::TEXTURE_FACTOR, this));
    Global::assetManager->enqueue(QStringLiteral("images/%1x").arg(Global::TEXTURE_FACTOR));
    Global::assetManager->enqueue(QStringLiteral("sounds"));

    TextFilter::loadXML([] {});
    MultiLanguage::loadXML([] {});

    forgetWhenDestroyed(Global::stageContainer, new StageContainer);
    addChild(Global::stageContainer);
    // The layers are handed over as functions, not pointers, so each use looks them up again and
    // gets null once the container is gone.
    LumpavetaPopupManager::setLayers(
        [] { return Global::stageContainer ? Global::stageContainer->popupContainer : nullptr; },
        [] { return Global::stageContainer ? Global::stageContainer->alertContainer : nullptr; });

    m_preloader = new Preloader;
    Global::stageContainer->addChild(m_preloader);
    m_preloader->init();

    auto *nav = new LumpavetaScreenNavigator;
    // The slot must be filled before registerScreens(), which takes the navigator from Global.
    forgetWhenDestroyed<LumpavetaScreenNavigator>(Global::screenNavigator, nav);
    forgetWhenDestroyed(Global::screenNavigatorTransition, new StackScreenNavigatorTransitionManager(nav));
    registerScreens();
    Global::stageContainer->screenNavigatorContainer->addChild(nav);

    // Loading starts once the tree is built, so even a queue that completes at once
    // finds the splash and the navigator in place.
    QPointer<Main> self(this);
    // The callback can outlive this root. QPointer turns null when the root is destroyed, and late
    // progress is then dropped.
    Global::assetManager->loadQueue([self](double ratio) {
        if (self)
            self->onProgress(ratio);
    });
}

Main::~Main()
{
    // If another root has registered itself since, its entry stays.
    if (Global::main == this)
        Global::main = nullptr;
}

QString Main::screenClassFor(const QString &id, const QString &appKey)
{
    const bool tranca = Editions::tryParse(appKey) == Edition::T;
    // This table holds the ids whose class is the same in both editions and is built once, on the
    // first call. The two that differ are answered below it, and an unknown id gives a null
    // string.
    static const QHash<QString, QString> classes = {
        {Screens::LOGIN_SCREEN, QStringLiteral("LoginScreen")},
        {Screens::HOME_SCREEN, QStringLiteral("HomeScreen")},
        {Screens::FORGOT_PASSWORD_SCREEN, QStringLiteral("ForgotPasswordScreen")},
        {Screens::CHANGE_PASSWORD_SCREEN, QStringLiteral("ChangePasswordScreen")},
        {Screens::SIGNIN_SCREEN, QStringLiteral("SignInScreen")},
        {Screens::BLANK_SCREEN, QStringLiteral("BlankScreen")},
        {Screens::FRIENDS_SCREEN, QStringLiteral("FriendsScreen")},
        {Screens::SUPPORT_SCREEN, QStringLiteral("SupportScreen")},
        {Screens::CHAT_CONFIG_SCREEN, QStringLiteral("ChatConfigurationScreen")},
        {Screens::CHAT_SCREEN, QStringLiteral("ChatScreen")},
        {Screens::CHAT_FRIENDS_LIST_SCREEN, QStringLiteral("ChatFriendListScreen")},
        {Screens::GAME_BURACO_SCREEN, QStringLiteral("GameBuracoScreen")},
        {Screens::GAME_TRANCA_SCREEN, QStringLiteral("GameTrancaScreen")},
        {Screens::GAME_BURACO_FECHADO_SCREEN, QStringLiteral("GameBuracoFechadoScreen")},
        {Screens::GAME_BURACO_STBL_SCREEN, QStringLiteral("GameBuracoSTBLScreen")},
        {Screens::LINK_ACCOUNT_SCREEN, QStringLiteral("LinkAccountScreen")},
    };
    if (id == Screens::GAME_TYPE_SCREEN)
        return tranca ? QStringLiteral("GameTypeScreenTranca") : QStringLiteral("GameTypeScreen");
    if (id == Screens::RANKING_SCREEN)
        return tranca ? QStringLiteral("RankingTrancaScreen") : QStringLiteral("RankingScreen");
    return classes.value(id);
}

std::function<Screen *(const QVariant &)> Main::entryScreenFactory(const QString &id, const QString &appKey)
{
    // Each branch returns a factory, not a screen: nothing is built until the navigator calls it.
    // An id without a branch gives an empty function, which registerScreens() tests for.
    if (id == Screens::GAME_TYPE_SCREEN) {
        // The edition is fixed when the factory is made, but the app id below is read afresh for
        // every screen built.
        const bool tranca = appKey == QLatin1String("T");
        return [tranca](const QVariant &) -> Screen * {
            GameTypeScreen *s = tranca ? new GameTypeScreenTranca : new GameTypeScreen;
            s->facebookAppId = PortalLumpaveta::FACEBOOK_APP_ID();
            return s;
        };
    }
    if (id == Screens::BLANK_SCREEN)
        return [](const QVariant &) -> Screen * { return new BlankScreen; };
    if (id == Screens::LOGIN_SCREEN)
        return [](const QVariant &parameters) -> Screen * {
            auto *s = new LoginScreen;
            const QVariantMap p = parameters.toMap();
            s->emptyPassword = p.value(QStringLiteral("emptyPassword")).toBool();
            // An absent or empty value leaves the screen's own default in place; the sign-in
            // screen follows the same rule.
            if (const QString back = p.value(QStringLiteral("backScreenName")).toString(); !back.isEmpty())
                s->backScreenName = back;
            return s;
        };
    if (id == Screens::LINK_ACCOUNT_SCREEN)
        return [](const QVariant &parameters) -> Screen * { return LinkAccountScreen::fromParameters(parameters); };
    if (id == Screens::SIGNIN_SCREEN)
        return [](const QVariant &parameters) -> Screen * {
            auto *s = new SignInScreen;
            if (const QString back = parameters.toMap().value(QStringLiteral("backScreenName")).toString(); !back.isEmpty())
                s->backScreenName = back;
            return s;
        };
    if (id == Screens::FORGOT_PASSWORD_SCREEN)
        return [](const QVariant &parameters) -> Screen * { return ForgotPasswordScreen::fromParameters(parameters); };
    if (id == Screens::CHANGE_PASSWORD_SCREEN)
        return [](const QVariant &) -> Screen * { return new ChangePasswordScreen; };
    if (id == Screens::SUPPORT_SCREEN)
        return [](const QVariant &) -> Screen * { return new SupportScreen; };
    return {};
}

void Main::registerScreens()
{
    auto *nav = Global::screenNavigator;
    const QHash<QString, ScreenNavigator::Factory> built = {
        {Screens::GAME_BURACO_SCREEN, [](const QVariant &) -> Screen * { return new GameBuracoScreen; }},
        {Screens::GAME_BURACO_FECHADO_SCREEN, [](const QVariant &) -> Screen * { return new GameBuracoFechadoScreen; }},
        {Screens::GAME_BURACO_STBL_SCREEN, [](const QVariant &) -> Screen * { return new GameBuracoSTBLScreen; }},
        {Screens::GAME_TRANCA_SCREEN, [](const QVariant &) -> Screen * { return new GameTrancaScreen; }},
    };
    // The first match decides: a table of the game, then an entry screen, then a placeholder.
    for (const QString &id : Screens::all()) {
        if (built.contains(id)) {
            nav->addScreen(id, built.value(id));
            continue;
        }
        const QString cls = screenClassFor(id, Global::APP_KEY);
        if (ScreenNavigator::Factory entry = entryScreenFactory(id, Global::APP_KEY)) {
            // The wrapper adds the class name to whatever the factory builds and passes a null
            // screen through untouched.
            nav->addScreen(id, [entry, cls](const QVariant &parameters) {
                Screen *s = entry(parameters);
                if (s)
                    s->setName(cls);
                return s;
            });
            continue;
        }
        // Screens whose own subsystem is not built yet show their id as a title.
        nav->addScreen(id, [cls] {
            auto *s = new PlaceholderScreen;
            s->setName(cls);
            return s;
        });
    }
    // The loop knows no factory for the home screen and would give its id a placeholder, so the
    // real one is registered after it.
    nav->addScreen(Screens::HOME_SCREEN, [] { return new HomeScreen; });
    SocialNavigation::install(nav, Global::APP_KEY);
    SocialNavigation::setTabBar([]() -> Sprite * { return Global::tabBarMenuPrincipal; });
    // The tables' friendship panels come from the social screens.
    static SocialTableGlue tableSocial;
    // Only a pointer is handed over; being static, the object is still there after this root is
    // destroyed.
    TableSocial::setInstance(&tableSocial);
}

void Main::onAddedToStage()
{
    // The flag keeps a second arrival on the stage from creating another accelerometer.
    if (!Global::isIOS && !m_rotationStarted)
        startRotationHandling();
}

void Main::onProgress(double ratio)
{
    // Below 1, say 0.5, only the bar moves; 1 or more means that loading is complete.
    if (ratio < 1) {
        if (m_preloader)
            m_preloader->setBar(ratio);
        return;
    }
    // Completion may be reported more than once, but the configuration is requested only the first
    // time.
    if (m_configRequested)
        return;
    m_configRequested = true;
    Debug::print(QStringLiteral("Complete"));
    // An empty configuration is in place before the request, so there is one to read even if the
    // request fails.
    Global::appServerConfig = std::make_shared<AppServerConfigParameters>(QVariantMap());
    QPointer<Main> self(this);
    auto answered = [self](bool ok) {
        if (self)
            self->onConfigAnswered(ok);
    };
    if (Global::siteService)
        Global::siteService->serverConfigRequest(Global::PLATFORM, answered);
    else
        Scheduler::after(this, 0, [answered] { answered(false); });
}

void Main::onConfigAnswered(bool ok)
{
    // Later answers are ignored, since everything below may be built only once. The value of ok
    // changes nothing but the log: the app starts with or without the portal.
    if (m_running)
        return;
    Debug::print(QStringLiteral("Configuracao inicial: ") + (ok ? QStringLiteral("portal") : QStringLiteral("padrao")));

    // The conversion report needs the advert extension of a phone; the desktop has none.
    if (Global::isIOS)
        Debug::print(QStringLiteral("Ads suportado: false"));

    if (m_preloader) {
        m_preloader->destroy();
        m_preloader->removeFromParent(true);
        // onProgress() tests this pointer, so it must not keep pointing at the removed splash.
        m_preloader = nullptr;
    }

    // Fonts come before the first screen and the footer, which need them for their text.
    FontRegistry::ensureLoaded();

    auto *nav = Global::screenNavigator;
    nav->validate();
    // The footer and both players are made further down, so this screen has to cope with their
    // Global slots still being null.
    nav->showScreen(Screens::GAME_TYPE_SCREEN);

    auto *footer = new MenuFooter;
    forgetWhenDestroyed<MenuFooter>(Global::tabBarMenuPrincipal, footer);
    footer->init();
    Global::stageContainer->menuFooterContainer->addChild(footer);
    footer->validate();
    // The footer is laid out but starts hidden, as the first screen is the game choice.
    footer->setVisible(false);

    forgetWhenDestroyed(Global::soundManager, new SoundManager(SoundManager::SOUND_MANAGER_TYPE_SOUND, this));
    Global::soundManager->loadConfigs();
    registerSounds(Global::soundManager, kEffectIds, false);
    forgetWhenDestroyed(Global::musicManager, new SoundManager(SoundManager::SOUND_MANAGER_TYPE_MUSIC, this));
    Global::musicManager->loadConfigs();
    registerSounds(Global::musicManager, {SoundManager::MUSIC_THEME1}, true);

    // Without a stage the app still starts, only with no keys connected.
    if (Stage *stage = Stage::current()) {
        connect(stage, &Stage::keyPressed, this, &Main::onKeyPressed);
        connect(stage, &Stage::keyReleased, this, &Main::onKeyReleased);
        stage->setHandledKeys(BackKey::handledKeys(Global::isIOS));
    }
    // Set last, so that a back key is ignored until everything above exists.
    m_running = true;
}

void Main::onKeyPressed(int qtKey)
{
    if (!m_running || !BackKey::isBackKey(qtKey))
        return;
    const QString active = Global::screenNavigator ? Global::screenNavigator->activeScreenID() : QString();
    switch (BackKey::actionFor(active)) {
    case BackKey::Action::ExitAlert:
        showExitAlert();
        break;
    case BackKey::Action::ShowChatFriendList:
        // The navigator needs no test here: without one the id is null, and actionFor() answers
        // Nothing.
        Global::screenNavigator->showScreen(Screens::CHAT_FRIENDS_LIST_SCREEN);
        break;
    case BackKey::Action::Nothing:
        break;
    }
}

void Main::onKeyReleased(int qtKey)
{
    if (Global::isIOS || !BackKey::isMenuKey(qtKey))
        return;
    // The key toggles the display. Whatever is applied, if it is not landscape the turn goes to
    // landscape.
    forceRotate(m_rotation.applied() == RotationTracker::LANDSCAPE ? RotationTracker::PORTRAIT : RotationTracker::LANDSCAPE);
}

void Main::forceRotate(const QString &rotate)
{
    Stage *stage = Stage::current();
    // Starts from the stage's own size, because the sizes in Global were overwritten by the
    // previous turn and would be turned again. They serve only when there is no stage.
    const int w = stage ? stage->stageWidth() : Global::WIDTH;
    const int h = stage ? stage->stageHeight() : Global::HEIGHT;
    if (Global::screenNavigator)
        Global::screenNavigator->validate();
    const auto g = RotationTracker::geometryFor(rotate, w, h);
    if (Global::stageContainer) {
        // The geometry is in degrees and the container takes radians: 90 becomes about 1.571.
        Global::stageContainer->setRotation(qDegreesToRadians(g.rotationDegrees));
        Global::stageContainer->setPos(g.x, g.y);
    }
    // The sizes and the applied orientation are stored before the resize is dispatched, so whoever
    // listens to it already reads the new values.
    Global::WIDTH = g.width;
    Global::HEIGHT = g.height;
    m_rotation.setApplied(rotate);
    Debug::print(QStringLiteral("WIDTH: %1 HEIGHT: %2").arg(Global::WIDTH).arg(Global::HEIGHT));
    if (stage)
        stage->dispatchResize(Global::WIDTH, Global::HEIGHT);
}

void Main::onReading(double accelX, double accelY, qint64 timeMs)
{
    // Most of the work is in the tracker: a reading for which feed() gives no value has no effect
    // here.
    if (const auto turn = m_rotation.feed(accelX, accelY, timeMs, Global::keyboardIsOpened))
        forceRotate(*turn);
}

void Main::keyboardOpened()
{
    // Set before the turn, so that code reacting to its resize already sees the keyboard as open.
    Global::keyboardIsOpened = true;
    forceRotate(RotationTracker::PORTRAIT);
}

void Main::keyboardClosed()
{
    Global::keyboardIsOpened = false;
    // Taking the focus away leaves no text field active. The display is not turned back here; it
    // stays as it is until a reading or the menu key turns it.
    if (Stage *stage = Stage::current(); stage && stage->scene())
        stage->scene()->setFocusItem(nullptr);
}

void Main::startRotationHandling()
{
    m_rotationStarted = true;
    m_accelerometer = new QAccelerometer(this);
    m_accelerometer->setDataRate(2); // one reading every 500 ms
    connect(m_accelerometer, &QAccelerometer::readingChanged, this, [this] {
        const QAccelerometerReading *r = m_accelerometer->reading();
        // Qt gives m/s² and microseconds: 4.903325 becomes 0.5 g, and a timestamp of 1500000
        // becomes 1500 ms.
        if (r)
            onReading(r->x() / 9.80665, r->y() / 9.80665, qint64(r->timestamp() / 1000)); // in g, as the turn rules expect
    });
    m_accelerometer->start();
}

void Main::showExitAlert()
{
    PopupItem yes;
    yes.label = QStringLiteral("Sim");
    yes.theme = QStringLiteral("redButton");
    yes.triggered = [] {
        // A function set in exitApplication replaces the normal quit. It is looked up when the
        // button is pressed, not when the alert is built.
        if (exitApplication)
            exitApplication();
        else
            QCoreApplication::quit();
    };
    // This button carries no action of its own, so choosing it leaves the app running.
    PopupItem no;
    no.label = QStringLiteral("Não");
    AlertPopup::show(QStringLiteral("Deseja realmente sair?"), QStringLiteral("Sair"), {yes, no});
}
