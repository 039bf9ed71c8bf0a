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
#include "table/CardGame.h"
#include "rules/CardFace.h"
#include "core/Config.h"
#include "core/data/BuracoServerConfigHandler.h"
#include "core/data/SiteUser.h"
#include "FakePortal.h"
#include "table/PlayerInfo.h"
#include "ui/PhotoImageLoader.h"
#include <QScopeGuard>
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

QStringList codesOf(const QList<Card *> &cards)
{
    QStringList out;
    for (Card *c : cards)
        out << c->cardName();
    return out;
}
QStringList codesOf(const CardList &cards)
{
    QStringList out;
    for (ICard *c : cards)
        out << c->getAsString();
    return out;
}
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Where the table and the offline server see the cards differently (empty when they
// agree): the pile, the local hand, the others' hand sizes and both sides' melds.
QString disagreement(OnlineTable &t)
{
    LocalServer *server = Global::localServer;
    auto *h = t.screen->cardHandler.get();
    if (!server || !h)
        return "no server or no table";
    if (codesOf(h->garbage) != codesOf(server->garbageCards()))
        return "pile " + codesOf(h->garbage).join(',') + " / " + codesOf(server->garbageCards()).join(',');
    for (const auto &p : t.screen->players) {
        const QString name = p->getUserObjName();
        const QList<Card *> shown = h->cards.value(name);
        const auto hand = server->getPlayerCards(name);
        if (!hand || hand->size() != shown.size())
            return QString("hand of %1: %2 / %3").arg(name).arg(shown.size()).arg(hand ? hand->size() : -1);
        if (p->itsMe() && sorted(codesOf(shown)) != sorted(codesOf(*hand)))
            return "own hand " + codesOf(shown).join(',') + " / " + codesOf(*hand).join(',');
    }
    auto meldCards = [](const QList<CardGame *> &games) {
        QStringList out;
        for (CardGame *g : games)
            out << codesOf(g->gameCards());
        return sorted(out);
    };
    auto serverMeldCards = [&](const QString &name) {
        QStringList out;
        if (const auto melds = server->getPlayerCardGames(name))
            for (const auto &m : *melds)
                out << codesOf(m->cards());
        return sorted(out);
    };
    if (meldCards(h->myGames()) != serverMeldCards("ana"))
        return "our melds " + meldCards(h->myGames()).join(',') + " / " + serverMeldCards("ana").join(',');
    if (meldCards(h->opponentGames()) != serverMeldCards("bia"))
        return "their melds " + meldCards(h->opponentGames()).join(',') + " / " + serverMeldCards("bia").join(',');
    return QString();
}

// ana draws, then discards the card named, or else a card other than those kept.
bool drawAndDiscard(OnlineTable &t, const QStringList &keep, const QString &discard = QString())
{
    if (!t.pumpUntil([&] { return t.onTurn(GameBuracoScreen::GAME_STEP_BUY_CARD); }) || !t.settle())
        return false;
    const int before = int(t.hand().size());
    emit t.screen->mount->tapped();
    if (!t.pumpUntil([&] { return t.hand().size() == before + 1; }) || !t.settle())
        return false;
    for (Card *c : t.hand())
        c->unselect();
    for (Card *c : t.hand())
        if (discard.isEmpty() ? !keep.contains(c->cardName()) && !c->isRed3() : c->cardName() == discard) {
            c->select();
            t.screen->garbageClicked();
            return t.settle();
        }
    return false;
}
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

    // The room closes while the local player holds the pile's top card: the card stays
    // held in his hand and the rest of the pile on the table; offline he lays it (the
    // rest then comes to him) or puts it back and draws.
    void takeoverWhileTheTopCardIsHeld_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("lay");
        for (const QString &g : {QString("F"), QString("S"), QString("T")}) {
            QTest::newRow(qPrintable(g + ", laid offline")) << g << true;
            QTest::newRow(qPrintable(g + ", put back offline")) << g << false;
        }
    }
    void takeoverWhileTheTopCardIsHeld()
    {
        QFETCH(QString, game);
        QFETCH(bool, lay);
        OnlineTable t(game, 41);
        t.biaTakesPile = false;
        // bia draws 9O on her second turn and discards it; ana keeps 7O and 8O.
        t.place("9O", t.stock, 2);
        t.place("7O", t.anaHand, 0);
        t.place("8O", t.anaHand, 1);
        CardFace a("7O"), b("8O"), c("9O");
        CardList run{&a, &b, &c};
        QCOMPARE(OnlineTable::rulesOf(game).verifyGame(run), QString("validGame"));
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(drawAndDiscard(t, {"7O", "8O"}));
        QVERIFY(t.pumpUntil([&] { return t.onTurn(GameBuracoScreen::GAME_STEP_BUY_CARD)
                                         && t.screen->cardHandler->garbage.size() == 3; }));
        QVERIFY(t.settle());
        QCOMPARE(t.screen->cardHandler->garbage.last()->cardName(), QString("9O"));
        const QStringList rest = codesOf(t.screen->cardHandler->garbage.mid(0, 2));
        t.screen->garbageClicked();
        QVERIFY(t.settle());
        QVERIFY(t.screen->currentCardBoughtFromGarbage);
        t.drop();
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        // Held as it was: in the hand on both sides, the rest of the pile on the table.
        QVERIFY(t.screen->currentCardBoughtFromGarbage);
        QCOMPARE(t.screen->currentCardBoughtFromGarbage->cardName(), QString("9O"));
        QCOMPARE(codesOf(server->garbageCards()), rest);
        QVERIFY(codesOf(*server->getPlayerCards("ana")).contains("9O"));
        QCOMPARE(disagreement(t), QString());
        t.checker.setServer(server);
        t.checker.checkState("after the takeover");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        for (Card *card : t.hand())
            card->unselect();
        if (lay) {
            for (Card *card : t.hand())
                if (QStringList{"7O", "8O", "9O"}.contains(card->cardName()) && !card->isSelected()
                    && (card->cardName() != "9O" || card == t.screen->currentCardBoughtFromGarbage.data()))
                    card->select();
            QCOMPARE(t.screen->cardHandler->getMySelectedCards().size(), 3);
            t.screen->tableClicked();
            t.env.vs->advance(1000);
            QVERIFY(!t.screen->currentCardBoughtFromGarbage);
            QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
            QVERIFY(server->garbageCards().isEmpty());
            QCOMPARE(t.hand().size(), 11);
            QCOMPARE(server->getPlayerCardGames("ana")->size(), 1);
        } else {
            t.screen->currentCardBoughtFromGarbage->select();
            t.screen->garbageClicked();
            t.env.vs->advance(1000);
            QVERIFY(!t.screen->currentCardBoughtFromGarbage);
            QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_BUY_CARD);
            QCOMPARE(codesOf(server->garbageCards()), rest + QStringList{"9O"});
            QCOMPARE(t.hand().size(), 11);
        }
        QCOMPARE(disagreement(t), QString());
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        QCOMPARE(int(server->allDeckCards().size()), game == "T" ? 104 : 108);
    }

    // The room closes while bia holds the pile's top card: not laid yet, it goes back on
    // the pile and her robot's turn starts afresh; laid already, the rest of the pile
    // (whose take never came) is hers and her robot plays on from her draw.
    void takeoverWhileAnotherPlayerHoldsTheTopCard_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("laid");
        for (const QString &g : {QString("F"), QString("S"), QString("T")}) {
            QTest::newRow(qPrintable(g + ", held")) << g << false;
            QTest::newRow(qPrintable(g + ", laid, the rest not taken")) << g << true;
        }
    }
    void takeoverWhileAnotherPlayerHoldsTheTopCard()
    {
        QFETCH(QString, game);
        QFETCH(bool, laid);
        OnlineTable t(game, 43);
        t.biaTurnLimit = 1;
        t.place("9O", t.anaHand, 0);
        t.place("7O", t.biaHand, 3);
        t.place("8O", t.biaHand, 4);
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        // ana discards 9O; bia, on turn, takes it alone.
        QVERIFY(drawAndDiscard(t, QStringList(), "9O"));
        QCOMPARE(t.screen->cardHandler->garbage.last()->cardName(), QString("9O"));
        QVERIFY(t.pumpUntil([&] { return t.screen->currentPlayerOnTurn == "bia"; }));
        const int pileBefore = int(t.screen->cardHandler->garbage.size());
        const QStringList rest = codesOf(t.screen->cardHandler->garbage.mid(0, pileBefore - 1));
        t.push("clearGarbageFirstCard", {"bia", "9O"});
        if (laid)
            t.push("insertNewCardGame", {"7O,8O,9O", "11", "S"});
        QVERIFY(t.settle());
        QCOMPARE(int(t.screen->cardHandler->garbage.size()), pileBefore - 1);
        const qint64 logAt = Debug::traces().size();
        t.drop();
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        QVERIFY(Debug::traces().mid(logAt).contains(laid ? "justified its top card" : "goes back on the pile"));
        t.checker.setServer(server);
        t.checker.checkState("after the takeover");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        if (laid) {
            // Her turn went on from the take: the rest left the pile for her hand.
            QCOMPARE(server->getPlayerCardGames("bia")->size() >= 1, true);
            QVERIFY(!rest.isEmpty());
            QVERIFY2(server->garbageCards().size() <= 1, qPrintable(codesOf(server->garbageCards()).join(',')));
        }
        // Once bia's robot has played and told its turn, both sides see the same table.
        QVERIFY(t.pumpUntil([&] {
            if (t.onTurn(GameBuracoScreen::GAME_STEP_BUY_CARD) && server->playerInTurn() == "ana")
                return true;
            t.env.vs->advance(250);
            return false;
        }));
        QVERIFY(t.settle());
        QCOMPARE(disagreement(t), QString());
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // Tranca: the room closes while a red 3 the local player drew is still to be laid,
    // once it is laid with its replacement draw still to be sent, and once that draw
    // was sent but its card never came. Offline the red 3 lies alone and is replaced
    // exactly once.
    void takeoverDuringARedThree_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("red 3 still in the hand") << 0;
        QTest::newRow("laid, replacement to be sent") << 1;
        QTest::newRow("replacement sent, never came") << 2;
    }
    void takeoverDuringARedThree()
    {
        QFETCH(int, stage);
        OnlineTable t("T", 47);
        t.place("3C", t.stock, 1); // ana's first stock card
        if (stage == 1)
            t.dropOnCall = "room.createCardGame";
        if (stage == 2) {
            t.dropOnCall = "room.simulateServerSort";
            t.dropOnCallSkip = 1; // her draw goes through, the replacement not
        }
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return t.onTurn(GameBuracoScreen::GAME_STEP_BUY_CARD); }));
        QVERIFY(t.settle());
        auto *tranca = qobject_cast<GameTrancaScreen *>(t.screen.data());
        QVERIFY(tranca);
        emit t.screen->mount->tapped();
        QVERIFY(t.pumpUntil([&] { return t.hand().size() == 12; }));
        QVERIFY(t.settle());
        QVERIFY(codesOf(t.hand()).contains("3C"));
        QVERIFY(tranca->pendingRed3Runs() > 0);
        if (stage == 0) {
            t.drop();
            QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
            QVERIFY(tranca->pendingRed3Runs() > 0);
        }
        for (int i = 0; i < 4 && !Global::localServer; ++i) {
            t.env.vs->advance(Config::CONFIG_DISTRIBUTE_CARD_TIME());
            QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr || !t.busy(); }));
        }
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        if (stage == 1)
            QCOMPARE(tranca->owedReplacements(), 1);
        if (stage == 2)
            QCOMPARE(server->getPlayerCards("ana")->size(), 12); // drawn at once offline
        t.env.vs->advance(3000);
        QVERIFY(t.settle());
        QVERIFY(!codesOf(t.hand()).contains("3C"));
        QCOMPARE(t.hand().size(), 12);
        QCOMPARE(tranca->owedReplacements(), 0);
        QCOMPARE(tranca->drawsAwaited(), 0);
        int red3Melds = 0;
        for (const auto &m : *server->getPlayerCardGames("ana"))
            if (codesOf(m->cards()) == QStringList{"3C"})
                ++red3Melds;
        QCOMPARE(red3Melds, 1);
        QCOMPARE(disagreement(t), QString());
        t.checker.setServer(server);
        t.checker.checkState("after the red 3");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // The room closes after the local hand came and before the others' hands were
    // shown: the deal gave them their hands too, so they show and are rebuilt dealt.
    void takeoverBeforeTheOthersHandsShow_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("dropAfter");
        for (const QString &g : kGames)
            for (int k : {2, 3})
                QTest::newRow(qPrintable(QString("%1, after event %2").arg(g).arg(k))) << g << k;
    }
    void takeoverBeforeTheOthersHandsShow()
    {
        QFETCH(QString, game);
        QFETCH(int, dropAfter);
        OnlineTable t(game, 53);
        t.dropAfter = dropAfter;
        QVERIFY(t.joinFull());
        t.env.vs->advance(3000);
        QVERIFY(t.pumpUntil([&] { return Global::localServer != nullptr; }));
        LocalServer *server = Global::localServer;
        QCOMPARE(t.screen->cardHandler->cards.value("bia").size(), 11);
        QCOMPARE(t.hand().size(), 11);
        QCOMPARE(int(server->deadCards().size()), LocalServer::DEAD_CARDS);
        QVERIFY(!server->playerInTurn().isEmpty());
        t.checker.setServer(server);
        t.checker.checkState("after the takeover");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
        QVERIFY2(t.playToGameOver(8LL * 3600 * 1000), "the match never ended");
        QVERIFY2(t.checker.failures().isEmpty(), qPrintable(t.checker.failures().join('\n')));
    }

    // The join asks the portal's configuration page first, with the table's game
    // letter and the user; the game server it names is the one joined. A page that
    // fails, drops the connection or names no game server ends, at the connection
    // time-out, in the alert that offers offline play, with nothing left connecting.
    void configurationPageOfTheJoin_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("reply");
        for (const QString &g : kGames)
            QTest::newRow(qPrintable(g + ", answered")) << g << "ok";
        QTest::newRow("B, server error") << "B" << "error";
        QTest::newRow("T, server error") << "T" << "error";
        QTest::newRow("B, connection dropped") << "B" << "dropped";
        QTest::newRow("B, no game server named") << "B" << "no server";
    }
    void configurationPageOfTheJoin()
    {
        QFETCH(QString, game);
        QFETCH(QString, reply);
        OnlineTable t(game, 61);
        FakePortal portal;
        const QString previousWeb = Global::webServer;
        Global::webServer = portal.baseUrl();
        Global::siteUser = std::make_shared<SiteUser>();
        Global::siteUser->setUsername("ana");
        auto restore = qScopeGuard([&] {
            BuracoServerConfigHandler::cancel();
            Global::webServer = previousWeb;
            Global::siteUser.reset();
        });
        if (reply == "ok")
            portal.script("/serverConfig.jsp",
                          FakePortal::raw(("mainServer=" + t.rtmp.url("buraco") + "&automaticPlayLimit=2").toUtf8(), 200,
                                          "text/plain"));
        else if (reply == "error")
            portal.script("/serverConfig.jsp", FakePortal::raw("erro", 500, "text/plain"));
        else if (reply == "dropped")
            portal.script("/serverConfig.jsp", FakePortal::dropped());
        else
            portal.script("/serverConfig.jsp", FakePortal::raw("<html>em manutenção</html>", 200));
        t.seatPlayers({OnlineTable::playerRecord("ana", "N"), OnlineTable::playerRecord("bia", "S")});
        t.screen->connectGame(2, "batida");
        QVERIFY(portal.waitForRequests(1));
        const FakePortal::Request asked = portal.last();
        QCOMPARE(asked.path, QString("/serverConfig.jsp"));
        QCOMPARE(asked.field("game"), game);
        QCOMPARE(asked.field("userId"), QString("ana"));
        auto alertShown = [&] {
            for (QGraphicsItem *item : t.env.stage->scene()->items())
                if (auto *a = dynamic_cast<AlertPopup *>(item); a && !a->isClosed())
                    return true;
            return false;
        };
        if (reply == "ok") {
            QVERIFY(t.enterTable());
            QCOMPARE(Global::server->serverAdress, t.rtmp.url("buraco"));
            QCOMPARE(t.screen->players.size(), 2);
            QCOMPARE(t.screen->serverConfigParameters.automaticPlayLimit, QString("2"));
            // The deal comes and the connection time-out never fires.
            t.env.vs->advance(3000);
            QVERIFY(t.pumpUntil([&] { return t.hand().size() == 11; }));
            t.env.vs->advance(7000);
            QVERIFY(t.settle());
            QVERIFY(!alertShown());
            QVERIFY(Global::server);
            return;
        }
        // The reply is handled (or its failure seen) before the clock runs on.
        QVERIFY(t.pumpUntil([&] {
            return Debug::traces().contains("serverConfig: the request failed") || Global::server != nullptr;
        }));
        QVERIFY(!alertShown());
        t.env.vs->advance(9999);
        QVERIFY(!alertShown());
        t.env.vs->advance(1);
        QVERIFY(t.pumpUntil([&] { return alertShown(); }));
        QVERIFY(!Global::server);
        QVERIFY(!Global::localServer);
        QCOMPARE(t.rtmp.callsOf("newEnterWaitFila").size(), 0);
        for (QGraphicsItem *item : t.env.stage->scene()->items())
            if (auto *a = dynamic_cast<AlertPopup *>(item); a && !a->isClosed())
                a->close();
    }

    // The seats show the players' photos from the portal; a player with no photo of
    // his own shows the default picture and asks the portal for nothing.
    void seatPhotosOfTheRoom()
    {
        OnlineTable t("B", 67);
        QVariantMap bia = OnlineTable::playerRecord("bia", "S");
        QVariantMap account = bia.value("userObj").toMap();
        account.insert("profilePhoto", "fotos/bia.jpg");
        bia.insert("userObj", account);
        QVERIFY(t.join({OnlineTable::playerRecord("ana", "N"), bia}));
        PlayerInfo *anaSeat = t.screen->getPlayerInfoByName("ana");
        PlayerInfo *biaSeat = t.screen->getPlayerInfoByName("bia");
        QVERIFY(anaSeat && anaSeat->profileImage() && biaSeat && biaSeat->profileImage());
        QCOMPARE(anaSeat->profileImage()->url(), QString());
        QCOMPARE(biaSeat->profileImage()->url(), Global::webServer + "fotos/bia.jpg");
        QVERIFY(QUrl(Global::webServer).host() == "127.0.0.1");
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
