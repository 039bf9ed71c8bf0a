#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class EventObjectTO;
class GameObjectTO;
class Player;
class Server;

// What the game-server facade needs of a table screen: the receiver of every call the
// game server (or the offline server) makes on the client, after the facade has checked
// the values and built the records. The table screens implement it.
//
// The facade holds the table through this interface from connectAndPlay() until
// Server::destroy(); a table screen calls ignoreNextRoomDisconnect() and destroy() on the
// facade before it goes away. A table destroyed while still held detaches itself: the
// facade then drops (and logs) every call for it.
class ServerClient
{
public:
    ServerClient() = default;
    ServerClient(const ServerClient &) = delete;
    ServerClient &operator=(const ServerClient &) = delete;
    virtual ~ServerClient();

    // The table record of the match (a copy of the one the facade keeps).
    virtual void setGameObject(std::shared_ptr<GameObjectTO> gameObject) = 0;
    // The join is complete: the local player and every player already there are seated.
    virtual void connectCompleted() = 0;

    virtual void addPlayer(std::shared_ptr<Player> player, bool fromChangePlayer = false) = 0;
    virtual void removePlayer(std::shared_ptr<Player> player, bool fromServer = false) = 0;
    virtual void changePlayer(std::shared_ptr<Player> leaving, std::shared_ptr<Player> replacing, int timeToReturn) = 0;

    virtual void startGame() = 0;
    virtual void reStart() = 0;
    virtual void playAgain() = 0;

    // The local player receives these cards (deal, draw, dead pile), in order: checked
    // card codes from which the table builds face-up, scaled cards.
    virtual void distributeMyCards(const QStringList &cardCodes) = 0;
    virtual void notifyEvent(std::shared_ptr<EventObjectTO> event) = 0;
    virtual void insertCardToGarbage(const QString &cardCode, const QString &seat, const QString &playerName,
                                     bool isReturnCard) = 0;
    // cardCodes: codes joined by ",".
    virtual void insertNewCardGame(const QString &cardCodes, const QString &cardGameId, const QString &seat) = 0;
    virtual void clearGarbage(const QString &playerName) = 0;
    virtual void clearGarbageFirstCard(const QString &playerName) = 0;

    // Table chat message: text, sender's user name, sender's display name.
    virtual void receiveMessage(const QString &message, const QString &userName, const QString &displayName) = 0;

    virtual void showFriendRequestPopup(std::shared_ptr<Player> player) = 0;
    virtual void showFriendRequestConfirmPopup(std::shared_ptr<Player> player) = 0;
    // The player shown by the seat widget of that user name (seats S, L, N, O in this
    // order), or none.
    virtual std::shared_ptr<Player> getPlayerInfoPlayerByName(const QString &userName) = 0;

    // The room connection closed: take a started online match over offline.
    virtual void verifySmoothDisconnection() = 0;

private:
    friend class Server;
    QList<Server *> m_servers; // the facades that hold this table
};
