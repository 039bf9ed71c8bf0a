// Online play at the table against the scriptable game server: the timed turn (the
// warning sound, the automatic draw and discard, the limit of automatic plays) and the
// offline takeover of a match whose room closes, for each game.
#include "OnlineTable.h"

#include "core/Debug.h"
#include "game/GameChatScreen.h"
#include "game/TableExtras.h"
#include "table/GameHeader.h"
#include "ui/Button.h"
#include "ui/LumpavetaTextInput.h"
#include "core/data/GameObjectTO.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "table/Mount.h"
#include "table/TurnTimerBar.h"
#include "ui/AlertPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {
int roomCallsOf(OnlineTable &t, const QString &method) { return int(t.rtmp.callsOf(method).size()); }

const QStringList kGames = {"B", "F", "S", "T"};

// The drop points the suite covers on every run; the whole sweep runs with
// LUMPAVETA_FULL_DROP_SWEEP=1 (see the README).
const QList<int> kQuickDropPoints = {1, 4, 5, 7, 8, 11, 12, 23};
constexpr int kScriptEvents = 23;
} // namespace

class tst_TableOnline : public QObject
{
    Q_OBJECT
private slots:
    void limitOfConfiguration_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("default") << "3" << 3;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("five, spaced") << " 5 " << 5;
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("no number") << "abc" << 3;
        QTest::newRow("zero") << "0" << 3;
        QTest::newRow("negative") << "-2" << 3;
        QTest::newRow("fraction") << "2.5" << 3;
    }
    void limitOfConfiguration()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QCOMPARE(AutomaticPlays::limitOf(text), limit);
    }

    // The timed turn online: tic-tac 3.6 s before each automatic play, the draw at
    // 30 s, the discard at 60 s, and at the limit the alert and the takeover, whose
    // offline server answers the automatic play that reached it.
    void timedTurnToTakeover_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("limitText");
        QTest::addColumn<int>("limit");
        for (const QString &g : kGames)
            QTest::newRow(qPrintable(g)) << g << "3" << 3;
        QTest::newRow("B, empty limit") << "B" << "" << 3;
        QTest::newRow("B, limit 1") << "B" << "1" << 1;
    }
    void timedTurnToTakeover()
    {
        QFETCH(QString, game);
        QFETCH(QString, limitText);
        QFETCH(int, limit);
        OnlineTable t(game, 7);
        t.biaTurnLimit = 100;
        t.automaticPlayLimit = limitText;
        QVERIFY(t.joinFull());
        QCOMPARE(t.screen->players.size(), 2);
        // Only the client at N deals.
        t.env.vs->advance(3000);
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.startGame"), 1);
        QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD; }));
        QVERIFY(t.settle());
        QCOMPARE(t.hand().size(), 11);

        int automatic = 0;
        int draws = roomCallsOf(t, "room.simulateServerSort");
        int discards = 0;
        while (automatic < limit) {
            const bool drawing = t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD;
            const qint64 stepMs = (drawing ? 30 : 60) * 1000;
            const qint64 t0 = t.env.vs->now();
            t.env.vs->advance(stepMs - 3601);
            QVERIFY(t.screen->automaticPlays.lastTicTacAtMs < t0);
            t.env.vs->advance(1);
            QCOMPARE(t.screen->automaticPlays.lastTicTacAtMs, t0 + stepMs - 3600);
            t.env.vs->advance(3599);
            QCOMPARE(t.screen->automaticPlayed(), automatic);
            t.env.vs->advance(1);
            ++automatic;
            QCOMPARE(t.screen->automaticPlayed(), automatic);
            QVERIFY(t.settle());
            if (automatic == limit)
                break;
            QVERIFY(!Global::localServer);
            if (drawing) {
                QCOMPARE(t.screen->lastMessage, QString("Jogo comprou uma carta automaticamente"));
                QCOMPARE(roomCallsOf(t, "room.simulateServerSort"), ++draws);
                QCOMPARE(t.rtmp.callsOf("room.simulateServerSort").last().args,
                         (QVariantList{1.0, QVariant(), false}));
                QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
                QCOMPARE(t.hand().size(), 12);
            } else {
                QCOMPARE(roomCallsOf(t, "room.cardToGarbage"), ++discards);
                QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD; }));
                QVERIFY(t.settle());
                QCOMPARE(t.hand().size(), 11);
            }
        }
        // The limit: the alert, the match offline, and no more calls on the wire.
        QVERIFY(Global::localServer);
        QVERIFY(t.screen->offlineBySmoothDisconnection);
        QVERIFY(Debug::traces().contains("GameBuracoScreen.verifySmoothDisconnection"));
        bool alert = false;
        for (QGraphicsItem *item : t.env.stage->scene()->items())
            if (auto *a = dynamic_cast<AlertPopup *>(item); a && !a->isClosed())
                alert = true;
        QVERIFY(alert);
        QCOMPARE(t.screen->lastMessage, limit % 2 == 1 ? QString("Jogo comprou uma carta automaticamente")
                                                       : QString("Jogo descartou uma carta automaticamente"));
        const int wireCalls = int(t.rtmp.calls().size());
        QVERIFY(t.pumpUntil([&] { return !t.rtmp.peerOpen(t.roomPeer); }));
        t.env.vs->advance(1000);
        // The automatic draw that reached the limit came from the offline server.
        QCOMPARE(t.hand().size(), 12);
        QCOMPARE(int(t.rtmp.calls().size()), wireCalls);
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        // Offline nothing is armed any more.
        QCOMPARE(t.screen->automaticPlays.stepTimer, Scheduler::TimerId(0));
        t.env.vs->advance(120000);
        QCOMPARE(t.screen->automaticPlayed(), automatic);
        QCOMPARE(t.hand().size(), 12);
        // And the match goes on offline to its end.
        QVERIFY2(t.playToGameOver(6LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // Online only the client at N asks for the deal: after 3 s at the first start,
    // after 10 s at a restart of the match.
    void onlyTheClientAtNDeals_data()
    {
        QTest::addColumn<QString>("seat");
        QTest::newRow("at N") << "N";
        QTest::newRow("at S") << "S";
    }
    void onlyTheClientAtNDeals()
    {
        QFETCH(QString, seat);
        OnlineTable t("B", 19);
        t.mySeat = seat;
        const QString other = seat == "N" ? "S" : "N";
        QVERIFY(t.join({OnlineTable::playerRecord("ana", seat), OnlineTable::playerRecord("bia", other)}));
        QCOMPARE(t.screen->players.size(), 2);
        const int deals = seat == "N" ? 1 : 0;
        t.env.vs->advance(2999);
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.startGame"), 0);
        t.env.vs->advance(1);
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.startGame"), deals);
        QCOMPARE(roomCallsOf(t, "room.simulateServerSort"), deals);
        // The match ended and the server restarts it.
        t.screen->_gameStarted = false;
        t.push("reStart", {QVariant()});
        QVERIFY(t.settle());
        t.env.vs->advance(9999);
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.startGame"), deals);
        t.env.vs->advance(1);
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.startGame"), 2 * deals);
    }

    // The chat and the friendship requests travel over the room: the chat button shows
    // once the room is joined, a text typed goes out as "room.chatMsg", one received
    // counts as unread, and a friendship request reaches the table.
    void chatAndFriendshipOverTheRoom()
    {
        OnlineTable t("B", 29);
        QVERIFY(t.screen->header && !t.screen->header->buttonChat->isEnabled());
        QVERIFY(t.joinFull());
        QVERIFY(t.screen->header->buttonChat->isVisible());
        QVERIFY(t.screen->header->buttonChat->isEnabled());
        auto *extras = dynamic_cast<TableExtras *>(t.screen->extras.get());
        QVERIFY(extras && extras->chatPanel());
        extras->chatPanel()->input()->setText("oi mesa");
        extras->chatPanel()->send();
        QVERIFY(t.settle());
        QCOMPARE(roomCallsOf(t, "room.chatMsg"), 1);
        QCOMPARE(t.rtmp.callsOf("room.chatMsg").first().args.value(0).toString(), QString("oi mesa"));
        const int unread = extras->unreadMessagesCount;
        t.push("receiveMsg", {"bom jogo", "bia", "Bia"});
        QVERIFY(t.settle());
        QCOMPARE(extras->unreadMessagesCount, unread + 1);
        // (The panel itself comes from the social screens, not linked here.)
        t.push("authorizeAddFriendRequest", {"bia", OnlineTable::account("bia")});
        QVERIFY(t.settle());
        QVERIFY(Debug::traces().contains("GameBuracoScreen.showFriendRequestPopup bia"));
    }

    // An automatic discard with only the card taken from the pile left discards
    // nothing, counts, logs, and arms nothing again.
    void automaticDiscardWithNoCardThatMayGo()
    {
        OnlineTable t("B", 3);
        t.biaTurnLimit = 100;
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD; }));
        QVERIFY(t.settle());
        const QList<Card *> h = t.hand();
        for (int i = 1; i < h.size(); ++i)
            delete h[i];
        t.screen->cardHandler->cards["ana"] = {h[0]};
        t.screen->currentCardBoughtFromGarbage = h[0];
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        const qint64 logAt = Debug::traces().size();
        t.env.vs->advance(60000);
        QVERIFY(t.settle());
        QCOMPARE(t.screen->automaticPlayed(), 1);
        QCOMPARE(roomCallsOf(t, "room.cardToGarbage"), 0);
        QCOMPARE(t.hand().size(), 1);
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        QCOMPARE(t.screen->automaticPlays.stepTimer, Scheduler::TimerId(0));
        QVERIFY(Debug::traces().mid(logAt).contains("no card may be discarded"));
        t.env.vs->advance(120000);
        QCOMPARE(t.screen->automaticPlayed(), 1);
    }

    // The room closes after each event of a scripted match in turn; every run goes on
    // offline to the match end with no card lost.
    void dropAfterEachEvent_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("dropAfter");
        const bool full = qEnvironmentVariableIntValue("LUMPAVETA_FULL_DROP_SWEEP") == 1;
        for (const QString &g : kGames)
            for (int k = 1; k <= kScriptEvents; ++k)
                if (full || kQuickDropPoints.contains(k))
                    QTest::newRow(qPrintable(QString("%1, after event %2").arg(g).arg(k))) << g << k;
    }
    void dropAfterEachEvent()
    {
        QFETCH(QString, game);
        QFETCH(int, dropAfter);
        OnlineTable t(game, 100 + dropAfter);
        t.dropAfter = dropAfter;
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY(t.dropped);
        QCOMPARE(t.sent, dropAfter);
        QVERIFY(t.screen->offlineBySmoothDisconnection);
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        // Every card of the deck is somewhere on the offline server.
        QCOMPARE(int(Global::localServer->allDeckCards().size()), (game == "F" || game == "S") ? 108 : 104);
    }

    // The room closes right after a call of the local player's turn, before its answer:
    // a draw whose card never came is dealt at once offline; after a discard whose next
    // player was never named, the opponent is named and his robot plays.
    void takeoverAfterAnUnansweredCall_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("call");
        for (const QString &g : {QString("B"), QString("T")}) {
            QTest::newRow(qPrintable(g + ", stock card never came")) << g << "room.simulateServerSort";
            QTest::newRow(qPrintable(g + ", next player never named")) << g << "room.cardToGarbage";
        }
    }
    void takeoverAfterAnUnansweredCall()
    {
        QFETCH(QString, game);
        QFETCH(QString, call);
        OnlineTable t(game, 17);
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD; }));
        QVERIFY(t.settle());
        t.dropOnCall = call;
        const bool draw = call == "room.simulateServerSort";
        if (!draw) {
            emit t.screen->mount->tapped();
            QVERIFY(t.pumpUntil([&] { return t.hand().size() == 12; }));
            QVERIFY(t.settle());
        }
        QVERIFY(t.driveHuman());
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        if (draw) {
            QCOMPARE(server->playerInTurn(), QString("ana"));
            QCOMPARE(server->getPlayerCards("ana")->size(), 12);
            t.env.vs->advance(LocalServer::HUMAN_DEAL_DELAY_MS);
            QCOMPARE(t.hand().size(), 12);
            QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        } else {
            QCOMPARE(t.screen->currentPlayerOnTurn, QString("bia"));
            QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_NOT_YOUR_TURN);
            QCOMPARE(server->getPlayerCards("ana")->size(), 11);
            // bia's robot is at it: her draw shows at the robot clock.
            QVERIFY(server->playerInTurn() != "ana" || server->getRobot("bia")->myCards()->size() != 11);
        }
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // The script has as many events as the sweep covers.
    void scriptLength()
    {
        OnlineTable t("B", 5);
        t.dropAfter = 1000;
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        for (int i = 0; i < 5000; ++i) {
            QVERIFY(t.settle());
            if (!t.driveHuman() && !t.env.vs->runNext())
                break;
            if (t.biaTurns > t.biaTurnLimit)
                break;
        }
        QVERIFY(t.settle());
        QCOMPARE(t.sent, kScriptEvents);
    }

    // A table not yet full starts afresh offline: the local player alone at N, the
    // robots 200 ms later, a new deal after the countdown.
    // A table whose seats cannot be placed (two players on one seat) starts afresh too.
    void takeoverOfATableNotFull_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("biaSeat");
        QTest::newRow("2 seats, alone") << 2 << "";
        QTest::newRow("4 seats, two seated") << 4 << "S";
        QTest::newRow("2 seats, both at N") << 2 << "N";
    }
    void takeoverOfATableNotFull()
    {
        QFETCH(int, seats);
        QFETCH(QString, biaSeat);
        OnlineTable t("B", 9, seats);
        QVariantList seated{OnlineTable::playerRecord("ana", "N")};
        if (!biaSeat.isEmpty())
            seated.prepend(OnlineTable::playerRecord("bia", biaSeat));
        QVERIFY(t.join(seated));
        QCOMPARE(t.screen->players.size(), seated.size());
        t.rtmp.closePeer(t.roomPeer);
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        QCOMPARE(server->players().size(), 1);
        QCOMPARE(t.screen->players.size(), 1);
        QCOMPARE(server->gameObject()->getPlayerN(), QString("ana"));
        QVERIFY(server->gameObject()->getPlayerS().isNull());
        QCOMPARE(server->gameObject()->getMaxPlayers(), seats);
        t.env.vs->advance(199);
        QCOMPARE(t.screen->players.size(), 1);
        t.env.vs->advance(1);
        QCOMPARE(t.screen->players.size(), seats);
        for (const auto &p : server->players())
            if (p.value("isRobot").toBool())
                QVERIFY(!p.value("userObj").toMap().contains("localPhoto"));
        t.env.vs->advance(4000);
        QCOMPARE(t.hand().size(), 11);
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // The rebuild places what the table saw and deals the rest: after bia took a pile of
    // two, laid three and discarded one, the deck less the pile (1), the meld (3), ana's
    // hand (11) and the card bia is known to hold (1) gives bia her 8 hidden cards from
    // the end, the dead piles 22 from the front and the stock the rest.
    void rebuildCounts_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("deck");
        QTest::newRow("B") << "B" << 104;
        QTest::newRow("S") << "S" << 108;
    }
    void rebuildCounts()
    {
        QFETCH(QString, game);
        QFETCH(int, deck);
        OnlineTable t(game, 31);
        t.dropAfter = 14; // ana is named after bia's second turn
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        for (int i = 0; i < 2000 && !Global::localServer; ++i) {
            QVERIFY(t.settle());
            if (!Global::localServer && !t.driveHuman())
                t.env.vs->advance(100);
        }
        LocalServer *server = Global::localServer;
        QVERIFY(server);
        QStringList shownBia;
        for (Card *c : t.screen->cardHandler->cards.value("bia"))
            shownBia << c->cardName();
        QCOMPARE(shownBia.size(), 9);
        QCOMPARE(shownBia.count("XX"), 8);
        QCOMPARE(int(server->garbageCards().size()), 1);
        QCOMPARE(server->getPlayerCardGames("bia")->size(), 1);
        const auto meld = server->getPlayerCardGames("bia")->first();
        QCOMPARE(meld->id(), QString("11"));
        QCOMPARE(meld->locale(), QString("S"));
        CardList cards = meld->cards();
        QCOMPARE(meld->cardGamePoints(), server->rules().calculateTotal(cards));
        QCOMPARE(server->getPlayerCards("ana")->size(), 11);
        QCOMPARE(server->getPlayerCards("bia")->size(), 9);
        QStringList biaCodes;
        for (ICard *c : *server->getPlayerCards("bia"))
            biaCodes << c->getAsString();
        for (const QString &code : shownBia)
            if (code != "XX")
                QVERIFY(biaCodes.contains(code));
        QCOMPARE(int(server->deadCards().size()), 22);
        QCOMPARE(int(server->mountCards().size()), deck - 1 - 3 - 11 - 1 - 8 - 22);
        QCOMPARE(server->getRobot("bia")->myCards(), server->getPlayerCards("bia"));
        QCOMPARE(server->playerInTurn(), QString("ana"));
        t.checker.setServer(server);
        t.checker.checkState("after the rebuild");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // Four seats: the partner's melds and the local player's are one list on the
    // offline server, the opponents' another, each hand as large as shown.
    void takeoverOfFourSeats()
    {
        OnlineTable t("B", 23, 4);
        t.dropAfter = 14; // right after bia (ana's partner) laid her meld and discarded
        QVERIFY(t.join({OnlineTable::playerRecord("ana", "N"), OnlineTable::playerRecord("bia", "S"),
                        OnlineTable::playerRecord("caio", "L"), OnlineTable::playerRecord("duda", "O")}));
        QCOMPARE(t.screen->players.size(), 4);
        t.env.vs->advance(3000);
        for (int i = 0; i < 2000 && !Global::localServer; ++i) {
            QVERIFY(t.settle());
            if (!Global::localServer && !t.driveHuman())
                t.env.vs->advance(100);
        }
        LocalServer *server = Global::localServer;
        QVERIFY(server);
        QVERIFY(server->getPlayerCardGames("ana"));
        QCOMPARE(server->getPlayerCardGames("ana"), server->getPlayerCardGames("bia"));
        QCOMPARE(server->getPlayerCardGames("caio"), server->getPlayerCardGames("duda"));
        QVERIFY(server->getPlayerCardGames("ana") != server->getPlayerCardGames("caio"));
        QCOMPARE(server->getPlayerCardGames("ana")->size(), 1);
        QCOMPARE(server->getPlayerCardGames("ana")->first()->locale(), QString("N"));
        QCOMPARE(server->getPlayerCards("caio")->size(), 11);
        QCOMPARE(server->getPlayerCards("bia")->size(), int(t.screen->cardHandler->cards.value("bia").size()));
        QCOMPARE(server->robots().size(), size_t(3));
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // A full table with no hand running: during the start countdown, and with the
    // sheet of a points match's hand up (whose totals the offline server carries on).
    void takeoverWithNoHandRunning_data()
    {
        QTest::addColumn<bool>("sheetUp");
        QTest::newRow("countdown") << false;
        QTest::newRow("sheet of a points match") << true;
    }
    void takeoverWithNoHandRunning()
    {
        QFETCH(bool, sheetUp);
        OnlineTable t("B", 11);
        if (sheetUp) {
            const QVariantMap board{{"cleanCanastaPoints", 0.0}, {"canastaPoints", 0.0}, {"cardPoints", 10.0}};
            t.handEndInstead = OnlineTable::event(
                "gameOverMissingPoints", "ana",
                {{"totalPlayerPoints", 700.0}, {"opponentName", "bia"}, {"totalOpponentPoints", 450.0},
                 {"winner", "ana"}, {"winnerScoreBoard", board}, {"loserScoreBoard", board}});
        }
        QVERIFY(t.joinFull(sheetUp ? "pontos" : "batida", sheetUp ? 3000 : 0));
        if (sheetUp) {
            t.env.vs->advance(3000);
            QVERIFY(t.pumpUntil([&] { return t.screen->gameOverPopup != nullptr; }));
            QVERIFY(t.settle());
            QCOMPARE(t.screen->myAccumulatedPoints, 700);
        } else {
            t.env.vs->advance(1000);
        }
        t.rtmp.closePeer(t.roomPeer);
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        // A later closing finds the match offline and changes nothing.
        t.screen->verifySmoothDisconnection();
        QCOMPARE(Global::localServer, server);
        QCOMPARE(server->players().size(), 2);
        QCOMPARE(t.screen->players.size(), 2);
        QVERIFY(server->getRobot("bia"));
        QVERIFY(!server->isDealt());
        if (sheetUp) {
            QCOMPARE(server->currentAccumulatedPoints().value("ana"), 700);
            QCOMPARE(server->currentAccumulatedPoints().value("bia"), 450);
        }
        // The usual start: this client deals after the countdown.
        t.env.vs->advance(3500);
        QVERIFY(server->isDealt());
        QCOMPARE(server->getRobot("bia")->myCards()->size() >= 11, true);
        QVERIFY(t.hand().size() >= 11);
        QVERIFY2(t.playToGameOver(48LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // What the server showed that the deck cannot hold (a third copy of a card, a code
    // off the card grammar) is logged and skipped; the rebuilt deck stays whole.
    void takeoverSkipsWhatItCannotPlace()
    {
        OnlineTable t("B", 13);
        t.biaTurnLimit = 0;
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD
                                         || t.sent >= 4; }));
        QVERIFY(t.settle());
        // bia shows a third copy of ana's first card, twice over.
        const QString code = t.anaHand.first();
        for (int i = 0; i < 2; ++i) {
            t.push("notifyEvent", {OnlineTable::event("cardBought", "bia", {{"actualCards", 12.0}})});
            t.push("insertCardToGarbage", {code, "S", "bia", false});
        }
        t.nextIs("ana");
        QVERIFY(t.settle());
        const qint64 logAt = Debug::traces().size();
        t.rtmp.closePeer(t.roomPeer);
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        QVERIFY(Debug::traces().mid(logAt).contains("seen twice; skipped"));
        LocalServer *server = Global::localServer;
        QCOMPARE(int(server->allDeckCards().size()), 104);
        t.checker.setServer(server);
        t.checker.checkState("after the takeover");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // Pictures of a real window (xcb) into LUMPAVETA_SHOT_DIR: the online table with
    // the turn bars running, then the moment of the takeover.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("LUMPAVETA_SHOT_DIR");
        if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("set LUMPAVETA_SHOT_DIR and run on xcb");
        OnlineTable t("B", 7);
        t.biaTurnLimit = 100;
        QVERIFY(t.joinFull());
        t.env.stage->show();
        auto shot = [&](const QString &name) {
            for (int i = 0; i < 30; ++i) {
                t.env.stage->step();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png");
        };
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return t.screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD; }));
        QVERIFY(t.settle());
        t.env.vs->advance(12000);
        shot("online-table-bars");
        // Three turns left to run out: the third automatic play ends online play.
        for (int i = 0; i < 40 && !Global::localServer; ++i) {
            t.env.vs->advance(5000);
            QVERIFY(t.settle());
        }
        QVERIFY(Global::localServer);
        t.env.vs->advance(500);
        shot("online-takeover");
    }
};

QTEST_MAIN(tst_TableOnline)
#include "tst_TableOnline.moc"
