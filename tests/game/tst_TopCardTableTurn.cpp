// The local player's turn at the Buraco Fechado, Buraco STBL and Tranca tables against
// the scripted offline table: the held top card (taken, justified, put back, put back
// before an automatic draw, forgotten by a new hand), each game's checks and messages,
// Tranca's locked pile and its red-3 sequence with its timers.
#include "FakeOfflineServer.h"
#include "TableTestEnv.h"

#include "core/Config.h"
#include "core/SharedObjectManager.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "engine/Quad.h"
#include "game/GameBuracoFechadoScreen.h"
#include "game/GameBuracoSTBLScreen.h"
#include "game/GameTrancaScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/Mount.h"
#include "ui/GlowAnimation.h"

#include <QtTest>
#include <optional>

namespace {
// The opening hand that scriptTable deals to ana. It holds neither 3C nor 3O, the two red 3s, so
// the opening deal gives a Tranca table nothing to lay by itself. Tests that need particular cards
// replace this hand through hold().
const QStringList kHand = {"KC", "3E", "AC", "5P", "2O", "9E", "10C", "QE", "4O", "7P", "9C"};

// Reports the game as offline and turns starting, leaving and killing timers into no-ops, so the
// scripted server alone answers the screen and a test decides when things happen.
class TestOffline : public OfflineServerAccess
{
public:
    bool isOffline() const override { return true; }
    void startOffline() override {}
    void leaveTable(bool) override {}
    void killAllTimers() override {}
};

// One table per test row, with the local player seated as ana. Members are destroyed in reverse
// order after the destructor body has run, so env and fake must stay declared before the members
// that lean on them.
struct Table
{
    TableTestEnv env;
    FakeOfflineServer fake;
    // Optional so that the constructor can open the route after the pictures are loaded and the
    // destructor can close it at a chosen point. It is given the address of fake, which therefore
    // has to outlive it.
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    TestOffline offline;
    // A QPointer because a test may delete the screen itself, as the "leaving" row of red3Timers
    // does. It then turns null, which lets that test check for the screen and makes the delete in
    // the destructor harmless.
    QPointer<GameTopCardScreen> screen;
    // The stock as the scripted table deals it, one card a draw.
    QStringList stock;

    // Brings up a connected table with the opening deal behind it. The route, the game type and
    // the offline access are all set before a screen is built, because the screen works with that
    // global state.
    explicit Table(const QString &game, int players = 2) : env(480, 800, 1)
    {
        env.loadGeneratedPictures();
        route.emplace(&fake);
        Global::gameType = game;
        OfflineServerAccess::setInstance(&offline);
        SharedObjectManager::setData("partnerTutorial", true);
        CardHandler::currentSortPattern = "suit";
        fake.scriptTable("ana", players, kHand);
        // F and S pick the two Buraco screens and every other code builds the Tranca one, so
        // tranca() is meant for tables made with T.
        if (game == "F")
            screen = new GameBuracoFechadoScreen;
        else if (game == "S")
            screen = new GameBuracoSTBLScreen;
        else
            screen = new GameTrancaScreen;
        env.root()->addChild(screen);
        screen->connectGame(players, "batida");
        // Lets the connection and the opening deal play out first. Tests can then replace hands
        // and piles without late cards from the deal arriving on top of them.
        env.vs->advance(600);
        env.vs->advance(4000);
        // Answers an ordinary draw, one whose second argument is null, with the next card of
        // stock. A draw naming a dead pile, such as dead1, gets no cards here, and neither does a
        // draw from an empty stock, though both are still recorded. With stock {"6E"} the first
        // draw brings 6E and a second brings nothing.
        fake.onCall("simulateServerSort", [this](const QVariantList &a) {
            if (a.value(1).isNull() && !stock.isEmpty() && Global::server)
                Global::server->distributeCards(stock.takeFirst());
        });
        // Drops the calls made while connecting, so that moves() starts out empty for the test.
        fake.clearCalls();
    }
    // Takes down the screen first, then the globals it used, and closes the route last. The
    // globals outlive a Table, so whatever is left set here would leak into the next row.
    ~Table()
    {
        delete screen.data();
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        // The pointer is cleared after the delete because Global::server is shared by the whole
        // program, and the next Table would otherwise begin with a dangling one.
        if (Global::server) {
            delete Global::server;
            Global::server = nullptr;
        }
        route.reset();
        // Puts back a game type that none of these tables uses, so a later test does not inherit
        // F, S or T.
        Global::gameType = "B";
    }
    // Null when the screen is not a Tranca one, and also once the screen has been deleted; callers
    // use the result without checking it.
    GameTrancaScreen *tranca() const { return qobject_cast<GameTrancaScreen *>(screen.data()); }
    QList<Card *> hand() const { return screen->cardHandler->getMyCards(); }
    // The codes are sorted as text, so comparisons do not depend on how the hand is arranged on
    // screen. Expected lists must follow text order too, where 10C comes before 4E.
    QStringList handCodes() const
    {
        QStringList out;
        for (Card *c : hand())
            out << c->cardName();
        out.sort();
        return out;
    }
    // Replaces the whole local hand. The new cards go through the screen's own distribution, so
    // they count as an arrival: in Tranca, holding a red 3 arms the run that lays it, which
    // several tests rely on.
    void hold(const QStringList &codes)
    {
        for (Card *c : hand())
            delete c;
        // The list still points at the cards just deleted, so the entry has to go before anything
        // reads the hand again. The key must match the name given to scriptTable.
        screen->cardHandler->cards.remove("ana");
        // hold({}) stops here with an empty hand and no arrival, which is how tests clear the
        // opening deal.
        if (!codes.isEmpty())
            screen->distributeMyCards(codes);
    }
    // Makes the selection exactly these codes, whatever was selected before. It works through
    // taps, as a player would: a tap on a selected card unselects it, so the old selection is
    // tapped off before the new one is tapped on.
    void select(const QStringList &codes)
    {
        for (Card *c : hand())
            if (c->isSelected())
                emit c->tapped();
        // Each match uses up one entry, so a code asked for once selects one card even if the hand
        // holds two of it. A code that is not in the hand is passed over silently and simply stays
        // in this list.
        QStringList left = codes;
        for (Card *c : hand())
            if (left.removeOne(c->cardName()))
                emit c->tapped();
    }
    // The first player who is neither the local one nor on his team, or an empty name if there is
    // none.
    QString opponent() const
    {
        for (const auto &p : screen->players)
            if (!p->itsMe() && !screen->isMyTeam(p))
                return p->getUserObjName();
        return {};
    }
    // Builds the pile as a run of discards by the opponent. The last code ends on top: put({"5C",
    // "QP"}) leaves QP to be taken first and 5C under it.
    void put(const QStringList &pile)
    {
        const auto other = screen->getPlayerByName(opponent());
        // Gives the opponent one placeholder card for each discard to come, so that the discards
        // do not eat into the hand he was dealt.
        QList<Card *> cs;
        for (int i = 0; i < pile.size(); ++i)
            cs << new Card("XX", true);
        screen->cardHandler->distributeCardsToPlayer(other, cs, nullptr);
        for (const QString &c : pile)
            screen->insertCardToGarbage(c, other->getGameLocale(), other->getUserObjName(), false);
    }
    // A meld of the local side placed without a server call (as if laid before).
    void laid(const QStringList &codes)
    {
        // The cards must be in the hand and selected before the meld is inserted. Callers empty
        // the hand first, so that select() cannot pick an equal card that was already there.
        const QStringList before = handCodes();
        screen->distributeMyCards(codes);
        select(codes);
        // The meld takes the next id from the shared counter. This is why rows with a laid meld
        // extend number 10 and send a new meld as 11, while rows without one send their first new
        // meld as 10.
        screen->insertNewCardGame(codes.join(','), QString::number(CardGame::cardGameCounter),
                                  Global::player->getGameLocale());
        select({});
        Q_UNUSED(before);
    }
    // The server calls of the moves, with their telling arguments.
    QStringList moves() const
    {
        QStringList out;
        // Keeps five operations, in call order, and skips the rest. An equal list therefore proves
        // which moves were sent and in what order, but says nothing about other calls. A card put
        // back on the pile reads "discard:QP,back", and a request for eleven cards of a dead pile
        // reads "draw:11,dead1".
        for (const auto &c : fake.calls()) {
            const QVariantList &a = c.args;
            if (c.operation == "garbageToHandFirstCard")
                out << "first:" + a.value(0).toString();
            else if (c.operation == "garbageToHand")
                out << "rest:" + a.value(0).toStringList().join(',');
            else if (c.operation == "cardToGarbage")
                out << QString("discard:%1%2").arg(a.value(0).toString(), a.value(1).toBool() ? ",back" : "");
            else if (c.operation == "createCardGame")
                out << QString("meld:%1@%2").arg(a.value(0).toString(), a.value(1).toString());
            else if (c.operation == "simulateServerSort")
                out << "draw:" + QString::number(a.value(0).toInt()) + (a.value(1).isNull() ? "" : "," + a.value(1).toString());
        }
        return out;
    }
    // Plays a row's actions in order through the same signals a tap would send. "auto", "newHand"
    // and "handOver" act on the screen directly, since no tap stands for them.
    void run(const QStringList &actions)
    {
        // Time stands still between actions unless a "wait:" entry moves it, so timers armed by
        // one action are still pending at the next. QFAIL leaves this function and not the test
        // that called it; the failure is recorded and the test goes on to its comparisons.
        for (const QString &a : actions) {
            if (a == "pile")
                emit screen->clickGarbageQuad->tapped();
            else if (a == "stock")
                emit screen->mount->tapped();
            else if (a == "table")
                emit screen->clickTableQuad->tapped();
            else if (a == "meld" && screen->cardHandler->myGames().isEmpty())
                QFAIL("no meld to tap");
            else if (a == "meld")
                emit screen->cardHandler->myGames().first()->gameCards().first()->tapped();
            else if (a.startsWith("sel:"))
                select(a.mid(4).split(',', Qt::SkipEmptyParts));
            else if (a == "auto")
                screen->automaticBuyCard();
            else if (a == "newHand")
                screen->clearTable();
            else if (a == "handOver")
                screen->_gameStarted = false;
            else if (a.startsWith("wait:"))
                env.vs->advance(a.mid(5).toInt());
            else
                QFAIL(qPrintable("no such action " + a));
        }
    }
};

// Wraps a map as a server event that a test can hand straight to notifyEvent, without a call
// through the scripted server.
std::shared_ptr<EventObjectTO> makeEvent(const QVariantMap &m)
{
    return std::make_shared<EventObjectTO>(QVariant(m));
}
} // namespace

// Every test builds its own Table, so rows share no cards, melds or timers and can run alone or in
// any order.
class tst_TopCardTableTurn : public QObject
{
    Q_OBJECT
private slots:
    // The held top card, from the drawing step with the pile 5C, QP (QP on top) and the
    // hand JP, KP, 4E, 5E, 6E, 8P (the local side's meld 9P-10P-JP when asked).
    void heldCard_data()
    {
        // An empty "held" means that no card may be held at the end, which is checked. An empty
        // "message" means that the message is not checked at all.
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("withMeld");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("handSize");
        // Step names are spelled out here rather than taken from the screen's constants, so the
        // rows also pin their text.
        const QString buy = "buyCard", put = "putGameOrDiscard";
        const QString justify = "Você deve justificar a compra do lixo ou devolver a carta e comprar do monte";
        // Six cards and QP make seven. The step stays at drawing, because a take does not count as
        // the draw until the card is justified.
        QTest::newRow("take") << "S" << false << QStringList{"pile"} << QStringList{"first:QP"} << buy << "QP" << "" << 7;
        // While QP is held the stock is refused and no draw is sent, so the hand stays at seven.
        QTest::newRow("take, then the stock")
            << "F" << false << QStringList{"pile", "stock"} << QStringList{"first:QP"} << buy << "QP"
            << "Você ja comprou uma carta" << 7;
        // Putting QP back reopens the stock: six cards, plus QP, minus QP, plus the drawn 6E gives
        // seven.
        QTest::newRow("put back, then the stock")
            << "S" << false << QStringList{"pile", "sel:QP", "pile", "stock"}
            << QStringList{"first:QP", "discard:QP,back", "draw:1"} << put << "" << "" << 7;
        // Laying QP with JP and KP justifies the take, and then the rest of the pile follows: 6 +
        // 1 - 3 + 1 for 5C leaves five cards. The meld is sent in run order, not in the order of
        // selection.
        QTest::newRow("justified in a new meld")
            << "S" << false << QStringList{"pile", "sel:QP,JP,KP", "table"}
            << QStringList{"first:QP", "meld:JP,QP,KP@10", "rest:5C"} << put << "" << "" << 5;
        // Extending the meld sends just the added card with the id of the meld it joins. The hand
        // goes 6 + 1 - 1 + 1 for 5C, which is seven.
        QTest::newRow("justified alone in a meld")
            << "F" << true << QStringList{"pile", "sel:QP", "meld"} << QStringList{"first:QP", "meld:QP@10", "rest:5C"}
            << put << "" << "" << 7;
        QTest::newRow("T, justified alone in a meld")
            << "T" << true << QStringList{"pile", "sel:QP", "meld"} << QStringList{"first:QP", "meld:QP@10", "rest:5C"}
            << put << "" << "" << 7;
        // 4E, 5E and 6E would make a meld, but without QP they do not justify the take, so nothing
        // is sent and QP stays held.
        QTest::newRow("a meld without the held card")
            << "S" << false << QStringList{"pile", "sel:4E,5E,6E", "table"} << QStringList{"first:QP"} << buy << "QP"
            << justify << 7;
        // QP and KP would both fit after JP, yet the held card has to extend a meld by itself, so
        // the pair is refused.
        QTest::newRow("extension with the held card and another")
            << "S" << true << QStringList{"pile", "sel:QP,KP", "meld"} << QStringList{"first:QP"} << buy << "QP" << justify
            << 7;
        // 8P fits below 9P, so the refusal comes from the held card being left out and not from a
        // bad run.
        QTest::newRow("extension without the held card")
            << "T" << true << QStringList{"pile", "sel:8P", "meld"} << QStringList{"first:QP"} << buy << "QP" << justify << 7;
        QTest::newRow("discard of another card while held")
            << "T" << false << QStringList{"pile", "sel:4E", "pile"} << QStringList{"first:QP"} << buy << "QP" << justify << 7;
        // The number of selected cards is checked before the justification, which is why this
        // message differs from that of the row above.
        QTest::newRow("two cards to the pile while held")
            << "S" << false << QStringList{"pile", "sel:QP,4E", "pile"} << QStringList{"first:QP"} << buy << "QP"
            << "Selecione apenas uma carta para descartar" << 7;
        // The automatic draw ignores the selection: KP is selected, yet it is QP that goes back,
        // and it goes back before the draw is sent.
        QTest::newRow("automatic draw puts it back first")
            << "S" << false << QStringList{"pile", "sel:KP", "auto"} << QStringList{"first:QP", "discard:QP,back", "draw:1"}
            << put << "" << "Jogo comprou uma carta automaticamente" << 7;
        QTest::newRow("automatic draw, nothing held")
            << "T" << false << QStringList{"auto"} << QStringList{"draw:1"} << put << "" << "" << 7;
        // Were QP still remembered, the stock would refuse as in the second row. The new hand
        // starts empty, so the one drawn card is all it holds.
        QTest::newRow("a new hand forgets it") << "F" << false << QStringList{"pile", "newHand", "stock"}
                                               << QStringList{"first:QP", "draw:1"} << put << "" << "" << 1;
        QTest::newRow("pile tap once the hand is over")
            << "S" << false << QStringList{"handOver", "sel:4E", "pile"} << QStringList{} << buy << ""
            << "Você precisa comprar uma carta" << 6;
        QTest::newRow("table tap before drawing")
            << "F" << false << QStringList{"sel:4E,5E,6E", "table"} << QStringList{} << buy << ""
            << "Você precisa comprar uma carta" << 6;
    }
    void heldCard()
    {
        QFETCH(QString, game);
        QFETCH(bool, withMeld);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, moves);
        QFETCH(QString, step);
        QFETCH(QString, held);
        QFETCH(QString, message);
        QFETCH(int, handSize);
        Table t(game);
        // The opening hand goes before the meld is laid, and the row's own hand comes after it, so
        // the meld's cards are never mixed with the hand under test.
        t.hold({});
        if (withMeld)
            t.laid({"9P", "10P", "JP"});
        t.hold({"JP", "KP", "4E", "5E", "6E", "8P"});
        t.put({"5C", "QP"});
        t.stock = {"6E"};
        // The drawing step is set once the hand and the pile are in place, so it begins with the
        // cards the row describes.
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        // Calls and messages caused by the preparation are dropped here, leaving just those of the
        // row's actions for the comparisons.
        t.fake.clearCalls();
        t.screen->lastMessage.clear();
        t.run(actions);
        QCOMPARE(t.moves(), moves);
        QCOMPARE(t.screen->currentGameStep(), step);
        // Null once the card has been justified, put back or forgotten, which the next line reads
        // as an empty name.
        Card *h = t.screen->currentCardBoughtFromGarbage.data();
        QCOMPARE(h ? h->cardName() : QString(), held);
        if (h) {
            // Held: in the hand, selected... unless the play unselected it; framed in red.
            QVERIFY(t.hand().contains(h));
            QVERIFY(h->redFrame() && h->redFrame()->isVisible());
            // The held card has already left the pile, so 5C is alone there until the take is
            // justified.
            QCOMPARE(t.screen->cardHandler->garbage.size(), 1);
        }
        if (!message.isEmpty())
            QCOMPARE(t.screen->lastMessage, message);
        QCOMPARE(t.hand().size(), handSize);
        // No red frame is left on any card that is not held.
        for (Card *c : t.hand() + t.screen->cardHandler->garbage)
            if (c != h)
                QVERIFY(!c->redFrame() || !c->redFrame()->isVisible());
    }

    // A robot takes the pile's top card alone: it leaves the stack, face down in his hand.
    void anotherPlayerTakesTheTopCard()
    {
        Table t("S");
        t.put({"5C", "KP"});
        const QString opp = t.opponent();
        // Counted after put(), because that call both gives the opponent cards and makes him
        // discard them.
        const int before = int(t.screen->cardHandler->cards.value(opp).size());
        t.screen->clearGarbageFirstCard(opp);
        QCOMPARE(t.screen->cardHandler->garbage.size(), 1);
        QCOMPARE(t.screen->cardHandler->cards.value(opp).size(), before + 1);
        // The newest card is last in the list. Its name stays known to the table although it is
        // shown face down.
        Card *kp = t.screen->cardHandler->cards.value(opp).last();
        QVERIFY(kp->isClosed() && kp->cardName() == "KP" && !kp->isSelected());
        QCOMPARE(t.screen->lastBuyer, opp);
    }

    // Taking the top card of a one-card pile and laying it: nothing more is asked for.
    void oneCardPileJustified()
    {
        // Four cards plus QP, less the three that are laid, leave two in the hand.
        Table t("S");
        t.hold({"JP", "KP", "4E", "9O"});
        t.put({"QP"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        t.fake.clearCalls();
        t.run({"pile", "sel:QP,JP,KP", "table"});
        // No "rest:" entry follows the meld, because the pile is empty once QP has gone; the step
        // must move on without it.
        QCOMPARE(t.moves(), (QStringList{"first:QP", "meld:JP,QP,KP@10"}));
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        QCOMPARE(t.hand().size(), 2);
    }

    // Each game's checks: going out with a dirty canasta, with none, a lone red 3
    // (laid alone, its points by the side's canasta), extensions with a red 3, and the
    // dead pile asked for only when the held card's pile is gone too.
    void perGameChecks_data()
    {
        // The points and red3 columns are compared only when a meld was sent, so in refused rows
        // their 0 and false are just fillers.
        QTest::addColumn<QString>("game");
        QTest::addColumn<QStringList>("meld");
        QTest::addColumn<QStringList>("handCards");
        QTest::addColumn<bool>("deadTaken");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("red3");
        // Seven cards make a canasta. In the dirty ones 2E, from another suit, fills the place of
        // a natural card, where the clean one has 10C.
        const QStringList dirtyS = {"4C", "5C", "6C", "7C", "8C", "9C", "2E"};
        const QStringList cleanT = {"4C", "5C", "6C", "7C", "8C", "9C", "10C"};
        const QStringList dirtyT = {"4C", "5C", "6C", "7C", "8C", "9C", "2E"};
        const QString clean = "Você não pode bater sem uma canastra limpa";
        // Laying three of four cards leaves one to discard, and with the dead pile already taken
        // this counts as going out. STBL wants a clean canasta for that.
        QTest::newRow("S, out with a dirty canasta") << "S" << dirtyS << QStringList{"JE", "QE", "KE", "5O"} << true
                                                     << QStringList{"sel:JE,QE,KE", "table"} << QStringList{} << clean << 0 << false;
        // The same cards pass in Fechado, where a dirty canasta is enough. The meld is sent with
        // 30 points for its three cards.
        QTest::newRow("F, out with a dirty canasta") << "F" << dirtyS << QStringList{"JE", "QE", "KE", "5O"} << true
                                                     << QStringList{"sel:JE,QE,KE", "table"}
                                                     << QStringList{"meld:JE,QE,KE@11"} << "" << 30 << false;
        QTest::newRow("F, out with no canasta")
            << "F" << QStringList{"4C", "5C", "6C"} << QStringList{"JE", "QE", "KE", "5O"} << true
            << QStringList{"sel:JE,QE,KE", "table"} << QStringList{} << "Você não pode bater sem uma canastra" << 0 << false;
        // The same hand and melds as the row above pass, because the dead pile is still to be
        // taken and emptying the hand does not end it.
        QTest::newRow("F, a dead pile still to take")
            << "F" << QStringList{"4C", "5C", "6C"} << QStringList{"JE", "QE", "KE", "5O"} << false
            << QStringList{"sel:JE,QE,KE", "table"} << QStringList{"meld:JE,QE,KE@11"} << "" << 30 << false;
        QTest::newRow("S, invalid") << "S" << QStringList{} << QStringList{"JE", "QO", "KE", "5O"} << false
                                    << QStringList{"sel:JE,QO,KE", "table"} << QStringList{} << "Jogo inválido" << 0 << false;
        // The side's melds decide the points sent with a red 3: -90 while it has no canasta and
        // 110 once it has one, as the next row shows.
        QTest::newRow("T, red 3 without a canasta") << "T" << QStringList{"4C", "5C", "6C"} << QStringList{"3C", "9E", "5O"}
                                                    << false << QStringList{"sel:3C", "table"}
                                                    << QStringList{"meld:3C@11"} << "" << -90 << true;
        QTest::newRow("T, red 3 with a canasta") << "T" << cleanT << QStringList{"3O", "9E", "5O"} << false
                                                 << QStringList{"sel:3O", "table"} << QStringList{"meld:3O@11"} << "" << 110
                                                 << true;
        // A dirty canasta is enough to turn the points to 110, although going out in Tranca needs
        // a clean one.
        QTest::newRow("T, red 3 with a dirty canasta") << "T" << dirtyT << QStringList{"3O", "9E", "5O"} << false
                                                       << QStringList{"sel:3O", "table"} << QStringList{"meld:3O@11"} << ""
                                                       << 110 << true;
        // 3C would continue 4C, 5C, 6C downwards in its own suit and is still refused: a red 3 is
        // laid alone and never joins a meld.
        QTest::newRow("T, red 3 added to a meld") << "T" << QStringList{"4C", "5C", "6C"} << QStringList{"3C", "9E"} << false
                                                  << QStringList{"sel:3C", "meld"} << QStringList{} << "Jogo inválido" << 0
                                                  << false;
        // Laying the last card is going out, so the canasta rule applies even to a red 3.
        QTest::newRow("T, red 3 as the last card, no clean canasta")
            << "T" << dirtyT << QStringList{"3C"} << true << QStringList{"sel:3C", "table"} << QStringList{} << clean << 0
            << false;
        QTest::newRow("T, red 3 as the last card, a clean canasta")
            << "T" << cleanT << QStringList{"3C"} << true << QStringList{"sel:3C", "table"} << QStringList{"meld:3C@11"} << ""
            << 110 << true;
        QTest::newRow("T, a 3 in a run") << "T" << QStringList{} << QStringList{"3E", "4E", "5E", "9O"} << false
                                         << QStringList{"sel:3E,4E,5E", "table"} << QStringList{} << "Jogo inválido" << 0
                                         << false;
        QTest::newRow("T, out with a dirty canasta") << "T" << dirtyT << QStringList{"JE", "QE", "KE", "5O"} << true
                                                     << QStringList{"sel:JE,QE,KE", "table"} << QStringList{} << clean << 0
                                                     << false;
    }
    void perGameChecks()
    {
        QFETCH(QString, game);
        QFETCH(QStringList, meld);
        QFETCH(QStringList, handCards);
        QFETCH(bool, deadTaken);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, moves);
        QFETCH(QString, message);
        QFETCH(int, points);
        QFETCH(bool, red3);
        Table t(game);
        t.hold({});
        if (!meld.isEmpty())
            t.laid(meld);
        t.hold(handCards);
        // Lists ana as having taken a dead pile, so that emptying the hand now means going out.
        if (deadTaken)
            t.screen->deadBuyers << "ana";
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        t.fake.clearCalls();
        t.screen->lastMessage.clear();
        t.run(actions);
        QCOMPARE(t.moves(), moves);
        if (!message.isEmpty())
            QCOMPARE(t.screen->lastMessage, message);
        const auto calls = t.fake.callsOf("createCardGame");
        // Refused rows send no meld, and first() must not be called on an empty list.
        if (!calls.isEmpty()) {
            QCOMPARE(calls.first().args.value(2).toInt(), points);
            QCOMPARE(calls.first().args.value(5).toBool(), red3);
        }
    }

    // After a meld that empties the hand while a card is held, the dead pile is asked
    // for only when the pile under the held card is empty.
    void deadPileCountsThePile_data()
    {
        QTest::addColumn<QStringList>("pile");
        QTest::addColumn<QStringList>("moves");
        // The hand is empty after the meld, but 5C is about to come from the pile, so no dead pile
        // is asked for.
        QTest::newRow("cards under the held one")
            << QStringList{"5C", "QP"} << QStringList{"first:QP", "meld:JP,QP,KP@10", "rest:5C"};
        // Nothing lies under QP, so the hand would stay empty and eleven cards of the first dead
        // pile are requested in place of the rest of the pile.
        QTest::newRow("a one-card pile") << QStringList{"QP"} << QStringList{"first:QP", "meld:JP,QP,KP@10", "draw:11,dead1"};
    }
    void deadPileCountsThePile()
    {
        QFETCH(QStringList, pile);
        QFETCH(QStringList, moves);
        Table t("S");
        t.hold({"JP", "KP"});
        t.put(pile);
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        t.fake.clearCalls();
        t.run({"pile", "sel:QP,JP,KP", "table"});
        QCOMPARE(t.moves(), moves);
    }

    // The locked pile: a black 3 on top refuses the take, the reminder offers the
    // stock alone and only the stock glows; a red 3 on top is taken.
    void lockedPile_data()
    {
        QTest::addColumn<QStringList>("pile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<bool>("pileGlows");
        QTest::addColumn<QStringList>("moves");
        // The top card alone locks the pile; the 9O under 3P makes no difference.
        QTest::newRow("black 3 of clubs") << QStringList{"9O", "3P"} << "O Lixo está trancado" << "Compre do monte" << false
                                          << QStringList{};
        QTest::newRow("black 3 of spades") << QStringList{"3E"} << "O Lixo está trancado" << "Compre do monte" << false
                                           << QStringList{};
        // The other way round, a black 3 under another card does not lock the pile.
        QTest::newRow("covered black 3") << QStringList{"3P", "9O"} << "" << "Compre do monte ou do lixo" << true
                                         << QStringList{"first:9O"};
        QTest::newRow("red 3") << QStringList{"3C"} << "" << "Compre do monte ou do lixo" << true << QStringList{"first:3C"};
        // An empty pile has its own message, but the reminder and the glow treat it like a locked
        // one, since the stock is all that is left to draw from.
        QTest::newRow("empty") << QStringList{} << "Não tem cartas no lixo" << "Compre do monte" << false << QStringList{};
    }
    void lockedPile()
    {
        QFETCH(QStringList, pile);
        QFETCH(QString, message);
        QFETCH(QString, reminder);
        QFETCH(bool, pileGlows);
        QFETCH(QStringList, moves);
        Table t("T");
        SharedObjectManager::setData("tutorialBuyCard", true);
        t.hold({"KE", "KO", "4P"});
        t.put(pile);
        // last() needs a pile with cards in it, so the empty row skips this check.
        if (!pile.isEmpty())
            QCOMPARE(t.tranca()->pileLocked(), pile.last() == "3P" || pile.last() == "3E");
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        QVERIFY(t.screen->mount->glow()->isVisible());
        // The pile's glow may not exist at all, and a missing one counts as not glowing.
        QCOMPARE(t.screen->garbageGlow && t.screen->garbageGlow->isVisible(), pileGlows);
        t.screen->lastMessage.clear();
        t.env.vs->advance(6500);
        QCOMPARE(t.screen->lastMessage, reminder);
        // What happened while waiting for the reminder is dropped, so the checks below see the tap
        // on the pile alone.
        t.fake.clearCalls();
        t.screen->lastMessage.clear();
        t.run({"pile"});
        QCOMPARE(t.moves(), moves);
        QCOMPARE(t.screen->lastMessage, message);
        // This holds for the successful takes as well, because the card taken has not been
        // justified yet.
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_BUY_CARD);
    }

    // A red 3 drawn from the stock: laid alone 450 ms after it came (sent with isRed3),
    // replaced 450 ms later; a second red 3 is laid as that draw goes out, and replaced
    // in turn. The meld ids step by two. The selection is cleared by each run.
    void red3Sequence()
    {
        Table t("T");
        // Set before the hand is dealt, so that 3O arrives in the drawing step. It is then still
        // in the hand, waiting, when 3C is drawn later.
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        t.hold({"3O", "5P", "9E", "KC"});
        // The run this arrival armed finds the drawing step and does nothing.
        t.env.vs->advance(1000);
        QVERIFY(t.fake.callsOf("createCardGame").isEmpty());
        // The first draw brings the second red 3, and 7E and 8E are the replacements for the two.
        t.stock = {"3C", "7E", "8E"};
        t.fake.clearCalls();
        // The timeline is counted from here, so the 1000 ms already passed do not show in it.
        const qint64 t0 = t.env.vs->now();
        QStringList timeline;
        t.fake.onCall("createCardGame", [&](const QVariantList &a) {
            timeline << QString("%1 meld %2@%3 %4 %5")
                            .arg(t.env.vs->now() - t0)
                            .arg(a.value(0).toString(), a.value(1).toString())
                            .arg(a.value(2).toInt())
                            .arg(a.value(5).toBool() ? "true" : "false");
        });
        t.fake.onCall("simulateServerSort", [&](const QVariantList &a) {
            // The draw is logged before its card is dealt, because the arrival of a card can
            // itself set off further steps.
            timeline << QString("%1 draw %2").arg(t.env.vs->now() - t0).arg(a.value(0).toInt());
            if (!t.stock.isEmpty())
                Global::server->distributeCards(t.stock.takeFirst());
        });
        // Two ordinary cards are selected after the draw, so that the later check can tell whether
        // the run cleared the selection.
        t.run({"stock", "sel:9E,KC"});
        QCOMPARE(t.screen->cardHandler->getMySelectedCards().size(), 2);
        // One millisecond short of the 450 at which 3C is laid, which proves that nothing happens
        // early.
        t.env.vs->advance(449);
        QCOMPARE(timeline, (QStringList{"0 draw 1"}));
        t.env.vs->advance(3000);
        // 3C comes at 0 and is laid at 450. Its replacement is drawn at 900, the moment 3O is laid
        // as well, and the replacement for 3O follows at 1350.
        const QStringList expected = {"0 draw 1", "450 meld 3C@10 -90 true", "900 draw 1", "900 meld 3O@12 -90 true",
                                      "1350 draw 1"};
        // Joined into one string so that a failure prints the whole timeline and not just the
        // first entry that differs.
        QCOMPARE(timeline.join(" | "), expected.join(" | "));
        // Two melds at two ids each move the counter from 10 to 14.
        QCOMPARE(CardGame::cardGameCounter, 14);
        QCOMPARE(t.handCodes(), (QStringList{"5P", "7E", "8E", "9E", "KC"}));
        QVERIFY(t.screen->cardHandler->getMySelectedCards().isEmpty());
        QCOMPARE(t.screen->cardHandler->myGames().size(), 2);
        QCOMPARE(t.tranca()->owedReplacements(), 0);
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
    }

    // A red 3 taken as the pile's top card justifies the take alone: the rest of the
    // pile comes, the step moves on, and a replacement card is drawn.
    void red3TakenFromThePile()
    {
        Table t("T");
        t.hold({"9E", "KC"});
        t.put({"5C", "3O"});
        t.stock = {"7E"};
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        t.fake.clearCalls();
        // The wait is longer than the 450 ms before the replacement draw, which would otherwise be
        // missing from the moves.
        t.run({"pile", "sel:3O", "table", "wait:1000"});
        QCOMPARE(t.moves(), (QStringList{"first:3O", "meld:3O@10", "rest:5C", "draw:1"}));
        QCOMPARE(t.fake.callsOf("createCardGame").first().args.value(5).toBool(), true);
        QCOMPARE(t.screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        // 9E and KC stay, 3O comes and goes, 5C comes with the rest of the pile and 7E replaces
        // the red 3.
        QCOMPARE(t.handCodes(), (QStringList{"5C", "7E", "9E", "KC"}));
    }

    // Red 3s that come in another step wait for the next run of the meld step; the last
    // card of the hand is never laid by itself.
    void red3Waits_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("handCards");
        QTest::addColumn<bool>("laid");
        QTest::newRow("meld step") << "putGameOrDiscard" << QStringList{"3C", "9E"} << true;
        QTest::newRow("drawing step") << "buyCard" << QStringList{"3C", "9E"} << false;
        QTest::newRow("another's turn") << "notYourTurn" << QStringList{"3C", "9E"} << false;
        QTest::newRow("the last card") << "putGameOrDiscard" << QStringList{"3C"} << false;
    }
    void red3Waits()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, handCards);
        QFETCH(bool, laid);
        Table t("T");
        t.hold({});
        // Written straight to the field, bypassing the setter, so that whatever happens next is
        // due to the arrival of the cards and not to the change of step.
        t.screen->_currentGameStep = step;
        t.fake.clearCalls();
        // Dealt after the step is set, because the step in force when the run comes due decides
        // whether the red 3 is laid.
        t.hold(handCards);
        // Far longer than the 450 ms of a run, so a red 3 still in the hand has been left there
        // and is not merely late.
        t.env.vs->advance(2000);
        QCOMPARE(t.fake.callsOf("createCardGame").size(), laid ? 1 : 0);
        QCOMPARE(t.screen->cardHandler->myGames().size(), laid ? 1 : 0);
    }

    // The red-3 timers are the screen's: the end of a hand, a new hand and leaving the
    // table cancel a pending run and a pending replacement draw; a replacement owed in a
    // turn goes out before that turn's discard.
    void red3Timers_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("moves");
        // The baseline: if nothing intervenes, the owed draw goes out by its timer. The rows that
        // cancel it must end without this draw.
        QTest::newRow("the turn goes on") << "" << QStringList{"meld:3C@10", "draw:1"};
        QTest::newRow("hand end") << "gameOverMissingPoints" << QStringList{"meld:3C@10"};
        QTest::newRow("match end") << "gameOver" << QStringList{"meld:3C@10"};
        QTest::newRow("new hand") << "newHand" << QStringList{"meld:3C@10"};
        // The discard does not wait for the timer. The owed draw is sent first, so the replacement
        // still belongs to the turn that laid the red 3.
        QTest::newRow("discard at once") << "discard" << QStringList{"meld:3C@10", "draw:1", "discard:9E"};
        QTest::newRow("leaving") << "leave" << QStringList{"meld:3C@10"};
    }
    void red3Timers()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, moves);
        Table t("T");
        // Dealing 3C arms a run as well. No time passes before the test lays the card by hand, so
        // the run and the replacement draw are both pending when the row's event comes.
        t.hold({"3C", "9E", "KC"});
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        t.fake.clearCalls();
        t.run({"sel:3C", "table"});
        // Makes sure that a draw really is owed; without this the cancelling rows would pass with
        // nothing to cancel.
        QCOMPARE(t.tranca()->owedReplacements(), 1);
        if (then == "gameOver" || then == "gameOverMissingPoints")
            t.screen->notifyEvent(makeEvent({{"eventType", then}, {"playerName", t.opponent()}, {"winner", t.opponent()}}));
        else if (then == "newHand")
            t.screen->clearTable();
        else if (then == "discard")
            t.run({"sel:9E", "pile"});
        else if (then == "leave")
            delete t.screen.data();
        // In the "leaving" row the screen is already gone, and its timers must not act after it.
        if (t.screen) {
            // Another arrival arms a run; none of it may act once the hand is over.
            if (then != "")
                QCOMPARE(t.tranca()->owedReplacements(), 0);
        }
        // Well past the times of both timers, so a run or draw that had survived would show up in
        // the moves.
        t.env.vs->advance(5000);
        QCOMPARE(t.moves(), moves);
        if (t.screen) {
            QCOMPARE(t.tranca()->pendingRed3Runs(), 0);
        }
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its generated moc code has to be included
// after it for the test to link.
QTEST_MAIN(tst_TopCardTableTurn)
#include "tst_TopCardTableTurn.moc"
