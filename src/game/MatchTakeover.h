#pragma once

#include "rules/ICard.h"

#include <QStringList>
#include <memory>

class GameBuracoScreen;
class LocalServer;
class Player;

// The offline takeover of a match whose room connection closed: a new offline server
// is given the match as the table screen knows it and the other players become robots
// under their own names, so that the player goes on offline.
//
// - A full table with a hand running is rebuilt: the discard pile, both sides' melds,
//   the local hand and the cards others took from the pile are placed as seen; the
//   hidden hands, the dead piles still on the table and the stock are dealt from the
//   rest of the deck, shuffled; the turn goes on where it was. First, a move that the
//   room left half told is settled (a top card another player held alone goes back on
//   the pile, the rest of a pile he justified comes to him; the others' hands of a deal
//   that only the local hand showed of are shown), and stock cards asked for and never
//   come are drawn offline.
// - A full table with no hand running (the result sheet is up, or the start countdown
//   runs) gets its players and robots without cards, and the usual start follows
//   (offline, this client deals).
// - A table not yet full, or one whose seats cannot be placed, starts afresh: the local
//   player alone at "N", robots in the other seats 200 ms later.
// The totals of a points match are carried over. Whatever the rebuild cannot place (a
// code off the deck, a card seen twice, an unknown seat) is logged and skipped.
class MatchTakeover
{
public:
    static constexpr int COMPLETE_WITH_ROBOTS_DELAY_MS = 200;

    explicit MatchTakeover(GameBuracoScreen *screen) : m_screen(screen) {}

    // Decides between the takeovers; nothing when the match is offline already.
    void verifySmoothDisconnection();
    // Seats the robots of a table restarted offline.
    void completeWithRobots();
    void localServerTakesOverStartedGame();

    // The first unseen card of that code, taken out of list; nullptr when none is left.
    static ICard *removeCardWithCardNameFromVector(const QString &code, CardList &list);
    // The discard pile, bottom first, taken from the unseen cards.
    CardList getCurrenCarbageCardsToSmoothDisconnect();
    // A player's hand for the offline server: the codes the table shows, then unseen
    // cards from the end of the list up to the size shown.
    CardList getPlayerCardsToSmoothDisconnect(const std::shared_ptr<Player> &player);

    // The unseen cards while the rebuild runs; the offline server's stock after it.
    CardList unknowCards;

private:
    // The cards of these codes taken from the unseen ones, in order; what cannot be
    // placed is logged and skipped.
    CardList convertArrayCardToLocalServerCard(const QStringList &codes, const QString &what);
    void restartWithLocalPlayerAlone(LocalServer *server);
    void seatPlayersAndRobots(LocalServer *server, bool withHands);
    void resumeTurn(LocalServer *server);
    // The local hand is dealt and the others' never showed: they are shown now.
    void showTheOthersDeal();
    // The stock cards the local player asked for in this turn and never got.
    void drawAwaitedCards(LocalServer *server, const QString &me);
    void seedAccumulatedPoints(LocalServer *server);
    bool seatsArePlaceable() const;
    bool handIsRunning() const;
    std::shared_ptr<Player> playerShownAt(const QString &rotatedSeat) const;

    GameBuracoScreen *m_screen;
    // The cards of the codes shown in the other players' hands, out of the unseen ones.
    CardList m_knownPlaced;
    // The cards of the local hand, placed before anything else.
    CardList m_ownPlaced;
};
