#include "LobbyApp.h"

#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "engine/Stage.h"
#include "net/services/SiteServices.h"
#include "screens/GameConfigMenu.h"
#include "screens/HomeGameDisplay.h"
#include "screens/HomeGameTrancaDisplay.h"
#include "screens/MenuFooter.h"
#include "screens/MenuSlider.h"
#include "screens/OfflineMenuFooter.h"
#include "social/ChatNotificationCounter.h"
#include "ui/Button.h"
#include "ui/AlertPopup.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/LumpavetaToggleSwitch.h"

#include "FakeWebBrowser.h"
#include "RtmpTestServer.h"

#include <QGraphicsView>
#include <QtTest>

namespace {
// A table screen as far as the lobby sees it: it takes the options of a match.
class TableStandIn : public Screen
{
    Q_OBJECT
public:
    // Static because the navigator creates the screens from a factory and the tests hold no
    // pointer to them. It outlives the screens, so a test has to clear it before pressing PLAY or
    // it would see the calls of earlier tests.
    static inline QList<QPair<int, QString>> connects;
    // Q_INVOKABLE puts the method in Qt's meta-object, where it can be found by name and parameter
    // types from a plain Screen pointer. Changing either would break such a lookup without a
    // compile error.
    Q_INVOKABLE void connectGame(int totalPlayers, const QString &gameType) { connects.append({totalPlayers, gameType}); }
};

// Maps a row's label to the bar's button. Whatever is not one of the three tested names ends at
// the pair button, so "Parceria" gets there by fall-through and so would a misspelt label.
Button *optionButton(GameConfigMenu *bar, const QString &which)
{
    if (which == "Batida")
        return bar->buttonRaid();
    if (which == "Pontos")
        return bar->buttonPoints();
    if (which == "Individual")
        return bar->buttonIndividual();
    return bar->buttonPair();
}

// The two card classes are told apart by qobject_cast, which gives null for the wrong type, so a
// sprite that is neither kind of card yields null. A new card class needs a branch here and in
// playOf().
GameConfigMenu *barOf(Sprite *card)
{
    if (auto *c = qobject_cast<HomeGameDisplay *>(card))
        return c->gameConfig();
    if (auto *t = qobject_cast<HomeGameTrancaDisplay *>(card))
        return t->gameConfig();
    return nullptr;
}

// Works like barOf(), including null for a sprite of another type; the result goes straight into
// tap(), which dereferences it.
Button *playOf(Sprite *card)
{
    if (auto *c = qobject_cast<HomeGameDisplay *>(card))
        return c->playButton();
    if (auto *t = qobject_cast<HomeGameTrancaDisplay *>(card))
        return t->playButton();
    return nullptr;
}

// Calls the button directly, with no mouse event passing through the scene. That makes it work
// whatever covers the button, so it proves nothing about hit testing; playTakesARealTap() covers
// that with a real click.
void tap(Button *b)
{
    b->press();
    b->release(true);
}

// The keys that clearOptions() wipes and that the options test checks for stray writes. Tranca has
// none of its own because it uses the Buraco pair. Keys of a further card belong here too, or
// their values would leak from one row to the next.
const QStringList kOptionKeys = {"BuracoGameType", "BuracoPlayerNumber", "BuracoFechadoGameType",
                                 "BuracoFechadoPlayerNumber", "BuracoSTBLGameType", "BuracoSTBLPlayerNumber"};
} // namespace

// The lobby in the app: its cards, the options they store and what PLAY hands to the
// table; the chat client it keeps (against the scriptable RTMP server as the chat
// server); the side menu with log-out; the tab bar, its badge and the offline band.
class tst_Lobby : public QObject
{
    Q_OBJECT

    LobbyApp app;
    // One server serves the whole run and its record of calls keeps growing, so the tests compare
    // against a count taken beforehand or look at the last call.
    RtmpTestServer chatServer;

    void clearOptions()
    {
        // An invalid QVariant stands for "nothing stored": getData() then returns a value whose
        // isValid() is false, which the options test relies on.
        for (const QString &k : kOptionKeys)
            SharedObjectManager::setData(k, QVariant());
    }
    void useChatServer()
    {
        // Has to run before showHome() makes a client. Tests that need a fresh connection call
        // SessionLogout::dropChat() first, then this, then showHome().
        Global::appServerConfig->setChatServer(chatServer.url(QStringLiteral("lumPavetaChat")));
    }
    // A running total of the connect calls the server has received, so only the difference between
    // two readings means anything. The cast gives QCOMPARE the same int type on both sides.
    int chatConnects() const { return int(chatServer.callsOf(QStringLiteral("connect")).size()); }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without a
    // listening chat server and a started app.
    void initTestCase()
    {
        QVERIFY(chatServer.listen());
        QVERIFY(app.start());
        for (const QString id : {"gameBuraco", "gameBuracoFechado", "gameBuracoSTBL", "gametranca"})
            app.nav()->addScreen(id, [] { return new TableStandIn; });
    }
    void cleanupTestCase()
    {
        // The last row may have left the edition at "T"; it is put back before the app shuts down.
        Global::APP_KEY = QStringLiteral("BFS");
        app.stop();
    }
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so a row that switched
        // to "T" does not affect the next one.
        Global::APP_KEY = QStringLiteral("BFS");
        app.signIn();
        // Every chat client of these tests talks to the loopback chat server.
        useChatServer();
    }

    void optionsBarStoresUnderTheCardsKeys_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        const QList<QPair<int, QString>> bfs = {{0, "Buraco"}, {1, "BuracoFechado"}, {2, "BuracoSTBL"}};
        // Three cards with four buttons give twelve rows. The key is the card's prefix plus a
        // suffix: card 1 with "Parceria" expects 4 under "BuracoFechadoPlayerNumber".
        for (const auto &[card, prefix] : bfs) {
            QTest::addRow("BFS %s Batida", qPrintable(prefix)) << "BFS" << card << "Batida" << prefix + "GameType" << QVariant("batida");
            QTest::addRow("BFS %s Pontos", qPrintable(prefix)) << "BFS" << card << "Pontos" << prefix + "GameType" << QVariant("pontos");
            QTest::addRow("BFS %s Individual", qPrintable(prefix)) << "BFS" << card << "Individual" << prefix + "PlayerNumber" << QVariant(2);
            QTest::addRow("BFS %s Parceria", qPrintable(prefix)) << "BFS" << card << "Parceria" << prefix + "PlayerNumber" << QVariant(4);
        }
        // Tranca keeps its options under the Buraco keys.
        QTest::newRow("T Tranca Batida") << "T" << 0 << "Batida" << "BuracoGameType" << QVariant("batida");
        QTest::newRow("T Tranca Pontos") << "T" << 0 << "Pontos" << "BuracoGameType" << QVariant("pontos");
        QTest::newRow("T Tranca Individual") << "T" << 0 << "Individual" << "BuracoPlayerNumber" << QVariant(2);
        QTest::newRow("T Tranca Parceria") << "T" << 0 << "Parceria" << "BuracoPlayerNumber" << QVariant(4);
    }
    void optionsBarStoresUnderTheCardsKeys()
    {
        QFETCH(QString, edition);
        QFETCH(int, card);
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        clearOptions();
        // The edition decides which cards the lobby builds, so it is set before showHome(): three
        // for "BFS", a single one for "T", which is why the Tranca rows use index 0.
        Global::APP_KEY = edition;
        HomeScreen *home = app.showHome();
        QVERIFY(home);
        const QList<Sprite *> cards = home->gameCards();
        QCOMPARE(cards.size(), edition == "BFS" ? 3 : 1);
        GameConfigMenu *bar = barOf(cards[card]);
        QVERIFY(bar && !bar->isVisible());
        // Nothing stored: "Batida" and "Parceria" are selected.
        QVERIFY(bar->buttonRaid()->isSelected() && bar->buttonPair()->isSelected());

        // The card class follows from the edition, so the matching cast cannot be null once
        // barOf() has found a bar of that edition's card.
        tap(edition == "BFS" ? qobject_cast<HomeGameDisplay *>(cards[card])->buttonConfig()
                             : qobject_cast<HomeGameTrancaDisplay *>(cards[card])->buttonConfig());
        QVERIFY(bar->isVisible());
        tap(optionButton(bar, button));

        // Compared as text, so a player number passes whether the store gives back 2 or "2".
        QCOMPARE(SharedObjectManager::getData(key).toString(), stored.toString());
        QVERIFY(optionButton(bar, button)->isSelected());
        QVERIFY(bar->isVisible()); // the bar stays open after a choice
        // Every label, taken or not, is light on the bar's dark shade.
        for (const QString &b : {"Batida", "Pontos", "Individual", "Parceria"})
            QVERIFY2(optionButton(bar, b)->currentLabelFormat().color.lightness() > 160, qPrintable(b));
        // The other five keys must still be invalid. This catches a write under another card's
        // key, and also a lobby that stores its defaults merely by being shown.
        for (const QString &other : kOptionKeys)
            if (other != key)
                QVERIFY2(!SharedObjectManager::getData(other).isValid(), qPrintable(other));

        // A new lobby starts with the bars hidden, showing the stored choice.
        home = app.showHome();
        // The bar is fetched again because the earlier pointer belongs to the previous lobby.
        bar = barOf(home->gameCards()[card]);
        QVERIFY(!bar->isVisible());
        QVERIFY(optionButton(bar, button)->isSelected());
    }

    void playHandsTheStoredOptionsToTheTable_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QVariant>("gameType");
        QTest::addColumn<QVariant>("playerNumber");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("beat");
        // An invalid QVariant in the two stored columns means the key is absent; the lobby then
        // starts a "batida" match for 4.
        QTest::newRow("nothing stored") << "BFS" << 0 << "Buraco" << QVariant() << QVariant() << "gameBuraco" << 4 << "batida";
        QTest::newRow("fechado pontos 2") << "BFS" << 1 << "BuracoFechado" << QVariant("pontos") << QVariant(2)
                                          << "gameBuracoFechado" << 2 << "pontos";
        QTest::newRow("stbl batida 4") << "BFS" << 2 << "BuracoSTBL" << QVariant("batida") << QVariant(4) << "gameBuracoSTBL" << 4 << "batida";
        // Empty text falls back to "batida", whereas an unknown word such as "corrida" ends as
        // "pontos". The two cases must stay apart when the reading of the option is changed.
        QTest::newRow("0 and empty count as nothing") << "BFS" << 0 << "Buraco" << QVariant("") << QVariant(0) << "gameBuraco" << 4 << "batida";
        QTest::newRow("2 stored as text") << "BFS" << 0 << "Buraco" << QVariant("pontos") << QVariant("2") << "gameBuraco" << 2 << "pontos";
        // Unexpected values start what the bar shows: "Pontos" and "Parceria".
        QTest::newRow("unexpected values") << "BFS" << 1 << "BuracoFechado" << QVariant("corrida") << QVariant(7)
                                           << "gameBuracoFechado" << 4 << "pontos";
        QTest::newRow("three players") << "BFS" << 2 << "BuracoSTBL" << QVariant("batida") << QVariant(3) << "gameBuracoSTBL" << 4 << "batida";
        QTest::newRow("tranca reads the Buraco keys") << "T" << 0 << "Buraco" << QVariant("pontos") << QVariant(2) << "gametranca" << 2 << "pontos";
    }
    void playHandsTheStoredOptionsToTheTable()
    {
        QFETCH(QString, edition);
        QFETCH(int, card);
        QFETCH(QString, prefix);
        QFETCH(QVariant, gameType);
        QFETCH(QVariant, playerNumber);
        QFETCH(QString, screen);
        QFETCH(int, players);
        QFETCH(QString, beat);
        clearOptions();
        // Written before showHome(), so the lobby is built with the row's values already in the
        // store.
        SharedObjectManager::setData(prefix + "GameType", gameType);
        SharedObjectManager::setData(prefix + "PlayerNumber", playerNumber);
        Global::APP_KEY = edition;
        HomeScreen *home = app.showHome();
        QVERIFY(home);
        TableStandIn::connects.clear();

        tap(playOf(home->gameCards()[card]));

        QCOMPARE(app.nav()->activeScreenID(), screen);
        // Comparing the whole list also checks the count: a second connectGame() call for the same
        // tap would add an entry and fail.
        QCOMPARE(TableStandIn::connects, (QList<QPair<int, QString>>{{players, beat}}));
    }

    // PLAY takes a real tap on the stage in either edition (the Tranca card, alone in
    // an area that never scrolls, included).
    void playTakesARealTap_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("screen");
        QTest::newRow("BFS") << "BFS" << "gameBuraco";
        QTest::newRow("T") << "T" << "gametranca";
    }
    void playTakesARealTap()
    {
        QFETCH(QString, edition);
        QFETCH(QString, screen);
        clearOptions();
        Global::APP_KEY = edition;
        HomeScreen *home = app.showHome();
        QVERIFY(home);
        TableStandIn::connects.clear();
        Button *play = playOf(home->gameCards().first());
        QVERIFY(play && play->scene());
        // A view on the live scene lets the click take the normal route through the scene's hit
        // testing, so an item lying over PLAY would receive it instead.
        QGraphicsView view(play->scene());
        const QPointF centre = play->mapToScene(play->boundingRect().center());
        // The point is converted twice, from button to scene and from scene to viewport, because
        // mouseClick() expects viewport coordinates.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(centre));
        app.runFor(100);
        QCOMPARE(app.nav()->activeScreenID(), screen);
        QCOMPARE(TableStandIn::connects.size(), 1);
    }

    void playOnAPlaceholderTableStartsNothing()
    {
        // A table id with no table behind it yet is shown and left alone.
        app.nav()->addScreen("gameBuraco", [] { return new PlaceholderScreen; });
        HomeScreen *home = app.showHome();
        tap(playOf(home->gameCards()[0]));
        QCOMPARE(app.nav()->activeScreenID(), QString("gameBuraco"));
        app.nav()->addScreen("gameBuraco", [] { return new TableStandIn; });
    }

    void offlinePlayOpensNoChatAndShowsTheBand()
    {
        // Starting without a client makes the null check below show that the offline lobby created
        // none, rather than that it closed an old one.
        SessionLogout::dropChat();
        useChatServer();
        const int before = chatConnects();
        app.goOffline();
        HomeScreen *home = app.showHome();
        QVERIFY(home);
        QVERIFY(!Global::chat);
        QVERIFY(app.env->probe());
        QCOMPARE(chatConnects(), before);
        QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
        QVERIFY(home->offlineFooter() && home->offlineFooter()->isVisible());
        QCOMPARE(Global::offlineTabBarMenuPrincipal, home->offlineFooter());
        QVERIFY(!home->userProfilePhoto()->touchable());
        // Offline the side menu has no support row.
        QCOMPARE(home->menuSlider()->rows().size(), 4);

        // A client left from online play is closed when offline play starts.
        app.signIn();
        app.showHome();
        QVERIFY(Global::chat);
        app.goOffline();
        app.showHome();
        QVERIFY(!Global::chat);
        // init() signs in but does not call goOnline(), so the test leaves offline mode itself.
        app.goOnline();
    }

    void oneChatConnectionAcrossLobbyEntries()
    {
        SessionLogout::dropChat();
        useChatServer();
        const int before = chatConnects();
        HomeScreen *home = app.showHome();
        QVERIFY(home && Global::tabBarMenuPrincipal->isVisible());
        QCOMPARE(home->menuSlider()->rows().size(), 5);
        QVERIFY(app.waitFor([] { return Global::chat && Global::chat->isConnected(); }));
        // A QPointer turns null when its object is destroyed. It serves both to show that the same
        // client survives the lobby entries and that it is deleted after the account changes.
        QPointer<Chat> first = Global::chat;
        QCOMPARE(chatConnects(), before + 1);
        const auto connect = chatServer.callsOf("connect").last();
        QCOMPARE(connect.args.value(0).toString(), QString("ana"));

        // Four round trips through another screen rebuild the lobby each time, yet the connect
        // count must stay at before + 1.
        for (int i = 0; i < 4; ++i) {
            app.nav()->showScreen("ranking");
            app.runFor(400);
            app.showHome();
        }
        QVERIFY(app.env->probe());
        QCOMPARE(Global::chat, first);
        QCOMPARE(chatConnects(), before + 1);
        QVERIFY(Global::chat->isConnected());

        // Another account gets its own client.
        app.signIn("bia");
        app.showHome();
        QVERIFY(!first); // the old client is gone
        QCOMPARE(Global::chat->user(), QString("bia"));
        // One connect came from "ana" and one from "bia", hence before + 2. The new client
        // connects asynchronously, so the count is waited for.
        QVERIFY(app.waitFor([this, before] { return chatConnects() == before + 2; }));
    }

    void aClosedChatIsMadeAnew()
    {
        SessionLogout::dropChat();
        useChatServer();
        app.showHome();
        QVERIFY(app.waitFor([] { return Global::chat && Global::chat->isConnected(); }));
        const int peer = chatServer.callsOf("connect").last().peer;
        QPointer<Chat> first = Global::chat;
        chatServer.dropPeer(peer);
        // The dropped client still exists here, only closed; the next showHome() replaces it. The
        // lambda tests the pointer first because the client could be deleted while waiting.
        QVERIFY(app.waitFor([first] { return first && first->isClosed(); }));
        app.showHome();
        QVERIFY(!first && Global::chat);
        QVERIFY(app.waitFor([] { return Global::chat->isConnected(); }));
    }

    void privateMessagesRaiseTheBadge()
    {
        SessionLogout::dropChat();
        useChatServer();
        app.showHome();
        QVERIFY(app.waitFor([] { return Global::chat && Global::chat->isConnected(); }));
        const int peer = chatServer.callsOf("connect").last().peer;
        ChatNotificationCounter *badge = Global::tabBarMenuPrincipal->iconChatCount;
        // The badge belongs to the global tab bar, which outlives a lobby, so a count left by an
        // earlier test is reset first.
        badge->setText("0");
        // isVisibleTo() asks for visibility relative to the bar, so the result does not depend on
        // whether the bar itself is on show.
        QVERIFY(!badge->isVisibleTo(Global::tabBarMenuPrincipal));

        const QVariantMap from{{"username", "bia"}};
        chatServer.callClient(peer, "onMessageReceived", {from, QVariantMap{{"message", "oi"}}});
        QVERIFY(app.waitFor([badge] { return badge->text() == "1"; }));
        QVERIFY(badge->isVisibleTo(Global::tabBarMenuPrincipal));
        QCOMPARE(badge->shownText(), QString("1"));
        const qreal narrow = badge->badgeWidth();

        for (int i = 0; i < 10; ++i)
            chatServer.callClient(peer, "onMessageReceived", {from, QVariantMap{{"message", "de novo"}}});
        // One message plus ten more makes 11. text() keeps the real number while shownText() caps
        // it at "9+", which needs a wider badge than "1".
        QVERIFY(app.waitFor([badge] { return badge->text() == "11"; }));
        QCOMPARE(badge->shownText(), QString("9+"));
        QVERIFY(badge->badgeWidth() > narrow);

        // Selecting the chat tab clears it before the friend list shows.
        Global::tabBarMenuPrincipal->setSelectedIndex(MenuFooter::TAB_CHAT);
        QCOMPARE(badge->text(), QString("0"));
        QVERIFY(!badge->isVisibleTo(Global::tabBarMenuPrincipal));
        QCOMPARE(app.nav()->activeScreenID(), QString("chatFriendList"));
        // Goes back to the home tab so that the shared bar is not left on the chat tab.
        Global::tabBarMenuPrincipal->setSelectedIndex(MenuFooter::TAB_HOME);
    }

    void theLobbySelectingItsTabIsBuiltOnce()
    {
        // The bar was left on another tab; a login then shows the lobby, which selects
        // its own tab.
        Global::tabBarMenuPrincipal->setSelectedIndex(MenuFooter::TAB_RANKING);
        app.runFor(400);
        QCOMPARE(app.nav()->activeScreenID(), QString("ranking"));
        int built = 0;
        // Connected after the ranking screen has settled, so only changes caused by showHome()
        // count. If selecting the home tab navigated again, the count would be 2. The connection
        // is cut afterwards because the lambda refers to a local variable.
        const QMetaObject::Connection c = connect(app.nav(), &ScreenNavigator::changed, this, [&built] { ++built; });
        HomeScreen *home = app.showHome();
        disconnect(c);
        QCOMPARE(built, 1);
        QCOMPARE(app.nav()->activeScreen(), home);
        QCOMPARE(Global::tabBarMenuPrincipal->selectedIndex(), int(MenuFooter::TAB_HOME));
    }

    void badgeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("visible");
        // The badge shows only for numbers above zero. 9 is the last one shown as it is and 10 the
        // first shown as "9+"; text that is no number is kept but stays hidden.
        QTest::newRow("0") << "0" << "0" << false;
        QTest::newRow("-1") << "-1" << "-1" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("not a number") << "x" << "x" << false;
        QTest::newRow("1") << "1" << "1" << true;
        QTest::newRow("9") << "9" << "9" << true;
        QTest::newRow("10") << "10" << "9+" << true;
        QTest::newRow("250") << "250" << "9+" << true;
    }
    void badgeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, visible);
        ChatNotificationCounter badge;
        badge.setText(text);
        QCOMPARE(badge.text(), text);
        QCOMPARE(badge.shownText(), shown);
        QCOMPARE(badge.isVisible(), visible);
    }

    void logOutDropsTheSession()
    {
        SessionLogout::dropChat();
        useChatServer();
        // A stored account with its password, a token, cached friends.
        SiteUser::store(*Global::siteUser);
        app.env->site->accessToken = "token-123";
        Global::friendsList = {QVariantMap{{"username", "bia"}}};
        Global::friendRankingList = QVariantMap{{"success", true}};
        HomeScreen *home = app.showHome();
        QVERIFY(app.waitFor([] { return Global::chat && Global::chat->isConnected(); }));
        // The connection's number is noted before log-out, since Global::chat is null afterwards
        // and the server side still has to be checked.
        const int peer = chatServer.callsOf("connect").last().peer;

        tap(home->menuButton());
        app.runFor(400);
        QVERIFY(home->menuSlider()->isOpened());
        tap(home->menuSlider()->logOutButton());
        app.runFor(400);

        QCOMPARE(app.nav()->activeScreenID(), QString("gameType"));
        QVERIFY(!Global::chat);
        // The client is dropped at once, but the server learns of the closed connection only
        // through the socket, so this is waited for.
        QVERIFY(app.waitFor([this, peer] { return !chatServer.peerOpen(peer); }));
        QVERIFY(!Global::siteUser);
        QVERIFY(Global::friendsList.isEmpty());
        QVERIFY(!Global::friendRankingList.isValid());
        QVERIFY(app.env->site->accessToken.isEmpty());
        QCOMPARE(SharedObjectManager::getData("autoLogin").toBool(), false);
        // Log-out keeps the stored user name and blanks only the password.
        auto stored = SiteUser::loadStored();
        QVERIFY(stored);
        QCOMPARE(stored->getUsername(), QString("ana"));
        QVERIFY(stored->getPassword().isEmpty());
        QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
        // The bar is hidden but must stay attached, and back at x 0, since the open side menu had
        // pushed it to the right.
        QVERIFY(Global::tabBarMenuPrincipal->parentItem());
        QCOMPARE(Global::tabBarMenuPrincipal->x(), 0.0);

        // The next portal request carries no token.
        app.env->portal.script("profile", FakePortal::ok(QVariantMap{{"user", QVariantMap{{"username", "ana"}}}}));
        app.env->site->friendProfileRequest("ana", [](const PortalReply &) {});
        QVERIFY(app.env->portal.waitForRequests(1));
        QVERIFY(!app.env->portal.last().hasHeader("x-mobileportal-token"));
        app.env->portal.clearRequests();
    }

    void logOutFromOfflinePutsTheTabBarBack()
    {
        app.goOffline();
        // Detaches the bar by hand; the offline lobby leaves it so, and logOut() has to attach it
        // again while keeping it hidden.
        Global::tabBarMenuPrincipal->removeFromParent();
        HomeScreen *home = app.showHome();
        QVERIFY(!Global::tabBarMenuPrincipal->parentItem());
        home->menuSlider()->logOut();
        QVERIFY(!Global::localServer);
        QVERIFY(Global::tabBarMenuPrincipal->parentItem());
        QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
    }

    void sideMenuTappedWhileSliding()
    {
        HomeScreen *home = app.showHome();
        MenuSlider *menu = home->menuSlider();
        const int width = menu->sliderMenuWidth;
        // Five sixths of the stage width: a WIDTH of 600 would give 600 - 100 = 500. Closed, the
        // menu waits at minus that width.
        QCOMPARE(width, int(Global::WIDTH - Global::WIDTH / 6));
        QCOMPARE(menu->x(), -qreal(width));

        // A tap on the menu button while it slides open is ignored; it opens fully.
        home->menuButtonClickHandler();
        app.pump(48);
        // Confirms that pump(48) really stopped in mid-slide; without this the second tap would
        // test an open menu instead.
        QVERIFY(menu->isSliding() && menu->blocker()->isVisible());
        home->menuButtonClickHandler();
        app.runFor(400);
        QVERIFY(menu->isOpened());
        QCOMPARE(home->x(), qreal(width));
        // The tab bar is not part of the lobby, so its x is checked separately: it has to move and
        // return together with the home screen.
        QCOMPARE(Global::tabBarMenuPrincipal->x(), qreal(width));

        // A close asked while it slides open turns it round.
        home->menuButtonClickHandler();
        app.runFor(400);
        QVERIFY(!menu->isOpened());
        menu->openMenu();
        app.pump(48);
        menu->closeMenu();
        app.runFor(400);
        QVERIFY(!menu->isOpened());
        QCOMPARE(home->x(), 0.0);
        QCOMPARE(Global::tabBarMenuPrincipal->x(), 0.0);

        // Leaving the lobby mid-slide leaves nothing shifted behind.
        menu->openMenu();
        app.pump(48);
        app.nav()->showScreen("ranking");
        app.runFor(400);
        QCOMPARE(Global::tabBarMenuPrincipal->x(), 0.0);
    }

    void sideMenuRowsAndSwitches()
    {
        SharedObjectManager::setData("soundSettings", QVariant());
        SharedObjectManager::setData("musicSettings", false);
        HomeScreen *home = app.showHome();
        MenuSlider *menu = home->menuSlider();
        // Absent counts as on, and building the menu stores it.
        QVERIFY(menu->soundSwitch()->isSelected());
        QCOMPARE(SharedObjectManager::getData("soundSettings").toBool(), true);
        QVERIFY(!menu->musicSwitch()->isSelected());
        // Row 1 is the music row; tapping the row, not the switch itself, must turn the switch and
        // store the new value.
        tap(menu->rows()[1]);
        QVERIFY(menu->musicSwitch()->isSelected());
        QCOMPARE(SharedObjectManager::getData("musicSettings").toBool(), true);

        FakeWebBrowser browser;
        // The fake records an address even when it answers false, so both pages appear in the
        // opened list although the first one failed.
        browser.answer = false;
        tap(menu->termsRow());
        browser.answer = true;
        tap(menu->policyRow());
        QCOMPARE(browser.opened, (QList<QUrl>{QUrl(Global::webServer + "_termos.jsp"), QUrl(Global::webServer + "_politica.jsp")}));
        // Only the page that could not be opened raised the alert.
        int alerts = 0;
        // Closed popups are skipped as they may still sit in the layer. Open ones are counted and
        // closed, so none stays over the stage for the next test. toGraphicsObject() may give
        // null, which qobject_cast accepts.
        for (QGraphicsItem *i : LumpavetaPopupManager::alertLayer()->childItems())
            if (auto *a = qobject_cast<AlertPopup *>(i->toGraphicsObject()); a && !a->isClosed()) {
                ++alerts;
                a->close();
            }
        QCOMPARE(alerts, 1);
    }

    void supportRowLeavesTheLobby()
    {
        HomeScreen *home = app.showHome();
        home->menuButtonClickHandler();
        app.pump(48); // still sliding open
        tap(home->menuSlider()->supportRow());
        app.runFor(400);
        QCOMPARE(app.nav()->activeScreenID(), QString("supportScreen"));
        // The support screen has no tab bar, and leaving in mid-slide must still bring the hidden
        // bar back to x 0, or it would be shifted when shown again.
        QVERIFY(!Global::tabBarMenuPrincipal->isVisible());
        QCOMPARE(Global::tabBarMenuPrincipal->x(), 0.0);
    }
};

// Generates main() with an application object and runs the private slots as tests. The moc include
// after it is needed because classes with Q_OBJECT are declared in this .cpp rather than in a
// header.
QTEST_MAIN(tst_Lobby)
#include "tst_Lobby.moc"
