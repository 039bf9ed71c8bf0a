#pragma once

#include <QString>
#include <memory>

#include "rules/ICard.h"

class LocalServer;

// A computer player of the offline server: the seat the server drives when it is the
// robot's turn. The server makes one per robot seat through its robot factory, hands it
// the very hand vector it keeps for that seat at every deal, and calls turnStart() when
// the turn comes. The robot moves cards only through the server's player operations,
// called with its own name.
//
// The game robots refine turnStart(); this base plays the plainest legal turn (draw
// from the stock, discard the first card) so that a seat never stalls the table.
class CanastaBaseRobot
{
public:
    CanastaBaseRobot(const QString &name, LocalServer *server);
    virtual ~CanastaBaseRobot();

    CanastaBaseRobot(const CanastaBaseRobot &) = delete;
    CanastaBaseRobot &operator=(const CanastaBaseRobot &) = delete;

    QString name() const { return _name; }
    LocalServer *server() const { return _server; }

    // The server's own vector of this robot's hand (shared, so it stays valid when a
    // fresh deck replaces the server's hands; the server empties the old one then).
    std::shared_ptr<CardList> myCards() const { return _myCards; }
    void setMyCards(std::shared_ptr<CardList> cards) { _myCards = std::move(cards); }

    // The robot's whole turn, played at once through the server's operations.
    // simulation: decide without moving (the game robots' look-ahead); the plain turn
    // then does nothing.
    virtual void turnStart(bool simulation);

private:
    QString _name;
    LocalServer *_server = nullptr;
    std::shared_ptr<CardList> _myCards;
};
