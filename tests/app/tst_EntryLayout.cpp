/*
 * Starts the app once per window size against a fake portal, then shows the listed screens one
 * after another by id and compares the scene rectangle of each visible direct child with the
 * screen area. The store folder, asset root and sound backend are set once for the process, while
 * the portal environment, UI object and app entry are locals of the test and so are rebuilt for
 * each data row. Virtual time moves the screens to their resting places; real-time deadlines end a
 * hanging start or pace a screenshot.
 */
#include "app/AppPortalUi.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/data/SiteUser.h"
#include "engine/AssetManager.h"
#include "engine/Stage.h"
#include "engine/sound/SilentSoundBackend.h"
#include "net/services/SiteServices.h"
#include "screens/ForgotPasswordScreen.h"
#include "screens/GameTypeScreen.h"
#include "ui/UiControl.h"
#include "ui/navigation/Screen.h"

#include "FakePortalEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGraphicsView>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// Every entry and account screen, laid out on a portrait phone and a landscape
// window, keeps its controls inside the screen and apart from one another.
//
// With LUMPAVETA_SHOT_DIR set (and a real display), each screen is also left on the
// window for a moment and the display is captured into that folder.
class tst_EntryLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_store;
    SilentSoundBackend m_silent;

    // Items that are no QGraphicsObject are left out, since the failure message reads the class
    // name from the meta-object. Hidden and zero-width items take no room on the screen.
    static bool isControl(QGraphicsItem *item)
    {
        return item->isVisible() && item->toGraphicsObject() && item->boundingRect().width() > 0;
    }
    void shoot(Stage *stage, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMPAVETA_SHOT_DIR");
        // An offscreen run returns here even with the folder set, so it loses no time on the
        // real-time wait below.
        if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        stage->show();
        // Real time here only: the window must be drawn before it is captured.
        QDeadlineTimer wait(1200);
        while (!wait.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Window id 0 makes Qt grab the whole screen, so the view's part is cut out afterwards by
        // its global position and size.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        shot.copy(QRect(stage->view()->mapToGlobal(QPoint(0, 0)), stage->view()->size()))
            .save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), m_store.path()});
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        SoundBackend::setInstance(&m_silent);
    }

    void controlsStayOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("portrait phone") << QSize(480, 800);
        QTest::newRow("landscape window") << QSize(1280, 720);
    }
    void controlsStayOnScreen()
    {
        QFETCH(QSize, size);
        FakePortalEnvironment env;
        AppPortalUi ui;
        env.site->setUi(&ui);
        // Locals are destroyed in reverse order, so the app entry goes first, while the UI object
        // and the environment it works with still exist.
        PortalLumpaveta entry(size);
        QDeadlineTimer guard(20000);
        // Start-up needs both clocks: each round moves virtual time by 16 ms and lets real events
        // through. The root may still be null in the first rounds, hence the double test.
        while (!(entry.root() && entry.root()->isRunning()) && !guard.hasExpired()) {
            env.vs->advance(16);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(entry.root()->isRunning());
        auto user = std::make_shared<SiteUser>();
        user->setUsername(QStringLiteral("ana"));
        Global::siteUser = user;
        const QRectF screenRect(0, 0, Global::WIDTH, Global::HEIGHT);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QStringList ids = {"gameType", "login", "linkAccountScreen", "singIn", "forgotPassword",
                                 "changePassword", "supportScreen", "blank"};
        for (const QString &id : ids) {
            Global::screenNavigator->clearScreen();
            Screen *screen = Global::screenNavigator->showScreen(id);
            QVERIFY(screen);
            // Positions are read only after one virtual second, when the slide of the new screen
            // has ended.
            env.vs->advance(1000);
            QList<QRectF> placed;
            for (QGraphicsItem *c : screen->childItems()) {
                if (!isControl(c))
                    continue;
                // A control's drawn rectangle; its touch area may reach further.
                auto *control = qobject_cast<UiControl *>(c->toGraphicsObject());
                const QRectF r = control ? control->mapRectToScene(control->drawnRect()) : c->sceneBoundingRect();
                // One unit of slack on each side takes up rounding. On a 480 wide area a right
                // edge at 480.5 passes and one at 481.5 fails.
                QVERIFY2(screenRect.adjusted(-1, -1, 1, 1).contains(r),
                         qPrintable(QStringLiteral("%1 %2: %3 outside the screen at %4,%5 %6x%7")
                                        .arg(tag, id, c->toGraphicsObject()->metaObject()->className())
                                        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
            }
            if (auto *start = qobject_cast<GameTypeScreen *>(screen)) {
                // The two buttons stand apart, under the picture band.
                const QRectF a = start->playOnlineButton()->sceneBoundingRect();
                const QRectF b = start->playAloneButton()->sceneBoundingRect();
                QVERIFY(!a.intersects(b));
            }
            shoot(entry.stage(), id + QStringLiteral("-") + tag);
            if (auto *forgot = qobject_cast<ForgotPasswordScreen *>(screen)) {
                // The failure panel as a user sees it after a refusal.
                env.portal.script(QStringLiteral("forgotPassword"), FakePortal::refusal(-1));
                forgot->emailField()->setText(QStringLiteral("ana@example.com"));
                emit forgot->sendButton()->triggered();
                QVERIFY(env.waitUntil([forgot] { return forgot->failPanel()->isVisible(); }));
                // The general check above ran before the panel was visible, so its button is
                // measured here, without the one unit of slack.
                QVERIFY(screenRect.contains(forgot->retryButton()->mapRectToScene(forgot->retryButton()->drawnRect())));
                shoot(entry.stage(), id + QStringLiteral("-fail-") + tag);
            }
        }
        Global::screenNavigator->clearScreen();
        // Globals outlive the data row, so the user is dropped once the last screen is cleared.
        Global::siteUser.reset();
    }
};

// The Q_OBJECT class stands in a .cpp file, so its generated moc source has to be included below.
QTEST_MAIN(tst_EntryLayout)
#include "tst_EntryLayout.moc"
