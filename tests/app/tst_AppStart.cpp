/*
 * Takes the app's entry object from construction on an empty settings store through asset loading,
 * a configuration request that times out, the first screen, and then keys, rotation, suspension
 * and teardown. Small table-driven checks of static helpers come first; one long scenario does the
 * rest, and each of its steps starts from the state the previous one left. Qt Test runs the slots
 * in the order they are declared, and they share one temporary store and one silent sound backend,
 * so the empty-store check has to come before the scenario that writes sound settings. The app's
 * own time moves by explicit advance() calls, while the local socket is waited for in real time.
 */
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "app/Preloader.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/StageContainer.h"
#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/Settings.h"
#include "core/SharedObjectManager.h"
#include "engine/AssetManager.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "engine/sound/SilentSoundBackend.h"
#include "engine/sound/SoundManager.h"
#include "net/services/SiteServices.h"
#include "screens/MenuFooter.h"
#include "table/Card.h"
#include "table/CardHandler.h"
#include "table/TableBackground.h"
#include "ui/AlertPopup.h"
#include "ui/ProgressBar.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/navigation/Screen.h"

#include <QClipboard>
#include <cmath>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

// The app from its entry object to the first screen, offscreen, under virtual time,
// with a portal that accepts the configuration request and never answers.
class tst_AppStart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    // Handed to the sound code by address, so it has to live as long as the test object does.
    SilentSoundBackend m_silent;

private slots:
    // Qt Test calls this once before the other slots. The store is pointed at the temporary folder
    // before anything reads a setting, so the values start absent and the user's own settings stay
    // untouched.
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), m_store.path()});
        // If the environment variable is unset, the root becomes just "/assets", and the asset
        // queue has nothing of the test's to load.
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        // Has to be in place before the scenario builds its sound and music managers.
        SoundBackend::setInstance(&m_silent);
    }

    void barRounding_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("bar"); // -1: the bar is left as it was
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("0.004") << 0.004 << 0;
        // Half a percent rounds up: 0.005 gives 1 where 0.004 gives 0. In the same way 0.996,
        // which is 99.6 percent, already reads 100 before loading has ended.
        QTest::newRow("0.005") << 0.005 << 1;
        QTest::newRow("0.5") << 0.5 << 50;
        QTest::newRow("0.996") << 0.996 << 100;
        QTest::newRow("1 ends the loading") << 1.0 << -1;
    }
    void barRounding()
    {
        QFETCH(double, ratio);
        QFETCH(int, bar);
        const auto v = Preloader::barValueFor(ratio);
        // The helper returns an empty optional when the bar is to be left alone. It is mapped to
        // -1, which no percentage can equal, so a single int column covers both outcomes.
        QCOMPARE(v ? *v : -1, bar);
    }

    // The same screen id leads to a different class depending on the edition key: "gameType" gives
    // GameTypeScreen under BFS and GameTypeScreenTranca under T.
    void editionScreenClasses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("cls");
        QTest::newRow("BFS first screen") << "BFS" << "gameType" << "GameTypeScreen";
        QTest::newRow("T first screen") << "T" << "gameType" << "GameTypeScreenTranca";
        QTest::newRow("BFS ranking") << "BFS" << "ranking" << "RankingScreen";
        QTest::newRow("T ranking") << "T" << "ranking" << "RankingTrancaScreen";
        QTest::newRow("T table") << "T" << "gametranca" << "GameTrancaScreen";
        // The id is matched as a plain string, so this row depends on the exact spelling "singIn".
        QTest::newRow("sign in") << "BFS" << "singIn" << "SignInScreen";
    }
    void editionScreenClasses()
    {
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, cls);
        // The id goes first and the key second, the reverse of the column order above. Both are
        // strings, so swapping them would still compile.
        QCOMPARE(Main::screenClassFor(id, key), cls);
    }

    void editionWindows()
    {
        // Each edition's window can be told apart in a window list: title and icon.
        QCOMPARE(PortalLumpaveta::windowTitleFor("BFS"), QStringLiteral("Lumpaveta Buraco"));
        QCOMPARE(PortalLumpaveta::windowTitleFor("T"), QStringLiteral("Lumpaveta Tranca"));
        // QIcon has no comparison of its own, so both icons are rendered at the same size and
        // compared as images.
        const QImage buraco = PortalLumpaveta::windowIconFor("BFS").pixmap(64, 64).toImage();
        const QImage tranca = PortalLumpaveta::windowIconFor("T").pixmap(64, 64).toImage();
        // An icon that failed to load gives a null image of size 0 by 0. Without this check it
        // would still count as different from the other one.
        QCOMPARE(buraco.size(), QSize(64, 64));
        QVERIFY(buraco != tranca);
    }

    // Opens the empty store and lets the three loaders fall back to their defaults, then looks at
    // both places a default can end up: the static fields and the store itself.
    void firstStartWithEmptyStore()
    {
        SharedObjectManager::setup();
        Card::loadShared();
        TableBackground::loadShared();
        CardHandler::loadCurrentSortPattern();
        QCOMPARE(Card::currentBackside, 1);
        QCOMPARE(TableBackground::currentBackgroundID, 1);
        QCOMPARE(CardHandler::currentSortPattern, QString("suit"));
        // The card back and the sort order are written to the store as soon as they are defaulted.
        // The background is not: its field holds 1 while its key stays absent.
        QCOMPARE(SharedObjectManager::getData("cardBackside").toInt(), 1);
        QCOMPARE(SharedObjectManager::getData("sortCard").toString(), QString("suit"));
        QVERIFY(!SharedObjectManager::getData("tableBackground").isValid());
    }

    // The scenario is one slot because the app is started once and its state is carried from step
    // to step. Objects declared outside the inner block outlive the entry object, which is
    // destroyed at the end of that block so that the cleared registry can be checked afterwards.
    void splashThenConfigurationTimeOutThenFirstScreen()
    {
        // Listens on a port chosen by the system. The address must be set in Global before the app
        // sends its configuration request.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Global::webServer = QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort());

        // Declared ahead of the entry object so that it is destroyed after it, and the virtual
        // clock is there for as long as the app exists.
        ScopedVirtualScheduler vs;
        SiteServices site;
        // A plain pointer to a local object that the entry object does not own, which is why the
        // test resets it by hand at the end.
        Global::siteService = &site;
        {
            PortalLumpaveta entry(QSize(480, 320));
            QCOMPARE(Global::WIDTH, 480);
            QCOMPARE(Global::HEIGHT, 320);
            QCOMPARE(Global::SCALEFACTOR, 1.0);
            vs->advance(1); // the engine starts on the next turn
            QVERIFY(entry.root());
            QCOMPARE(Global::TEXTURE_FACTOR, 1);
            QVERIFY(Global::stageContainer);
            QCOMPARE(Global::stageContainer->numChildren(), 5); // four layers and the splash
            {
                StageContainer *c = Global::stageContainer;
                // Child order is stacking order. Alerts lie above popups, popups above the menu
                // footer and the screens, and the splash covers all four layers while loading.
                QCOMPARE(c->getChildAt(0), c->screenNavigatorContainer);
                QCOMPARE(c->getChildAt(1), c->menuFooterContainer);
                QCOMPARE(c->getChildAt(2), c->popupContainer);
                QCOMPARE(c->getChildAt(3), c->alertContainer);
                QCOMPARE(c->getChildAt(4), static_cast<QGraphicsItem *>(entry.root()->preloader()));
                QCOMPARE(Global::screenNavigator->parentItem(), c->screenNavigatorContainer);
            }
            QVERIFY(entry.root()->preloader());
            ProgressBar *bar = entry.root()->preloader()->bar();
            QVERIFY(bar && bar->isStyled());
            QCOMPARE(bar->width(), 240.0);
            QCOMPARE(bar->height(), 10.0);
            QVERIFY(!bar->backgroundSkin.isNull());

            // Let the asset queue run to its end; the bar only ever grows.
            int last = 0;
            // Steps of 16 ms, 5000 at the most, so loading gets 80 seconds of virtual time before
            // the test gives up. The loop leaves early once the configuration object exists, so
            // that hardly any of the request's time limit is spent here.
            for (int i = 0; i < 5000 && !Global::soundManager && entry.root()->preloader(); ++i) {
                vs->advance(16);
                // The splash can be removed during advance(), so the pointer is fetched again
                // after the step and not kept from before it.
                if (entry.root()->preloader()) {
                    QVERIFY(entry.root()->preloader()->barValue() >= last);
                    last = entry.root()->preloader()->barValue();
                }
                if (Global::appServerConfig)
                    break;
            }
            QVERIFY2(Global::appServerConfig, "the configuration step never started");
            QVERIFY(entry.root()->preloader()); // the splash waits for the answer
            QVERIFY(Global::screenNavigator->activeScreenID().isNull());

            // The request reaches the silent portal, which reads it and never answers.
            QTcpSocket *peer = nullptr;
            QByteArray request;
            // Called repeatedly until it returns true. A request may arrive in several pieces, so
            // the bytes are gathered across calls; the blank line marks the end of the HTTP
            // headers.
            auto requestSeen = [&] {
                if (!peer && silent.hasPendingConnections())
                    peer = silent.nextPendingConnection();
                if (peer)
                    request += peer->readAll();
                return request.contains("\r\n\r\n") && request.contains("serverConfigMobile");
            };
            // The socket needs the real event loop, so these 10 seconds are real time. Nothing
            // here advances the virtual clock, and the app's time limit is not used up while
            // waiting.
            QTRY_VERIFY_WITH_TIMEOUT(requestSeen(), 10000);
            // Brackets the time limit: the splash still stands after 6900 ms and is gone after
            // 7100 ms. A limit moved outside that window fails one side or the other.
            vs->advance(6900);
            QVERIFY(entry.root()->preloader());
            QVERIFY(!entry.root()->isRunning());
            vs->advance(200);
            QVERIFY(entry.root()->isRunning());
            QVERIFY(!entry.root()->preloader());
            QCOMPARE(Global::screenNavigator->activeScreenID(), QString("gameType"));
            QCOMPARE(Global::screenNavigator->activeScreen()->name(), QString("GameTypeScreen"));
            QVERIFY(Global::tabBarMenuPrincipal);
            // The footer is already built at this point but stays hidden on the first screen.
            QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
            QVERIFY(Global::soundManager);
            QVERIFY(Global::musicManager);
            QVERIFY(Global::soundManager->soundIsAdded("ui_click4"));
            QVERIFY(Global::musicManager->soundIsAdded("theme1"));
            // The id is passed as the failure message, so a missing sound is named in the report.
            for (const char *id : {"canastra_real1", "canastra_real1_carimbo", "canastra_real_complete", "canastra_suja2",
                                   "carta_comprar", "carta_pornamesa", "cartas_embaralhar", "derrota", "morto",
                                   "ui_click4", "vitoria_aplausos", "adicionarAmigo", "chatMessage", "selectCard", "turn",
                                   "startgame", "welcome", "addPlayer", "tictac", "lock"})
                QVERIFY2(Global::soundManager->soundIsAdded(QString::fromLatin1(id)), id);
            // Sounds and music are kept by separate managers: theme1 was found in the music
            // manager above and must not appear in this one.
            QVERIFY(!Global::soundManager->soundIsAdded("theme1"));
            QCOMPARE(Global::soundManager->type(), SoundManager::SOUND_MANAGER_TYPE_SOUND);
            QCOMPARE(Global::musicManager->type(), SoundManager::SOUND_MANAGER_TYPE_MUSIC);
            // A fresh store: both players found their setting absent and stored it on.
            QCOMPARE(SharedObjectManager::getData("soundSettings"), QVariant(true));
            QCOMPARE(SharedObjectManager::getData("musicSettings"), QVariant(true));

            // The one theme coloured the stage and the window.
            QCOMPARE(entry.stage()->color(), QColor(0x33, 0x33, 0x33));
            QCOMPARE(entry.stage()->view()->palette().color(QPalette::Window), QColor(0x33, 0x33, 0x33));
            QCOMPARE(entry.stage()->scene()->backgroundBrush().color(), QColor(0x33, 0x33, 0x33));

            // The keys the app handles are taken from the platform; others are not.
            for (int key : {int(Qt::Key_Back), int(Qt::Key_Escape), int(Qt::Key_Menu), int(Qt::Key_A)}) {
                // sendEvent delivers at once and leaves ownership with the caller, so events on
                // the stack are fine and their accepted flag can be read straight afterwards.
                // Key_A stands for the keys the app leaves to the platform.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QCoreApplication::sendEvent(entry.stage()->view(), &press);
                QCoreApplication::sendEvent(entry.stage()->view(), &release);
                const bool handled = key == Qt::Key_Back || key == Qt::Key_Escape; // no menu key on the desktop
                QCOMPARE(press.isAccepted(), handled);
                QCOMPARE(release.isAccepted(), handled);
            }

            // The back key on the first screen does nothing; on "chat" it goes to the list.
            entry.stage()->keyPressed(Qt::Key_Back);
            QCOMPARE(Global::screenNavigator->activeScreenID(), QString("gameType"));
            Global::screenNavigator->showScreen("chat");
            emit entry.stage()->keyPressed(Qt::Key_Escape);
            QCOMPARE(Global::screenNavigator->activeScreenID(), QString("chatFriendList"));

            // The back key on the lobby asks before leaving: "Não" keeps the app, "Sim" exits.
            int exits = 0;
            // Replaces the real exit with a counter, so that answering "Sim" does not end the test
            // process. The lambda refers to a local variable, so the hook is cleared again once
            // the dialog checks are done.
            Main::exitApplication = [&exits] { ++exits; };
            Global::screenNavigator->showScreen("home");
            emit entry.stage()->keyPressed(Qt::Key_Back);
            // Lists the alerts that are still open. A closed alert can stay in the layer until its
            // deferred deletion runs, hence the isClosed() filter. The static_cast relies on the
            // alert layer holding nothing but Sprite children.
            auto alerts = [] {
                QList<AlertPopup *> out;
                for (QGraphicsItem *c : Global::stageContainer->alertContainer->childItems())
                    if (auto *a = qobject_cast<AlertPopup *>(static_cast<Sprite *>(c)); a && !a->isClosed())
                        out << a;
                return out;
            };
            QCOMPARE(alerts().size(), 1);
            AlertPopup *alert = alerts().first();
            QVERIFY(alert->buttonRow());
            QCOMPARE(alert->buttonRow()->buttons().size(), 2);
            // Button 1 is "Não" and button 0 is "Sim", so the order of the row matters to these
            // checks.
            emit alert->buttonRow()->buttons().at(1)->triggered();
            // Deferred deletions normally wait for the event loop, so they are asked for by type
            // here. After this call the alert pointer must not be used again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(exits, 0);
            QCOMPARE(alerts().size(), 0);
            // A second press has to bring up a fresh alert, which shows that the first answer left
            // nothing behind to block it.
            emit entry.stage()->keyPressed(Qt::Key_Back);
            QCOMPARE(alerts().size(), 1);
            emit alerts().first()->buttonRow()->buttons().at(0)->triggered();
            QCOMPARE(exits, 1);
            Main::exitApplication = nullptr;

            // A still screen runs no frames at all; a tween starts them, they step
            // while RENDER is on, and not while an interstitial covers the app.
            vs->advance(1000); // the screen slides above end
            QVERIFY(!entry.framesArmed());
            const int still = entry.framesStepped();
            vs->advance(1000);
            QCOMPARE(entry.framesStepped(), still);
            auto *moving = new Sprite;
            entry.stage()->root()->addChild(moving);
            // This tween is what keeps frames running through the checks below, until
            // removeTweens() ends it. If it finished sooner, the comparisons of frame counts would
            // fail for the wrong reason.
            Juggler::instance()->tween(moving, 60, {{QStringLiteral("x"), 100.0}}, &entry);
            QVERIFY(entry.framesArmed());
            const int before = entry.framesStepped();
            vs->advance(160);
            QVERIFY(entry.framesStepped() > before);
            // A static switch that outlives the entry object, so it has to be turned back on.
            // While it is off, the step count stands still even though the tween is unfinished.
            PortalLumpaveta::RENDER = false;
            const int paused = entry.framesStepped();
            vs->advance(160);
            QCOMPARE(entry.framesStepped(), paused);
            PortalLumpaveta::RENDER = true;

            // Turning the display: the layer tree turns, the sizes swap and every
            // screen hears of the new size.
            QList<QSize> resizes;
            // Records the sizes by reference to a local list, and is disconnected once the
            // rotation checks are over.
            auto onResize = connect(entry.stage(), &Stage::resized, &entry, [&resizes](int w, int h) { resizes << QSize(w, h); });
            entry.root()->forceRotate(QStringLiteral("landscape"));
            QCOMPARE(Global::WIDTH, 320);
            QCOMPARE(Global::HEIGHT, 480);
            // A quarter turn sends a point (x, y) to (-y, x), so the tree is moved right by 480 to
            // bring it back into view. The layout corner (0, 0) lands at the top right (480, 0)
            // and the corner (320, 480) at the bottom left (0, 320), which fills the 480 by 320
            // window exactly.
            QCOMPARE(Global::stageContainer->pos(), QPointF(480, 0));
            // The angle is in radians here, unlike the degrees of QGraphicsItem, and is compared
            // with a small tolerance.
            QVERIFY(qAbs(Global::stageContainer->rotation() - M_PI / 2) < 1e-9);
            QCOMPARE(resizes, (QList<QSize>{QSize(320, 480)}));
            // The soft keyboard forces portrait; the menu key (Android) toggles.
            entry.root()->keyboardOpened();
            QVERIFY(Global::keyboardIsOpened);
            QCOMPARE(Global::WIDTH, 480);
            QCOMPARE(Global::stageContainer->rotation(), 0.0);
            // Closing the keyboard does not bring landscape back: the next toggle still gives
            // landscape, so the app was in portrait until then.
            entry.root()->keyboardClosed();
            QVERIFY(!Global::keyboardIsOpened);
            Global::isIOS = false;
            emit entry.stage()->keyReleased(Qt::Key_Menu);
            QCOMPARE(entry.root()->appliedOrientation(), QStringLiteral("landscape"));
            emit entry.stage()->keyReleased(Qt::Key_Menu);
            QCOMPARE(entry.root()->appliedOrientation(), QStringLiteral("portrait"));
            Global::isIOS = true;
            emit entry.stage()->keyReleased(Qt::Key_Menu); // not on the desktop
            QCOMPARE(entry.root()->appliedOrientation(), QStringLiteral("portrait"));
            QCOMPARE(Global::WIDTH, 480);
            QCOMPARE(Global::HEIGHT, 320);
            disconnect(onResize);

            // Focus going to another window is no deactivation; hiding the app is.
            entry.onApplicationState(Qt::ApplicationInactive);
            const int focusLost = entry.framesStepped();
            vs->advance(160);
            QVERIFY(entry.framesStepped() > focusLost);
            QVERIFY(!Global::soundManager->isMuted());
            entry.onApplicationState(Qt::ApplicationHidden);
            QVERIFY(Global::soundManager->isMuted() && Global::musicManager->isMuted());
            const int hidden = entry.framesStepped();
            vs->advance(160);
            QCOMPARE(entry.framesStepped(), hidden);
            entry.onApplicationState(Qt::ApplicationActive);
            QVERIFY(!Global::soundManager->isMuted());
            vs->advance(160);
            QVERIFY(entry.framesStepped() > hidden);

            // An error thrown inside one frame stays in that frame.
            bool thrown = false;
            // Throws on the first frame only. The flag is raised before the throw, so later frames
            // pass through the same listener without an error.
            auto once = connect(entry.stage(), &Stage::enterFrame, &entry, [&thrown] {
                if (!thrown) {
                    thrown = true;
                    throw std::runtime_error("boom");
                }
            });
            const int beforeError = entry.framesStepped();
            vs->advance(160);
            QVERIFY(thrown);
            QVERIFY(Debug::traces().contains(QStringLiteral("ERRO INTERNO: boom\n")));
            // At least five more steps within 160 ms show that the frame loop went on after the
            // error and did not stop at it.
            QVERIFY(entry.framesStepped() >= beforeError + 5);
            // A connected listener keeps the frames alive just as a tween does, so it has to go
            // before the check that they stop.
            disconnect(once);
            // With the tween gone and no one listening, the frames stop again.
            Juggler::instance()->removeTweens(moving);
            vs->advance(160);
            QVERIFY(!entry.framesArmed());

            // The hidden gesture: twenty taps in a row copy the whole log; a pause
            // between taps starts the count again.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            // Taps carry their own timestamps, so no clock is involved. Nineteen taps, 100 apart,
            // end at 101900; the next comes 2000 later at 103900 and counts as the first of a new
            // row. Nineteen more make twenty at 105800, and the log is copied then.
            qint64 t = 100000;
            for (int i = 0; i < 19; ++i)
                entry.countLogTap(t += 100);
            entry.countLogTap(t += 2000);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            for (int i = 0; i < 19; ++i)
                entry.countLogTap(t += 100);
            // The log is read again after the copy, so copying must not add a line to it.
            QCOMPARE(QGuiApplication::clipboard()->text(), Debug::traces());
        }
        // The app's objects went with the entry object, and the registry forgot them.
        QVERIFY(!Global::main);
        QVERIFY(!Global::theme);
        QVERIFY(!Global::assetManager);
        QVERIFY(!Global::stageContainer);
        QVERIFY(!Global::screenNavigator && !Global::screenNavigatorTransition && !Global::tabBarMenuPrincipal);
        QVERIFY(!Global::soundManager && !Global::musicManager);
        Global::siteService = nullptr;
    }
};

// The class is declared in this .cpp, so the code moc generates for it is included at the end,
// after the declaration.
QTEST_MAIN(tst_AppStart)
#include "tst_AppStart.moc"
