/*
 * Drives one running app through its entry and account flows and checks what the fake portal
 * received, which alerts and fields are shown and which screen is active. The environment and the
 * app are built once and shared, so init() resets stored data, globals and the token before each
 * test, and cleanup() closes popups, lets late replies finish and then empties the portal's
 * scripts. A typical test scripts the replies, opens a screen with show(), fills its fields, emits
 * a button's signal and waits in spinUntil(). Screen timers run on virtual time that the tests
 * advance, while replies arrive in real time.
 */
#include "app/AppPortalUi.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "app/StageContainer.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/SharedObjectManager.h"
#include "core/data/SiteUser.h"
#include "engine/AssetManager.h"
#include "engine/sound/SilentSoundBackend.h"
#include "net/services/FacebookManager.h"
#include "net/services/SiteServices.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/ForgotPasswordScreen.h"
#include "screens/GameTypeGameDislay.h"
#include "screens/GameTypeScreen.h"
#include "screens/GameTypeScreenTranca.h"
#include "screens/LinkAccountScreen.h"
#include "screens/LoginScreen.h"
#include "screens/MenuFooter.h"
#include "screens/SignInScreen.h"
#include "screens/SupportScreen.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertPopup.h"
#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/WaitingPopup.h"
#include "ui/navigation/ScreenNavigator.h"

#include "FakeFacebookExtension.h"
#include "FakePortalEnvironment.h"
#include "FakeSoftKeyboard.h"
#include "FakeWebBrowser.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The entry and account screens in the running app (offscreen, virtual time) against
// the loopback portal: what each sends, what it shows, where it leads.
class tst_EntryScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    SilentSoundBackend m_silent;
    std::unique_ptr<FakePortalEnvironment> m_env;
    std::unique_ptr<PortalLumpaveta> m_entry;
    // The site services get the address of this member, so it must outlive them. cleanupTestCase()
    // drops the environment while this object still exists.
    AppPortalUi m_ui;
    // Its height stays as set from one test to the next, so a test that raises the keyboard has to
    // put the height back to 0.
    FakeSoftKeyboard m_keyboard;

    FakePortal &portal() { return m_env->portal; }
    // The newest request of a method, once one has reached the portal (metrics go out on
    // their own and may still be on their way); an empty request when none comes.
    FakePortal::Request lastRequest(const QString &method)
    {
        // A wait that runs out is no failure here. The caller gets an empty request, and its own
        // comparison of a field or header then fails.
        spinUntil([&] { return !portal().requestsFor(method).isEmpty(); });
        const auto requests = portal().requestsFor(method);
        return requests.isEmpty() ? FakePortal::Request{} : requests.last();
    }

    // Waits for the portal's answers (a real-time guard against a hanging test, never
    // a timing assertion). Virtual time stands still meanwhile, so a slow machine
    // never runs into the requests' time limit; timers already due still run.
    bool spinUntil(const std::function<bool()> &cond)
    {
        QDeadlineTimer guard(20000);
        while (!cond() && !guard.hasExpired()) {
            m_env->vs->advance(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        // A last pass runs timers that the final events made due. The condition is then read anew,
        // so one that is met just as the guard expires still counts as met.
        m_env->vs->advance(0);
        return cond();
    }
    // Lets every reply already sent be handled, and the screens' slides end.
    void settle()
    {
        // A QVERIFY in a helper leaves only the helper: the failure is recorded, but the calling
        // test goes on with its next line.
        QVERIFY(m_env->probe());
        m_env->vs->advance(1000);
        // Qt keeps deleteLater() requests made at this loop level until control returns to the
        // event loop, and processEvents() does not run them. Sending them by hand destroys those
        // objects now, within the test that dropped them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QList<AlertPopup *> openAlerts()
    {
        // childItems() comes in stacking order, so the last entry is the topmost alert, which
        // lastAlert() and alertButtons() rely on. Alerts already closed but still in the container
        // are left out. The static_cast requires that the container holds nothing but Sprites.
        QList<AlertPopup *> out;
        for (QGraphicsItem *c : Global::stageContainer->alertContainer->childItems())
            if (auto *a = qobject_cast<AlertPopup *>(static_cast<Sprite *>(c)); a && !a->isClosed())
                out << a;
        return out;
    }
    static QString lastAlert()
    {
        // Title and message are joined with a bar so that one comparison covers both, as in
        // "ATENÇÃO|Senhas estão diferentes". An empty string means that no alert is open.
        const QList<AlertPopup *> a = openAlerts();
        return a.isEmpty() ? QString() : a.last()->titleText()->text() + QStringLiteral("|") + a.last()->messageText()->text();
    }
    static QStringList alertButtons()
    {
        QStringList out;
        const QList<AlertPopup *> a = openAlerts();
        if (!a.isEmpty())
            for (Button *b : a.last()->buttonRow()->buttons())
                out << b->label();
        return out;
    }
    static void closeAlerts()
    {
        // openAlerts() returns a list of its own, so an alert may leave the container while it is
        // being closed without upsetting this loop.
        for (AlertPopup *a : openAlerts())
            a->close();
    }
    template <class T>
    static T *shown()
    {
        // Gives null when the active screen is of another class, so a test can check the kind of
        // screen with the same call that fetches it.
        return qobject_cast<T *>(Global::screenNavigator->activeScreen());
    }
    // A touch that ends on the sprite (a tap on a text link).
    static void tap(Sprite *s)
    {
        // The event lives on the stack and is valid only while the handlers run. No hit test takes
        // place, so the position or visibility of the sprite plays no part in the tap.
        TouchEvent e;
        e.phase = TouchEvent::Ended;
        e.target = s;
        emit s->touched(&e);
    }
    static QString active() { return Global::screenNavigator->activeScreenID(); }
    template <class T>
    T *show(const QString &id, const QVariant &parameters = QVariant())
    {
        // The previous screen is cleared before the new one is shown. The 500 ms that follow also
        // count for timers of the new screen, such as the showcase's, so tests with exact times
        // have to allow for them. The result is null if the id leads to a screen of another class
        // than T.
        Global::screenNavigator->clearScreen();
        Global::screenNavigator->showScreen(id, parameters);
        m_env->vs->advance(500);
        return shown<T>();
    }
    static FakePortal::Reply account(const QString &name, bool temporary = false)
    {
        // The token is made from the name: account("ana") answers with "tok-ana", which later
        // tests expect to find in the request headers. The flag for a temporary password is left
        // out altogether unless asked for, as a plain login reply has none.
        QVariantMap data{{"user", QVariantMap{{"username", name}, {"id", 7}, {"photo", ""}}}, {"accessToken", "tok-" + name}};
        if (temporary)
            data.insert("usingTempPassword", true);
        return FakePortal::ok(data);
    }
    void storeAccount(const QString &name, const QString &password, bool autoLogin)
    {
        SiteUser u;
        u.setUsername(name);
        u.setPassword(password);
        SiteUser::store(u);
        // Account and flag are stored together because the start screen's online button depends on
        // both. With the flag on it sends the stored login at once; with it off it opens the login
        // form, filled in from the account.
        SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, autoLogin);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), m_store.path()});
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        SoundBackend::setInstance(&m_silent);
        m_env = std::make_unique<FakePortalEnvironment>();
        m_env->site->setUi(&m_ui);
        m_entry = std::make_unique<PortalLumpaveta>(QSize(480, 800));
        QDeadlineTimer guard(20000);
        // Each round moves virtual time by one 16 ms step and handles real events. The loop may
        // also end through the 20 s guard with no root at all, so the check after it tests for
        // null again.
        while (!(m_entry->root() && m_entry->root()->isRunning()) && !guard.hasExpired()) {
            m_env->vs->advance(16);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(m_entry->root() && m_entry->root()->isRunning());
        QCOMPARE(active(), QString("gameType"));
    }
    void cleanupTestCase()
    {
        // The app goes first, because it runs on the portal, the services and the virtual clock
        // that the environment owns.
        m_entry.reset();
        m_env.reset();
    }
    void init()
    {
        // An invalid QVariant overwrites the stored account, so a test that stores none starts as
        // a first-time user would.
        SharedObjectManager::setData(SharedObjectManager::SHARED_SITE_USER, QVariant());
        SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, false);
        Global::siteUser.reset();
        Global::rankingList = QVariant();
        // Put back before each test because termsAndPrivacyOpenOnlyWebPages() points this global
        // at a file address.
        Global::webServer = portal().baseUrl();
        m_env->site->accessToken.clear();
        // Offline play takes the tab bar out of its parent. The app is shared, so without this
        // step later tests would run with a bar that stands nowhere on the stage. The bar is
        // tested for null first.
        if (Global::tabBarMenuPrincipal && !Global::tabBarMenuPrincipal->parentItem())
            Global::stageContainer->menuFooterContainer->addChild(Global::tabBarMenuPrincipal);
    }
    void cleanup()
    {
        closeAlerts();
        WaitingPopup::hide();
        ActivityIndicator::hideActivityIndicator();
        // The order matters here. Held replies are let go while the scripts are still in place,
        // settle() then has them handled, and only after that are scripts and request records
        // emptied. Clearing first could leave a late request to be counted in the next test.
        portal().releaseAll();
        settle();
        portal().clearScripts();
        portal().clearRequests();
    }

    // ---- start screen

    void showcasePagesByItselfAndFollowsTheUser()
    {
        auto *start = show<GameTypeScreen>("gameType");
        QVERIFY(start);
        QCOMPARE(start->cards().size(), 3);
        ScrollContainer *showcase = start->showcase();
        PageIndicator *dots = start->pageIndicator();
        QVERIFY(dots);
        QCOMPARE(dots->pageCount(), 3);
        QCOMPARE(showcase->horizontalPageIndex(), 0);
        // Pages 1, 2, 0 every 3000 ms, the indicator following.
        // Each step's scroll re-arms the timer, so a step comes 3000 ms after the last.
        for (int page : {1, 2, 0, 1}) {
            // The extra 400 ms let the scroll end, so that the position is an exact multiple of
            // the width. On a 480 wide screen page 1 rests at 480 and page 2 at 960.
            m_env->vs->advance(GameTypeScreen::SHOWCASE_ANIMATION_TIME + 400);
            QCOMPARE(showcase->horizontalPageIndex(), page);
            QCOMPARE(dots->selectedIndex(), page);
            QCOMPARE(showcase->horizontalScrollPosition(), qreal(page * Global::WIDTH));
        }
        // A drag left between pages snaps to the nearest page when released, and the
        // timer starts again from there.
        m_env->vs->advance(2000);
        // On a 480 wide screen 1.7 widths are 816. That is 144 short of page 2 at 960 but 336 past
        // page 1 at 480, so settle() has to choose page 2.
        showcase->scrollToPosition(1.7 * Global::WIDTH, 0);
        showcase->settle();
        m_env->vs->advance(400);
        QCOMPARE(showcase->horizontalScrollPosition(), qreal(2 * Global::WIDTH));
        QCOMPARE(dots->selectedIndex(), 2);
        // Together with the 400 ms above this makes 2900 ms since the release, just short of the
        // 3000 ms step time. The next 600 ms bring it to 3500 and so past the step.
        m_env->vs->advance(2500);
        QCOMPARE(showcase->horizontalPageIndex(), 2); // re-armed: no step yet
        m_env->vs->advance(600);
        // The step goes on from the page the timer reached last (1), not from 2.
        QCOMPARE(showcase->horizontalPageIndex(), 2);
        // This counter belongs to the timer and is separate from the page in view. It stood at 1
        // after the loop and has now stepped to 2, the page the drag had already reached, so
        // nothing moved on the screen.
        QCOMPARE(start->showcasePage(), 2);
        // Tapping the indicator scrolls to its page.
        dots->setSelectedIndex(0);
        m_env->vs->advance(400);
        QCOMPARE(showcase->horizontalPageIndex(), 0);
        // Gone from the stage: no more steps.
        show<LoginScreen>("login");
        QPointer<GameTypeScreen> gone(start);
        m_env->vs->advance(10000);
        // Ten seconds would be room for three more steps. Either the old screen has been deleted,
        // which turns the QPointer null, or its counter must still stand at 2: tapping the
        // indicator moved the view to page 0 but not the counter.
        QVERIFY(!gone || gone->showcasePage() == 2);
    }

    void everyShowcaseCardRestsCentredOnItsPage()
    {
        auto *start = show<GameTypeScreen>("gameType");
        QVERIFY(start);
        ScrollContainer *showcase = start->showcase();
        for (int page = 0; page < start->cards().size(); ++page) {
            auto *card = static_cast<GameTypeGameDislay *>(start->cards().at(page));
            // Nothing on a card reaches past its frame, so the pages stay one screen apart.
            const QRectF frame(QPointF(0, 0), card->cardSize());
            QVERIFY2(frame.contains(card->childrenBoundingRect()), qPrintable(QString::number(page)));
            // A duration of 0 jumps to the page at once, so no virtual time has to pass before the
            // card is measured.
            showcase->scrollToPageIndex(page, 0);
            const qreal left = card->mapToScene(QPointF(0, 0)).x();
            // Measured in scene coordinates after the scroll, so an error in the page width or in
            // the card's place on its page would both show. A card 430 wide on a 480 wide screen
            // rests at 25.
            QCOMPARE(left, (Global::WIDTH - card->cardSize().width()) / 2);
            // A paged showcase shows no scroll bar, however long its content.
            QVERIFY(!showcase->horizontalScrollBar()->isVisible());
        }
    }

    void trancaShowcaseHasOneStillPage()
    {
        // The id is added to the navigator of the shared app and is not taken out again, so no
        // other test may use it for a different screen.
        Global::screenNavigator->addScreen("trancaStart", [] { return new GameTypeScreenTranca; });
        auto *start = show<GameTypeScreen>("trancaStart");
        QVERIFY(start);
        QCOMPARE(start->cards().size(), 1);
        QVERIFY(!start->pageIndicator());
        QVERIFY(!start->showcase()->touchable());
        m_env->vs->advance(10000);
        QCOMPARE(start->showcase()->horizontalScrollPosition(), 0.0);
        // A maximum of 0 means there is no room to scroll, so the still position above does not
        // merely come from a timer that failed to start.
        QCOMPARE(start->showcase()->maxHorizontalScrollPosition(), 0.0);
    }

    void socialLoginIsSetUpOncePerRun()
    {
        auto ext = std::make_unique<FakeFacebookExtension>();
        // The raw pointer is taken before ownership moves to the manager. It stays valid until
        // setExtension(nullptr) at the end of the test, so the list of inits has to be read before
        // that call.
        FakeFacebookExtension *fb = ext.get();
        FacebookManager::setExtension(std::move(ext));
        Global::screenNavigator->addScreen("fbStart", [] {
            auto *s = new GameTypeScreen;
            s->facebookAppId = "fb-app";
            return s;
        });
        show<GameTypeScreen>("fbStart");
        QVERIFY(FacebookManager::initialized());
        show<LoginScreen>("login");
        show<GameTypeScreen>("fbStart");
        // The start screen was opened twice. A second set-up would have added a second "fb-app" to
        // the list.
        QCOMPARE(fb->inits, QStringList{"fb-app"});
        FacebookManager::setExtension(nullptr);
    }

    void cardsDimTheRulesTheirGameLacks_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QList<bool>>("dimmed");
        // Each list follows the order of card.rules(), so a change of that order has to be made
        // here too.
        QTest::newRow("buraco") << "buraco" << QList<bool>{false, false, true, true};
        QTest::newRow("fechado") << "buraco_fechado" << QList<bool>{false, false, false, false};
        QTest::newRow("stbl") << "buraco_stbl" << QList<bool>{false, false, false, true};
    }
    void cardsDimTheRulesTheirGameLacks()
    {
        QFETCH(QString, game);
        QFETCH(QList<bool>, dimmed);
        GameTypeGameDislay card(game);
        QList<bool> got;
        for (const auto &r : card.rules()) {
            got << r.dimmed;
            // Icon and label have to fade together: 0.2 for a rule the game lacks, 1.0 for one it
            // has.
            QCOMPARE(r.icon->alpha(), r.dimmed ? 0.2 : 1.0);
            QCOMPARE(r.label->alpha(), r.dimmed ? 0.2 : 1.0);
        }
        QCOMPARE(got, dimmed);
        // Landscape: one shade however often it is laid out; portrait: none.
        Global::WIDTH = 800;
        Global::HEIGHT = 480;
        // Laying out four times shows that each pass replaces the shade. If every pass added one,
        // the count below would be 4.
        for (int i = 0; i < 4; ++i)
            card.setCardSize(700, 300);
        QCOMPARE(card.shadeCount(), 1);
        QCOMPARE(card.backgroundTextureName(), "bg_" + game + "_h");
        // The shade covers the right half inside the card's rounded rim, never the
        // corners outside it.
        QGraphicsItem *shade = card.shade()->parentItem();
        // On this 700 by 300 card the right half begins at 350, so (500, 150) lies well inside it.
        // The points (699, 1) and (699, 299) are one unit from the right-hand corners, which the
        // rounding cuts off.
        QVERIFY(shade->contains(shade->mapFromParent(QPointF(500, 150))));
        QVERIFY(!shade->contains(shade->mapFromParent(QPointF(699, 1))));
        QVERIFY(!shade->contains(shade->mapFromParent(QPointF(699, 299))));
        // The qualified name calls the QGraphicsItem version, whatever the shade's own class
        // declares. The point (200, 150) is in the left half, which has to stay unshaded.
        QVERIFY(!card.shade()->QGraphicsItem::contains(card.shade()->mapFromItem(&card, QPointF(200, 150))));
        // The globals belong to the whole process, so portrait size is put back for the tests that
        // follow as well as for the checks below.
        Global::WIDTH = 480;
        Global::HEIGHT = 800;
        // This size is wider than it is high, just like the 700 by 300 above, yet the upright
        // background is expected. The choice therefore follows the screen's orientation and not
        // the shape of the card.
        card.setCardSize(430, 350);
        QCOMPARE(card.shadeCount(), 0);
        QCOMPARE(card.backgroundTextureName(), "bg_" + game + "_v");
    }

    void playOnlineWithoutAutomaticLoginShowsTheForm()
    {
        storeAccount("ana", "segredo", false);
        auto *start = show<GameTypeScreen>("gameType");
        start->gotoLoginScreen();
        QCOMPARE(active(), QString("login"));
        // Gives a request time to arrive before the count is read. A count of 0 taken right after
        // the press would prove nothing.
        settle();
        QCOMPARE(portal().count("login"), 0);
        // The stored account fills both fields.
        auto *login = shown<LoginScreen>();
        QCOMPARE(login->userField()->text(), QString("ana"));
        QCOMPARE(login->passwordField()->text(), QString("segredo"));
    }

    void refusedAutomaticLoginIsNoDeadEnd()
    {
        storeAccount("ana", "velha", true);
        // The refusal has to be scripted before gotoLoginScreen(), since with automatic login on
        // that call sends the stored login by itself.
        portal().script("login", FakePortal::refusal(-4));
        auto *start = show<GameTypeScreen>("gameType");
        start->gotoLoginScreen();
        // The count is awaited first because last() needs a request that has already reached the
        // portal.
        QVERIFY(spinUntil([this] { return portal().count("login") == 1; }));
        QCOMPARE(portal().last().field("username"), QString("ana"));
        QCOMPARE(portal().last().field("password"), QString("velha"));
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(lastAlert(), QString("ATENÇÃO|Apelido/E-mail e/ou senha inválido(s)"));
        // Automatic login is off and the form shows, without the stale password.
        QVERIFY(!SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool());
        auto *login = shown<LoginScreen>();
        QVERIFY(login);
        QCOMPARE(login->userField()->text(), QString("ana"));
        QVERIFY(login->passwordField()->text().isEmpty());
        // A new start screen no longer resends the stale login.
        closeAlerts();
        show<GameTypeScreen>("gameType")->gotoLoginScreen();
        QCOMPARE(active(), QString("login"));
        settle();
        // Request records are emptied only in cleanup(), so the one login counted here is the
        // refused one from above. Sending the stale password again would make it 2.
        QCOMPARE(portal().count("login"), 1);
    }

    void quickGameEntersOfflinePlay_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("player");
        // Without a stored account the offline user is called "Player"; with one, the stored name
        // is used.
        QTest::newRow("no account") << false << "Player";
        QTest::newRow("stored account") << true << "ana";
    }
    void quickGameEntersOfflinePlay()
    {
        QFETCH(bool, stored);
        QFETCH(QString, player);
        if (stored)
            storeAccount("ana", "segredo", false);
        show<GameTypeScreen>("gameType")->gotoOfflineGame();
        QCOMPARE(active(), QString("home"));
        QVERIFY(Global::siteUser);
        QCOMPARE(Global::siteUser->getUsername(), player);
        // Offline play has no footer, so the bar is taken out of its parent and not merely hidden.
        // init() puts it back for the next test.
        QVERIFY(!Global::tabBarMenuPrincipal->parentItem());
        // The metric goes out on a connection of its own: wait until it is in, then for
        // anything after it.
        QVERIFY(spinUntil([this] { return portal().count("logMobileLogin") > 0; }));
        settle();
        QCOMPARE(portal().count("logMobileLogin"), 1);
        QCOMPARE(lastRequest("logMobileLogin").field("offlineMode"), QString("1"));
    }

    // ---- login

    void loginChecksItsFields_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("alert");
        // With both fields empty the message about the user appears, which fixes the order: the
        // user is checked before the password.
        QTest::newRow("both empty") << "" << "" << "Favor preencher nome ou e-mail de usuário";
        QTest::newRow("no password") << "ana" << "" << "Favor preencher sua senha.";
        QTest::newRow("no user") << "" << "x" << "Favor preencher nome ou e-mail de usuário";
    }
    void loginChecksItsFields()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, alert);
        auto *login = show<LoginScreen>("login");
        login->userField()->setText(user);
        login->passwordField()->setText(password);
        emit login->enterButton()->triggered();
        // The alert is read straight after the signal, with no waiting, because the check has to
        // take place before anything is sent.
        QCOMPARE(lastAlert(), "ATENÇÃO|" + alert);
        settle();
        QCOMPARE(portal().count("login"), 0);
    }

    void loginSucceedsToTheLobby()
    {
        portal().script("login", account("ana"));
        // The app asks for the ranking once the login has succeeded, so that reply has to be
        // scripted as well.
        portal().script("ranking", FakePortal::ok(QVariantList{}));
        auto *login = show<LoginScreen>("login");
        login->userField()->setText("  ana ");
        login->passwordField()->setText("segredo");
        emit login->passwordField()->enter(); // "go": focus away, then as "Entrar"
        QCOMPARE(m_keyboard.focusClears > 0, true);
        QVERIFY(WaitingPopup::current());
        QVERIFY(spinUntil([] { return active() == "home"; }));
        const FakePortal::Request req = lastRequest("login");
        QCOMPARE(req.verb, QByteArray("POST"));
        // Lists are compared in order, so this fixes the sequence of the form fields as well as
        // their names.
        QCOMPARE(req.fieldNames(), QStringList({"method", "username", "password", "app_key"}));
        QCOMPARE(req.field("username"), QString("  ana ")); // as typed
        QCOMPARE(req.field("app_key"), QString("BFS"));
        const FakePortal::Request ranking = lastRequest("ranking");
        // The field "game" is sent three times in one request, once for each letter, so it is read
        // with values() rather than field().
        QCOMPARE(ranking.values("game"), QStringList({"B", "F", "S"}));
        // The token of the login reply has to be in force before the ranking is requested. It
        // comes from account("ana"), hence "tok-ana".
        QCOMPARE(ranking.header("x-mobileportal-token"), QByteArray("tok-ana"));
        QCOMPARE(lastRequest("logMobileLogin").field("offlineMode"), QString("0"));
        QCOMPARE(Global::siteUser->getUsername(), QString("ana"));
        QVERIFY(SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool());
        // The busy band counts as gone in two cases: there is no current popup, or there still is
        // one that has been taken off the stage.
        QVERIFY(!WaitingPopup::current() || !WaitingPopup::current()->parentItem());
    }

    void loginRefusalAndNetworkFailure()
    {
        portal().script("login", FakePortal::refusal(-77));
        auto *login = show<LoginScreen>("login");
        login->userField()->setText("ana");
        login->passwordField()->setText("errada");
        emit login->enterButton()->triggered();
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(lastAlert(), QString("ATENÇÃO|code-77")); // a code without a text shows its key
        QCOMPARE(active(), QString("login"));
        closeAlerts();

        // The form is sent again without being refilled, so this also needs the name and password
        // to have survived the refusal.
        m_env->makePortalUnreachable();
        emit login->enterButton()->triggered();
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        // Comparing the title alone is enough to tell the cases apart. A lost connection says
        // "Atenção", while a refusal or an empty field says "ATENÇÃO", and the comparison minds
        // the case.
        QCOMPARE(lastAlert().section('|', 0, 0), QString("Atenção"));
        QCOMPARE(alertButtons(), QStringList({"Jogar", "Cancelar"}));
        // "Jogar": offline play.
        emit openAlerts().last()->buttonRow()->buttons().at(0)->triggered();
        QCOMPARE(active(), QString("home"));
        QVERIFY(!Global::tabBarMenuPrincipal->parentItem());
    }

    void cancelOnTheBusyBandLeadsToTheStart()
    {
        // A held reply keeps the request open until releaseAll(), so the busy band stays up for as
        // long as the test needs it.
        portal().script("login", FakePortal::held(account("ana")));
        auto *login = show<LoginScreen>("login");
        login->userField()->setText("ana");
        login->passwordField()->setText("segredo");
        emit login->enterButton()->triggered();
        QVERIFY(spinUntil([this] { return portal().heldCount() == 1; }));
        WaitingPopup *band = WaitingPopup::current();
        QVERIFY(band && !band->isRowShown());
        // The row with the cancel button is hidden at first and appears only after this delay. The
        // delay runs on virtual time, so it passes at once and the held request does not have to
        // wait in real time.
        m_env->vs->advance(SiteServices::CANCEL_BUTTON_DELAY_MS);
        QVERIFY(band->isRowShown());
        emit band->buttonRow()->buttons().at(0)->triggered();
        QCOMPARE(active(), QString("gameType"));
        // The late answer changes nothing on the new start screen.
        portal().releaseAll();
        settle();
        QCOMPARE(active(), QString("gameType"));
    }

    void temporaryPasswordLeadsToChangeThenNewLogin()
    {
        // Two logins are expected and the replies are used in order. The first carries the mark
        // for a temporary password and leads to the change screen; the second answers the login
        // that the app sends by itself after the change.
        portal().scriptQueue("login", {account("ana", true), account("ana")});
        portal().script("changeTempPassword", FakePortal::ok());
        portal().script("ranking", FakePortal::ok(QVariantList{}));
        auto *login = show<LoginScreen>("login");
        login->userField()->setText("ana");
        login->passwordField()->setText("temp1");
        emit login->enterButton()->triggered();
        QVERIFY(spinUntil([] { return active() == "changePassword"; }));
        auto *change = shown<ChangePasswordScreen>();
        change->newPasswordField()->setText("nova123");
        change->confirmationField()->setText("nova124");
        emit change->changeButton()->triggered();
        // Fields that differ are caught on the spot. The count of 1 further down confirms that
        // this first press sent no request.
        QCOMPARE(lastAlert(), QString("ATENÇÃO|Senhas estão diferentes"));
        closeAlerts();
        change->confirmationField()->setText("nova123");
        emit change->changeButton()->triggered();
        emit change->changeButton()->triggered(); // one request at a time
        QVERIFY(spinUntil([] { return active() == "home"; }));
        QCOMPARE(portal().count("changeTempPassword"), 1);
        const FakePortal::Request req = lastRequest("changeTempPassword");
        QCOMPARE(req.field("username"), QString("ana"));
        // The old password is not asked for again: "temp1" is what was typed on the login screen
        // and was carried over to this request.
        QCOMPARE(req.field("tempPassword"), QString("temp1"));
        QCOMPARE(req.field("password"), QString("nova123"));
        QCOMPARE(req.header("x-mobileportal-token"), QByteArray("tok-ana"));
        // lastRequest() returns the newest login, which is the automatic second one. It has to use
        // the new password, and the store has to hold it too, or the next automatic login would be
        // refused.
        QCOMPARE(lastRequest("login").field("password"), QString("nova123"));
        QCOMPARE(SiteUser::loadStored()->getPassword(), QString("nova123"));
    }

    void refusedChangeKeepsTheFormAndLogsNothingIn_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << true << "ATENÇÃO|<b>Senha</b> fraca";
        QTest::newRow("no connection") << false
                                       << "Atenção|Não foi possível conectar-se ao servidor, por favor tente novamente "
                                          "mais tarde ou jogue Offline";
    }
    void refusedChangeKeepsTheFormAndLogsNothingIn()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, alert);
        // The user is set directly to stand for a finished login with a temporary password, so the
        // test can begin on the change screen.
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        user->setPassword("temp1");
        Global::siteUser = user;
        portal().script("changeTempPassword", FakePortal::refusal(-9, "<b>Senha</b> fraca"));
        auto *change = show<ChangePasswordScreen>("changePassword");
        // The portal is cut off only after the screen is up, so that the change request alone
        // meets the failure.
        if (!reachable)
            m_env->makePortalUnreachable();
        change->newPasswordField()->setText("nova123");
        change->confirmationField()->setText("nova123");
        emit change->changeButton()->triggered();
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(lastAlert(), alert); // the portal's words as plain text
        QCOMPARE(active(), QString("changePassword"));
        QCOMPARE(change->newPasswordField()->text(), QString("nova123"));
        QVERIFY(!change->isRequestOut());
        settle();
        QCOMPARE(portal().count("login"), 0);
        // The user has to keep the old password after a failed change, since that is still the one
        // the portal accepts. Taking over the new one early would break the next attempt.
        QCOMPARE(Global::siteUser->getPassword(), QString("temp1"));
    }

    // ---- social login and linking

    void socialLoginThatMustBeLinkedThenLinks()
    {
        auto ext = std::make_unique<FakeFacebookExtension>();
        FakeFacebookExtension *fb = ext.get();
        FacebookManager::setExtension(std::move(ext));
        FacebookManager::initialize("fb-app");
        // The fake network counts as logged in already and has a token ready, so the press on the
        // button can lead straight to the portal request.
        fb->authenticated = true;
        fb->token = "fb-token";
        // The portal answers with success but asks for linking. The app has to go to the linking
        // screen instead of the lobby and hand over the network's number and user id, which are
        // read back from the screen below.
        portal().script("loginWithFacebook",
                        FakePortal::ok(QVariantMap{{"linkAccount", true}, {"networkId", 2}, {"networkUserId", "u-9"},
                                                   {"networkUserEmail", "ana@example.com"}, {"password", "p"}}));
        portal().script("linkFacebookAccount", account("ana"));
        portal().script("ranking", FakePortal::ok(QVariantList{}));
        auto *login = show<LoginScreen>("login");
        emit login->facebookButton()->triggered();
        QVERIFY(spinUntil([] { return active() == "linkAccountScreen"; }));
        QCOMPARE(lastRequest("loginWithFacebook").field("accessToken"), QString("fb-token"));
        auto *link = shown<LinkAccountScreen>();
        QCOMPARE(link->networkId(), 2);
        QCOMPARE(link->networkUserId(), QString("u-9"));
        QCOMPARE(link->backScreenName, QString("login"));
        QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
        link->userField()->setText("ana");
        link->passwordField()->setText("segredo");
        emit link->enterButton()->triggered();
        QVERIFY(WaitingPopup::current());
        QVERIFY(spinUntil([] { return active() == "home"; }));
        const FakePortal::Request req = lastRequest("linkFacebookAccount");
        QCOMPARE(req.field("username"), QString("ana"));
        QCOMPARE(req.field("password"), QString("segredo"));
        QCOMPARE(req.field("accessToken"), QString("fb-token"));
        // The stored password is the one typed on the linking screen, not the "p" that came with
        // the first reply.
        QCOMPARE(SiteUser::loadStored()->getPassword(), QString("segredo"));

        // Back on a linking screen logs the social network out first.
        fb->authenticated = true;
        auto *again = show<LinkAccountScreen>("linkAccountScreen");
        QCOMPARE(again->backScreenName, QString("gameType")); // nothing left from the last one
        QCOMPARE(again->networkId(), 0);
        emit again->backButton()->triggered();
        // The fake counts logouts over the whole test, so a 1 here also shows that the successful
        // linking before did not log the network out.
        QCOMPARE(fb->logouts, 1);
        QCOMPARE(active(), QString("gameType"));
        FacebookManager::setExtension(nullptr);
    }

    void recoveryFromTheLinkingScreenReturnsThere()
    {
        auto *link = show<LinkAccountScreen>("linkAccountScreen");
        tap(link->recoveryLink());
        QCOMPARE(active(), QString("forgotPassword"));
        auto *forgot = shown<ForgotPasswordScreen>();
        // Both the login and the linking screen lead to recovery, so it has to remember which one
        // opened it. Back goes to this id.
        QCOMPARE(forgot->previousScreen(), QString("linkAccountScreen"));
        emit forgot->backButton()->triggered();
        QCOMPARE(active(), QString("linkAccountScreen"));
        // From the login screen, back returns to "login".
        auto *login = show<LoginScreen>("login");
        tap(login->recoveryLink());
        emit shown<ForgotPasswordScreen>()->backButton()->triggered();
        QCOMPARE(active(), QString("login"));
    }

    void theFocusedInputStaysAboveTheSoftKeyboard()
    {
        auto *form = show<SignInScreen>("singIn");
        const qreal bottom = form->passwordField()->mapRectToScene(form->passwordField()->drawnRect()).bottom();
        // On a screen 800 high the keyboard takes 480 and its top edge is at 320, so the drawn
        // bottom edge of the field has to end at 320 or above.
        m_keyboard.height = Global::HEIGHT * 0.6;
        emit form->passwordField()->focusIn();
        const qreal moved = form->passwordField()->mapRectToScene(form->passwordField()->drawnRect()).bottom();
        QVERIFY(moved <= Global::HEIGHT - m_keyboard.height);
        QVERIFY(moved > bottom - Global::HEIGHT); // moved up, not off the top
        emit form->passwordField()->focusOut();
        // Losing the focus has to bring the form back to exactly 0. A leftover shift would add up
        // with each field that is visited.
        QCOMPARE(form->y(), 0.0);
        // No keyboard (the desktop): nothing moves.
        m_keyboard.height = 0;
        emit form->passwordField()->focusIn();
        QCOMPARE(form->y(), 0.0);
    }

    // ---- account creation

    void accountFormChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        const QString fullName = "Favor preencher seu nome completo.";
        const QString special = "O nome não deve conter caracteres especiais.";
        const QString noMail = "Favor preencher seu Email.";
        const QString badMail = "Favor preencher um e-mail válido.";
        const QString length = "A senha deve conter de 6 a 16 caracteres.";
        // The number that opens a failing row's name is the place of its check in the order. With
        // several faults the first check wins: here name, mail and password are all empty, and
        // only the message about the name comes back.
        QTest::newRow("1 empty name, empty mail") << "" << "" << "" << fullName;
        QTest::newRow("2 one word") << "Ana" << "a@b.c" << "segredo" << fullName;
        QTest::newRow("2 a tab is no blank") << "Ana\tSilva" << "a@b.c" << "segredo" << fullName;
        // Letters with accents are refused just like punctuation, while the passing row "Ana_1
        // Silva" shows that digits and the underscore are let through.
        QTest::newRow("3 accented letter") << "Ana Conceição" << "a@b.c" << "segredo" << special;
        QTest::newRow("3 punctuation") << "Ana Silva!" << "a@b.c" << "segredo" << special;
        QTest::newRow("4 empty mail") << "Ana Silva" << "" << "segredo" << noMail;
        QTest::newRow("5 no dot") << "Ana Silva" << "ana@example" << "segredo" << badMail;
        QTest::newRow("5 no at") << "Ana Silva" << "ana.example.com" << "segredo" << badMail;
        QTest::newRow("5 bracket") << "Ana Silva" << "<ana>@example.com" << "segredo" << badMail;
        QTest::newRow("5 parenthesis") << "Ana Silva" << "ana(x)@example.com" << "segredo" << badMail;
        // Both ends of the range belong to it: 5 and 17 characters fail, 6 and 16 pass.
        QTest::newRow("6 five characters") << "Ana Silva" << "a@b.c" << "12345" << length;
        QTest::newRow("6 seventeen") << "Ana Silva" << "a@b.c" << QString(17, 'x') << length;
        QTest::newRow("passes: six") << "Ana_1 Silva" << "a@b.c" << "123456" << "";
        QTest::newRow("passes: sixteen") << "Ana Silva" << "a@b.c" << QString(16, 'x') << "";
        // The mail needs an at sign and a dot, but the dot may stand anywhere. "ana.s@example"
        // therefore passes, while "ana@example" without any dot fails.
        QTest::newRow("passes: dot before at") << "Ana Silva" << "ana.s@example" << "segredo" << "";
        // The name is not trimmed. A lone blank is not empty, holds the blank that parts two words
        // and has no special character, so it passes all the name checks.
        QTest::newRow("passes: a single blank") << " " << "a@b.c" << "segredo" << "";
    }
    void accountFormChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        // The check is static and needs no screen. It returns the message to show, or an empty
        // string when the form may be sent.
        QCOMPARE(SignInScreen::validateForm(name, email, password), error);
    }

    void accountCreationSendsOnceAndLogsIn()
    {
        // An old token is put in place to show that creating an account ignores it. The request
        // below must carry no token header at all.
        m_env->site->accessToken = "tok-old";
        // The reply is held so that the first request is certain to be still open when the second
        // press comes.
        portal().script("createAccount", FakePortal::held(account("ana")));
        portal().script("ranking", FakePortal::ok(QVariantList{}));
        auto *form = show<SignInScreen>("singIn");
        form->nameField()->setText("Ana Silva");
        form->emailField()->setText("ana@example.com");
        form->passwordField()->setText("segredo");
        emit form->createButton()->triggered();
        emit form->createButton()->triggered(); // a double press sends one request
        QVERIFY(spinUntil([this] { return portal().heldCount() == 1; }));
        // The first request has arrived by now. Settling gives a second one the same chance before
        // the count is taken.
        settle();
        QCOMPARE(portal().count("createAccount"), 1);
        const FakePortal::Request req = lastRequest("createAccount");
        QCOMPARE(req.fieldNames(), QStringList({"method", "email", "name", "password", "affiliate_id", "artifact_id", "app_key"}));
        QCOMPARE(req.field("name"), QString("Ana Silva"));
        QCOMPARE(req.field("affiliate_id"), QString("0"));
        QVERIFY(!req.hasHeader("x-mobileportal-token"));
        portal().releaseAll();
        QVERIFY(spinUntil([] { return active() == "home"; }));
        QCOMPARE(Global::siteUser->getUsername(), QString("ana"));
        QCOMPARE(SiteUser::loadStored()->getPassword(), QString("segredo"));
        QVERIFY(SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool());
    }

    void accountRefusalShowsThePortalTextAndKeepsTheForm()
    {
        // The tags in the text are expected back unchanged in the alert, so the portal's words are
        // shown as plain text and not read as markup.
        portal().script("createAccount", FakePortal::refusal(-2, "E-mail <i>já</i> cadastrado"));
        auto *form = show<SignInScreen>("singIn");
        form->nameField()->setText("Ana Silva");
        form->emailField()->setText("ana@example.com");
        form->passwordField()->setText("segredo");
        emit form->passwordField()->enter();
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(lastAlert(), QString("ATENÇÃO|E-mail <i>já</i> cadastrado"));
        QCOMPARE(form->nameField()->text(), QString("Ana Silva"));
        // The mark for an open request has to be taken back after a failure, or the form would
        // ignore every later press on the button.
        QVERIFY(!form->isRequestOut());
        closeAlerts();
        // No connection: the offline offer, and the form takes a new press.
        m_env->makePortalUnreachable();
        emit form->createButton()->triggered();
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(alertButtons(), QStringList({"Jogar", "Cancelar"}));
        QVERIFY(!form->isRequestOut());
    }

    void aReplyAfterTheScreenHasGoneChangesNothing()
    {
        // A different account is stored beforehand, so that it shows if the late reply for "ana"
        // overwrites anything. Automatic login is off, which a successful account creation would
        // switch on.
        storeAccount("bob", "segredo", false);
        portal().script("createAccount", FakePortal::held(account("ana")));
        auto *form = show<SignInScreen>("singIn");
        form->nameField()->setText("Ana Silva");
        form->emailField()->setText("ana@example.com");
        form->passwordField()->setText("segredo");
        emit form->createButton()->triggered();
        QVERIFY(spinUntil([this] { return portal().heldCount() == 1; }));
        emit form->backButton()->triggered();
        QCOMPARE(active(), QString("login"));
        portal().releaseAll();
        settle();
        QCOMPARE(active(), QString("login"));
        // init() left no user, so "bob" comes from the stored account behind the login form. The
        // late reply must change neither him, nor the store, nor the flag for automatic login.
        QCOMPARE(Global::siteUser->getUsername(), QString("bob"));
        QCOMPARE(SiteUser::loadStored()->getUsername(), QString("bob"));
        QVERIFY(!SharedObjectManager::getData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE).toBool());
    }

    void termsAndPrivacyOpenOnlyWebPages()
    {
        FakeWebBrowser browser;
        auto *form = show<SignInScreen>("singIn");
        tap(form->termsLink());
        tap(form->privacyLink());
        QCOMPARE(browser.opened.size(), 2);
        // The page name is joined to the base address as it is, with no slash added, so the
        // address itself has to end in the right way.
        QCOMPARE(browser.opened.at(0).toString(), portal().baseUrl() + "_termos.jsp");
        QCOMPARE(browser.opened.at(1).toString(), portal().baseUrl() + "_politica.jsp");
        QVERIFY(openAlerts().isEmpty());
        // A browser that fails, or an address that is no web page: the alert.
        browser.answer = false;
        form->showTerms();
        QCOMPARE(lastAlert(), "Atenção|" + SignInScreen::PAGE_ERROR);
        closeAlerts();
        Global::webServer = "file:///etc/";
        form->showPrivacyPolicy();
        // The count is still 3: two taps and the attempt that the browser refused. The file
        // address is stopped before it reaches the browser and ends in the same alert.
        QCOMPARE(browser.opened.size(), 3);
        QCOMPARE(lastAlert(), "Atenção|" + SignInScreen::PAGE_ERROR);
    }

    // ---- recovery

    void recoveryPanels()
    {
        // The two replies are used in order, so the first sending fails and the sending after the
        // retry succeeds. The empty field further down must use up neither of them.
        portal().scriptQueue("forgotPassword", {FakePortal::refusal(-1), FakePortal::ok()});
        m_env->site->accessToken = "tok-x";
        auto *forgot = show<ForgotPasswordScreen>("forgotPassword");
        emit forgot->sendButton()->triggered();
        QCOMPARE(lastAlert(), QString("ATENÇÃO|Favor preencher seu Email."));
        closeAlerts();
        forgot->emailField()->setText("sem-arroba");
        emit forgot->emailField()->enter();
        QVERIFY(spinUntil([&] { return forgot->failPanel()->isVisible(); }));
        const FakePortal::Request req = lastRequest("forgotPassword");
        // Recovery goes out as a GET, unlike the login, which is sent as a POST.
        QCOMPARE(req.verb, QByteArray("GET"));
        QCOMPARE(req.field("email"), QString("sem-arroba")); // only emptiness is tested
        QCOMPARE(req.header("x-mobileportal-token"), QByteArray("tok-x"));
        QCOMPARE(forgot->failTitle()->text(), QString("Falha!"));
        QVERIFY(forgot->retryButton()->isVisible());
        QVERIFY(!forgot->emailField()->isVisible());
        emit forgot->retryButton()->triggered();
        // Retry swaps the panels back and keeps the address that was typed, so the user can
        // correct it. The second request then comes from the send button.
        QVERIFY(!forgot->failPanel()->isVisible());
        QVERIFY(forgot->emailField()->isVisible());
        QCOMPARE(forgot->emailField()->text(), QString("sem-arroba"));
        emit forgot->sendButton()->triggered();
        QVERIFY(spinUntil([&] { return forgot->successPanel()->isVisible(); }));
        QVERIFY(!forgot->sendButton()->isVisible());
        QVERIFY(forgot->successText()->text().startsWith("Foi enviado um e-mail"));
    }

    // ---- support

    void supportFormFieldsSubjectsAndSending()
    {
        auto user = std::make_shared<SiteUser>();
        user->setUsername("ana");
        Global::siteUser = user;
        m_env->site->accessToken = "tok-s";
        portal().script("openTicket", FakePortal::ok());
        auto *form = show<SupportScreen>("supportScreen");
        QCOMPARE(form->nameField()->text(), QString("ana"));
        // An index of -1 means that no subject is chosen, and the button then shows the prompt.
        // The form goes back to this state after a successful sending.
        QCOMPARE(form->subjectPicker()->selectedIndex(), -1);
        QCOMPARE(form->subjectPicker()->button()->label(), QString("Selecione o Assunto"));
        QCOMPARE(form->subjectPicker()->dataProvider().size(), 6);
        QCOMPARE(form->subjectPicker()->dataProvider().at(5).toMap().value("text").toString(),
                 QString("Problemas de conexão no jogo"));
        QCOMPARE(form->versionText()->text(), QString("1.3.3"));
        QVERIFY(form->subjectPicker()->button()->hasStyleName(SupportScreen::PICKER_BUTTON_THEME));
        QCOMPARE(form->subjectPicker()->button()->stateToSkin.defaultValue->name, QString("btn_white"));

        // The checks, in order.
        form->nameField()->setText("");
        // Name, subject and message are all missing at this point, and the alert about the name
        // wins. Each block below fills in one more, so the next check in the order shows its
        // alert.
        form->sendMail();
        QCOMPARE(lastAlert(), QString("Atenção!|Favor preencher seu nome."));
        closeAlerts();
        // Two blanks are enough for the name, as only an empty field is refused. They are also
        // kept unchanged after the sending further down.
        form->nameField()->setText("  ");
        form->messageField()->setText("Oi");
        form->sendMail();
        QCOMPARE(lastAlert(), QString("Atenção!|Favor escolher um assunto."));
        closeAlerts();
        form->subjectPicker()->setSelectedIndex(2);
        form->messageField()->setText("");
        form->sendMail();
        QCOMPARE(lastAlert(), QString("Atenção!|Campo de texto vazio."));
        closeAlerts();
        settle();
        QCOMPARE(portal().count("openTicket"), 0);

        form->messageField()->setText("Não abre");
        emit form->messageField()->enter(); // "go" sends too
        form->sendMail();                   // one at a time
        QVERIFY(spinUntil([] { return !openAlerts().isEmpty(); }));
        QCOMPARE(portal().count("openTicket"), 1);
        const FakePortal::Request req = lastRequest("openTicket");
        QCOMPARE(req.field("department"), QString("20"));
        // Only the beginning and the end of the subject are compared, which leaves the text
        // between them open. The end is the entry at index 2, chosen above.
        QVERIFY(req.field("subject").startsWith("[ APP BURACO: "));
        QVERIFY(req.field("subject").endsWith(" ] O Jogo não carrega"));
        QCOMPARE(req.field("message"), QString("Não abre"));
        // The user's name is not a field of the request. The token in the header is what ties the
        // ticket to the account.
        QVERIFY(!req.fieldNames().contains("username"));
        QCOMPARE(req.header("x-mobileportal-token"), QByteArray("tok-s"));
        QCOMPARE(lastAlert(), QString("Sucesso!|Enviado com Sucesso."));
        // After a success the subject and message are emptied, so the same ticket is not sent
        // twice by accident, while the name stays for the next one.
        QCOMPARE(form->subjectPicker()->selectedIndex(), -1);
        QVERIFY(form->messageField()->text().isEmpty());
        QCOMPARE(form->nameField()->text(), QString("  "));

        // Back: the lobby, with the footer tab bar.
        Global::tabBarMenuPrincipal->setVisible(false);
        closeAlerts();
        emit form->backButton()->triggered();
        QCOMPARE(active(), QString("home"));
        QVERIFY(Global::tabBarMenuPrincipal->isVisible());
    }
};

// Qt Test runs the private slots in the order of their declaration on this one object, with init()
// and cleanup() around each data row as well as each plain test.
QTEST_MAIN(tst_EntryScreens)
#include "tst_EntryScreens.moc"
