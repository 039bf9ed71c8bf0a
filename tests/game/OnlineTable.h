#pragma once

// An online table of each game against the scriptable RTMP server, under virtual time:
// the server seats the local player "ana" and "bia", deals, plays bia's turns and
// answers ana's draws and discards, one event at a time; it can close the room after
// any of its events. After a takeover the real offline server plays on, with its
// invariants checked after every timer.

#include "OfflineInvariantChecker.h"
#include "RtmpTestServer.h"
#include "TableTestEnv.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/SharedObjectManager.h"
#include "core/data/BuracoServerConfigParameters.h"
#include "core/data/Player.h"
#include "game/GameBuracoFechadoScreen.h"
#include "game/GameBuracoSTBLScreen.h"
#include "game/GameBuracoScreen.h"
#include "game/GameTrancaScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/NetLog.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"
#include "table/Card.h"
#include "table/GameOverPopup.h"
#include "table/Mount.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <random>

struct OnlineTable
{
    using Reply = RtmpTestServer::Reply;
    struct Event {
        QString method;
        QVariantList args;
    };

    TableTestEnv env{480, 800, 1};
    RtmpTestServer rtmp;
    NetLog::Capture netlog;
    OfflineInvariantChecker checker{nullptr};
    QPointer<GameBuracoScreen> screen;
    QString letter;
    int seats = 2;
    QString previousEdition = Global::APP_KEY;

    int roomPeer = -1;
    // The server's side of the hand.
    QStringList anaHand, biaHand, stock, pile, dead;
    QStringList biaMeld;
    int biaTurns = 0;
    // bia's turns stop after this many (the script's end).
    int biaTurnLimit = 3;
    // Instead of bia's first turn the hand ends with this event (a points match).
    QVariantMap handEndInstead;
    // Events, sent one at a time; the room closes once dropAfter of them were answered.
    QList<Event> queue;
    bool inFlight = false;
    int sent = 0;
    int dropAfter = -1;
    bool dropped = false;
    int scannedLog = 0;
    int clientRoomCalls = 0;
    // The room closes, unanswered, when the table sends this call (its stock draw, for
    // "room.simulateServerSort").
    QString dropOnCall;
    // How many of those calls reach the server before the one that closes the room.
    int dropOnCallSkip = 0;
    // bia takes the pile on her second turn (else she draws).
    bool biaTakesPile = true;

    static QVariantMap account(const QString &name) { return {{"id", name == "ana" ? 41.0 : 42.0}, {"name", name}, {"displayName", name}}; }
    static QVariantMap playerRecord(const QString &name, const QString &seat)
    {
        return {{"name", name}, {"status", 4.0}, {"gameLocale", seat}, {"userObj", account(name)}};
    }
    static QVariantMap event(const QString &type, const QString &player = {}, const QVariantMap &more = {})
    {
        QVariantMap e = more;
        e.insert("eventType", type);
        if (!player.isEmpty())
            e.insert("playerName", player);
        return e;
    }
    static const MeldRules &rulesOf(const QString &letter)
    {
        if (letter == "F")
            return MeldRules::buracoFechado();
        if (letter == "S")
            return MeldRules::buracoSTBL();
        if (letter == "T")
            return MeldRules::tranca();
        return MeldRules::buraco();
    }

    OnlineTable(const QString &gameLetter, quint64 seed, int tableSeats = 2) : letter(gameLetter), seats(tableSeats)
    {
        env.loadGeneratedPictures();
        RandomSource::seed(seed);
        Global::APP_KEY = letter == "T" ? QStringLiteral("T") : QStringLiteral("BFS");
        Global::localServer = nullptr;
        Global::player.reset();
        OfflineServerAccess::setInstance(nullptr);
        SharedObjectManager::setData("partnerTutorial", true);
        CardHandler::currentSortPattern = "suit";
        Config::CONFIG_TIME_TO_BUY_CARD = 30;
        Config::CONFIG_TIME_TO_DISCARD_CARD = 60;
        env.vs->setAfterEachCallback([this] {
            if (Global::localServer) {
                checker.setServer(Global::localServer);
                checker.checkState(QStringLiteral("at %1 ms").arg(env.vs->now()));
            }
        });
        shuffleDeal(seed);
        script();
        rtmp.listen();
        if (letter == "F")
            screen = new GameBuracoFechadoScreen;
        else if (letter == "S")
            screen = new GameBuracoSTBLScreen;
        else if (letter == "T")
            screen = new GameTrancaScreen;
        else
            screen = new GameBuracoScreen;
        env.root()->addChild(screen);
    }
    ~OnlineTable()
    {
        env.vs->setAfterEachCallback(nullptr);
        delete screen.data();
        TableTestEnv::flush();
        if (Global::server) {
            Global::server->ignoreNextRoomDisconnect();
            Global::server->destroy();
            delete Global::server;
            Global::server = nullptr;
        }
        LocalServer::clearInstance();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            env.vs->advance(0);
        }
        TableTestEnv::flush();
        Global::player.reset();
        Global::APP_KEY = previousEdition;
    }

    // The server's deck: bia holds a meld of her game from the start.
    void shuffleDeal(quint64 seed)
    {
        QStringList deck = (letter == "F" || letter == "S") ? LocalServer::CARDS_JOKER() : LocalServer::CARDS();
        std::mt19937_64 g(seed);
        std::shuffle(deck.begin(), deck.end(), g);
        // Tranca's red threes are laid and replaced by themselves at the table; this
        // script deals none online (they stay at the bottom of the stock).
        if (letter == "T")
            for (const QString &red : {QStringLiteral("3C"), QStringLiteral("3O")})
                for (qsizetype n = deck.removeAll(red); n > 0; --n)
                    deck.append(red);
        biaMeld = letter == "T" ? QStringList{"KC", "KE", "KO"} : QStringList{"4C", "5C", "6C"};
        for (const QString &c : biaMeld)
            deck.removeOne(c);
        biaHand = biaMeld + deck.mid(0, 8);
        anaHand = deck.mid(8, 11);
        dead = deck.mid(19, 22); // the dead piles stay with the server
        stock = deck.mid(19 + 22);
    }

    void push(const QString &method, const QVariantList &args)
    {
        queue << Event{method, args};
        pump();
    }
    void pump()
    {
        if (inFlight || dropped || queue.isEmpty() || roomPeer < 0)
            return;
        const Event e = queue.takeFirst();
        inFlight = true;
        rtmp.callClient(roomPeer, e.method, e.args, [this](bool, const QVariantList &) {
            inFlight = false;
            ++sent;
            if (sent == dropAfter)
                drop();
            pump();
        });
    }
    void drop()
    {
        dropped = true;
        queue.clear();
        rtmp.closePeer(roomPeer);
    }
    void nextIs(const QString &name) { push("notifyEvent", {event("nextPlayerToPlay", name)}); }

    void biaTurn()
    {
        ++biaTurns;
        if (biaTurns > biaTurnLimit)
            return;
        if (biaTurns == 2 && !pile.isEmpty() && biaTakesPile) {
            // She takes the pile, lays her meld and discards a card she held.
            biaHand += pile;
            pile.clear();
            push("clearGarbage", {"bia"});
            for (const QString &c : biaMeld)
                biaHand.removeOne(c);
            push("insertNewCardGame", {biaMeld.join(','), "11", "S"});
            const QString out = biaHand.takeLast();
            pile << out;
            push("insertCardToGarbage", {out, "S", "bia", false});
        } else {
            const QString drawn = stock.takeFirst();
            biaHand << drawn;
            push("notifyEvent", {event("cardBought", "bia", {{"actualCards", double(biaHand.size())}})});
            biaHand.removeOne(drawn);
            pile << drawn;
            push("insertCardToGarbage", {drawn, "S", "bia", false});
        }
        nextIs("ana");
    }

    void script()
    {
        rtmp.setReply("getUserObject", Reply::result(account("ana")));
        for (const char *q : {"newEnterWaitFila", "newEnterWaitFilaBuracoFechado", "newEnterWaitFilaBuracoSTBL", "newEnterWaitFilaTranca"})
            rtmp.setReply(q, Reply::result(QVariantMap{{"gameName", "T1"}}));
        rtmp.setReply("goingToGameMethod", Reply::result(false));
        rtmp.setReply("room.startGame", [this](int, const QVariantList &) {
            push("startGame", {QVariantList{}});
            return Reply::result(QVariant());
        });
        rtmp.setReply("room.simulateServerSort", [this](int, const QVariantList &args) {
            if (args.value(1).toString() == "all") {
                push("distributeCards", {anaHand.join(',')});
                push("notifyEvent", {event("totalMountCards", {}, {{"totalCards", double(stock.size())}})});
                QVariantMap deal = event("distributeAllCards");
                if (handEndInstead.isEmpty())
                    deal.insert("secondEventObject", event("nextPlayerToPlay", "bia"));
                push("notifyEvent", {deal});
                if (!handEndInstead.isEmpty())
                    push("notifyEvent", {handEndInstead});
                else
                    biaTurn();
            } else if (dropsOn("room.simulateServerSort")) {
                drop();
                return Reply::none();
            } else if (args.value(1).isNull() && !stock.isEmpty()) {
                const QString c = stock.takeFirst();
                anaHand << c;
                push("distributeCards", {c});
                push("notifyEvent", {event("totalMountCards", {}, {{"totalCards", double(stock.size())}})});
            }
            return Reply::result(QVariantList{"ok"});
        });
        rtmp.setReply("room.cardToGarbage", [this](int, const QVariantList &args) {
            if (dropsOn("room.cardToGarbage")) {
                drop();
                return Reply::none();
            }
            const QString c = args.value(0).toString();
            anaHand.removeOne(c);
            pile << c;
            QVariantMap e = event("cardDiscarted", "ana");
            e.insert("secondEventObject", event("nextPlayerToPlay", "bia"));
            push("notifyEvent", {e});
            biaTurn();
            return Reply::none();
        });
        rtmp.setReply("room.garbageToHandFirstCard", [this](int, const QVariantList &) {
            if (!pile.isEmpty())
                anaHand << pile.takeLast();
            return Reply::none();
        });
        rtmp.setReply("room.createCardGame", [this](int, const QVariantList &args) {
            if (dropsOn("room.createCardGame")) {
                drop();
                return Reply::none();
            }
            for (const QString &c : args.value(0).toString().split(','))
                anaHand.removeOne(c);
            return Reply::none();
        });
        rtmp.setReply("room.garbageToHand", [this](int, const QVariantList &) {
            anaHand += pile;
            pile.clear();
            return Reply::none();
        });
    }

    bool dropsOn(const QString &call)
    {
        if (dropOnCall != call)
            return false;
        return dropOnCallSkip-- <= 0;
    }

    // Puts a copy of code at list[index] by swapping it with the first copy found in the
    // server's hands or stock (the deck stays whole).
    void place(const QString &code, QStringList &list, int index)
    {
        if (list.value(index) == code)
            return;
        for (QStringList *l : {&anaHand, &biaHand, &stock, &dead}) {
            const qsizetype at = l->indexOf(code);
            if (at < 0 || (l == &list && at == index) || (l == &biaHand && biaMeld.contains(code)))
                continue;
            std::swap((*l)[at], list[index]);
            return;
        }
    }

    // Whether the wire still carries something: an event unanswered or queued, or a
    // call of the table that has not reached the server.
    bool busy()
    {
        if (dropped || Global::localServer)
            return false;
        const QStringList &lines = netlog.lines();
        for (; scannedLog < lines.size(); ++scannedLog)
            if (lines.at(scannedLog).startsWith(QLatin1String("NetConnectionLumpaveta.call - command = room.")))
                ++clientRoomCalls;
        int received = 0;
        for (const auto &c : rtmp.calls())
            if (c.method.startsWith(QLatin1String("room.")))
                ++received;
        return inFlight || !queue.isEmpty() || clientRoomCalls > received;
    }
    // Runs the event loop (not the virtual clock) until the wire is quiet.
    bool settle()
    {
        QDeadlineTimer guard(20000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            env.vs->advance(0);
        } while (busy() && !guard.hasExpired());
        return !busy();
    }
    template <class F>
    bool pumpUntil(F cond)
    {
        QDeadlineTimer guard(20000);
        while (!cond()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            env.vs->advance(0);
        }
        return true;
    }

    // Joins as "ana" at mySeat; players are the records the room names at the join.
    bool join(const QVariantList &players, const QString &beatType = QStringLiteral("batida"), int maxPoints = 0)
    {
        seatPlayers(players);
        BuracoServerConfigParameters config;
        config.mainServer = rtmp.url("buraco");
        config.automaticPlayLimit = automaticPlayLimit;
        screen->paramTotalPlayers = seats;
        screen->paramGameType = beatType;
        screen->getServerConfigCallback(config);
        return enterTable(maxPoints);
    }
    // The rest of the join once the game server is being connected: the lobby seats
    // ana at the table, whose room names the players set by seatPlayers().
    bool enterTable(int maxPoints = 0)
    {
        if (!pumpUntil([&] { return rtmp.calls().size() >= 3; }))
            return false;
        const int lobbyPeer = rtmp.calls().first().peer;
        QVariantMap t{{"name", "T1"}, {"type", letter}, {"maxPlayers", double(seats)}};
        if (maxPoints > 0) {
            t.insert("useMaxPoints", true);
            t.insert("maxPoints", double(maxPoints));
        }
        rtmp.callClient(lobbyPeer, "enterGameFila", {"ana", t, mySeat});
        if (!pumpUntil([&] { return rtmp.callsOf("room.getMyLocaleAndPlayers").size() == 1; }))
            return false;
        roomPeer = rtmp.callsOf("room.getMyLocaleAndPlayers").first().peer;
        return settle();
    }
    void seatPlayers(const QVariantList &players)
    {
        rtmp.setReply("room.getMyLocaleAndPlayers", Reply::result(QVariantMap{{"myLocale", mySeat}, {"players", players}}));
    }
    bool joinFull(const QString &beatType = QStringLiteral("batida"), int maxPoints = 0)
    {
        return join({playerRecord("ana", "N"), playerRecord("bia", "S")}, beatType, maxPoints);
    }
    QString automaticPlayLimit = QStringLiteral("3");
    QString mySeat = QStringLiteral("N");

    QList<Card *> hand() const { return screen->cardHandler ? screen->cardHandler->getMyCards() : QList<Card *>(); }
    bool onTurn(const QString &step) const
    {
        return screen->currentGameStep() == step && screen->_gameStarted && !screen->gameOverPopup;
    }

    // ana plays as a hurried person: she draws from the stock and, once the card came,
    // discards her first card that may go.
    bool driveHuman()
    {
        if (!screen->cardHandler || hand().isEmpty())
            return false;
        if (onTurn(GameBuracoScreen::GAME_STEP_BUY_CARD)) {
            // A top card held at a takeover goes back first.
            if (Card *held = screen->currentCardBoughtFromGarbage.data()) {
                for (Card *c : hand())
                    c->unselect();
                held->select();
                screen->garbageClicked();
                return true;
            }
            emit screen->mount->tapped();
            return true;
        }
        if (onTurn(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD) && screen->lastBuyer == "ana") {
            for (Card *c : hand())
                if (c->isSelected())
                    c->unselect();
            for (Card *c : hand()) {
                if (c == screen->currentCardBoughtFromGarbage.data())
                    continue;
                c->select();
                screen->garbageClicked();
                return true;
            }
        }
        return false;
    }

    // Plays on (online until the room closes, then offline) until a match end shows.
    bool playToGameOver(qint64 maxMs)
    {
        const qint64 end = env.vs->now() + maxMs;
        while (env.vs->now() < end) {
            if (!settle())
                return false;
            if (auto *sheet = qobject_cast<GameOverPopup *>(screen->gameOverPopup.data()))
                if (!sheet->isMissingPoints)
                    return true;
            if (driveHuman())
                continue;
            if (!env.vs->runNext())
                env.vs->advance(250);
        }
        return false;
    }
};
