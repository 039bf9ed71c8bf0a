/*
 * Turns a window size into a running application. The constructor fills the Global sizes, builds
 * the stage, loads the stored look and gives the ActivationController its hooks; the display tree
 * follows one event-loop turn later, in startEngine(). From then on one timer drives frame(): it
 * is armed when the stage wants frames and disarmed by frame() when the stage needs none. Leaving
 * and regaining the foreground pass through onApplicationState() to the controller, whose hooks
 * flip m_engineRunning, the flag that gates the timer. RENDER is separate: it suspends the
 * stepping but leaves the timer armed.
 */
#include "app/PortalLumpaveta.h"

#include "app/ActivationController.h"
#include "app/EditionIds.h"
#include "app/Main.h"
#include "core/Config.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "engine/Stage.h"
#include "engine/sound/SoundManager.h"
#include "app/Screens.h"
#include "net/LumpavetaNetConnection.h"
#include "net/Server.h"
#include "net/services/AdsManager.h"
#include "net/services/AnalyticsManager.h"
#include "net/services/FacebookManager.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/UUIDCreator.h"
#include "table/Card.h"
#include "table/CardHandler.h"
#include "table/TableBackground.h"
#include "ui/DebugCopyTraces.h"
#include "app/LumpavetaScreenNavigator.h"

#include <QFont>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>
#include <exception>

// These four look the edition up on each call, so Global::APP_KEY has to be set before they are
// used.
QString PortalLumpaveta::FACEBOOK_APP_ID() { return EditionIds::forKey(Global::APP_KEY).facebookAppId; }
QString PortalLumpaveta::GOOGLE_GCM_PROJECT_NUMBER() { return EditionIds::forKey(Global::APP_KEY).gcmProjectNumber; }
QString PortalLumpaveta::AIRSHIP_KEY() { return EditionIds::forKey(Global::APP_KEY).airshipKey; }
QString PortalLumpaveta::AIRSHIP_SECRET() { return EditionIds::forKey(Global::APP_KEY).airshipSecret; }

// The command line wins over the environment variable, and the last --window-size wins over
// earlier ones. A malformed or out-of-range size leads to the fallback, not to the next source.
QSize PortalLumpaveta::windowSizeSetting(const QStringList &arguments, QSize fallback)
{
    QString text;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--window-size") && i + 1 < arguments.size())
            text = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--window-size=")))
            text = a.mid(14);
    }
    if (text.isEmpty())
        text = QProcessEnvironment::systemEnvironment().value(QStringLiteral("LUMPAVETA_WINDOW_SIZE"));
    // "1280x720" splits into two parts. Text with one part or with three goes to the fallback
    // without a message.
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() == 2) {
        bool okW = false, okH = false;
        const int w = wh[0].toInt(&okW), h = wh[1].toInt(&okH);
        // Both limits are inclusive: 160x8192 is accepted, while 159x600 parses as two numbers but
        // is logged and replaced by the fallback.
        if (okW && okH && w >= 160 && h >= 160 && w <= 8192 && h <= 8192)
            return QSize(w, h);
        Debug::print(QStringLiteral("Tamanho de janela invalido: ") + text);
    }
    return fallback;
}

// Global::WIDTH, HEIGHT and SCALEFACTOR are set before the stage is made, because layout code such
// as Preloader::layout() reads them from Global. Building the root is only queued here, so it
// finds the hooks and the stored look in place.
PortalLumpaveta::PortalLumpaveta(QSize windowSize, QObject *parent) : QObject(parent)
{
    // 1. Uncaught errors reach the app object's event dispatch (see the application
    //    class), which reports them through analytics; so do errors of timer
    //    callbacks, which the scheduler catches so that its other timers still run.
    Scheduler::setErrorHandler([](const QString &text) { AnalyticsManager::handleErrors(text); });
    // 2. Platform: the desktop counts as iOS (its own rotation, no launch image; the
    //    silent switch does not exist here).
    Global::isIOS = Global::PLATFORM != QLatin1String("android");
    // 3. Device identifier.
    Debug::print(QStringLiteral("UUIDCreator.isSupported: ") + (UUIDCreator::isSupported() ? QStringLiteral("true") : QStringLiteral("false")));
    if (UUIDCreator::isSupported()) {
        Global::DEVICE_UUID = UUIDCreator::getUUID();
        Debug::print(QStringLiteral("UUID: ") + Global::DEVICE_UUID);
    }
    // 4. Keeping the device awake is the window system's business on the desktop.
    // 5.-7. The stage, its size and the scale factor.
    Global::WIDTH = windowSize.width();
    Global::HEIGHT = windowSize.height();
    Debug::print(QStringLiteral("WIDTH: %1").arg(Global::WIDTH));
    Debug::print(QStringLiteral("HEIGHT: %1").arg(Global::HEIGHT));
    // The shorter side decides, so both orientations get the same scale: 960x540 and 540x960 both
    // give 540 / 320 = 1.6875.
    Global::SCALEFACTOR = qMin(Global::WIDTH, Global::HEIGHT) / 320.0;
    m_stage = new Stage(Global::WIDTH, Global::HEIGHT, this);
    m_stage->setColor(QColor(0x33, 0x99, 0x33));
    if (QGraphicsView *view = m_stage->view()) {
        view->setWindowTitle(windowTitleFor(Global::APP_KEY));
        view->setWindowIcon(windowIconFor(Global::APP_KEY));
    }

    // 11.-12. The store, the stored look, the animation speed, the adverts.
    SharedObjectManager::setup();
    Card::loadShared();
    TableBackground::loadShared();
    CardHandler::loadCurrentSortPattern();
    Config::loadAnimationSpeed();
    // RENDER tells frame() to skip its step; pausing the stage as well takes effect at once,
    // without waiting for the next timer tick.
    AdsManager::renderHook = [this](bool on) {
        RENDER = on;
        m_stage->setDrawingPaused(!on);
    };
    AdsManager::deactivatedFromAdHook = [] { DEACTIVATED_FROM_AD = true; };
    FacebookManager::deactivatedFromFacebookHook = [] { DEACTIVATED_FROM_FACEBOOK = true; };
    AdsManager::setup();

    ActivationController::Hooks hooks;
    // The flag is cleared before the timer stops, so a framesWanted signal that arrives in the
    // background finds armFrames() refusing to start a new one.
    hooks.stopEngine = [this] {
        m_engineRunning = false;
        disarmFrames();
    };
    // The flag must be true before armFrames(), which returns at once while the engine counts as
    // stopped.
    hooks.startEngine = [this] {
        m_engineRunning = true;
        armFrames();
        // An interstitial that never reported its dismissal no longer keeps the
        // rendering off once the app is back.
        AdsManager::applicationActivated();
    };
    // The sound and music managers are created only after the start-up configuration has been
    // answered, so the application can be deactivated before either exists.
    hooks.muteEffects = [](bool mute) {
        if (Global::soundManager)
            Global::soundManager->muteAll(mute, false);
    };
    hooks.muteMusic = [](bool mute) {
        if (Global::musicManager)
            Global::musicManager->muteAll(mute, false);
    };
    hooks.storedSoundOn = [] { return SharedObjectManager::getData(SharedObjectManager::SHARED_SOUND_SETTINGS).toBool(); };
    hooks.storedMusicOn = [] { return SharedObjectManager::getData(SharedObjectManager::SHARED_MUSIC_SETTINGS).toBool(); };
    hooks.activeIsTable = [] {
        // every table screen (Buraco and the three derived from it) has one of these ids
        if (!Global::screenNavigator)
            return false;
        const QString id = Global::screenNavigator->activeScreenID();
        return id == Screens::GAME_BURACO_SCREEN || id == Screens::GAME_TRANCA_SCREEN
               || id == Screens::GAME_BURACO_FECHADO_SCREEN || id == Screens::GAME_BURACO_STBL_SCREEN;
    };
    hooks.activeIsHome = [] {
        return Global::screenNavigator && Global::screenNavigator->activeScreenID() == QLatin1String("home");
    };
    // The server, its room connection and its connected state are tested in that order, each
    // guarding the next, so nothing is closed before a room has been joined.
    hooks.closeRoomConnectionIfConnected = [] {
        if (Global::server && Global::server->roomConnection && Global::server->roomConnection->connected())
            Global::server->roomConnection->close();
    };
    hooks.showGameOverAds = [] { AdsManager::showGameOverAds(); };
    hooks.clearKeyboardOpened = [] { Global::keyboardIsOpened = false; };
    hooks.dispatchResize = [this](int w, int h) { m_stage->dispatchResize(w, h); };
    // Size and timeout are read when the controller asks, not captured here, so a resize or a
    // changed configuration made after construction still counts.
    hooks.currentWidth = [] { return Global::WIDTH; };
    hooks.currentHeight = [] { return Global::HEIGHT; };
    hooks.inactivityTimeoutMs = [] { return Scheduler::delayOf(Config::CONFIG_INACTIVITY_TIMEOUT); };
    m_activation = new ActivationController(std::move(hooks), this);

    // 10. The engine starts once the application has loaded: on the next turn of the
    //     event loop.
    Scheduler::after(this, 0, [this] { startEngine(); });
}

// These hooks are static and outlive this object. The render hook captures this, so leaving it set
// would let a later advert call into a destroyed portal.
PortalLumpaveta::~PortalLumpaveta()
{
    Scheduler::setErrorHandler(nullptr);
    AdsManager::renderHook = nullptr;
    AdsManager::deactivatedFromAdHook = nullptr;
    FacebookManager::deactivatedFromFacebookHook = nullptr;
}

// Runs from the zero-delay timer set in the constructor. The m_root test keeps a second call from
// adding another root and connecting the signals twice.
void PortalLumpaveta::startEngine()
{
    if (m_root)
        return;
    m_root = new Main;
    m_stage->root()->addChild(m_root);
    DebugCopyTraces::install();
    connect(m_stage, &Stage::nativeResized, this, &PortalLumpaveta::onNativeResize);
    // Only the end of a touch is counted, so a press, its moves and its release make one tap.
    connect(m_stage, &Stage::touched, this, [this](TouchEvent::Phase phase, QPointF) {
        if (phase == TouchEvent::Ended)
            countLogTap(Scheduler::nowMs());
    });
    // The cast fails under a plain QCoreApplication, which has no application state to follow; the
    // rest of the start-up still runs.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) { onApplicationState(int(s)); });
    if (m_stage->view())
        m_stage->view()->installEventFilter(this);

    const QString platform = QSysInfo::productType();
    const QString tag = platform.mid(1).contains(QLatin1String("ios"), Qt::CaseInsensitive) ? QStringLiteral("ios") : QStringLiteral("android");
    PushNotificationManager::initialize(AIRSHIP_KEY(), AIRSHIP_SECRET(), GOOGLE_GCM_PROJECT_NUMBER());
    PushNotificationManager::tags({tag});

    m_engineRunning = true;
    // The root was added before this connection existed, so a request for frames made meanwhile
    // would be lost. The direct call to armFrames() covers it.
    connect(m_stage, &Stage::framesWanted, this, &PortalLumpaveta::armFrames);
    armFrames();
}

// May be called at any time and as often as wanted: a running timer, a stopped engine or a stage
// with nothing to animate each make it do nothing. This keeps at most one frame timer alive. The
// 16 ms period gives about 62 frames a second.
void PortalLumpaveta::armFrames()
{
    if (m_frameTimer || !m_engineRunning || !m_stage->framesNeeded())
        return;
    m_frameTimer = Scheduler::every(this, 16, [this] { frame(); });
}

// Zero means that no timer is armed. Without the reset armFrames() would take the stopped timer
// for a running one and the display would stay still.
void PortalLumpaveta::disarmFrames()
{
    Scheduler::stop(m_frameTimer);
    m_frameTimer = 0;
}

void PortalLumpaveta::frame()
{
    // RENDER is a public static that can be set without the advert hook, so the stage's pause
    // state is brought in line with it on every tick.
    m_stage->setDrawingPaused(!RENDER);
    if (!m_engineRunning) {
        disarmFrames();
        return;
    }
    // The timer stays armed here, unlike in the stopped case above, so stepping resumes on the
    // first tick after RENDER turns true.
    if (!RENDER)
        return;
    try {
        m_stage->step();
        ++m_framesStepped;
        // Asked after the step, since this step may have ended the last tween. A step that throws
        // skips the question, which leaves the timer armed for the next frame.
        if (!m_stage->framesNeeded())
            disarmFrames();
        return;
    } catch (const std::exception &e) {
        Debug::print(QStringLiteral("ERRO INTERNO: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Debug::print(QStringLiteral("ERRO INTERNO: erro desconhecido"));
    }
    // The failed frame is still presented; the next one runs as usual.
    ++m_framesStepped;
    if (QGraphicsView *view = m_stage->view(); view && view->isVisible())
        view->viewport()->update();
}

QString PortalLumpaveta::windowTitleFor(const QString &appKey)
{
    if (appKey == QLatin1String("BFS"))
        return QStringLiteral("Lumpaveta Buraco");
    if (appKey == QLatin1String("T"))
        return QStringLiteral("Lumpaveta Tranca");
    return QStringLiteral("Lumpaveta");
}

QIcon PortalLumpaveta::windowIconFor(const QString &appKey)
{
    // Buraco: a white card with a red "B" on green; Tranca: a cream card with a blue
    // "T" on deep blue. Drawn at each size a window list asks for.
    const bool tranca = appKey == QLatin1String("T");
    const QColor ground = tranca ? QColor(0x1f, 0x3c, 0x88) : QColor(0x33, 0x99, 0x33);
    const QColor card = tranca ? QColor(0xff, 0xf4, 0xd6) : QColor(0xff, 0xff, 0xff);
    const QColor ink = tranca ? QColor(0x1f, 0x3c, 0x88) : QColor(0xc6, 0x28, 0x28);
    const QString letter = tranca ? QStringLiteral("T") : QStringLiteral("B");
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The icon is laid out on a 16-unit grid. At 16 px u is 1 and the card is 10 x 13 px; at
        // 256 px u is 16 and it is 160 x 208. Margins of 3 and 1.5 units on both sides keep it
        // centred.
        const qreal u = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(0, 0, size, size), 3 * u, 3 * u);
        p.setBrush(card);
        // The outline is never thinner than one pixel: 0.5 * u would be 0.5 at size 16, but is 2
        // at size 64.
        p.setPen(QPen(QColor(0, 0, 0, 90), qMax(1.0, 0.5 * u)));
        p.drawRoundedRect(QRectF(3 * u, 1.5 * u, 10 * u, 13 * u), 1.5 * u, 1.5 * u);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(qMax(6, int(9 * u)));
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(3 * u, 1.5 * u, 10 * u, 13 * u), Qt::AlignCenter, letter);
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Global is updated before the dispatch, so handlers that read the size from there already see the
// new one.
void PortalLumpaveta::onNativeResize(int width, int height)
{
    Global::WIDTH = width;
    Global::HEIGHT = height;
    m_stage->dispatchResize(width, height);
}

// m_deactivated pairs the two calls: activate() runs only after a deactivate(), so the active
// state reported at start-up, or after a mere loss of focus, does nothing.
void PortalLumpaveta::onApplicationState(int state)
{
    // Only a hidden or suspended application has left the foreground; a window that
    // merely lost the focus has not.
    const auto s = Qt::ApplicationState(state);
    if (s == Qt::ApplicationHidden || s == Qt::ApplicationSuspended) {
        m_deactivated = true;
        m_activation->deactivate();
    } else if (s == Qt::ApplicationActive && m_deactivated) {
        m_deactivated = false;
        m_activation->activate();
    }
}

bool PortalLumpaveta::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window is an application in the background.
    if (event->type() == QEvent::WindowStateChange && watched == m_stage->view()) {
        const bool minimized = m_stage->view()->windowState() & Qt::WindowMinimized;
        // Maximising or restoring also reports the active state, which is ignored unless the
        // window was minimised or hidden before. The event is passed on, so the view still handles
        // it.
        onApplicationState(minimized ? int(Qt::ApplicationHidden) : int(Qt::ApplicationActive));
    }
    return QObject::eventFilter(watched, event);
}

// A gap of exactly 500 ms still counts. Taps at 0, 500 and 1001 ms give counts of 1, 2 and again
// 1, because the last gap is 501.
void PortalLumpaveta::countLogTap(qint64 nowMs)
{
    // Taps in a row: each within 500 ms of the one before.
    if (m_lastTapMs < 0 || nowMs - m_lastTapMs > 500)
        m_taps = 0;
    m_lastTapMs = nowMs;
    // Both fields go back to their starting values, so the twenty-first tap begins a new run and
    // does not copy the log again.
    if (++m_taps >= 20) {
        m_taps = 0;
        m_lastTapMs = -1;
        Debug::copyTraces();
    }
}
