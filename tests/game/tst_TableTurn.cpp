// The local player's turn at the table (its refusals, messages and server calls), the
// dead piles, and the result sheet of a hand end, against the scripted offline table.
#include "FakeOfflineServer.h"
#include "TableTestEnv.h"

#include "core/SharedObjectManager.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Quad.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameOverPopup.h"
#include "table/GameOverPopupPanelPlayer.h"
#include "table/Mount.h"
#include "ui/Button.h"
#include "ui/GlowAnimation.h"
#include "table/TurnTimerBar.h"

#include <QtTest>
#include <optional>

namespace {
// The eleven cards dealt to "ana" when a table starts; tests that need particular cards replace
// them through hold().
const QStringList kHand = {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"};

// Answers that the game is offline, which selects the screen's offline behaviour, and turns the
// other requests into no-ops so that nothing but the fake server drives the table.
class TestOffline : public OfflineServerAccess
{
public:
    bool isOffline() const override { return true; }
    void startOffline() override {}
    void leaveTable(bool) override {}
    void killAllTimers() override {}
};

// A running game for one test: the stage, the fake server, the offline access and the screen,
// ready after construction with the hand dealt. Its helpers arrange cards and selections, after
// which a test emits taps and reads the screen's state or the calls the fake recorded.
struct Table
{
    TableTestEnv env;
    FakeOfflineServer fake;
    // Optional so that the route can be opened inside the constructor and closed at a chosen point
    // of the destructor, instead of following the order of the members.
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    TestOffline offline;
    // Turns null if the screen is deleted elsewhere, so the delete in the destructor cannot hit it
    // twice.
    QPointer<GameBuracoScreen> screen;

    explicit Table(int players = 2) : env(480, 800, 1)
    {
        env.loadGeneratedPictures();
        // The route, the offline instance and the script must all be in place before connectGame,
        // because the screen talks to the server from then on.
        route.emplace(&fake);
        Global::gameType = "B";
        OfflineServerAccess::setInstance(&offline);
        // Marks the partner hint as already seen, so that it does not appear over the table during
        // these tests.
        SharedObjectManager::setData("partnerTutorial", true);
        CardHandler::currentSortPattern = "suit";
        fake.scriptTable("ana", players, kHand);
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
        screen->connectGame(players, "batida");
        env.vs->advance(600);
        env.vs->advance(4000);
    }
    ~Table()
    {
        // The screen goes first, while the fake server and the stage still exist, and flush then
        // finishes the pending deletions. The globals are cleared after that, so that the next
        // test's table does not meet a player, server or offline instance of this one; the route
        // closes last.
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
    QList<Card *> hand() const { return screen->cardHandler->getMyCards(); }
    // The local hand becomes exactly these cards.
    void hold(const QStringList &codes)
    {
        for (Card *c : hand())
            delete c;
        // Drops the handler's whole entry for "ana", so that no pointer to a deleted card is left
        // when the new cards are handed out. An empty list therefore leaves an empty hand.
        screen->cardHandler->cards.remove("ana");
        screen->distributeMyCards(codes);
    }
    // Selects through taps, as a player would. A tap toggles, so cards already selected are tapped
    // off first. Each code is used up by removeOne: one "7C" selects a single card even if the
    // hand holds two, while two of them select both. A code the hand does not hold is passed over
    // silently.
    void select(const QStringList &codes)
    {
        for (Card *c : hand())
            if (c->isSelected())
                emit c->tapped();
        QStringList left = codes;
        for (Card *c : hand())
            if (left.removeOne(c->cardName()))
                emit c->tapped();
    }
    // Builds the pile by discards of another player. That player first gets one "XX" card for each
    // code, so that there is a card to take from the hand for each insertion. The codes go in list
    // order, so the last one ends on top.
    void put(const QStringList &pile)
    {
        // Takes the player at one end of the list, or at the other end if the last one is the
        // local player.
        auto other = screen->players.last()->itsMe() ? screen->players.first() : screen->players.last();
        QList<Card *> cs;
        for (int i = 0; i < pile.size(); ++i)
            cs << new Card("XX", true);
        screen->cardHandler->distributeCardsToPlayer(other, cs, nullptr);
        for (const QString &c : pile)
            screen->insertCardToGarbage(c, other->getGameLocale(), other->getUserObjName(), false);
    }
    // The first player outside the local side; with four players the second opponent has to be
    // looked up separately.
    QString opponent() const
    {
        for (const auto &p : screen->players)
            if (!p->itsMe() && !screen->isMyTeam(p))
                return p->getUserObjName();
        return {};
    }
};

std::shared_ptr<EventObjectTO> makeEvent(const QVariantMap &m)
{
    return std::make_shared<EventObjectTO>(QVariant(m));
}

// The arguments follow the order of the result sheet's rows, so a board can be read against the
// expected rows directly. Penalties are passed as negative numbers and the total is the plain sum.
QVariantMap board(int clean, int dirty, int table, int beat, int dead, int hand)
{
    return {{"cleanCanastaPoints", clean}, {"canastaPoints", dirty}, {"cardPoints", table}, {"beatPoints", beat},
            {"deadBoughtPoints", dead}, {"handPoints", hand}};
}
} // namespace

// Each test starts its own Table, so no step, message or recorded call carries over. Input arrives
// as emitted signals or server events, and the outcome is read from the screen and from the fake
// server's list of calls.
class tst_TableTurn : public QObject
{
    Q_OBJECT
private slots:
    // Each refused play, its text, and that it leaves the step and the hand as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("handCards");
        QTest::addColumn<QStringList>("pile");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("message");
        const QString notYour = "notYourTurn", buy = "buyCard", put = "putGameOrDiscard";
        // 4C, 5C and 6C form a meld the table accepts; 9E and KP are there to spoil one or to be
        // discarded.
        const QStringList h = {"4C", "5C", "6C", "9E", "KP"};
        QTest::newRow("stock, not his turn") << notYour << h << QStringList() << QStringList() << "stock" << "Não é sua vez de jogar!";
        QTest::newRow("pile, not his turn") << notYour << h << QStringList{"3O"} << QStringList() << "pile" << "Não é sua vez de jogar!";
        QTest::newRow("table, not his turn") << notYour << h << QStringList() << QStringList{"4C", "5C", "6C"} << "table" << "Não é sua vez de jogar!";
        QTest::newRow("table before drawing") << buy << h << QStringList() << QStringList{"4C", "5C", "6C"} << "table" << "Você precisa comprar uma carta";
        QTest::newRow("empty pile") << buy << h << QStringList() << QStringList() << "pile" << "Não tem cartas no lixo";
        QTest::newRow("stock after drawing") << put << h << QStringList() << QStringList() << "stock" << "Você ja comprou uma carta";
        // With nothing selected, a tap on the pile counts as an attempt to draw, so after drawing
        // the answer is the one for a second draw and not one about discarding.
        QTest::newRow("discard, none selected") << put << h << QStringList{"3O"} << QStringList() << "pile" << "Você ja comprou uma carta";
        QTest::newRow("discard, two selected") << put << h << QStringList{"3O"} << QStringList{"9E", "KP"} << "pile" << "Selecione apenas uma carta para descartar";
        QTest::newRow("table, none selected") << put << h << QStringList() << QStringList() << "table" << "Jogo inválido";
        QTest::newRow("table, no meld") << put << h << QStringList() << QStringList{"4C", "9E", "KP"} << "table" << "Jogo inválido";
    }
    void refusals()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, handCards);
        QFETCH(QStringList, pile);
        QFETCH(QStringList, selected);
        QFETCH(QString, tap);
        QFETCH(QString, message);
        Table t;
        t.hold(handCards);
        t.put(pile);
        t.screen->setCurrentGameStep(step);
        t.select(selected);
        // Arranging the table may cause calls of its own; clearing here leaves only those made by
        // the tap.
        t.fake.clearCalls();
        const int before = int(t.hand().size());
        // Any word other than "stock" or "pile" stands for the table area. The casts give the
        // three targets one common type for the conditional expression.
        Sprite *target = tap == "stock" ? static_cast<Sprite *>(t.screen->mount)
                         : tap == "pile" ? static_cast<Sprite *>(t.screen->clickGarbageQuad)
                                         : static_cast<Sprite *>(t.screen->clickTableQuad);
        emit target->tapped();
        QCOMPARE(t.screen->lastMessage, message);
        QCOMPARE(t.screen->currentGameStep(), step);
        QCOMPARE(t.hand().size(), before);
        // A refused play also keeps the selection, so the player can correct it without starting
        // again.
        QCOMPARE(t.screen->cardHandler->getMySelectedCards().size(), selected.size());
        QVERIFY(t.fake.callsOf("createCardGame").isEmpty() && t.fake.callsOf("cardToGarbage").isEmpty());
    }

    // The one-card pile: its card may not be discarded, nor left alone by a meld that it
    // cannot extend; a larger pile sets no such card.
    void cardTakenFromAOneCardPile()
    {
        Table t;
        t.hold({"4C", "5C", "6C", "9E"});
        t.put({"KP"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        emit t.screen->clickGarbageQuad->tapped();
        QCOMPARE(t.fake.callsOf("garbageToHand").size(), 1);
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        QVERIFY(t.screen->currentCardBoughtFromGarbage);
        // The four cards held plus the single card of the pile.
        QCOMPARE(t.hand().size(), 5);
        t.select({"KP"});
        emit t.screen->clickGarbageQuad->tapped();
        QCOMPARE(t.screen->lastMessage, QString("Você não pode descartar a carta que comprou do lixo"));
        // Melding these four would leave KP as the last card, and KP is the one that may not be
        // discarded this turn.
        t.select({"4C", "5C", "6C", "9E"});
        emit t.screen->clickTableQuad->tapped();
        QCOMPARE(t.screen->lastMessage, QString("Jogo inválido"));
        // A meld of the three leaves 9E and KP: allowed.
        t.select({"4C", "5C", "6C"});
        emit t.screen->clickTableQuad->tapped();
        QCOMPARE(t.fake.callsOf("createCardGame").size(), 1);
        QCOMPARE(t.screen->cardHandler->myGames().size(), 1);
        // The meld is sent as its codes joined by commas, followed by its id; ids start at 10, so
        // the first meld of a hand is "10".
        QCOMPARE(t.fake.callsOf("createCardGame").first().args.mid(0, 2), (QVariantList{"4C,5C,6C", "10"}));
        // Discarding the other card is fine and clears the mark.
        t.select({"9E"});
        emit t.screen->clickGarbageQuad->tapped();
        QCOMPARE(t.fake.callsOf("cardToGarbage").size(), 1);
        QVERIFY(!t.screen->currentCardBoughtFromGarbage);
        // A discard ends the turn, so the step changes without waiting for another event.
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_NOT_YOUR_TURN);
    }

    // Going out once the side's dead pile is gone needs a clean canasta.
    void beatWithoutCleanCanasta()
    {
        Table t;
        // Melding three of these four leaves 9E, whose discard would empty the hand. The refusal
        // thus comes already at the meld, one card before going out, and before any call to the
        // server.
        t.hold({"4C", "5C", "6C", "9E"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        // Entering the local player as a buyer makes the side's dead pile count as used up.
        t.screen->deadBuyers << "ana";
        t.select({"4C", "5C", "6C"});
        emit t.screen->clickTableQuad->tapped();
        QCOMPARE(t.screen->lastMessage, QString("Você não pode bater sem uma canastra limpa"));
        QVERIFY(t.fake.callsOf("createCardGame").isEmpty());
    }

    // Going out by a meld while a dead pile is left: the meld goes out first, then one
    // request for the dead pile; no second request while it is on its way; the
    // partner's dead pile counts for the side; a new hand resets the origin.
    void deadPileRequests()
    {
        // Four players, because the second half needs a partner.
        Table t(4);
        t.hold({"4C", "5C", "6C"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        t.fake.clearCalls();
        t.select({"4C", "5C", "6C"});
        emit t.screen->clickTableQuad->tapped();
        QStringList ops;
        // Keeps the two kinds of call in the order they were made. A dead pile request has the
        // pile's name as its second argument, which is appended here to show which pile was asked
        // for.
        for (const auto &c : t.fake.calls())
            if (c.operation == "createCardGame" || c.operation == "simulateServerSort")
                ops << c.operation + (c.operation == "simulateServerSort" ? ":" + c.args.value(1).toString() : QString());
        QCOMPARE(ops, (QStringList{"createCardGame", "simulateServerSort:dead1"}));
        QVERIFY(t.screen->deadRequestPending);
        t.hold({});
        t.screen->verifyBuyDead();
        // The calls were not cleared since the meld, so the count of one is the first request; the
        // repeated check added none.
        QCOMPARE(t.fake.callsOf("simulateServerSort").size(), 1);

        // The partner took the side's dead pile: an emptied hand asks for none.
        t.screen->clearTable();
        QVERIFY(t.screen->currentBuyOrigin.isEmpty() && !t.screen->deadRequestPending);
        // The meld ids start over with each hand, so the next meld is again number 10.
        QCOMPARE(CardGame::cardGameCounter, 10);
        t.screen->deadBuyers << t.screen->getPartnerName();
        // The second dead pile is still there, so it is the partner's earlier purchase that blocks
        // the request, not a lack of piles.
        t.screen->currentDead = 2;
        t.hold({});
        t.fake.clearCalls();
        t.screen->verifyBuyDead();
        QVERIFY(t.fake.callsOf("simulateServerSort").isEmpty());
        QVERIFY(t.screen->currentBuyOrigin.isEmpty());
    }

    // An extension that empties the hand: the meld call precedes the dead-pile request.
    void extensionGoesOutBeforeTheDeadPile()
    {
        Table t;
        t.hold({"4C", "5C", "6C", "7C"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        t.select({"4C", "5C", "6C"});
        emit t.screen->clickTableQuad->tapped();
        // Forgets the first meld, so that the order below is that of the extension alone.
        t.fake.clearCalls();
        t.select({"7C"});
        CardGame *g = t.screen->cardHandler->myGames().first();
        // A tap on any card of a laid meld adds the selected hand cards to that meld.
        emit g->gameCards().first()->tapped();
        QStringList ops;
        for (const auto &c : t.fake.calls())
            if (c.operation == "createCardGame" || c.operation == "simulateServerSort")
                ops << c.operation;
        QCOMPARE(ops, (QStringList{"createCardGame", "simulateServerSort"}));
        const auto call = t.fake.callsOf("createCardGame").first();
        // An extension sends only the added card, together with the id of the existing meld, not
        // the whole run again.
        QCOMPARE(call.args.value(0).toString(), QString("7C"));
        QCOMPARE(call.args.value(1).toString(), QString("10"));
        QCOMPARE(call.args.value(2).toInt(), 20);
        QCOMPARE(g->gameCards().size(), 4);
    }

    // The result sheet's six rows and totals, with their signs.
    void sheetRowsAndTotals_data()
    {
        QTest::addColumn<QVariantMap>("b");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("total");
        // 200 + 100 + 85 + 100 + 100 - 30 = 555.
        QTest::newRow("plain") << board(200, 100, 85, 100, 100, -30) << QList<int>{200, 100, 85, 100, 100, -30} << 555;
        // Both penalties outweigh the table points: 40 - 100 - 120 = -180.
        QTest::newRow("dead pile not taken") << board(0, 0, 40, 0, -100, -120) << QList<int>{0, 0, 40, 0, -100, -120} << -180;
        // The three kinds of clean canasta share the first row: 200 + 1000 + 500 = 1700.
        QVariantMap real = board(200, 0, 0, 0, 0, 0);
        real["royalCanastaPoints"] = 1000;
        real["halfRoyalCanastaPoints"] = 500;
        QTest::newRow("every clean kind") << real << QList<int>{1700, 0, 0, 0, 0, 0} << 1700;
    }
    void sheetRowsAndTotals()
    {
        QFETCH(QVariantMap, b);
        QFETCH(QList<int>, rows);
        QFETCH(int, total);
        // The braces matter: with round brackets this line would declare a function taking a
        // QVariant.
        ScoreBoardTO sheet{QVariant(b)};
        QCOMPARE(GameOverPopupPanelPlayer::rowsOf(sheet), rows);
        QCOMPARE(GameOverPopupPanelPlayer::totalOf(sheet), total);
    }

    // The end of a match: win, loss and tie; each side's board on its panel, the players
    // by team, the title; a board missing from the event shows empty.
    void gameOverSheet_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("title");
        QTest::newRow("2, won") << 2 << "won" << "Você ganhou!";
        QTest::newRow("2, lost") << 2 << "lost" << "Você perdeu!";
        QTest::newRow("2, tie") << 2 << "tie" << "Empate!";
        QTest::newRow("4, won") << 4 << "won" << "Vocês ganharam!";
        QTest::newRow("4, tie") << 4 << "tie" << "Empate!";
        QTest::newRow("2, no boards") << 2 << "noBoards" << "Você perdeu!";
    }
    void gameOverSheet()
    {
        QFETCH(int, players);
        QFETCH(QString, result);
        QFETCH(QString, title);
        Table t(players);
        const QString me = "ana", opp = t.opponent();
        const QString partner = t.screen->getPartnerName();
        // Stays empty with two players, as the loop then finds nobody besides the opponent.
        QString oppPartner;
        for (const auto &p : t.screen->players)
            if (!t.screen->isMyTeam(p) && p->getUserObjName() != opp)
                oppPartner = p->getUserObjName();
        // The opponent ends the hand in each row, even in the won ones, so the result must be
        // taken from the winner fields and not from who ended it.
        QVariantMap e{{"eventType", "gameOver"}, {"playerName", opp}};
        // The totals differ so that swapped boards are noticed: the opponent's is 100 + 50 - 20 =
        // 130, the local side's 200 + 70 + 100 = 370.
        const QVariantMap oppBoard = board(0, 100, 50, 0, 0, -20), myBoard = board(200, 0, 70, 100, 0, 0);
        if (result == "won") {
            e["winner"] = me;
            e["winnerPartner"] = partner;
            e["winnerScoreBoard"] = myBoard;
            e["loserScoreBoard"] = oppBoard;
        } else if (result == "lost") {
            e["winner"] = opp;
            e["winnerPartner"] = oppPartner;
            e["winnerScoreBoard"] = oppBoard;
            e["loserScoreBoard"] = myBoard;
        } else if (result == "tie") {
            // The ender's (the opponent's) board comes as the winner's.
            e["winner"] = "";
            e["winnerPartner"] = "";
            e["winnerScoreBoard"] = oppBoard;
            e["loserScoreBoard"] = myBoard;
        } else {
            e["winner"] = opp;
        }
        t.screen->notifyEvent(makeEvent(e));
        auto *sheet = qobject_cast<GameOverPopup *>(t.screen->gameOverPopup.data());
        QVERIFY(sheet);
        QVERIFY(!t.screen->_gameStarted);
        QCOMPARE(sheet->title->text(), title);
        // In a tie both this and the next comparison expect false, so neither panel is marked.
        QCOMPARE(sheet->myPanel->isWinner, result == "won");
        QCOMPARE(sheet->opponentPanel->isWinner, result == "lost" || result == "noBoards");
        if (result != "noBoards") {
            // The local side keeps its 370 whether its board came as the winner's or as the
            // loser's; the screen has to sort the boards by side.
            QCOMPARE(GameOverPopupPanelPlayer::totalOf(*sheet->myScoreBoard), 370);
            QCOMPARE(GameOverPopupPanelPlayer::totalOf(*sheet->opponentScoreBoard), 130);
        } else {
            QCOMPARE(GameOverPopupPanelPlayer::totalOf(*sheet->myScoreBoard), 0);
        }
        // One name for each side with two players, two names with four.
        QCOMPARE(sheet->myScoreBoard->playersName.size(), players / 2);
        QCOMPARE(sheet->opponentScoreBoard->playersName.size(), players / 2);
        for (const auto &p : sheet->myScoreBoard->playersName)
            QVERIFY(t.screen->isMyTeam(p));
        QCOMPARE(sheet->myPanel->rowLabels.size(), 6);
        // JOGAR NOVAMENTE: the sheet goes and the server is asked for a new match.
        t.fake.clearCalls();
        emit sheet->playAgainButton->triggered();
        QVERIFY(!t.screen->gameOverPopup);
        QCOMPARE(t.fake.callsOf("reStart").size(), 1);
    }

    // A points-match hand end: the sheet without "JOGAR NOVAMENTE", the accumulated
    // scores, and the next hand asked for 8 s later.
    void handEndOfAPointsMatch()
    {
        Table t;
        t.fake.clearCalls();
        t.screen->notifyEvent(makeEvent(QVariantMap{{"eventType", "gameOverMissingPoints"}, {"playerName", "ana"},
                                     {"winner", "ana"}, {"winnerPartner", ""}, {"totalPlayerPoints", 700},
                                     {"totalOpponentPoints", 300}, {"winnerScoreBoard", board(200, 0, 60, 100, 0, 0)},
                                     {"loserScoreBoard", board(0, 0, 30, 0, -100, -40)}}));
        auto *sheet = qobject_cast<GameOverPopup *>(t.screen->gameOverPopup.data());
        QVERIFY(sheet && sheet->isMissingPoints);
        QVERIFY(!sheet->playAgainButton->isVisible());
        // Stops one millisecond short of the 8 s, so the next step of 1 ms pins the exact moment
        // of the request.
        t.env.vs->advance(7999);
        QVERIFY(t.fake.callsOf("playAgain").isEmpty());
        t.env.vs->advance(1);
        QCOMPARE(t.fake.callsOf("playAgain").size(), 1);
    }

    // Offline the drawing step reminds the player after 6.5 s (once he has drawn before),
    // the stock glows, the local bar runs with no end, and drawing ends all of it.
    void reminderAndGlowsOffline()
    {
        Table t;
        // Marks the player as having drawn before; the reminder depends on it.
        SharedObjectManager::setData("tutorialBuyCard", true);
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        QVERIFY(t.screen->mount->glow()->isVisible());
        QVERIFY(t.screen->turnBarS->isRunning());
        // Clears what the start of the step may have shown, so that any text found afterwards is
        // the reminder.
        t.screen->lastMessage.clear();
        // 6499 ms without a message and 1 ms more with it place the reminder at exactly 6.5 s.
        t.env.vs->advance(6499);
        QVERIFY(t.screen->lastMessage.isEmpty());
        t.env.vs->advance(1);
        QCOMPARE(t.screen->lastMessage, QString("Compre do monte ou do lixo"));
        QVERIFY(t.screen->_autoCloseMyTurnMessage);
        t.fake.clearCalls();
        // Gives the draw an empty handler, so that this tap brings no new deal that would change
        // the step.
        t.fake.onCall("simulateServerSort", [](const QVariantList &) {});
        emit t.screen->mount->tapped();
        // The second argument is the one a dead pile request fills with a name such as "dead1"; a
        // draw from the stock leaves it as an invalid QVariant.
        QCOMPARE(t.fake.callsOf("simulateServerSort").first().args.mid(0, 3), (QVariantList{1, QVariant(), false}));
        // (The scripted table answers any draw with a new deal; the step is set as the draw would.)
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        QVERIFY(!t.screen->_autoCloseMyTurnMessage);
        QVERIFY(!t.screen->mount->glow()->isVisible());
        // Nothing plays by itself offline.
        t.fake.clearCalls();
        // Two minutes without a move, to show that no discard is made in the player's place.
        t.env.vs->advance(120000);
        QVERIFY(t.fake.callsOf("cardToGarbage").isEmpty());
    }

    // Dragging a hand card further than a card's width warns, outside another's turn.
    void dragWarning_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("warned");
        // The limit, a card's width, lies between the 40 and the 60 of these rows. The last row
        // repeats the long drag to show that the step alone can suppress the warning.
        QTest::newRow("drag on his turn") << "putGameOrDiscard" << 60.0 << true;
        QTest::newRow("short move") << "putGameOrDiscard" << 40.0 << false;
        QTest::newRow("drag on another's turn") << "notYourTurn" << 60.0 << false;
    }
    void dragWarning()
    {
        QFETCH(QString, step);
        QFETCH(double, distance);
        QFETCH(bool, warned);
        Table t;
        t.screen->setCurrentGameStep(step);
        t.screen->lastMessage.clear();
        Card *c = t.hand().first();
        // The drag is made of its two ends only, 100 to 160 for a distance of 60. Both events live
        // on the stack, so the receivers can use them just while the signal is being emitted.
        TouchEvent began;
        began.phase = TouchEvent::Began;
        began.scenePos = QPointF(100, 700);
        emit c->touched(&began);
        TouchEvent ended;
        ended.phase = TouchEvent::Ended;
        ended.scenePos = QPointF(100 + distance, 700);
        emit c->touched(&ended);
        QCOMPARE(t.screen->lastMessage == "Não arraste, clique", warned);
    }

    // Dead piles taken: by an opponent, then by the stock.
    void deadPilesTaken()
    {
        Table t;
        const QString opp = t.opponent();
        t.screen->notifyEvent(makeEvent(QVariantMap{{"eventType", "dead1Bought"}, {"playerName", opp}}));
        QCOMPARE(t.screen->lastMessage, opp + " comprou o morto");
        // The number of the dead pile that is next to be taken: 2 after the first has gone, 0 once
        // none is left.
        QCOMPARE(t.screen->currentDead, 2);
        QVERIFY(!t.screen->dead1->isVisible());
        QVERIFY(t.screen->dead1Ball->isVisible());
        QCOMPARE(t.screen->cardHandler->cards.value(opp).size(), 11);
        // The stock takes part as a buyer under its own name, so it also enters deadBuyers
        // although no player of that name exists.
        t.screen->notifyEvent(makeEvent(QVariantMap{{"eventType", "dead2Bought"}, {"playerName", "O MONTE"}}));
        QCOMPARE(t.screen->lastMessage, QString("O MONTE comprou o morto"));
        QCOMPARE(t.screen->currentDead, 0);
        QCOMPARE(t.screen->deadBuyers, (QStringList{opp, "O MONTE"}));
        // The second pile is checked only after time has passed, since its cards first have to
        // travel to the stock.
        t.env.vs->advance(2000);
        QVERIFY(!t.screen->dead2->isVisible());
        // The eleven cards of the dead pile are now the stock, and its label must count them.
        QCOMPARE(t.screen->mount->countLabel()->text(), QString("11"));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source and
// not in a header.
QTEST_MAIN(tst_TableTurn)
#include "tst_TableTurn.moc"
