#include "FakeOfflineServer.h"
#include "OfflineInvariantChecker.h"
#include "ScriptedRobot.h"
#include "TurnScript.h"
#include "TableTestEnv.h"

#include "core/Config.h"
#include "core/RandomSource.h"
#include "core/SharedObjectManager.h"
#include "core/data/BuracoServerConfigHandler.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "game/GameBuracoFechadoScreen.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "table/Card.h"
#include "table/Mount.h"
#include "table/PlayerInfo.h"
#include "table/TurnIndicator.h"
#include "table/TurnTimerBar.h"
#include "ui/AlertPopup.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/WaitingPopup.h"
#include "ui/navigation/ScreenNavigator.h"

#include "table/TableSocial.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"

#include <QtTest>
#include <optional>

namespace {
const QStringList kHand = {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"};

// The offline side of the table as the test plays it: offline unless told otherwise;
// each robot request notes the waiting text shown at that moment, then goes to the
// offline server's call table like the real one.
class TestOffline : public OfflineServerAccess
{
public:
    bool offline = true;
    QStringList textsBeforeRobots;
    QList<bool> left;
    int started = 0;
    std::function<QString()> waitingText;
    bool isOffline() const override { return offline; }
    // Runs before each robot request (with the number of requests before it).
    std::function<void(int)> beforeRobot;
    void addRobot() override
    {
        if (beforeRobot)
            beforeRobot(int(textsBeforeRobots.size()));
        if (waitingText)
            textsBeforeRobots << waitingText();
        OfflineServerAccess::addRobot();
    }
    void startOffline() override { ++started; offline = true; }
    // The real offline server's table is also left (its timers stopped).
    bool passLeave = false;
    void leaveTable(bool keepOffline) override
    {
        left << keepOffline;
        if (passLeave)
            OfflineServerAccess::leaveTable(keepOffline);
    }
};

QString waitingText(GameBuracoScreen *s)
{
    return s && s->_waitingPlayersPopup && s->_waitingPlayersPopup->message() ? s->_waitingPlayersPopup->message()->text()
                                                                              : QString();
}

std::shared_ptr<Player> player(const QString &name, const QString &seat)
{
    return std::make_shared<Player>(QVariantMap{{"name", name}, {"gameLocale", seat}, {"userObj", QVariantMap{{"name", name}}}});
}

// One table on a stage under virtual time, played through the facade against the
// scripted offline table.
struct Table
{
    TableTestEnv env;
    FakeOfflineServer fake;
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    TestOffline offline;
    QPointer<GameBuracoScreen> screen;

    Table(int w, int h, double sf = 1, int players = 4, bool isOffline = true) : env(w, h, sf)
    {
        env.loadGeneratedPictures();
        route.emplace(&fake);
        Global::gameType = "B";
        offline.offline = isOffline;
        OfflineServerAccess::setInstance(&offline);
        SharedObjectManager::setData("partnerTutorial", true);
        CardHandler::currentSortPattern = "suit";
        fake.scriptTable("ana", players, kHand);
        screen = new GameBuracoScreen;
        offline.waitingText = [this] { return waitingText(screen); };
        env.root()->addChild(screen);
    }
    ~Table()
    {
        delete screen.data();
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        if (Global::server) {
            delete Global::server;
            Global::server = nullptr;
        }
        route.reset();
    }
    // Joins a table of n players and runs until the table is full (the countdown on).
    void join(int n)
    {
        screen->connectGame(n, "batida");
        env.vs->advance(600);
    }
    void dealt(int n)
    {
        join(n);
        env.vs->advance(3000);
        env.vs->advance(1000); // the cards' flights end
    }
};

// One table on a stage under virtual time against the real offline server: seeded
// cards, robots that sit but never move (the table stays as dealt), and the invariant
// checker run after every scheduler callback. The waiting text is noted at every robot
// request and after every callback.
struct OfflineScreen
{
    TableTestEnv env;
    OfflineInvariantChecker checker;
    TurnScript script;
    TestOffline offline;
    LocalServer *server = nullptr;
    QPointer<GameBuracoScreen> screen;
    QStringList texts;

    OfflineScreen(int w, int h, double sf, quint64 seed = 7) : env(w, h, sf)
    {
        env.loadGeneratedPictures();
        RandomSource::seed(seed);
        Global::gameType = "B";
        Global::APP_KEY = "BFS";
        server = LocalServer::getInstance();
        checker.setServer(server);
        script.setEnabled(false);
        server->setRobotFactory([this](GameType, const QString &name, LocalServer *s) {
            return std::make_shared<ScriptedRobot>(name, s, &script);
        });
        offline.offline = true;
        offline.passLeave = true;
        OfflineServerAccess::setInstance(&offline);
        SharedObjectManager::setData("partnerTutorial", true);
        CardHandler::currentSortPattern = "suit";
        screen = new GameBuracoScreen;
        offline.waitingText = [this] { return waitingText(screen); };
        env.root()->addChild(screen);
        env.vs->setAfterEachCallback([this] {
            checker.checkState(QStringLiteral("after a timer at %1 ms").arg(env.vs->now()));
            const QString t = waitingText(screen);
            if (!t.isEmpty() && (texts.isEmpty() || texts.last() != t))
                texts << t;
        });
    }
    ~OfflineScreen()
    {
        delete screen.data();
        TableTestEnv::flush();
        env.vs->setAfterEachCallback(nullptr);
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        if (Global::server) {
            delete Global::server;
            Global::server = nullptr;
        }
        LocalServer::clearInstance();
        TableTestEnv::flush();
    }
    QString human() const { return server->humanPlayer().value("name").toString(); }
    // Joins a table of n players and runs until it is full (the countdown on).
    void join(int n)
    {
        screen->connectGame(n, "batida");
        for (int i = 0; i < 100 && screen->players.size() < n; ++i)
            env.vs->advance(100);
    }
    void dealt(int n)
    {
        join(n);
        env.vs->advance(3000 + 2000); // counted down, dealt, the cards' flights ended
    }
    QStringList failures() const { return checker.failures(); }
};
} // namespace

class tst_GameBuracoScreen : public QObject
{
    Q_OBJECT
private slots:
    // Offline: "Conectando...", the waiting text as each robot sits, the countdown 3, 2,
    // 1, then the offline server's deal: the own hand face up as the server holds it, 11
    // face-down cards at every other seat, the counts, and the turn shown where the
    // server has it.
    void seatingCountdownAndDeal_data()
    {
        QTest::addColumn<int>("players");
        QTest::newRow("2 players") << 2;
        QTest::newRow("4 players") << 4;
    }
    void seatingCountdownAndDeal()
    {
        QFETCH(int, players);
        OfflineScreen t(480, 800, 1.5);
        QCOMPARE(waitingText(t.screen), QString("Conectando..."));
        t.join(players);
        QStringList expected;
        for (int i = 1; i < players; ++i)
            expected << QString("Aguardando jogadores %1/%2").arg(i).arg(players);
        QCOMPARE(t.offline.textsBeforeRobots, expected);
        QCOMPARE(t.screen->players.size(), players);
        QCOMPARE(t.server->players().size(), players);
        QCOMPARE(waitingText(t.screen), QString("Iniciando partida em 3"));
        t.env.vs->advance(1000);
        QCOMPARE(waitingText(t.screen), QString("Iniciando partida em 2"));
        t.env.vs->advance(1000);
        QCOMPARE(waitingText(t.screen), QString("Iniciando partida em 1"));
        QVERIFY(!t.server->isDealt());
        t.env.vs->advance(1000 + 2000);
        QVERIFY(t.server->isDealt());
        QVERIFY(!t.screen->_waitingPlayersPopup);
        QVERIFY(t.screen->_gameStarted);

        // The own hand is the server's, face up; every other seat 11 face-down cards.
        QStringList mine, held;
        for (Card *c : t.screen->cardHandler->getMyCards()) {
            QVERIFY(!c->isClosed() && c->parentItem() == t.screen->myHandContainer);
            mine << c->cardName();
        }
        for (const ICard *c : *t.server->playersCards().value(t.human()))
            held << c->cardName();
        mine.sort();
        held.sort();
        QCOMPARE(mine, held);
        QCOMPARE(mine.size(), 11);
        int faceDownSeats = 0;
        for (const auto &p : t.screen->players) {
            if (p->itsMe())
                continue;
            ++faceDownSeats;
            const QList<Card *> hand = t.screen->cardHandler->cards.value(p->getUserObjName());
            QCOMPARE(hand.size(), 11);
            for (Card *c : hand)
                QVERIFY(c->isClosed() && c->cardName() == "XX");
            QCOMPARE(t.screen->getPlayerInfoByName(p->getUserObjName())->countLabel()->text(), QString("11"));
        }
        QCOMPARE(faceDownSeats, players - 1);
        QCOMPARE(t.screen->mount->countLabel()->text(), QString::number(t.server->mountCards().size()));
        QCOMPARE(t.screen->mount->countLabel()->text(), QString::number(104 - 11 * players - 22));
        // The strip shows the seat the server gave the turn to.
        const QString inTurn = t.server->playerInTurn();
        const auto p = t.screen->getPlayerByName(inTurn);
        QVERIFY(p);
        QVERIFY(t.screen->turnIndicatorOf(p->getGameLocaleRotate())->isVisible());
        QCOMPARE(t.screen->playerInfoL->isVisible(), players == 4);
        QCOMPARE(t.failures(), QStringList());
    }
    // Every hand card lies in its slot at its drawn seat, in portrait and in landscape.
    void handSlotsOfEverySeat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("scale");
        QTest::newRow("portrait 480x800") << 480 << 800 << 1.5;
        QTest::newRow("landscape 1280x720") << 1280 << 720 << 2.25;
    }
    void handSlotsOfEverySeat()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, scale);
        OfflineScreen t(width, height, scale);
        t.dealt(4);
        QStringList drawn;
        for (const auto &p : t.screen->players) {
            const QList<Card *> hand = t.screen->cardHandler->cards.value(p->getUserObjName());
            drawn << p->getGameLocaleRotate();
            for (int i = 0; i < hand.size(); ++i) {
                const CardPosition slot = t.screen->cardHandler->getCardPosition(p, i, int(hand.size()));
                QCOMPARE(hand[i]->pos(), QPointF(slot.x, slot.y));
                QCOMPARE(hand[i]->rotation(), slot.rotation);
            }
        }
        drawn.sort();
        QCOMPARE(drawn, (QStringList{"L", "N", "O", "S"}));
        // The local hand fans inside the screen, left to right.
        const QList<Card *> mine = t.screen->cardHandler->getMyCards();
        QVERIFY(mine.first()->x() > 0 && mine.last()->x() < width);
        QVERIFY(mine.first()->x() < mine.last()->x());
        // Turning the screen lays everything out again.
        Global::WIDTH = height;
        Global::HEIGHT = width;
        t.env.stage->dispatchResize(height, width);
        t.env.vs->advance(1000);
        for (const auto &p : t.screen->players) {
            const QList<Card *> hand = t.screen->cardHandler->cards.value(p->getUserObjName());
            for (int i = 0; i < hand.size(); ++i) {
                const CardPosition slot = t.screen->cardHandler->getCardPosition(p, i, int(hand.size()));
                QCOMPARE(hand[i]->pos(), QPointF(slot.x, slot.y));
            }
        }
        const auto inTurn = t.screen->getPlayerByName(t.server->playerInTurn());
        QVERIFY(inTurn);
        QVERIFY(t.screen->turnIndicatorOf(inTurn->getGameLocaleRotate())->isVisible()); // the shown strip stays shown
        QCOMPARE(t.failures(), QStringList());
    }

    // Sort by suit, then by number (stored), and expand into two rows: the hand the
    // offline server dealt, whatever it holds.
    void sortAndExpand()
    {
        OfflineScreen t(480, 800, 1.5);
        t.dealt(2);
        const QList<Card *> dealt = t.screen->cardHandler->getMyCards();
        QCOMPARE(dealt.size(), 11);
        auto codes = [&] {
            QStringList out;
            for (Card *c : t.screen->cardHandler->getMyCards())
                out << c->cardName();
            return out;
        };
        QStringList held = codes();
        held.sort();
        // By suit: each suit in one run, rising within it; by number: rising.
        auto bySuit = [&] {
            const QList<Card *> h = t.screen->cardHandler->getMyCards();
            QStringList runs;
            for (int i = 0; i < h.size(); ++i) {
                if (i == 0 || h[i]->getSuit() != h[i - 1]->getSuit()) {
                    if (runs.contains(h[i]->getSuit()))
                        return false;
                    runs << h[i]->getSuit();
                } else if (h[i]->getCardNumberValue() < h[i - 1]->getCardNumberValue()) {
                    return false;
                }
            }
            return true;
        };
        auto byNumber = [&] {
            const QList<Card *> h = t.screen->cardHandler->getMyCards();
            for (int i = 1; i < h.size(); ++i)
                if (h[i]->getCardNumberValue() < h[i - 1]->getCardNumberValue())
                    return false;
            return true;
        };
        QVERIFY2(bySuit(), qPrintable(codes().join(',')));
        t.screen->sortButtonClicked();
        QCOMPARE(SharedObjectManager::getData("sortCard").toString(), QString("number"));
        QVERIFY2(byNumber(), qPrintable(codes().join(',')));
        QStringList after = codes();
        after.sort();
        QCOMPARE(after, held);
        t.screen->sortButtonClicked();
        QCOMPARE(SharedObjectManager::getData("sortCard").toString(), QString("suit"));
        QVERIFY2(bySuit(), qPrintable(codes().join(',')));

        t.screen->expandButtonClicked();
        t.env.vs->advance(1000);
        const QList<Card *> mine = t.screen->cardHandler->getMyCards();
        QSet<qreal> rows;
        for (Card *c : mine)
            rows << c->y();
        QCOMPARE(rows.size(), 2);
        QVERIFY(mine[5]->y() < mine[6]->y()); // 6 above, 5 below
        QVERIFY(t.screen->handButtonsContainer->y() < 0);
        t.screen->expandButtonClicked();
        t.env.vs->advance(1000);
        QCOMPARE(t.screen->handButtonsContainer->y(), 1.0);

        // A tap selects (raised at once), a second tap lowers.
        Card *c = mine.first();
        const qreal y = c->y();
        t.screen->cardClicked(c);
        QVERIFY(c->isSelected());
        QCOMPARE(c->y(), y - int(10 * 1.5));    QCOMPARE(t.failures(), QStringList());
    }

    // A player announced twice is seated once: no false "4/4", no countdown.
    // Friendship panels come from the social side: one request panel at a time, on the
    // popup layer above the expanded hand; the accepted-request notice on the table; the
    // answer goes to the facade; both go when the table goes.
    void friendshipPanelsAtTheTable()
    {
        struct Panels : TableSocial
        {
            QList<QPointer<Sprite>> made;
            std::function<void(const QString &)> confirm;
            Sprite *makeFriendRequestPopup(QObject *, const QString &name, const QString &,
                                           std::function<void(const QString &)> c) override
            {
                confirm = std::move(c);
                auto *q = new Quad(100, 40);
                q->setName(name);
                made << q;
                return q;
            }
            Sprite *makeFriendRequestConfirmPopup(QObject *, const QString &name, const QString &) override
            {
                auto *q = new Quad(100, 40);
                q->setName(name);
                made << q;
                return q;
            }
        } panels;
        TableSocial::setInstance(&panels);
        {
            Table t(480, 800, 1.5, 4);
            t.dealt(4);
            t.screen->showFriendRequestPopup(player("bia", "L"));
            t.screen->showFriendRequestPopup(player("caio", "O")); // one at a time
            QCOMPARE(panels.made.size(), 1);
            QVERIFY(panels.made[0]->scene());
            QVERIFY(panels.made[0]->parentItem() != t.screen.data());
            QVERIFY(panels.made[0]->y() + panels.made[0]->height() < t.screen->expandBackground->y());
            t.screen->showFriendRequestConfirmPopup(player("dora", "N"));
            QCOMPARE(panels.made.size(), 2);
            QCOMPARE(panels.made[1]->parentItem(), t.screen.data());
            QVERIFY(Global::server);
            panels.confirm("bia"); // reaches the facade without a room: logged, nothing else
            delete t.screen.data();
            TableTestEnv::flush();
            QVERIFY(!panels.made[0] && !panels.made[1]);
            panels.confirm("bia"); // the table is gone: nothing is called
        }
        TableSocial::setInstance(nullptr);
    }

    void repeatedPlayerSeatedOnce()
    {
        Table t(480, 800, 1.5, 4);
        t.screen->connectGame(4, "batida");
        t.env.vs->advance(300); // the join is on the way; the room is not connected yet
        auto gameObject = std::make_shared<GameObjectTO>(QVariantMap{{"name", "T1"}, {"maxPlayers", 4}});
        t.screen->setGameObject(gameObject);
        Global::player = player("ana", "N");
        t.screen->addPlayer(player("ana", "N"));
        t.screen->addPlayer(player("bia", "L"));
        t.screen->addPlayer(player("bia", "L"));
        t.screen->addPlayer(player("ana", "N"));
        QCOMPARE(t.screen->players.size(), 2);
        QCOMPARE(waitingText(t.screen), QString("Aguardando jogadores 2/4"));
        t.screen->addPlayer(player("caio", "S"));
        t.screen->addPlayer(player("caio", "S"));
        QCOMPARE(t.screen->players.size(), 3);
        QCOMPARE(t.screen->startGameCountdownTimeout, Scheduler::TimerId(0));
        // The record that came last is the one seated.
        QCOMPARE(t.screen->getPlayerInfoByName("bia")->getPlayer(), t.screen->getPlayerByName("bia"));
        int seated = 0;
        for (PlayerInfo *w : {t.screen->playerInfoN.data(), t.screen->playerInfoL.data(), t.screen->playerInfoO.data(),
                              t.screen->playerInfoS.data()})
            seated += w->getPlayer() ? 1 : 0;
        QCOMPARE(seated, 3);
    }

    // The offline server announcing a seated player again (while robots sit and once the
    // table is full) keeps one seat per player: no false count, one countdown, a deal to
    // the four seated.
    void repeatedPlayerFromTheServerSeatedOnce()
    {
        OfflineScreen t(480, 800, 1.5);
        QStringList textsAfterRepeat;
        t.offline.beforeRobot = [&](int asked) {
            if (asked != 2)
                return;
            for (const QVariantMap &p : t.server->players())
                Global::server->addPlayer(p);
            textsAfterRepeat << waitingText(t.screen);
        };
        t.join(4);
        QCOMPARE(textsAfterRepeat, QStringList{"Aguardando jogadores 3/4"});
        QCOMPARE(t.screen->players.size(), 4);
        const Scheduler::TimerId countdown = t.screen->startGameCountdownTimeout;
        QVERIFY(countdown != 0);
        for (const QVariantMap &p : t.server->players())
            Global::server->addPlayer(p);
        QCOMPARE(t.screen->players.size(), 4);
        QCOMPARE(t.screen->startGameCountdownTimeout, countdown); // not started again
        t.env.vs->advance(3000 + 2000);
        QVERIFY(t.server->isDealt());
        for (const auto &p : t.screen->players) {
            QCOMPARE(t.screen->cardHandler->cards.value(p->getUserObjName()).size(), 11);
            QCOMPARE(t.screen->getPlayerInfoByName(p->getUserObjName())->getPlayer(), p);
        }
        QCOMPARE(t.screen->mount->countLabel()->text(), QString::number(t.server->mountCards().size()));
        QCOMPARE(t.failures(), QStringList());
    }

    // The hand started by the server stops this client's own pending deal.
    void startGameCancelsThePendingDeal()
    {
        Table t(480, 800, 1.5, 2);
        t.join(2);
        QVERIFY(t.screen->startGameTimeout != 0);
        Global::server->startGame();
        t.env.vs->advance(10000);
        QVERIFY(t.fake.callsOf("simulateServerSort").isEmpty());
        QVERIFY(t.screen->_gameStarted);
    }

    // Leaving the table leaves none of its timers armed and no facade behind.
    void teardownLeavesNoTimer_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("connecting") << 100;
        QTest::newRow("counting down") << 1600;
        QTest::newRow("after the deal") << 6000;
    }
    void teardownLeavesNoTimer()
    {
        QFETCH(int, at);
        OfflineScreen t(480, 800, 1.5);
        t.screen->connectGame(4, "batida");
        t.env.vs->advance(at);
        const QList<Scheduler::TimerId> ids = {t.screen->_connectionTimeout, t.screen->startGameTimeout,
                                               t.screen->startGameCountdownTimeout};
        QPointer<Mount> mount = t.screen->mount.data();
        if (mount)
            mount->requestCard();
        const Scheduler::TimerId spinner = mount ? mount->waitingTimer() : 0;
        const bool dealt = t.server->isDealt();
        t.env.root()->removeChild(t.screen);
        for (Scheduler::TimerId id : ids)
            QVERIFY(!t.env.vs->isArmed(id));
        QVERIFY(!Global::server);
        QCOMPARE(t.offline.left, QList<bool>{true});
        // The table that was left hands over to a fresh offline server; the old one goes.
        QPointer<LocalServer> old(t.server);
        const qsizetype seated = t.server->players().size();
        delete t.screen.data();
        TableTestEnv::flush();
        QVERIFY(!t.env.vs->isArmed(spinner));
        QVERIFY(Global::localServer && Global::localServer != t.server);
        t.server = Global::localServer;
        t.checker.setServer(t.server);
        // Nothing goes on at the table that was left: no robot sits, no deal comes.
        t.env.vs->advance(20000);
        QVERIFY(!old || (old->players().size() == seated && old->isDealt() == dealt));
        QVERIFY(t.server->players().isEmpty());
        QVERIFY(!t.server->isDealt());
        QCOMPARE(t.failures(), QStringList());
    }

    // A configuration reply after the connection time-out, or after the table went,
    // starts nothing.
    void lateConfigurationReplyIgnored_data()
    {
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("after the time-out") << false;
        QTest::newRow("after leaving") << true;
    }
    void lateConfigurationReplyIgnored()
    {
        QFETCH(bool, leaveFirst);
        Global::webServer = "http://127.0.0.1:9/";
        Table t(480, 800, 1.5, 4, false);
        t.screen->connectGame(4, "batida");
        if (leaveFirst) {
            delete t.screen.data();
            TableTestEnv::flush();
        } else {
            t.env.vs->advance(10000);
            QVERIFY(!Global::server);
        }
        BuracoServerConfigHandler::serverConfigLoaded("mainServer=rtmp://example.invalid/buraco");
        t.env.vs->advance(1000);
        QVERIFY(!Global::server);
        QVERIFY(t.fake.calls().isEmpty());
        for (Sprite *layer : {LumpavetaPopupManager::alertLayer()})
            for (QGraphicsItem *i : layer->childItems())
                if (auto *a = qobject_cast<AlertPopup *>(i->toGraphicsObject()))
                    a->close();
        Global::webServer = "https://www.lumpaveta.com.br/";
    }

    // Online, the configuration page's answer in time joins the configured game server;
    // a table that goes while another one asks leaves the other's request alone.
    void onlineJoinFromTheConfiguration()
    {
        Global::webServer = "http://127.0.0.1:9/";
        Table t(480, 800, 1.5, 4, false);
        t.screen->connectGame(4, "pontos");
        BuracoServerConfigHandler::serverConfigLoaded("mainServer=rtmp://127.0.0.1:9/buraco&automaticPlayLimit=3");
        QVERIFY(Global::server);
        QCOMPARE(Global::server->serverAdress, QString("rtmp://127.0.0.1:9/buraco"));
        QCOMPARE(Global::server->gameScreen(), static_cast<ServerClient *>(t.screen.data()));
        QCOMPARE(Global::server->currentGameBeatType(), QString("pontos"));
        QCOMPARE(BuracoServerConfigParameters::loadStored().mainServer, QString("rtmp://127.0.0.1:9/buraco"));
        QVERIFY(t.screen->_connectionTimeout != 0); // until the room is joined

        auto *second = new GameBuracoScreen;
        t.env.root()->addChild(second);
        second->connectGame(2, "batida");
        delete t.screen.data(); // the first table goes: the second still gets its answer
        TableTestEnv::flush();
        BuracoServerConfigHandler::serverConfigLoaded("mainServer=rtmp://127.0.0.1:9/other");
        QVERIFY(Global::server);
        QCOMPARE(Global::server->gameScreen(), static_cast<ServerClient *>(second));
        delete second;
        TableTestEnv::flush();
        QVERIFY(!Global::server);
        Global::webServer = "https://www.lumpaveta.com.br/";
    }

    // The offline retry after a failed join plays the failed table's own game, players
    // and beat type.
    void offlineRetryKeepsTheTablesOptions()
    {
        Global::webServer = "http://127.0.0.1:9/";
        TableTestEnv env(480, 800, 1.5);
        env.loadGeneratedPictures();
        FakeOfflineServer fake;
        LocalServerEndpoint::ScopedEndpoint route(&fake);
        TestOffline offline;
        offline.offline = false;
        OfflineServerAccess::setInstance(&offline);
        SharedObjectManager::setData("BuracoPlayerNumber", 4);
        auto *nav = new ScreenNavigator;
        env.root()->addChild(nav);
        nav->addScreen("home", [] { return new Screen; });
        nav->addScreen("gameBuracoFechado", [] { return new GameBuracoFechadoScreen; });
        auto *first = qobject_cast<GameBuracoScreen *>(nav->showScreen("gameBuracoFechado"));
        first->connectGame(2, "pontos");
        env.vs->advance(10000);
        QCOMPARE(nav->activeScreenID(), QString("home"));
        AlertPopup *alert = nullptr;
        for (QGraphicsItem *i : LumpavetaPopupManager::alertLayer()->childItems())
            if (auto *a = qobject_cast<AlertPopup *>(i->toGraphicsObject()))
                alert = a;
        QVERIFY(alert && alert->buttonRow());
        emit alert->buttonRow()->buttons().first()->triggered();
        QCOMPARE(offline.started, 1);
        auto *retry = qobject_cast<GameBuracoScreen *>(nav->activeScreen());
        QVERIFY(retry);
        QCOMPARE(retry->gameLetter(), QString("F"));
        QCOMPARE(retry->paramTotalPlayers, 2);
        QCOMPARE(retry->paramGameType, QString("pontos"));
        QVERIFY(retry->offlineBySmoothDisconnection);
        QCOMPARE(fake.callsOf("newEnterWaitFilaBuracoFechado").size(), 0); // the join is still on its way
        env.vs->advance(300);
        QCOMPARE(fake.callsOf("newEnterWaitFilaBuracoFechado").first().args.value(2), QVariant("individual"));
        delete nav;
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        delete Global::server;
        Global::server = nullptr;
        Global::webServer = "https://www.lumpaveta.com.br/";
    }

    // Counts from the server are capped at a deck; a player who is not seated skips his
    // effects.
    void countsFromTheServer_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("robotCards");
        QTest::newRow("stock count") << "totalMountCards" << "" << 40 << "40" << 11;
        QTest::newRow("stock count capped") << "totalMountCards" << "" << 5000000 << "108" << 11;
        QTest::newRow("draw") << "cardBought" << "Robo 1@Robo-1" << 12 << "60" << 12;
        QTest::newRow("draw capped") << "cardBought" << "Robo 1@Robo-1" << 2000000000 << "60" << 108;
        QTest::newRow("draw not larger") << "cardBought" << "Robo 1@Robo-1" << 9 << "60" << 11;
        QTest::newRow("draw of nobody") << "cardBought" << "ghost" << 12 << "60" << 11;
    }
    void countsFromTheServer()
    {
        QFETCH(QString, event);
        QFETCH(QString, name);
        QFETCH(int, count);
        Table t(480, 800, 1.5, 2);
        t.dealt(2);
        const QString countKey = event == "totalMountCards" ? "totalCards" : "actualCards";
        Global::server->notifyEvent(QVariantMap{{"eventType", event}, {"playerName", name}, {countKey, count}});
        t.env.vs->advance(1000);
        QTEST(t.screen->mount->countLabel()->text(), "stock");
        const auto robot = t.screen->getPlayerByName("Robo 1@Robo-1");
        QTEST(t.screen->cardHandler->getTotalCardsOfPlayer(robot), "robotCards");
        const QString shown = t.screen->getPlayerInfoByName("Robo 1@Robo-1")->countLabel()->text();
        if (name == "Robo 1@Robo-1")
            QCOMPARE(shown, QString::number(qMin(count, 108)));
        else
            QCOMPARE(shown, QString("11"));
    }

    // Turning the screen lays the discard pile out again where the new layout puts it.
    void turningMovesThePile()
    {
        Table t(480, 800, 1.5, 4);
        t.dealt(4);
        auto other = t.screen->players.last()->itsMe() ? t.screen->players.first() : t.screen->players.last();
        const QStringList codes{"5C", "9P"};
        QList<Card *> backs;
        for (int i = 0; i < codes.size(); ++i)
            backs << new Card("XX", true);
        t.screen->cardHandler->distributeCardsToPlayer(other, backs, nullptr);
        for (const QString &c : codes)
            t.screen->insertCardToGarbage(c, other->getGameLocale(), other->getUserObjName(), false);
        t.env.vs->advance(1000);
        t.screen->showMountAndGarbageGlow();
        Global::WIDTH = 800;
        Global::HEIGHT = 480;
        t.env.stage->dispatchResize(800, 480);
        t.env.vs->advance(1000);
        const QList<Card *> pile = t.screen->cardHandler->garbage;
        QCOMPARE(pile.size(), 2);
        const int x0 = int(800 * Config::CONFIG_GARBAGE_X_PERCENT());
        const int y = int(480 * Config::CONFIG_GARBAGE_Y_PERCENT);
        QCOMPARE(pile.first()->pos(), QPointF(x0, y));
        QCOMPARE(pile.last()->y(), qreal(y));
        QVERIFY(pile.last()->x() > x0);
        // The pile's glow, shown for the turn, went along.
        QVERIFY(t.screen->garbageGlow);
        const double sf = Global::SCALEFACTOR;
        QCOMPARE(t.screen->garbageGlow->x(), x0 - Card::CARD_WIDTH * sf / 2 - 3 * sf);
    }

    // Widgets made anew at each layout are deleted: resizes do not grow the tree.
    void resizesDoNotGrowTheTable()
    {
        Table t(480, 800, 1.5, 4);
        t.dealt(4);
        auto count = [&] {
            int n = 0;
            QList<QGraphicsItem *> todo{t.screen.data()};
            while (!todo.isEmpty()) {
                QGraphicsItem *i = todo.takeLast();
                ++n;
                todo << i->childItems();
            }
            return n;
        };
        t.env.stage->dispatchResize(480, 800);
        TableTestEnv::flush();
        const int before = count();
        for (int i = 0; i < 10; ++i) {
            const bool turn = i % 2 == 0;
            Global::WIDTH = turn ? 800 : 480;
            Global::HEIGHT = turn ? 480 : 800;
            t.env.stage->dispatchResize(Global::WIDTH, Global::HEIGHT);
        }
        TableTestEnv::flush();
        QCOMPARE(count(), before);
        QCOMPARE(t.screen->turnIndicatorContainer->numChildren(), 4);
    }
};

QTEST_MAIN(tst_GameBuracoScreen)
#include "tst_GameBuracoScreen.moc"
