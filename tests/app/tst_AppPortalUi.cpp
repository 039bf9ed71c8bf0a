/*
 * Drives the portal client's user interface inside the running app: popups, screens, focus,
 * sounds, whole login attempts and pictures turned into textures. Most tests call m_ui directly
 * and inspect the overlay layer or the navigator, while the login tests go through
 * Global::siteService and let a scripted loopback portal answer or stay silent. Virtual time moves
 * only when a test advances it, so popup delays can be checked to the millisecond, whereas network
 * answers need real time as well, which spinUntil supplies. The app is shared by all tests;
 * cleanup clears popups and portal scripts between them.
 */
#include "app/AppPortalUi.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "app/StageContainer.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/data/SiteUser.h"
#include "engine/AssetManager.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/sound/SilentSoundBackend.h"
#include "engine/sound/SoundManager.h"
#include "net/services/SiteServices.h"
#include "screens/LinkAccountScreen.h"
#include "screens/MenuFooter.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/LumpavetaTextField.h"
#include "ui/WaitingPopup.h"

#include "FakePortalEnvironment.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "offline/LocalServer.h"
#include <memory>

// The portal client's UI on the real overlays and navigator: the app is brought up
// offscreen under virtual time against a loopback portal, and the portal client shows
// everything through an AppPortalUi.
class tst_AppPortalUi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    // The sound system holds its address, so it must live as long as the app.
    SilentSoundBackend m_silent;
    std::unique_ptr<FakePortalEnvironment> m_env;
    std::unique_ptr<PortalLumpaveta> m_entry;
    AppPortalUi m_ui;

    // The cast to Sprite relies on the alert layer holding nothing but sprites. A closed alert
    // that is still a child of the layer is left out.
    static QList<AlertPopup *> openAlerts()
    {
        QList<AlertPopup *> out;
        for (QGraphicsItem *c : Global::stageContainer->alertContainer->childItems())
            if (auto *a = qobject_cast<AlertPopup *>(static_cast<Sprite *>(c)); a && !a->isClosed())
                out << a;
        return out;
    }
    // Unlike openAlerts this has no filter: a replaced or hidden popup must have left the layer at
    // once, or the counts in the tests come out too high.
    static QList<WaitingPopup *> waitingPopups()
    {
        QList<WaitingPopup *> out;
        for (QGraphicsItem *c : Global::stageContainer->alertContainer->childItems())
            if (auto *w = qobject_cast<WaitingPopup *>(static_cast<Sprite *>(c)))
                out << w;
        return out;
    }
    // A popup without a button row gives an empty list, not a crash.
    static QStringList labels(ButtonGroup *row)
    {
        QStringList out;
        if (row)
            for (Button *b : row->buttons())
                out << b->label();
        return out;
    }
    // Loops over a copy made by openAlerts, so close() may change the layer's children meanwhile.
    // Objects given to deleteLater would otherwise wait for the event loop; sending the deferred
    // deletes here frees them before the next test.
    static void closeAllAlerts()
    {
        for (AlertPopup *a : openAlerts())
            a->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Spins events and virtual time until cond holds (a real-time guard against a
    // hanging test, never a timing assertion).
    bool spinUntil(const std::function<bool()> &cond)
    {
        QDeadlineTimer guard(20000);
        // Virtual time moves at most 20 s within one wait, so the virtual 30 s request
        // time-out can never run out while the loopback portal is still answering, however
        // busy the machine; past that only real time passes.
        qint64 advanced = 0;
        // At 16 ms a turn the virtual limit of 20000 is reached after 1250 turns; from then on the
        // loop only waits in real time.
        while (!cond() && !guard.hasExpired()) {
            if (advanced < 20000) {
                m_env->vs->advance(16);
                advanced += 16;
            }
            QTest::qWait(1);
        }
        // Evaluated once more after the loop, so a condition met in the very last turn still
        // counts. The condition must therefore bear being asked repeatedly.
        return cond();
    }
    static QByteArray png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The CRC-32 that PNG chunks carry, computed bit by bit: it starts from all ones, applies the
    // reflected polynomial and inverts the result. The four bytes "IEND", for example, give
    // 0xae426082.
    static quint32 crc32(const QByteArray &data)
    {
        quint32 c = 0xffffffffu;
        for (char ch : data) {
            // Without the cast a byte such as 0x86 would be sign-extended where char is signed,
            // and would flip the upper 24 bits too.
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xedb88320u : c >> 1;
        }
        return c ^ 0xffffffffu;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), m_store.path()});
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        SoundBackend::setInstance(&m_silent);
        m_env = std::make_unique<FakePortalEnvironment>();
        // Set before the app is built, so the portal client already has this UI when start-up
        // begins to use it.
        m_env->site->setUi(&m_ui);
        m_entry = std::make_unique<PortalLumpaveta>(QSize(480, 320));
        // The configuration page is not scripted: the portal refuses it and the app
        // starts on its defaults.
        QVERIFY(spinUntil([this] { return m_entry->root() && m_entry->root()->isRunning(); }));
        // The screen the app starts on; the cancelled login further down has to lead back to it.
        QCOMPARE(Global::screenNavigator->activeScreenID(), QString("gameType"));
    }
    void cleanupTestCase()
    {
        // The app goes before the environment whose clock and portal it uses.
        m_entry.reset();
        m_env.reset();
    }
    // Qt Test runs this after every test function and every data row, also after a failed one, so
    // nothing a test leaves open reaches the next. The offline server is not covered: a test that
    // starts it must clear it itself.
    void cleanup()
    {
        closeAllAlerts();
        WaitingPopup::hide();
        ActivityIndicator::hideActivityIndicator();
        // Puts the portal's address back for the tests that follow one with an unreachable portal.
        Global::webServer = m_env->portal.baseUrl();
        m_env->portal.clearScripts();
        m_env->portal.clearRequests();
    }

    void alertButtonRunsItsActionAndCloses_data()
    {
        // Index of the button to press; 1 - press is then the other one.
        QTest::addColumn<int>("press");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
    }
    void alertButtonRunsItsActionAndCloses()
    {
        QFETCH(int, press);
        int ran[2] = {0, 0};
        // The second button names no theme, which the skin check below relies on.
        m_ui.showAlert(QStringLiteral("Mensagem"), QStringLiteral("Título"),
                       {{QStringLiteral("Jogar"), QStringLiteral("greenButton"), [&ran] { ++ran[0]; }},
                        {QStringLiteral("Cancelar"), QString(), [&ran] { ++ran[1]; }}});
        QCOMPARE(openAlerts().size(), 1);
        AlertPopup *alert = openAlerts().first();
        QCOMPARE(alert->messageText()->text(), QString("Mensagem"));
        QCOMPARE(alert->titleText()->text(), QString("Título"));
        QCOMPARE(labels(alert->buttonRow()), QStringList({"Jogar", "Cancelar"}));
        const QList<Button *> buttons = alert->buttonRow()->buttons();
        QCOMPARE(buttons[0]->stateToSkin.defaultValue->name, QString("btn_green"));
        QCOMPARE(buttons[1]->stateToSkin.defaultValue->name, QString("btn_white")); // no theme: white

        // Emitting the signal stands in for a tap. The action runs within the emit, so the
        // counters can be read on the next line without spinning events.
        emit buttons[press]->triggered();
        QCOMPARE(ran[press], 1);
        QCOMPARE(ran[1 - press], 0);
        QVERIFY(openAlerts().isEmpty());
    }

    void waitingPopupRevealsItsRowAfterTheDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("3000 ms") << 3000;
        QTest::newRow("at once") << 0;
        QTest::newRow("never") << -1;
    }
    // With a delay of 3000 the row is still hidden at 2999 ms and shown at 3000. With 0 it is
    // hidden right after the call and shown 1 ms later. With -1 it stays hidden through all 10001
    // ms.
    void waitingPopupRevealsItsRowAfterTheDelay()
    {
        QFETCH(int, delay);
        // The button has no action, which is fine here because the test never presses it.
        m_ui.showWaitingPopup(QStringLiteral("Conectando..."), {{QStringLiteral("Cancelar"), QString(), nullptr}}, delay, true);
        WaitingPopup *w = WaitingPopup::current();
        QVERIFY(w);
        QCOMPARE(waitingPopups(), QList<WaitingPopup *>{w});
        QCOMPARE(w->message()->text(), QString("Conectando..."));
        QVERIFY(w->blocker()->isVisible());
        QCOMPARE(labels(w->buttonRow()), QStringList{"Cancelar"});
        QVERIFY(!w->isRowShown()); // even a 0 ms delay is deferred
        if (delay > 0) {
            m_env->vs->advance(delay - 1);
            QVERIFY(!w->isRowShown());
        }
        m_env->vs->advance(1);
        QCOMPARE(w->isRowShown(), delay >= 0);
        // A long further wait proves the state final: a shown row stays, and a negative delay does
        // not fire late.
        m_env->vs->advance(10000);
        QCOMPARE(w->isRowShown(), delay >= 0);
        m_ui.hideWaitingPopup();
        QVERIFY(waitingPopups().isEmpty());
    }

    void secondWaitingPopupReplacesTheFirst()
    {
        int first = 0, second = 0;
        m_ui.showWaitingPopup(QStringLiteral("Um"), {{QStringLiteral("A"), QString(), [&first] { ++first; }}}, 3000, true);
        // A QPointer, since the first popup may be destroyed when the second replaces it.
        QPointer<WaitingPopup> a = WaitingPopup::current();
        m_env->vs->advance(1000);
        m_ui.showWaitingPopup(QStringLiteral("Dois"), {{QStringLiteral("B"), QString(), [&second] { ++second; }}}, 3000, false);
        QPointer<WaitingPopup> b = WaitingPopup::current();
        QVERIFY(b && b != a);
        QCOMPARE(waitingPopups(), QList<WaitingPopup *>{b.data()});
        // The second popup was shown with false as its last argument, so its blocker stays hidden.
        QVERIFY(!b->blocker()->isVisible());
        // The first one's timer went with it: the new row keeps its own delay.
        m_env->vs->advance(2500);
        // Now at 3500 ms in all: the first popup's 3000 ms would have passed, but the second,
        // shown at 1000, has waited only 2500.
        QVERIFY(!b->isRowShown());
        m_env->vs->advance(500);
        // At 4000 ms the second popup has waited its own 3000.
        QVERIFY(b->isRowShown());
        // Pressing B must run only B's action and also take the popup away.
        emit b->buttonRow()->buttons().first()->triggered();
        QCOMPARE(second, 1);
        QCOMPARE(first, 0);
        QVERIFY(waitingPopups().isEmpty());
    }

    void activityIndicatorShowsAndHides()
    {
        m_ui.showActivityIndicator();
        QVERIFY(ActivityIndicator::current());
        QVERIFY(ActivityIndicator::current()->parentItem());
        m_ui.hideActivityIndicator();
        // Hidden can mean two things: no indicator exists, or one is kept but has no parent.
        QVERIFY(!ActivityIndicator::current() || !ActivityIndicator::current()->parentItem());
    }

    void screensAndTheLinkScreen()
    {
        m_ui.showScreen(QStringLiteral("login"));
        QCOMPARE(m_ui.activeScreenId(), QString("login"));
        m_ui.clearScreen();
        QVERIFY(m_ui.activeScreenId().isEmpty());
        // Leaves a screen active again, so the linking screen is opened from login and not from an
        // empty navigator.
        m_ui.showScreen(QStringLiteral("login"));

        m_ui.showLinkAccountScreen(7, QStringLiteral("fb-123"), QStringLiteral("ana@example.com"), QStringLiteral("login"));
        QCOMPARE(m_ui.activeScreenId(), QString("linkAccountScreen"));
        auto *link = qobject_cast<LinkAccountScreen *>(Global::screenNavigator->activeScreen());
        QVERIFY(link);
        QCOMPARE(link->networkId(), 7);
        QCOMPARE(link->networkUserId(), QString("fb-123"));
        QCOMPARE(link->networkUserEmail(), QString("ana@example.com"));
        QCOMPARE(link->backScreenName, QString("login"));
        // The values belong to that screen: a later linking screen starts empty.
        m_ui.showScreen(QStringLiteral("login"));
        // Going through login first matters: the navigator keeps a screen whose id is already
        // shown, and the old values would then still be there.
        m_ui.showLinkAccountScreen(8, QString(), QString(), QString());
        link = qobject_cast<LinkAccountScreen *>(Global::screenNavigator->activeScreen());
        QVERIFY(link);
        QCOMPARE(link->networkId(), 8);
        QVERIFY(link->networkUserId().isEmpty());
        // An empty return screen falls back to gameType.
        QCOMPARE(link->backScreenName, QString("gameType"));
    }

    void clearTextFocusTakesTheSceneFocus()
    {
        QGraphicsScene *scene = m_entry->stage()->scene();
        // The window is never shown here: activate the scene as a shown window would.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(scene, &activate);
        QVERIFY(scene->isActive());
        auto *field = new QGraphicsRectItem(0, 0, 10, 10);
        // Without this flag the item does not accept focus and the test would have nothing to
        // clear.
        field->setFlag(QGraphicsItem::ItemIsFocusable);
        scene->addItem(field);
        scene->setFocusItem(field);
        QCOMPARE(scene->focusItem(), field);
        m_ui.clearTextFocus();
        QVERIFY(!scene->focusItem());
        // Asked of both sides: the scene has no focus item and the item itself no longer believes
        // it has focus.
        QVERIFY(!field->hasFocus());
        // Deleting the item also takes it out of the scene, so it does not linger for later tests.
        delete field;
        // Undoes the activation above, leaving the scene as inactive as the other tests expect of
        // a window not shown.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(scene, &deactivate);
    }

    void soundsPlayOnlyWhenLoaded()
    {
        m_ui.playSound(QStringLiteral("welcome"));
        QVERIFY(Global::soundManager->soundIsPlaying("welcome"));
        m_ui.playSound(QStringLiteral("noSuchSound")); // logged, not thrown
        QVERIFY(!Global::soundManager->soundIsAdded("noSuchSound"));
        // Gives the welcome sound time to run out, because a later test takes it as proof that
        // offline play has begun.
        m_env->vs->advance(2000);
    }

    void failedLoginEndsWithTheAlertAndNoBusyPopup_data()
    {
        QTest::addColumn<int>("code"); // 0: the portal cannot be reached
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("wrong password") << -4 << "ATENÇÃO" << "Apelido/E-mail e/ou senha inválido(s)" << QStringList{"OK"};
        // A code with no text of its own is shown as "code" followed by the number, so -99 gives
        // "code-99".
        QTest::newRow("code without a text") << -99 << "ATENÇÃO" << "code-99" << QStringList{"OK"};
        QTest::newRow("portal unreachable") << 0 << "Atenção"
                                            << "Não foi possível conectar-se ao servidor, por favor tente novamente mais tarde ou jogue Offline"
                                            << QStringList{"Jogar", "Cancelar"};
    }
    // Each row makes the login fail in one way, by a scripted refusal or by a portal that cannot
    // be reached. The waiting popup must be up as soon as the call returns, and the alert must
    // then replace it while the login screen stays.
    void failedLoginEndsWithTheAlertAndNoBusyPopup()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        m_ui.showScreen(QStringLiteral("login"));
        if (code)
            m_env->portal.script(QStringLiteral("login"), FakePortal::refusal(code));
        else
            m_env->makePortalUnreachable();

        Global::siteService->loginWithLumPaveta(QStringLiteral("ana"), QStringLiteral("segredo"), {});
        // Checked before any event is processed, so the popup has to come from the call itself.
        QVERIFY(WaitingPopup::current());
        QCOMPARE(waitingPopups().size(), 1);
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));

        // The wait above ends at the first alert; this makes sure that there is exactly one.
        QCOMPARE(openAlerts().size(), 1);
        AlertPopup *alert = openAlerts().first();
        QCOMPARE(alert->titleText()->text(), title);
        QCOMPARE(alert->messageText()->text(), message);
        QCOMPARE(labels(alert->buttonRow()), buttons);
        QVERIFY(waitingPopups().isEmpty());
        QVERIFY(!ActivityIndicator::current() || !ActivityIndicator::current()->parentItem());
        QCOMPARE(m_ui.activeScreenId(), QString("login"));
        // Nothing more comes of the request: no late popup, no screen change.
        m_env->vs->advance(5000);
        // The 5 s just passed outlast the 3 s after which a waiting popup reveals its Cancel
        // button, so a leftover timer would have shown itself.
        QVERIFY(waitingPopups().isEmpty());
        QCOMPARE(m_ui.activeScreenId(), QString("login"));
    }

    void cancellingALoginLeavesForTheFirstScreen()
    {
        m_ui.showScreen(QStringLiteral("login"));
        // A successful answer on purpose: if the cancelled login still listened, it would have a
        // user to sign in and the screen would change.
        const QVariantMap data{{"user", QVariantMap{{"username", "ana"}}}, {"accessToken", "t0k"}};
        // The portal holds this answer back until releaseOne, which keeps the login pending while
        // the popup is examined.
        m_env->portal.script(QStringLiteral("login"), FakePortal::held(FakePortal::ok(data)));
        Global::siteService->loginWithLumPaveta(QStringLiteral("ana"), QStringLiteral("segredo"), {});
        // spinUntil would not do here, because it advances virtual time and the 2999 ms below are
        // counted exactly from the login call.
        QVERIFY(m_env->portal.waitForRequests(1));
        WaitingPopup *w = WaitingPopup::current();
        QVERIFY(w);
        QCOMPARE(w->message()->text(), QString("Conectando..."));
        QVERIFY(w->blocker()->isVisible());
        m_env->vs->advance(2999);
        QVERIFY(!w->isRowShown());
        m_env->vs->advance(1);
        QVERIFY(w->isRowShown());
        QCOMPARE(labels(w->buttonRow()), QStringList{"Cancelar"});

        // Cancelling must take the popup away and change the screen at once, with the answer still
        // held back.
        emit w->buttonRow()->buttons().first()->triggered();
        QVERIFY(waitingPopups().isEmpty());
        QCOMPARE(m_ui.activeScreenId(), QString("gameType"));
        // The answer that comes afterwards changes nothing on screen.
        QVERIFY(m_env->portal.releaseOne());
        QVERIFY(m_env->probe());
        m_env->vs->advance(1000);
        QCOMPARE(m_ui.activeScreenId(), QString("gameType"));
        QVERIFY(openAlerts().isEmpty());
        QVERIFY(waitingPopups().isEmpty());
    }

    void playOfflineFromTheFailureAlert()
    {
        // Made visible first, so that its absence afterwards is the work of offline play.
        Global::tabBarMenuPrincipal->setVisible(true);
        m_ui.showScreen(QStringLiteral("login"));
        m_env->makePortalUnreachable();
        Global::siteService->loginWithLumPaveta(QStringLiteral("ana"), QStringLiteral("segredo"), {});
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        m_env->vs->advance(2000); // the click of the alert's button is not the point
        emit openAlerts().first()->buttonRow()->buttons().at(0)->triggered(); // "Jogar"
        QVERIFY(openAlerts().isEmpty());
        QCOMPARE(m_ui.activeScreenId(), QString("home"));
        // Off its layer, not only hidden: nothing in offline play can show it again.
        QVERIFY(!Global::tabBarMenuPrincipal->parentItem());
        QVERIFY(!Global::tabBarMenuPrincipal->scene());
        // Offline play took the bar off its layer; later tests use the same app, so it is put
        // back.
        Global::stageContainer->menuFooterContainer->addChild(Global::tabBarMenuPrincipal);
        QVERIFY(Global::soundManager->soundIsPlaying("welcome"));
        QVERIFY(Global::siteUser);
        // Offline play brings its own user, so the name typed at the failed login is not used.
        QCOMPARE(Global::siteUser->getUsername(), QString("Player"));
        QVERIFY(Global::localServer); // offline mode: an offline server of the edition
        QVERIFY(LocalServerEndpoint::current());
        // cleanup does not end offline mode, so it ends here, before the next test.
        LocalServer::clearInstance();
    }

    void pictureTexture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("paintedRows"); // rows of the canvas the picture covers

        // The picture is twice as wide as it is high, so fitted to the canvas width it covers half
        // as many rows: 80 wide gives 40 of 60 rows, and 20 wide gives 10 of 20.
        QImage wide(40, 20, QImage::Format_ARGB32);
        wide.fill(QColor(255, 0, 0));
        const QByteArray widePng = png(wide);
        QTest::newRow("wide picture scaled up by width") << widePng << 80 << 60 << true << 40;
        QTest::newRow("wide picture scaled down by width") << widePng << 20 << 20 << true << 10;
        // At width 40 the picture keeps its 20 rows, but the canvas has only 10, so the lower half
        // is cut off.
        QTest::newRow("canvas shorter than the picture") << widePng << 40 << 10 << true << 10;
        QTest::newRow("junk bytes") << QByteArray("<html>not a picture</html>") << 80 << 60 << false << 0;
        QTest::newRow("no bytes") << QByteArray() << 80 << 60 << false << 0;
        QTest::newRow("empty canvas") << widePng << 0 << 60 << false << 0;
        QTest::newRow("negative canvas") << widePng << 80 << -1 << false << 0;
        // At four bytes a pixel such a canvas would take 40 GB, so it must be refused before
        // anything is allocated.
        QTest::newRow("absurd canvas") << widePng << 100000 << 100000 << false << 0;
    }
    // Samples the middle column. For the 80 x 60 row, pixels 0, 20 and 38 must be opaque and pixel
    // 41 transparent. The samples keep off the exact lower edge, where smooth scaling may blend.
    // For the 40 x 10 canvas, row 11 does not exist and the last check is skipped.
    void pictureTexture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, valid);
        QFETCH(int, paintedRows);
        const QVariant v = m_ui.makePictureTexture(bytes, width, height);
        QCOMPARE(v.isValid(), valid);
        // An invalid variant is the whole expected result for refused input; there is no texture
        // to look at.
        if (!valid)
            return;
        QVERIFY(v.canConvert<Texture>());
        const Texture t = v.value<Texture>();
        QCOMPARE(t.size(), QSize(width, height));
        // Fixes the pixel format, so that reading alpha does not depend on how the texture stores
        // its image.
        const QImage img = t.toImage().convertToFormat(QImage::Format_ARGB32);
        const int x = width / 2;
        QCOMPARE(QColor(img.pixel(x, 0)).red(), 255);
        QCOMPARE(qAlpha(img.pixel(x, paintedRows / 2)), 255);
        QCOMPARE(qAlpha(img.pixel(x, paintedRows - 2)), 255);
        if (paintedRows + 1 < height)
            QCOMPARE(qAlpha(img.pixel(x, paintedRows + 1)), 0); // the rest stays transparent
    }

    void pictureWithAnAbsurdDeclaredSizeIsRefused()
    {
        // A PNG header that declares a 100000 x 100000 picture, and nothing behind it.
        QImage tiny(1, 1, QImage::Format_ARGB32);
        tiny.fill(Qt::red);
        QByteArray bytes = png(tiny);
        const QByteArray side = QByteArray::fromHex("000186a0"); // 100000
        // In a PNG the 8-byte signature is followed by the header chunk: length at 8, type at 12,
        // width at 16 and height at 20, both stored with the high byte first.
        bytes.replace(16, 4, side);
        bytes.replace(20, 4, side);
        // The header chunk keeps a valid checksum, so only its size can refuse it.
        const quint32 crc = crc32(bytes.mid(12, 17));
        // Writes the high byte first: the shifts are 24, 16, 8 and 0.
        for (int i = 0; i < 4; ++i)
            bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
        {
            // Shows that the altered header is still readable and declares the huge size, so the
            // refusal below is not due to a broken header. The inner scope ends the buffer's hold
            // on bytes before they are passed on.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(QImageReader(&buffer).size(), QSize(100000, 100000));
        }
        QVERIFY(!m_ui.makePictureTexture(bytes, 80, 60).isValid());
    }
};

QTEST_MAIN(tst_AppPortalUi)
#include "tst_AppPortalUi.moc"
