/*
 * Starts one lobby application and leads it through five states, saving a PNG of each. The private
 * slots run in the order they are declared and share that application, so homeOnline signs in and
 * the slots after it do not. initTestCase settles the size and the folder that shoot reads for
 * each picture.
 */
#include "LobbyApp.h"

#include "core/data/AppServerConfigParameters.h"
#include "engine/Stage.h"
#include "screens/GameConfigMenu.h"
#include "screens/HomeGameDisplay.h"
#include "screens/MenuSlider.h"
#include "social/UserProfile.h"
#include "ui/Button.h"
#include "ui/LumpavetaPopupManager.h"

#include <QGraphicsView>
#include <QImage>
#include <QtTest>

// Pictures of the lobby as a person sees it: online and offline, with the side menu
// open, with an options bar open, and with the profile popup. The window size comes
// from LUMPAVETA_SHOTS_SIZE ("WxH", 480x800 by default); the PNGs go to
// LUMPAVETA_SHOTS_DIR when it is set (a temporary folder otherwise).
class tst_LobbyShots : public QObject
{
    Q_OBJECT

    LobbyApp app;
    QTemporaryDir scratch;
    QString folder;
    QSize size;

    // A failed check in here leaves this helper, not the slot that called it, so sideMenuOpen
    // still goes on to close its menu.
    void shoot(const QString &name)
    {
        app.runFor(600);
        QGraphicsView *view = app.entry->stage()->view();
        const QImage shot = view->grab().toImage();
        QCOMPARE(shot.size(), size);
        // Something is drawn: not one flat colour.
        QSet<QRgb> colours;
        // Every seventh pixel each way is enough: at 480x800 that is 69 by 115, or 7935 samples.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                colours.insert(shot.pixel(x, y));
        QVERIFY(colours.size() > 8);
        QVERIFY(shot.save(QStringLiteral("%1/%2-%3x%4.png").arg(folder, name).arg(size.width()).arg(size.height())));
    }

private slots:
    void initTestCase()
    {
        size = PortalLumpaveta::windowSizeSetting({}, QSize(480, 800));
        if (const QString s = qEnvironmentVariable("LUMPAVETA_SHOTS_SIZE"); !s.isEmpty()) {
            // "360x640" gives 360 by 640; a part that is missing or not a number becomes 0.
            const QStringList wh = s.split('x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        }
        // The scratch folder is deleted together with this test object, so pictures outlive the
        // run only in a folder named by the environment.
        folder = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR", scratch.path());
        QVERIFY(app.start(size));
        app.entry->stage()->view()->show();
        Global::appServerConfig->setChatServer(QStringLiteral("rtmp://127.0.0.1:%1/chat").arg(FakePortal::refusedPort()));
        // The window may not get exactly the size asked for, so the real one is read back for the
        // size check and the file names.
        size = app.entry->stage()->view()->size();
    }
    void cleanupTestCase() { app.stop(); }

    void homeOnline()
    {
        app.signIn("ana");
        QVERIFY(app.showHome());
        shoot("home-online");
    }
    void sideMenuOpen()
    {
        HomeScreen *home = app.showHome();
        home->menuButtonClickHandler();
        app.runFor(400);
        QVERIFY(home->menuSlider()->isOpened());
        shoot("side-menu");
        home->menuButtonClickHandler();
        app.runFor(400);
    }
    void optionsBarOpen()
    {
        HomeScreen *home = app.showHome();
        // With no cards value(0) is null, the cast passes that on, and the check below stops the
        // slot.
        auto *card = qobject_cast<HomeGameDisplay *>(home->gameCards().value(0));
        QVERIFY(card);
        card->toggleGameConfig();
        card->gameConfig()->buttonIndividual()->press();
        card->gameConfig()->buttonIndividual()->release(true);
        shoot("options-bar");
    }
    void profilePopup()
    {
        app.showHome();
        const QVariantList games = {
            QVariantMap{{"gameType", "B"}, {"playedGames", 5000}, {"wonGames", 2712}, {"rank", 3}, {"score", 5000}},
            QVariantMap{{"gameType", "F"}, {"playedGames", 40}, {"wonGames", 12}, {"rank", 128}, {"score", 870}},
            QVariantMap{{"gameType", "S"}, {"playedGames", 7}, {"wonGames", 1}, {"rank", 2045}, {"score", 35}}};
        // The reply is handed straight to the callback, so the popup's figures are fixed here.
        HomeScreen::friendProfileRequestCallbackStatic(QVariantMap{
            {"success", true},
            {"data", QVariantMap{{"user", QVariantMap{{"username", "bia"}, {"id", 7}, {"accountCreated", 1400000000000.0}}},
                                 {"games", games},
                                 {"friend", true}}}});
        shoot("profile-popup");
        // childItems() returns its own list, so closing a popup cannot disturb the loop.
        for (QGraphicsItem *i : LumpavetaPopupManager::popupLayer()->childItems())
            if (auto *p = qobject_cast<UserProfile *>(i->toGraphicsObject()))
                p->close();
    }
    void homeOffline()
    {
        app.goOffline();
        QVERIFY(app.showHome());
        shoot("home-offline");
        app.goOnline();
    }
};

QTEST_MAIN(tst_LobbyShots)
#include "tst_LobbyShots.moc"
