/*
 * Drives the profile popup through a started lobby application and a scripted loopback portal,
 * then reads back what the popup shows. Some tests go the whole way, from the home screen's
 * request to the portal's reply; others hand a reply map straight to the static callback or to the
 * popup's constructor. The small builders at the top compose that map, and the helpers beside them
 * find open popups and alerts by walking the layers of LumpavetaPopupManager. The application, the
 * app key, the server pointer and those layers outlive a single test, so init() and cleanup() put
 * them back around each one.
 */
#include "LobbyApp.h"

#include "core/data/AppServerConfigParameters.h"
#include "core/data/Player.h"
#include "net/Server.h"
#include "net/services/SiteServices.h"
#include "social/UserProfile.h"
#include "social/UserProfileGamesHolder.h"
#include "social/UserProfileTranca.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/RoundImageLoader.h"

#include <QtTest>

namespace {
// The friends screen as far as the profile popup sees it.
class FriendsStandIn : public Screen
{
    Q_OBJECT
public:
    // Static because the screen is made by the factory given to addScreen() and the tests hold no
    // pointer to it.
    static inline int resets = 0;
    // Q_INVOKABLE enters the method in the meta-object, so it can be called by name through a base
    // pointer.
    Q_INVOKABLE void resetList() { ++resets; }
};

QVariantMap game(const QString &type, int played, int won, int rank, int score)
{
    return {{"gameType", type}, {"playedGames", played}, {"wonGames", won}, {"rank", rank}, {"score", score}};
}

// The default for created is written as a double because the number is far beyond a 32-bit int.
// The id is fixed at 77, and the removal test looks for that number, as text, in the request it
// causes.
QVariantMap profileData(const QString &user, bool isFriend, const QVariantList &games, const QVariant &created = 1400000000000.0)
{
    return {{"user", QVariantMap{{"username", user}, {"id", 77}, {"photo", "fotos/bia.png"}, {"accountCreated", created}}},
            {"games", games},
            {"friend", isFriend}};
}

QVariantMap reply(const QVariantMap &data)
{
    return {{"success", true}, {"data", data}};
}

// isClosed() leaves out alerts that are closed but still children of the layer. toGraphicsObject()
// gives null for items of other kinds and qobject_cast passes null through, so those are skipped
// as well.
QList<AlertPopup *> openAlerts()
{
    QList<AlertPopup *> out;
    for (QGraphicsItem *i : LumpavetaPopupManager::alertLayer()->childItems())
        if (auto *a = qobject_cast<AlertPopup *>(i->toGraphicsObject()); a && !a->isClosed())
            out << a;
    return out;
}

// Closes what it reports, so a second call right after finds nothing. The loop runs over the list
// openAlerts() built, not over the layer's own children, so closing an alert cannot upset the
// iteration.
QStringList takeAlerts()
{
    QStringList texts;
    for (AlertPopup *a : openAlerts()) {
        texts << a->titleText()->text() + ": " + a->messageText()->text();
        a->close();
    }
    return texts;
}

// The cast also accepts subclasses: popupsOf<UserProfile>() includes a UserProfileTranca, and a
// test that cares which one opened has to cast again.
template <class T> QList<T *> popupsOf()
{
    QList<T *> out;
    for (QGraphicsItem *i : LumpavetaPopupManager::popupLayer()->childItems())
        if (auto *p = qobject_cast<T *>(i->toGraphicsObject()); p && !p->isClosed())
            out << p;
    return out;
}

void closeAllProfiles()
{
    for (UserProfile *p : popupsOf<UserProfile>())
        p->close();
}

// Drives the button by direct calls and not by mouse events through a view, so hit testing plays
// no part.
void tap(Button *b)
{
    b->press();
    b->release(true);
}
} // namespace

// The profile popup: opened from the lobby's own photo with the portal's reply, each
// game's figures, and the friend button's outcomes against the loopback portal.
class tst_UserProfile : public QObject
{
    Q_OBJECT

    LobbyApp app;

    // Being on the popup layer is what lets closeAllProfiles() reach the popup in cleanup(), even
    // when a check fails and the test returns early.
    UserProfile *openOn(UserProfile *popup)
    {
        LumpavetaPopupManager::addPopup(popup, false);
        return popup;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the tests, so none runs against an application
        // that did not start.
        QVERIFY(app.start());
        app.nav()->addScreen("friends", [] { return new FriendsStandIn; });
        Global::appServerConfig->setChatServer(QStringLiteral("rtmp://127.0.0.1:%1/chat").arg(FakePortal::refusedPort()));
    }
    void cleanupTestCase() { app.stop(); }
    void init()
    {
        Global::APP_KEY = "BFS";
        app.signIn("ana");
        // Cleared after signing in, so that the requests a test waits for or looks up are the ones
        // it caused itself.
        app.env->portal.clearRequests();
    }
    // Runs after a failed test too, so a popup, alert, key or server it left behind does not reach
    // the next one. Deleting a null pointer does nothing, which covers the tests that set no
    // server; the pointer is nulled because rows without a table rely on finding none.
    void cleanup()
    {
        closeAllProfiles();
        takeAlerts();
        Global::APP_KEY = "BFS";
        delete Global::server;
        Global::server = nullptr;
    }

    void ownPhotoOpensTheProfileWithEachGamesFigures()
    {
        // Five entries give three tiles: the second B takes the place of the first, rank 3 instead
        // of 99, and T gets no tile under the BFS key.
        const QVariantList games = {game("B", 10, 3, 99, 1), game("F", 7, 2, 12, 800), game("S", 1, 1, 40, 30),
                                    game("T", 9, 9, 9, 9), game("B", 5000, 1234567, 3, 5000)};
        app.env->portal.script("profile", FakePortal::json(reply(profileData("ana", true, games))));
        HomeScreen *home = app.showHome();
        QVERIFY(home);
        home->showProfile();
        // The reply arrives over the loopback connection after showProfile() has returned, so the
        // popup has to be waited for.
        QVERIFY(app.waitFor([] { return !popupsOf<UserProfile>().isEmpty(); }));
        const FakePortal::Request request = app.env->portal.requestsFor("profile").last();
        QCOMPARE(request.field("username"), QString("ana"));
        QCOMPARE(request.field("app_key"), QString("BFS"));

        UserProfile *popup = popupsOf<UserProfile>().first();
        QVERIFY(!qobject_cast<UserProfileTranca *>(popup));
        QCOMPARE(popup->userName(), QString("ana"));
        // The counts are Buraco's, from its later entry, grouped in threes.
        QCOMPARE(popup->playedText(), QString("5.000"));
        QCOMPARE(popup->wonText(), QString("1.234.567"));
        const QList<UserProfileGamesHolder *> tiles = popup->tiles();
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0]->logoName(), QString("logo_buraco_small"));
        QCOMPARE(tiles[0]->rankText(), QString("3º"));
        // The score stays plain digits, while the played count of the same value is grouped as
        // 5.000.
        QCOMPARE(tiles[0]->scoreText(), QString("5000"));
        QCOMPARE(tiles[1]->logoName(), QString("logo_buraco_fechado_small"));
        QCOMPARE(tiles[1]->rankText(), QString("12º"));
        QCOMPARE(tiles[1]->scoreText(), QString("800"));
        QCOMPARE(tiles[2]->logoName(), QString("logo_buraco_stbl_small"));
        QCOMPARE(tiles[2]->rankText(), QString("40º"));
        QCOMPARE(tiles[2]->scoreText(), QString("30"));
        // The own profile offers no friend button, whatever "friend" says.
        QVERIFY(!popup->friendButtonShown());
        QVERIFY(!popup->friendButton()->isVisible());
    }

    void trancaEditionShowsTranca()
    {
        // Set before the callback runs, because the key decides both the popup's class and which
        // game it shows: B's 10 and 3 are passed over for T's 4321 and 21.
        Global::APP_KEY = "T";
        const QVariantList games = {game("B", 10, 3, 99, 1), game("T", 4321, 21, 2, 700)};
        HomeScreen::friendProfileRequestCallbackStatic(reply(profileData("bia", false, games)));
        auto shown = popupsOf<UserProfile>();
        QCOMPARE(shown.size(), 1);
        auto *popup = qobject_cast<UserProfileTranca *>(shown.first());
        QVERIFY(popup);
        QCOMPARE(popup->playedText(), QString("4.321"));
        QCOMPARE(popup->wonText(), QString("21"));
        QCOMPARE(popup->tiles().size(), 1);
        QCOMPARE(popup->tiles()[0]->logoName(), QString("display_logo_tranca"));
        QCOMPARE(popup->tiles()[0]->rankText(), QString("2º"));
    }

    void aRefusedProfileRequestOpensNothing()
    {
        app.env->portal.script("profile", FakePortal::refusal(-9));
        HomeScreen *home = app.showHome();
        home->showProfile();
        // Without proof that the request went out, an empty popup list would show nothing about
        // how a refusal is handled.
        QVERIFY(app.env->portal.waitForRequests(1));
        QVERIFY(app.env->probe());
        QVERIFY(popupsOf<UserProfile>().isEmpty());
    }

    void aReplyWithoutItsPartsShowsZeros()
    {
        HomeScreen::friendProfileRequestCallbackStatic(QVariantMap{{"success", false}});
        // value(0) gives null on an empty list where first() must not be called, so a missing
        // popup ends in a failed check.
        UserProfile *popup = popupsOf<UserProfile>().value(0);
        QVERIFY(popup);
        QCOMPARE(popup->playedText(), QString("0"));
        // The three tiles come from the edition and not from the reply, which lists no games at
        // all.
        QCOMPARE(popup->tiles().size(), 3);
        QCOMPARE(popup->tiles()[1]->rankText(), QString("0º"));
    }

    void sinceDate_data()
    {
        QTest::addColumn<QVariant>("created");
        QTest::addColumn<bool>("hasDate");
        QTest::newRow("number") << QVariant(1400000000000.0) << true;
        QTest::newRow("text of digits") << QVariant("1400000000000") << true;
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("not a number") << QVariant("ontem") << false;
    }
    void sinceDate()
    {
        QFETCH(QVariant, created);
        QFETCH(bool, hasDate);
        const QString text = UserProfile::sinceTextOf(created);
        QVERIFY(text.startsWith("Desde: "));
        // The prefix "Desde: " has seven characters, so a longer text means that a date follows
        // it.
        QCOMPARE(text.size() > 7, hasDate);
        if (hasDate)
            QCOMPARE(text, UserProfile::sinceTextOf(1400000000000.0));
    }

    // The button shows for isFriend || (withPlayer && withTable): removing needs neither seat nor
    // table, asking needs both. The label follows friendship alone, so a hidden button still reads
    // ADICIONAR.
    void friendButton_data()
    {
        QTest::addColumn<bool>("isFriend");
        QTest::addColumn<bool>("withPlayer");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("label");
        QTest::newRow("friend from the grid") << true << false << false << true << "REMOVER";
        QTest::newRow("friend at a table") << true << true << true << true << "REMOVER";
        QTest::newRow("stranger from the grid: no table to ask over") << false << false << false << false << "ADICIONAR";
        QTest::newRow("stranger with a seat but no table") << false << true << false << false << "ADICIONAR";
        QTest::newRow("stranger with a table but no seat") << false << false << true << false << "ADICIONAR";
        QTest::newRow("stranger seated at the table") << false << true << true << true << "ADICIONAR";
    }
    void friendButton()
    {
        QFETCH(bool, isFriend);
        QFETCH(bool, withPlayer);
        QFETCH(bool, withTable);
        QFETCH(bool, shown);
        QFETCH(QString, label);
        // In place before the popup is built, since the popup's button depends on there being a
        // table; cleanup() deletes it.
        if (withTable)
            Global::server = new Server(QStringLiteral("rtmp://127.0.0.1:%1/buraco").arg(FakePortal::refusedPort()));
        auto seat = withPlayer ? std::make_shared<Player>(QVariantMap{{"name", "bia"}, {"userObj", QVariantMap{{"name", "bia"}, {"id", 77}}}})
                               : nullptr;
        UserProfile *popup = openOn(new UserProfile(reply(profileData("bia", isFriend, {})), seat));
        QCOMPARE(popup->friendButtonShown(), shown);
        QCOMPARE(popup->friendButton()->isVisible(), shown);
        QCOMPARE(popup->friendButton()->label(), label);
        if (withTable && !isFriend && withPlayer) {
            // The table has no room connection: nothing is sent, no answer, no alert.
            tap(popup->friendButton());
            // Gives the event loop time to run, so an alert raised late would be there for the
            // check.
            app.runFor(100);
            QVERIFY(openAlerts().isEmpty());
        }
    }

    void removeFromTheGrid_data()
    {
        QTest::addColumn<QVariant>("answer"); // the portal's reply, or none for a dropped request
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("resets");
        QTest::newRow("removed") << QVariant(QVariantMap{{"success", true}}) << "AMIGOS: Amigo removido" << 1;
        QTest::newRow("refused") << QVariant(QVariantMap{{"success", false}, {"code", -3}})
                                 << "AMIGOS: Não foi possível remover o amigo. Tente novamente mais tarde." << 0;
        QTest::newRow("no answer") << QVariant() << "AMIGOS: Não foi possível remover o amigo. Tente novamente mais tarde." << 0;
    }
    void removeFromTheGrid()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, alert);
        QFETCH(int, resets);
        app.env->portal.script("removeFriend", answer.isValid() ? FakePortal::json(answer.toMap()) : FakePortal::dropped());
        app.nav()->showScreen("friends");
        app.runFor(400);
        // Zeroed only after the screen has been shown, so a reset made while it opens is not
        // counted.
        FriendsStandIn::resets = 0;
        UserProfile *popup = openOn(new UserProfile(reply(profileData("bia", true, {}))));
        tap(popup->friendButton());
        QVERIFY(app.waitFor([] { return !openAlerts().isEmpty(); }));
        const auto request = app.env->portal.requestsFor("removeFriend").last();
        QCOMPARE(request.field("id"), QString("77"));
        // The header must be present exactly when the site holds an access token; comparing the
        // two truth values covers both cases.
        QVERIFY(request.hasHeader("x-mobileportal-token") == !app.env->site->accessToken.isEmpty());
        // Comparing with a list of one also requires that a single alert came up.
        QCOMPARE(takeAlerts(), QStringList{alert});
        QCOMPARE(FriendsStandIn::resets, resets);
        // The popup stays as it was built.
        QVERIFY(!popup->isClosed());
        QCOMPARE(popup->friendButton()->label(), QString("REMOVER"));
    }

    void closingTakesItOffTheLayer()
    {
        UserProfile *popup = openOn(new UserProfile(reply(profileData("bia", true, {}))));
        QPointer<UserProfile> guard(popup);
        popup->close();
        // Deferred deletions normally wait for the event loop; sending them by hand completes them
        // before the checks. QPointer turns null when its object is destroyed, so the last check
        // tells a freed popup from one merely taken off the layer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(popupsOf<UserProfile>().isEmpty());
        QVERIFY(!guard);
    }
};

// The macro creates the application object before the test object, so the LobbyApp member is
// constructed with Qt already running.
QTEST_MAIN(tst_UserProfile)
#include "tst_UserProfile.moc"
