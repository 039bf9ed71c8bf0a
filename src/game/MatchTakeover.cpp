/*
 * Carries a table whose room connection ended over to the offline server in this process.
 * verifySmoothDisconnection starts that server and takes one of three ways: rebuild the running
 * hand, seat the same players for a new hand, or restart with the local player and robots. The
 * rebuild uses unknowCards as one shared pool: shown cards are taken out first (own hand, discard
 * pile, melds, other hands), then hidden cards, dead piles and stock are filled from the rest. The
 * order of these steps therefore matters. Calls into the screen may end it, hence the QPointer
 * checks.
 */
#include "game/MatchTakeover.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/Utils.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/UserAccount.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/MeldRules.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/PlayerInfo.h"

#include <QPointer>
#include <QSet>

namespace {
void log(const QString &text)
{
    Debug::print(QStringLiteral("GameBuracoScreen takeover: ") + text);
}

// A null player and one without an account both give an empty name, which seatsArePlaceable
// refuses.
QString nameOf(const std::shared_ptr<Player> &p)
{
    return p && p->getUserObj() ? p->getUserObjName() : QString();
}

QStringList codesOf(const QList<Card *> &cards)
{
    QStringList out;
    for (const Card *c : cards)
        if (c)
            out << c->cardName();
    return out;
}

// A player record of the offline server for a player of the table.
QVariantMap recordOf(const std::shared_ptr<Player> &p, bool robot)
{
    // The inserts below replace values of the same keys in the player's own record, so the name,
    // seat and robot flag are those of this table.
    QVariantMap r = p->getAsObject();
    r.insert(QStringLiteral("name"), nameOf(p));
    r.insert(QStringLiteral("gameRotatedLocale"), p->getGameLocale());
    r.insert(QStringLiteral("isRobot"), robot);
    return r;
}

const QSet<QString> kSeatLetters = {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("O")};
} // namespace

// Takes out the first match only, so where a code exists twice each call uses up one copy. The
// pointer leaves the list and belongs to the caller's list from then on; null means no copy is
// left.
ICard *MatchTakeover::removeCardWithCardNameFromVector(const QString &code, CardList &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->getAsString() == code)
            return list.takeAt(i);
    return nullptr;
}

// Moves cards from the pool to the result, so no card can lie in two places. If the pool has two
// copies of a code and three are asked for, two are returned and the third is logged and skipped.
// The result may thus be shorter than the codes.
CardList MatchTakeover::convertArrayCardToLocalServerCard(const QStringList &codes, const QString &what)
{
    CardList out;
    for (const QString &code : codes) {
        if (ICard *c = removeCardWithCardNameFromVector(code, unknowCards))
            out << c;
        else
            log(QStringLiteral("%1: card \"%2\" is off the deck or seen twice; skipped").arg(what, code.left(8)));
    }
    return out;
}

// Looks the player up by the seat as drawn on this screen, which is not the seat letter kept in
// his record.
std::shared_ptr<Player> MatchTakeover::playerShownAt(const QString &rotatedSeat) const
{
    PlayerInfo *w = m_screen->getPlayerInfoByLocale(rotatedSeat);
    return w ? w->getPlayer() : nullptr;
}

bool MatchTakeover::seatsArePlaceable() const
{
    // Names are the keys of the server's hands and melds, so two equal names would share one
    // entry. MOUNT_NAME is refused because the list of dead-pile takers uses it for an entry that
    // is no player.
    QSet<QString> seats, names;
    for (const auto &p : m_screen->players) {
        const QString name = nameOf(p);
        if (!p || name.isEmpty() || !kSeatLetters.contains(p->getGameLocale()) || seats.contains(p->getGameLocale())
            || names.contains(name) || name == LocalServer::MOUNT_NAME) {
            log(QStringLiteral("the seat of \"%1\" cannot be placed").arg(name.left(32)));
            return false;
        }
        seats.insert(p->getGameLocale());
        names.insert(name);
    }
    if (!Global::player || !names.contains(nameOf(Global::player))) {
        log(QStringLiteral("the local player is not seated"));
        return false;
    }
    return true;
}

// A started flag alone is not enough: at least one seat must hold cards or one meld must lie on
// the table.
bool MatchTakeover::handIsRunning() const
{
    const GameBuracoScreen &s = *m_screen;
    if (!s._gameStarted || s.gameOverPopup || !s.cardHandler)
        return false;
    // A deal asked for whose cards never came: no hand to go on with.
    for (const auto &p : s.players)
        if (!s.cardHandler->cards.value(nameOf(p)).isEmpty())
            return true;
    return !s.cardHandler->myGames().isEmpty() || !s.cardHandler->opponentGames().isEmpty();
}

// Order of the work: stop the automatic plays, start the server, make sure the local player is
// seated, check the seats, hand over the table record, then choose the way on. A second call
// returns at once, because a local server exists by then.
void MatchTakeover::verifySmoothDisconnection()
{
    // Offline already (from the start, or taken over before).
    if (Global::localServer || m_screen->isOffline())
        return;
    GameBuracoScreen *screen = m_screen;
    QPointer<GameBuracoScreen> self(screen);
    screen->automaticPlays.cancel();
    screen->offlineBySmoothDisconnection = true;
    OfflineServerAccess::instance()->startOffline();
    // Read only after startOffline, which is what sets it.
    LocalServer *server = Global::localServer;
    if (!server) {
        log(QStringLiteral("no offline server could be made"));
        return;
    }
    // The player's own record, when the table never named him.
    if (Global::player && !screen->getPlayerByName(nameOf(Global::player)))
        screen->addPlayer(Global::player, true);
    if (!self)
        return;
    const int max = screen->maxPlayers();
    // Each seat must be taken and a table record must exist. Three players at a table for four
    // lead to the restart instead.
    const bool full = int(screen->players.size()) == max && screen->gameObject;
    if (!full || !seatsArePlaceable()) {
        restartWithLocalPlayerAlone(server);
        return;
    }
    // The type is corrected before the record reaches the server, because the rebuild relies on
    // the server's game type and rules.
    if (screen->gameObject->getType() != screen->gameLetter()) {
        log(QStringLiteral("the table record's game \"%1\" is not this table's; \"%2\" played")
                .arg(screen->gameObject->getType().left(8), screen->gameLetter()));
        screen->gameObject->setType(screen->gameLetter());
    }
    server->setGameObject(screen->gameObject);
    if (handIsRunning()) {
        localServerTakesOverStartedGame();
        return;
    }
    // No hand running: the players and robots without cards, then the usual start.
    Scheduler::stop(screen->timerToPlayAgain);
    // The id is zeroed along with the stop, so nothing later takes it for a timer still waiting.
    screen->timerToPlayAgain = 0;
    seatPlayersAndRobots(server, false);
    seedAccumulatedPoints(server);
    screen->stopCountdown();
    // Cleared so that the usual start check sees a table with no hand begun.
    screen->_gameStarted = false;
    screen->verifyIfCanStartGame();
}

// Gives up the hand and the seating but keeps the table's name and points limit. Screen and server
// receive the same new record object, so a change made through one is seen by the other.
void MatchTakeover::restartWithLocalPlayerAlone(LocalServer *server)
{
    GameBuracoScreen *screen = m_screen;
    QPointer<GameBuracoScreen> self(screen);
    const int max = screen->maxPlayers();
    // A record of the table with only the local player to come: robots sit on the
    // seats it shows free.
    auto table = std::make_shared<GameObjectTO>();
    if (screen->gameObject) {
        table->setName(screen->gameObject->getName());
        table->setUseMaxPoints(screen->gameObject->isUseMaxPoints());
        table->setMaxPoints(screen->gameObject->getMaxPoints());
    } else {
        table->setName(LocalServer::TABLE_NAME);
    }
    table->setType(screen->gameLetter());
    table->setMaxPlayers(max);
    screen->setGameObject(table);
    server->setGameObject(table);
    Scheduler::stop(screen->timerToPlayAgain);
    screen->timerToPlayAgain = 0;
    screen->stopCountdown();
    screen->_gameStarted = false;
    // The first player is removed again and again until the list is empty; iterating over the list
    // while it shrinks would not work.
    while (!screen->players.isEmpty() && self)
        screen->removePlayer(screen->players.first(), false);
    if (!self)
        return;
    if (!Global::player || !Global::player->getUserObj()) {
        log(QStringLiteral("no local player to seat"));
        return;
    }
    server->addPlayer(Global::player->getUserObj()->getAsObject(), QStringLiteral("N"));
    if (!self)
        return;
    // The robots come after a delay, so completeWithRobots reads Global::localServer afresh
    // instead of keeping the pointer used here.
    Scheduler::after(screen, COMPLETE_WITH_ROBOTS_DELAY_MS, [this] { completeWithRobots(); });
}

void MatchTakeover::completeWithRobots()
{
    LocalServer *server = Global::localServer;
    if (!server)
        return;
    // One seat is the local player's: a table for four gets three robots, a table for two gets
    // one. The loop stops if the server is replaced meanwhile.
    const int robots = m_screen->maxPlayers() - 1;
    for (int i = 0; i < robots && Global::localServer == server; ++i)
        server->addRobot(true);
}

// The player records go to the server before any robot is made. Everybody but the local player is
// marked as a robot, also those who were people in the room.
void MatchTakeover::seatPlayersAndRobots(LocalServer *server, bool withHands)
{
    const QString me = nameOf(Global::player);
    QVariantMap human = recordOf(Global::player, false);
    server->setHumanPlayer(human);
    QList<QVariantMap> records;
    for (const auto &p : m_screen->players)
        records << recordOf(p, nameOf(p) != me);
    server->setPlayers(records);
    for (const auto &p : m_screen->players) {
        const QString name = nameOf(p);
        // Stays null when no hand is running, and the robot is then made without cards.
        LocalServer::Hand hand;
        if (withHands) {
            // The server's table of hands and the robot receive the same shared list, so both see
            // each card drawn or played.
            hand = std::make_shared<CardList>(getPlayerCardsToSmoothDisconnect(p));
            server->playersCards().insert(name, hand);
        }
        if (name != me)
            server->addRobotFor(name, hand);
    }
}

// Must run after the local hand has left the pool and before hidden cards are filled in, or a card
// lying on the pile could be dealt again.
CardList MatchTakeover::getCurrenCarbageCardsToSmoothDisconnect()
{
    return convertArrayCardToLocalServerCard(codesOf(m_screen->cardHandler->garbage), QStringLiteral("discard pile"));
}

// Known cards come from the lists set aside earlier, not from the pool, which they have already
// left. A hand shown as eleven cards with two known codes gets those two and nine from the pool. A
// known code that was skipped earlier is made up the same way, so the hand keeps its size while
// the pool lasts.
CardList MatchTakeover::getPlayerCardsToSmoothDisconnect(const std::shared_ptr<Player> &player)
{
    const QList<Card *> shown = m_screen->cardHandler->cards.value(nameOf(player));
    QStringList known;
    for (const QString &code : codesOf(shown))
        if (code != QLatin1String("XX"))
            known << code;
    // The known codes left the unseen cards before any hand was completed.
    CardList &placed = player == Global::player || nameOf(player) == nameOf(Global::player) ? m_ownPlaced : m_knownPlaced;
    CardList hand;
    for (const QString &code : known)
        if (ICard *c = removeCardWithCardNameFromVector(code, placed))
            hand << c;
    const int size = int(qMin<qsizetype>(shown.size(), GameBuracoScreen::MAX_CARDS));
    // The pool was shuffled, so taking from its end gives random cards and is cheap.
    while (hand.size() < size && !unknowCards.isEmpty())
        hand << unknowCards.takeLast();
    if (hand.size() < size)
        log(QStringLiteral("the hand of %1 stays short: %2 of %3 cards").arg(nameOf(player)).arg(hand.size()).arg(size));
    return hand;
}

// Applies only to games played up to a points limit. Partners each get the full total of their
// side, not a share.
void MatchTakeover::seedAccumulatedPoints(LocalServer *server)
{
    if (!m_screen->gameObject || !m_screen->gameObject->isUseMaxPoints())
        return;
    QHash<QString, int> totals;
    for (const auto &p : m_screen->players)
        totals.insert(nameOf(p), m_screen->isMyTeam(p) ? m_screen->myAccumulatedPoints : m_screen->opponentAccumulatedPoints);
    server->setCurrentAccumulatedPoints(totals);
}

// Rebuilds the hand on the server from what the screen shows. Each step takes its cards out of the
// pool, and the stock is simply what remains at the end, so a step moved up or down changes which
// cards are still free.
void MatchTakeover::localServerTakesOverStartedGame()
{
    GameBuracoScreen *screen = m_screen;
    QPointer<GameBuracoScreen> self(screen);
    LocalServer *server = Global::localServer;
    const bool four = screen->maxPlayers() == 4;
    const QString me = nameOf(Global::player);
    const MeldRules &rules = server->rules();

    // What the room left half told is settled first, so that every card has its place.
    screen->settleBeforeTakeover();
    // Settling may end the screen or replace the server; rules is a reference into that server and
    // must not be used after such a change.
    if (!self || Global::localServer != server)
        return;
    showTheOthersDeal();

    // 1. The unseen cards: the whole deck, shuffled.
    unknowCards.clear();
    for (const QString &code : server->getAllCards())
        if (ICard *c = server->makeCard(code))
            unknowCards << c;
    // The only shuffle of the rebuild: hidden hands, dead piles and stock are later cut from this
    // order.
    Utils::shuffleVector(unknowCards);

    // The local hand first: the player goes on with exactly the cards he holds, even
    // when what the table was shown elsewhere does not add up with them.
    m_ownPlaced = convertArrayCardToLocalServerCard(codesOf(screen->cardHandler->cards.value(me)),
                                                      QStringLiteral("own hand"));

    // 3. The discard pile.
    server->setGarbageCards(getCurrenCarbageCardsToSmoothDisconnect());

    // 4-7. Both sides' melds (a Tranca red 3 counts with its side's canasta state).
    const bool tranca = server->gameType() == GameType::Tranca;
    // Reads the cards on the screen, not the converted ones, so a card skipped in conversion does
    // not change the side's canasta state.
    auto sideHasCanasta = [](const QList<CardGame *> &games) {
        QList<CardList> side;
        for (CardGame *g : games) {
            CardList l;
            for (Card *c : g->gameCards())
                l << c;
            side << l;
        }
        return TrancaRule::hasAnyCanasta(side);
    };
    // Turns the melds of one side into server melds and works out their points and canasta flags
    // afresh. A meld none of whose cards could be placed is left out.
    auto meldsOf = [&](const QList<CardGame *> &games, const QString &locale, const QString &what) {
        auto list = std::make_shared<LocalServer::MeldList>();
        for (CardGame *g : games) {
            CardList cards = convertArrayCardToLocalServerCard(codesOf(g->gameCards()), what);
            if (cards.isEmpty())
                continue;
            auto meld = std::make_shared<LocalServerCardGame>(g->cardGameId, locale);
            meld->setCards(cards);
            // Each rule call gets a fresh copy, so a reordering done by one reaches neither the
            // stored meld nor the next call.
            CardList copy = cards;
            meld->setCardGamePoints(tranca ? TrancaScoreUtils::calculateTotalWithRed3Points(copy, sideHasCanasta(games))
                                           : rules.calculateTotal(copy));
            copy = cards;
            meld->setCanastra(rules.isCanasta(copy));
            copy = cards;
            meld->setCleanCanastra(rules.isCleanCanasta(copy));
            list->append(meld);
        }
        return list;
    };
    // At a table for four the partner's entry points to this same list, so a meld laid by either
    // is at once a meld of both. The opponents share theirs likewise.
    const auto mine = meldsOf(screen->cardHandler->myGames(), Global::player->getGameLocale(), QStringLiteral("our melds"));
    server->tableCards().insert(me, mine);
    QList<std::shared_ptr<Player>> opponents;
    if (four) {
        if (auto partner = playerShownAt(QStringLiteral("N")))
            server->tableCards().insert(nameOf(partner), mine);
        for (const QString &s : {QStringLiteral("L"), QStringLiteral("O")})
            if (auto p = playerShownAt(s))
                opponents << p;
    } else if (auto p = playerShownAt(QStringLiteral("N"))) {
        opponents << p;
    }
    // With no opponent found on the screen, the melds still need a seat, and N is used.
    const QString opponentLocale = opponents.isEmpty() ? QStringLiteral("N") : opponents.first()->getGameLocale();
    const auto theirs = meldsOf(screen->cardHandler->opponentGames(), opponentLocale, QStringLiteral("their melds"));
    for (const auto &p : opponents)
        server->tableCards().insert(nameOf(p), theirs);

    // 8. Every code shown in a hand leaves the unseen cards before any hand is completed.
    m_knownPlaced.clear();
    for (const auto &p : screen->players) {
        if (nameOf(p) == me)
            continue;
        // The placeholder XX is dropped here because it names no card. Codes are converted one at
        // a time and gathered in one list for all the other players.
        for (const QString &code : codesOf(screen->cardHandler->cards.value(nameOf(p))))
            if (code != QLatin1String("XX"))
                m_knownPlaced << convertArrayCardToLocalServerCard({code}, QStringLiteral("hand of ") + nameOf(p));
    }

    // 9. Players, hands and robots.
    seatPlayersAndRobots(server, true);

    // 10. The dead piles still on the table.
    int dead = screen->currentDead;
    if (dead < 0 || dead > 2) {
        log(QStringLiteral("dead pile number %1 is none; no dead piles kept").arg(dead));
        dead = 0;
    }
    // Number 1 keeps DEAD_CARDS cards, 2 keeps DEAD_PILE_SIZE, 0 keeps none.
    const int deadCount = dead == 1 ? LocalServer::DEAD_CARDS : dead == 2 ? LocalServer::DEAD_PILE_SIZE : 0;
    if (unknowCards.size() < deadCount)
        log(QStringLiteral("the dead piles stay short: %1 cards left").arg(unknowCards.size()));
    server->setDeadCards(unknowCards.mid(0, deadCount));
    // Bounded by what is left: if eleven cards are wanted and seven remain, mid gives seven, seven
    // are removed and the stock starts empty.
    unknowCards.remove(0, qMin<qsizetype>(deadCount, unknowCards.size()));

    // 11. The dead-pile takers the table knows of.
    QStringList buyers;
    for (const QString &b : screen->deadBuyers)
        if (b == LocalServer::MOUNT_NAME || screen->getPlayerByName(b))
            buyers << b;
        else
            log(QStringLiteral("dead-pile taker \"%1\" is not seated; skipped").arg(b.left(32)));
    server->setDeadBuyers(buyers);

    // 12. The stock.
    server->setMountCards(unknowCards);
    seedAccumulatedPoints(server);
    resumeTurn(server);
}

// Acts only on the state right after a deal: nobody on turn, cards in the local hand, none in the
// others, an empty discard pile and no melds. Without it the other seats would be rebuilt with
// empty hands.
void MatchTakeover::showTheOthersDeal()
{
    GameBuracoScreen &s = *m_screen;
    const QString me = nameOf(Global::player);
    if (!s.currentPlayerOnTurn.isEmpty() || s.cardHandler->cards.value(me).isEmpty() || !s.cardHandler->garbage.isEmpty()
        || !s.cardHandler->myGames().isEmpty() || !s.cardHandler->opponentGames().isEmpty())
        return;
    for (const auto &p : s.players)
        if (nameOf(p) != me && !s.cardHandler->cards.value(nameOf(p)).isEmpty())
            return;
    // The local hand came and the room closed before the others' hands were shown:
    // the deal gave every seat its hand at once.
    log(QStringLiteral("the other hands of the deal never showed; shown now"));
    s.distributeAllCards();
}

void MatchTakeover::drawAwaitedCards(LocalServer *server, const QString &me)
{
    // The count comes from the screen, so it is held between zero and MAX_CARDS before it drives
    // the loop.
    const int owed = qBound(0, m_screen->drawsAwaited(), GameBuracoScreen::MAX_CARDS);
    for (int i = 0; i < owed && Global::localServer == server; ++i) {
        log(QStringLiteral("a stock card asked for never came; drawn offline"));
        server->simulateServerSort(1, QString(), false, me);
    }
}

// Picks the turn up where it stopped: nobody named, another player on turn, the local player after
// his discard, waiting for his stock card, or in the middle of his play. In each case resumeHand
// comes first, so the server knows whose turn it is before a draw or a robot's move.
void MatchTakeover::resumeTurn(LocalServer *server)
{
    GameBuracoScreen *screen = m_screen;
    QPointer<GameBuracoScreen> self(screen);
    const QString me = nameOf(Global::player);
    QString onTurn = screen->currentPlayerOnTurn;
    if (!onTurn.isEmpty() && !screen->getPlayerByName(onTurn)) {
        log(QStringLiteral("player on turn \"%1\" is not seated").arg(onTurn.left(32)));
        // An unknown name is treated as no name, and the server draws who begins.
        onTurn.clear();
    }
    if (onTurn.isEmpty()) {
        // Dealt, but nobody named yet: the offline server draws who begins.
        const QString first = server->getNextPlayerToPlay().value(QStringLiteral("name")).toString();
        server->resumeHand(first);
        screen->nextPlayerToPlay(first);
        if (self && first != me)
            if (CanastaBaseRobot *robot = server->getRobot(first))
                robot->turnStart(false);
        return;
    }
    if (onTurn != me) {
        server->resumeHand(onTurn);
        // The argument is true when this player made the last draw, so the robot goes on from
        // there instead of drawing twice.
        if (CanastaBaseRobot *robot = server->getRobot(onTurn))
            robot->turnStart(screen->lastBuyer == onTurn);
        return;
    }
    const QString step = screen->currentGameStep();
    // The screen still names the local player although his step is over. The turn passes to the
    // seat shown at L with four players, or N with two.
    if (step == GameBuracoScreen::GAME_STEP_NOT_YOUR_TURN) {
        // He discarded; the naming of the next player never came.
        auto next = playerShownAt(screen->maxPlayers() == 4 ? QStringLiteral("L") : QStringLiteral("N"));
        const QString name = nameOf(next);
        // The turn is first given back to the local player so that cards he is still owed are
        // drawn for him; only then does it move to the next player.
        server->resumeHand(me);
        drawAwaitedCards(server, me);
        server->resumeHand(name);
        screen->nextPlayerToPlay(name);
        if (self)
            if (CanastaBaseRobot *robot = server->getRobot(name))
                robot->turnStart(false);
        return;
    }
    server->resumeHand(me);
    // The step has moved past drawing but the last buyer is somebody else, so exactly one stock
    // card is drawn for him here.
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD && screen->lastBuyer != me) {
        // His stock card was asked for and never came.
        server->simulateServerSort(1, QString(), false, me);
        return;
    }
    // Here his normal draw had arrived, and only further draws reported by the screen, such as
    // those for red 3s in Tranca, are made up.
    if (step == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD)
        drawAwaitedCards(server, me);
    // Checked last, since the connection may have ended just after a meld emptied his hand and
    // before the dead pile was taken.
    screen->verifyBuyDead();
}
