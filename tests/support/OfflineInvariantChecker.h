#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "rules/ICard.h"

class LocalServer;

// The rules every offline table keeps, checked against the server's own state and
// against what the table is told:
// - every card of the deck (104 for "B"/"T", 108 for "F"/"S") is in exactly one place
//   (stock, dead piles, discard pile, a hand, a meld), all distinct objects;
// - the dead piles hold 22, 11 or 0 cards, with at most one taker per side;
// - after the deal every hand holds 11 cards;
// - while a hand runs exactly one seated player is in turn, none once it is over;
// - only valid melds lie on the table, their ids unique per side, and the points
//   declared on each equal the score table's;
// - exactly one end-of-hand event per hand, and no move is shown after it;
// - each board's total is the sum of its rows, the going-out bonus only on the ending
//   side's board, and partners' accumulated points are equal.
// With the robot rules on (robot tests), also:
// - a robot's hand is the server's own vector, and each robot turn started has ended
//   (in a discard, a going out or the end of the hand) when the callback returns;
// - after a Buraco Fechado, STBL or Tranca robot takes the pile, its top card is in a
//   meld (never left in the robot's hand);
// - no robot goes out without the canasta its game requires.
// Failures are collected as text (with where they were seen), never thrown.
class OfflineInvariantChecker
{
public:
    explicit OfflineInvariantChecker(LocalServer *server = nullptr) : m_server(server) {}

    void setServer(LocalServer *server) { m_server = server; }
    // A test that lays melds with deliberately wrong declared points turns this off.
    void setCheckDeclaredPoints(bool on) { m_checkDeclaredPoints = on; }
    void setCheckRobots(bool on) { m_checkRobots = on; }

    // The server's state as it is now.
    void checkState(const QString &where);
    // What the table is told, in order: an event record, or a client call by name
    // ("insertCardToGarbage", "insertNewCardGame", "clearGarbage",
    // "clearGarbageFirstCard", "distributeMyCards", "startGame", ...).
    void onEvent(const QVariantMap &event);
    void onClientCall(const QString &name);

    const QStringList &failures() const { return m_failures; }
    int handsEnded() const { return m_handsEnded; }
    void clear() { m_failures.clear(); }

private:
    void fail(const QString &where, const QString &what);
    void checkBoards(const QVariantMap &event);
    void checkRobots(const QString &where);
    void checkGoingOut(const QVariantMap &event);

    LocalServer *m_server = nullptr;
    bool m_checkDeclaredPoints = true;
    bool m_checkRobots = false;
    // The pile's top card and the stock's size at the previous check.
    const ICard *m_lastTop = nullptr;
    qsizetype m_lastMount = -1;
    bool m_handEnded = false;
    int m_endEventsThisHand = 0;
    int m_handsEnded = 0;
    QStringList m_failures;
};
