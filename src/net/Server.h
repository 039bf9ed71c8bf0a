#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "core/GameType.h"

#include "net/RpcTransport.h"
#include "net/ServerEvent.h"

class GameObjectTO;
class LumpavetaNetConnection;
class Player;
class ServerClient;

// The one object through which a table plays a match, online against the game server
// and offline against the offline server; only the connection decides where a call goes.
//
// Join: a lobby connection asks for the account record and enters the queue of the game
// type; the server's enterGameFila assigns a table, the facade switches to a room
// connection to "<address>/<table>", asks for the players already seated and tells the
// table it is ready. The `call...` members send the local player's moves on the room
// connection; every call of the server arrives as the operation of the same name, is
// checked, and is forwarded to the table. Connection statuses become ServerEvents.
//
// Every value that comes from a server is checked before use; a bad one is logged and
// dropped.
class Server : public QObject
{
    Q_OBJECT
public:
    using ReplyCallback = std::function<void(const QVariant &reply)>;
    using ListCallback = std::function<void(const QVariantList &values)>;

    static constexpr double SIMULATE_SERVER_SORT_TIME_TO_FAIL = 3000;
    static constexpr int SIMULATE_SERVER_SORT_MAX_FAIL_TIMES = 3;
    static constexpr double SIMULATE_SERVER_SORT_TIME_LIMIT = 5000;

    explicit Server(const QString &adress, QObject *parent = nullptr);
    ~Server() override;

    QString serverAdress;
    QPointer<LumpavetaNetConnection> appConnection;
    QPointer<LumpavetaNetConnection> roomConnection;
    QString currentGameType;

    void connectAndPlay(const QString &username, const QString &password, bool returningToLobby,
                        const QString &gameType, const QString &gameBeatType, int totalPlayersSelected,
                        ServerClient *gameScreen, const QVariant &serverConfig = QVariant());

    // Sending members (room connection; nothing is sent while there is none).
    void callSimulateServerSort(int qtde, const QVariant &type, bool auxGameBoughtAutomatically,
                                ListCallback callback = {});
    void callStartGame();
    void callCardToGarbage(const QString &card, bool isReturnCard);
    // cardGame: the codes of the meld's cards, in table order.
    void callCreateCardGame(const QStringList &cardGame, const QString &cardGameId, int gamePoints, bool isCanasta,
                            bool isCleanCanasta, bool isRed3);
    void callGarbageToHand(const QStringList &cardGame);
    void callGarbageToHandFirstCard(const QString &cardGame);
    void callReStart();
    void callPlayAgain();
    void callSendChatMsg(const QString &message);
    // callback: true when the request reached the player, false when the player is no
    // longer online (an answer that is no boolean is logged and dropped).
    void callAddFriend(const std::shared_ptr<Player> &auxPlayer, ReplyCallback callback = {});
    void callConfirmAddFriendRequest(const QString &playerName, ReplyCallback completeCallback = {});
    void callRemoveFriend(const QString &friendName, double friendID, ReplyCallback removeFriendCallback = {});
    void callAddRobot();
    void backToLobby();

    void ignoreNextRoomDisconnect();
    // Closes and drops both connections, then forgets the table.
    void destroy();
    // Closes both connections but keeps them.
    void closeConnections();

    // Calls of the server on the client (the offline server calls them directly).
    void enterGameFila(const QVariant &username, const QVariant &gameToEnter, const QVariant &locale);
    void addPlayer(const QVariant &player);
    void removePlayer(const QVariant &player);
    void changePlayer(const QVariant &leaving, const QVariant &replacing, const QVariant &timeToReturn);
    void changeStatus(const QVariant &player);
    void startGame(const QVariant &ignored = QVariant());
    void reStart(const QVariant &ignored = QVariant());
    void playAgain(const QVariant &ignored = QVariant());
    void distributeCards(const QVariant &cards);
    void notifyEvent(const QVariant &event);
    void insertCardToGarbage(const QVariant &card, const QVariant &seat, const QVariant &playerName,
                             const QVariant &isReturnCard);
    void insertNewCardGame(const QVariant &cards, const QVariant &cardGameId, const QVariant &seat);
    void clearGarbage(const QVariant &playerName);
    void clearGarbageFirstCard(const QVariant &playerName, const QVariant &card = QVariant());
    void receiveMsg(const QVariant &message, const QVariant &userName, const QVariant &displayName);
    void authorizeAddFriendRequest(const QVariant &userName, const QVariant &account);
    void addFriendConfirmed(const QVariant &friendName);
    void notifyFriendOnline(const QVariant &friendName);
    void removeFriendFromListGeneric(const QVariant &friendName);
    void genericMessage(const QVariant &msg);
    void genericMessagePopup(const QVariant &msg);

    // A call of the server arriving on a connection: runs the operation of that name
    // when the call carries enough arguments. False when the facade has no such
    // operation.
    bool invokeClientCall(const QString &name, const QVariantList &args);
    static QStringList clientOperations();

    // State, read by the table and by tests.
    ServerClient *gameScreen() const { return m_gameScreen; }
    std::shared_ptr<GameObjectTO> gameToEnter() const { return m_gameToEnter; }
    QString locale() const { return m_locale; }
    QString currentGameBeatType() const { return m_currentGameBeatType; }
    int totalPlayersSelected() const { return m_totalPlayersSelected; }
    bool handleRoomConnectionInstability() const { return m_handleRoomConnectionInstability; }
    bool ignoreNextRoomDisconnectBoolean() const { return m_ignoreNextRoomDisconnectBoolean; }

    // The client-information record sent with the lobby connect.
    static QVariantMap clientInformation();

signals:
    // A connection event (ServerEvent names).
    void serverEvent(const ServerEvent &event);

private:
    friend class ServerClient;
    // The table screen's registration: the table detaches itself when it is destroyed
    // first (tableDestroyed); a call for it after that is dropped with a log line.
    void attachTable(ServerClient *table);
    void tableDestroyed(ServerClient *table);
    ServerClient *attachedTable(const char *operation) const;

    void dispatch(const QString &type);
    LumpavetaNetConnection *makeConnection(bool room);
    void dropConnection(QPointer<LumpavetaNetConnection> &connection);
    void sendRoom(const QString &command, bool withResponder, const QVariantList &args, ReplyCallback callback = {});

    bool isCurrentLobby(const QPointer<LumpavetaNetConnection> &asker, const char *operation) const;
    void connectAndPlayCallback();
    void getUserObjectCallback(const QVariant &reply);
    void goingToGameMethodCallback(const QVariant &reply);
    void gameConnected();
    void getMyLocaleAndPlayersCallback(const QVariant &reply);
    void netStatusHandler(NetStatus role);
    void netStatusRoomHandler(NetStatus role);
    void netInstabilityRoomHandler(const QString &type);

    std::shared_ptr<Player> playerOf(const QVariant &record, const char *operation) const;
    QString ownAccountName() const;

    QString m_currentGameBeatType;
    int m_totalPlayersSelected = 0;
    ServerClient *m_gameScreen = nullptr;
    bool m_tableGone = false;
    std::optional<GameType> m_game; // currentGameType, parsed
    std::shared_ptr<GameObjectTO> m_gameToEnter;
    QString m_locale;
    bool m_handleRoomConnectionInstability = false;
    bool m_ignoreNextRoomDisconnectBoolean = false;
    bool m_waitingApplicationConnect = false;
};
