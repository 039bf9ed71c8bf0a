/*
 * Enters the lobby of a running app repeatedly, against a scripted local portal, and checks when
 * the promotion popup appears, how its views are counted and what a tap on it does. One app object
 * serves all the tests; a new run is imitated by reopening the store from the same folder and
 * lowering the once-per-run flag. A typical test calls newRun(), describes the promotion with
 * offer() and then calls enterLobby(), which returns the open popup or null. View counts stay in
 * the store under the picture's address, so tests that share the device folder use pictures of
 * their own where an earlier count would matter.
 */
#include "LobbyApp.h"

#include "app/AppPortalUi.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "net/services/SiteServices.h"
#include "screens/CrossPromotionPopup.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/WebBrowser.h"

#include "FakeWebBrowser.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {
// Encodes a real PNG in memory, so the popup gets data it can decode and no picture file is
// needed.
QByteArray pngBytes()
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// The cross-promotion popup over the lobby: how often one picture shows on a device
// across runs of the app, what a tap on it may open, and a picture that comes late.
class tst_CrossPromotion : public QObject
{
    Q_OBJECT

    LobbyApp app;
    // Declared after the app, so it is destroyed before it. The site service therefore must not
    // still point here when the test object goes away.
    AppPortalUi portalUi;
    QTemporaryDir device; // the store folder of one device, kept across "runs"

    // The full address doubles as the key under which views are counted, so the same name has to
    // be used for offering a picture and for reading its count.
    QString picture(const QString &name = QStringLiteral("promo.png")) const { return app.env->portal.baseUrl() + name; }

    // A new run of the app on the same device: the store read back from its folder,
    // and the once-per-run flag down again.
    void newRun()
    {
        // The store is closed before it is opened again, so that values come from the folder and
        // not from what the last run held in memory.
        SharedObjectManager::close();
        SharedObjectManager::setup(device.path());
        Global::crossPromotionDisplayed = false;
    }
    // Changes the configuration object the app already holds, so it takes effect at the next lobby
    // entry. The count is the number of views allowed per device; leaving out the link gives a
    // picture with nothing to open.
    void offer(const QString &image, int count, const QString &link = QString())
    {
        auto config = Global::appServerConfig;
        config->setCrossPromotionAvailable(true);
        config->setCrossPromotionImage(image);
        config->setCrossPromotionCount(count);
        config->setCrossPromotionImageLink(link);
    }
    QList<CrossPromotionPopup *> popups() const
    {
        QList<CrossPromotionPopup *> out;
        // Items that are not graphics objects yield null and drop out in the cast. Closed popups
        // are skipped because they may still be in the layer.
        for (QGraphicsItem *i : LumpavetaPopupManager::popupLayer()->childItems())
            if (auto *p = qobject_cast<CrossPromotionPopup *>(i->toGraphicsObject()); p && !p->isClosed())
                out << p;
        return out;
    }
    // Enters the lobby and waits for the popup's picture when one is asked for.
    CrossPromotionPopup *enterLobby()
    {
        app.showHome();
        // Satisfied at once if the lobby opened no popup; otherwise it holds until the picture has
        // arrived and the popup shows itself. If the wait runs out, the popup is returned still
        // invisible, so callers that care also check isVisible().
        app.waitFor([this] {
            const auto shown = popups();
            return shown.isEmpty() || shown.first()->isVisible();
        });
        const auto shown = popups();
        return shown.isEmpty() ? nullptr : shown.first();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(app.start());
        QVERIFY(device.isValid());
        app.env->site->setUi(&portalUi);
        app.env->portal.script("/promo.png", FakePortal::raw(pngBytes(), 200, "image/png"));
        app.env->portal.script("/promo2.png", FakePortal::raw(pngBytes(), 200, "image/png"));
        app.signIn();
        Global::appServerConfig->setChatServer(QStringLiteral("rtmp://127.0.0.1:%1/chat").arg(FakePortal::refusedPort()));
    }
    // The site service gets its former UI object back before the app stops, as portalUi does not
    // outlive the app.
    void cleanupTestCase()
    {
        app.env->site->setUi(&app.env->ui);
        app.stop();
    }
    // Runs after each test, including failed ones, so a popup left open cannot be mistaken for the
    // next test's. popups() returns a separate list, so closing while looping does not disturb the
    // iteration.
    void cleanup()
    {
        for (CrossPromotionPopup *p : popups())
            p->close();
    }

    // Plays four runs on one device with a limit of 2: the first two each add a view, the third
    // shows nothing, and the fourth offers a different picture.
    void viewsPerDeviceAcrossRuns()
    {
        newRun(); // a fresh device: nothing stored
        QVERIFY(!SharedObjectManager::getData("crossPromotionViews").isValid());
        offer(picture(), 2);

        CrossPromotionPopup *popup = enterLobby();
        QVERIFY(popup && popup->isVisible() && popup->picture());
        QCOMPARE(CrossPromotionPopup::viewsOf(picture()), 1);
        popup->close();
        // The same run offers it once only, however often the lobby is entered.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!enterLobby());
        QCOMPARE(CrossPromotionPopup::viewsOf(picture()), 1);

        newRun();
        popup = enterLobby();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(CrossPromotionPopup::viewsOf(picture()), 2);
        popup->close();

        // The limit is reached: nothing is shown or fetched any more.
        newRun();
        // Empties the request log so that a fetch seen below can only come from this lobby entry,
        // and not from the two runs that did load the picture.
        app.env->portal.clearRequests();
        QVERIFY(!enterLobby());
        QVERIFY(app.env->probe());
        for (const FakePortal::Request &r : app.env->portal.requests())
            QVERIFY2(r.path != "/promo.png", "the picture was fetched again");
        QCOMPARE(CrossPromotionPopup::viewsOf(picture()), 2);

        // A new picture starts again from 0; the old one keeps its count.
        newRun();
        offer(picture("promo2.png"), 2);
        popup = enterLobby();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(CrossPromotionPopup::viewsOf(picture("promo2.png")), 1);
        QCOMPARE(CrossPromotionPopup::viewsOf(picture()), 2);
    }

    void anAllowedCountOfZeroNeverShows()
    {
        // Uses a folder of its own because the whole stored map is compared below, and counts from
        // the other tests would appear in it.
        QTemporaryDir fresh;
        SharedObjectManager::close();
        SharedObjectManager::setup(fresh.path());
        Global::crossPromotionDisplayed = false;
        offer(picture(), 0);
        QVERIFY(!enterLobby());
        // The picture is entered in the map with 0 even though it was never shown.
        QCOMPARE(SharedObjectManager::getData("crossPromotionViews").toMap(), (QVariantMap{{picture(), 0}}));
        // The store goes back to the device folder before the temporary one is deleted at the end
        // of this function.
        SharedObjectManager::close();
        SharedObjectManager::setup(device.path());
    }

    void aPictureAfterTheLobbyIsGoneIsDropped()
    {
        newRun();
        offer(picture("late.png"), 5);
        app.env->portal.script("/late.png", FakePortal::held(FakePortal::raw(pngBytes(), 200, "image/png")));
        // enterLobby() is not used here, because it would wait for a picture that is being held
        // back on purpose.
        app.showHome();
        QVERIFY(app.waitFor([this] { return app.env->portal.heldCount() == 1; }));
        // The popup already exists while its picture is on the way; it is just not visible yet.
        QCOMPARE(popups().size(), 1);
        app.nav()->showScreen("ranking");
        app.runFor(400);
        app.env->portal.releaseAll();
        QVERIFY(app.waitFor([this] { return popups().isEmpty(); }));
        // A view is counted when the picture is shown and not when it is requested, so the dropped
        // popup leaves the count at 0.
        QCOMPARE(CrossPromotionPopup::viewsOf(picture("late.png")), 0);
    }

    void tapOnAWebLinkKeepsThePopup()
    {
        newRun();
        offer(picture("promo3.png"), 9, "https://www.example.com/jogo");
        app.env->portal.script("/promo3.png", FakePortal::raw(pngBytes(), 200, "image/png"));
        FakeWebBrowser browser;
        CrossPromotionPopup *popup = enterLobby();
        QVERIFY(popup);
        popup->tapPicture();
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://www.example.com/jogo")});
        QVERIFY(!popup->isClosed());
        // The close button sits at the top right corner of the picture square.
        const qreal s = popup->squareSize();
        // The square is centred in the window, so its top right corner is half a side right of the
        // centre and half a side above it. In a 480 by 320 window with a side of 200 that is (340,
        // 60).
        QCOMPARE(popup->closeButton()->pos(), QPointF(Global::WIDTH / 2.0 + s / 2, Global::HEIGHT / 2.0 - s / 2));
    }

    void linkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        // The enum values travel through the table as int, which QFETCH handles without
        // registering a type.
        const int nothing = int(CrossPromotionPopup::LinkKind::Nothing), web = int(CrossPromotionPopup::LinkKind::WebPage),
                  action = int(CrossPromotionPopup::LinkKind::InAppAction), refused = int(CrossPromotionPopup::LinkKind::Refused);
        QTest::newRow("empty") << "" << nothing;
        QTest::newRow("http page") << "http://www.lumpaveta.com.br/tranca" << web;
        QTest::newRow("https page") << "https://www.lumpaveta.com.br" << web;
        QTest::newRow("scheme in capitals") << "HTTPS://www.lumpaveta.com.br/" << web;
        QTest::newRow("scheme in mixed case") << "Http://www.lumpaveta.com.br/tranca" << web;
        QTest::newRow("space inside the address") << "https://www.lumpaveta.com.br/a b" << refused;
        QTest::newRow("no host") << "http://" << refused;
        // With three slashes the host is empty and everything after it is path, so this is refused
        // although the scheme is https.
        QTest::newRow("only a path") << "https:///etc/passwd" << refused;
        // The scheme at the very start decides; a web address further along the text does not make
        // the link a web page.
        QTest::newRow("web address inside another") << "javascript:alert(1)//https://x.com" << refused;
        QTest::newRow("file") << "file:///etc/passwd" << refused;
        QTest::newRow("other scheme") << "ftp://www.lumpaveta.com.br" << refused;
        QTest::newRow("text before the address") << "veja https://www.lumpaveta.com.br" << refused;
        // An action is a name, one "#" and a JSON array of arguments. The name must also be in the
        // table, so a well-formed link with an unknown name is refused, as the next rows show.
        QTest::newRow("action in the table") << "promo.openGame#[\"T\",2]" << action;
        QTest::newRow("action not in the table") << "Global.chat.disconnectChat#[]" << refused;
        QTest::newRow("object path of the app") << "Global.siteService.logout#[]" << refused;
        QTest::newRow("arguments not an array") << "promo.openGame#{\"a\":1}" << refused;
        QTest::newRow("arguments not JSON") << "promo.openGame#T,2" << refused;
        QTest::newRow("two separators") << "promo.openGame#[]#[]" << refused;
        QTest::newRow("no arguments") << "promo.openGame" << refused;
    }
    void linkRule()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        // A table with one action, for the test only; the app's table is empty.
        QVariantList ran;
        // The table is shared by the whole process and this lambda refers to a local variable, so
        // the entry has to be removed before the function returns.
        CrossPromotionPopup::inAppActions().insert("promo.openGame", [&ran](const QVariantList &args) { ran = args; });
        QCOMPARE(int(CrossPromotionPopup::kindOf(link)), kind);
        // A picture's web link and the browser follow one rule: what the popup takes for
        // a web page is what the browser opens, and nothing else reaches it.
        FakeWebBrowser browser;
        QCOMPARE(WebBrowser::isWebAddress(link), kind == int(CrossPromotionPopup::LinkKind::WebPage));
        QCOMPARE(WebBrowser::navigateToURL(link), kind == int(CrossPromotionPopup::LinkKind::WebPage));
        QCOMPARE(browser.opened.size(), kind == int(CrossPromotionPopup::LinkKind::WebPage) ? 1 : 0);
        CrossPromotionPopup::inAppActions().clear();
        QVERIFY(CrossPromotionPopup::inAppActions().isEmpty());
    }

    void anInAppActionRunsAndCloses()
    {
        newRun();
        QVariantList ran;
        CrossPromotionPopup::inAppActions().insert("promo.openGame", [&ran](const QVariantList &args) { ran = args; });
        offer(picture("promo4.png"), 9, "promo.openGame#[\"T\",2]");
        app.env->portal.script("/promo4.png", FakePortal::raw(pngBytes(), 200, "image/png"));
        CrossPromotionPopup *popup = enterLobby();
        QVERIFY(popup);
        // The action may close and delete the popup during the tap, so it is watched through a
        // QPointer, which turns null on deletion. The plain pointer is not used after the tap.
        QPointer<CrossPromotionPopup> guard(popup);
        popup->tapPicture();
        // Cleared before the comparisons, since a failing QCOMPARE returns at once and would leave
        // a lambda behind that refers to a variable no longer there.
        CrossPromotionPopup::inAppActions().clear();
        QCOMPARE(ran, (QVariantList{"T", 2}));
        QVERIFY(!guard || guard->isClosed());
    }
};

QTEST_MAIN(tst_CrossPromotion)
#include "tst_CrossPromotion.moc"
