#pragma once

#include "core/GameType.h"

#include <QString>
#include <QStringList>

// Every operation of the game server, spelt once. The facade (Server) sends them by
// their remote names; the offline server registers the same operations under their
// operation names, which the connection derives from the remote name (the text after
// "room.", the whole name for the lobby's operations). Routing stays by name, as
// stored servers and peers rely on it, but a name mistyped on either side no longer
// compiles.
namespace GameServerOperations {

// Lobby connection.
inline const QString CONNECT = QStringLiteral("connect");
inline const QString GET_USER_OBJECT = QStringLiteral("getUserObject");
inline const QString NEW_ENTER_WAIT_FILA = QStringLiteral("newEnterWaitFila");
inline const QString NEW_ENTER_WAIT_FILA_BURACO_FECHADO = QStringLiteral("newEnterWaitFilaBuracoFechado");
inline const QString NEW_ENTER_WAIT_FILA_BURACO_STBL = QStringLiteral("newEnterWaitFilaBuracoSTBL");
inline const QString NEW_ENTER_WAIT_FILA_TRANCA = QStringLiteral("newEnterWaitFilaTranca");
inline const QString GOING_TO_GAME_METHOD = QStringLiteral("goingToGameMethod");

// Room connection (operation names; the remote name is room(name)).
inline const QString GET_MY_LOCALE_AND_PLAYERS = QStringLiteral("getMyLocaleAndPlayers");
inline const QString ADD_ROBOT = QStringLiteral("addRobot");
inline const QString START_GAME = QStringLiteral("startGame");
inline const QString RE_START = QStringLiteral("reStart");
inline const QString PLAY_AGAIN = QStringLiteral("playAgain");
inline const QString RETURN_TO_LOBBY = QStringLiteral("returnToLobby");
inline const QString SIMULATE_SERVER_SORT = QStringLiteral("simulateServerSort");
inline const QString CARD_TO_GARBAGE = QStringLiteral("cardToGarbage");
inline const QString GARBAGE_TO_HAND = QStringLiteral("garbageToHand");
inline const QString GARBAGE_TO_HAND_FIRST_CARD = QStringLiteral("garbageToHandFirstCard");
inline const QString CREATE_CARD_GAME = QStringLiteral("createCardGame");
inline const QString CHAT_MSG = QStringLiteral("chatMsg");

// Friendship calls: answered by the online server only (the offline server has none).
inline const QString CONFIRM_ADD_FRIEND = QStringLiteral("confirmAddFriend");
inline const QString ADD_FRIEND_CONFIRMED = QStringLiteral("addFriendConfirmed");
inline const QString REMOVE_FRIEND = QStringLiteral("removeFriend");

// "room." followed by the operation name.
QString room(const QString &operation);

// The queue operation of a game letter ("B", "F", "S", "T"); empty for any other text.
QString queueOperationOf(const QString &gameLetter);
QString queueOperationOf(GameType type);

// Every remote name the facade sends, lobby and room.
QStringList facadeRemoteNames();
// Of those, the ones only the online server answers (the friendship calls).
QStringList onlineOnlyRemoteNames();
// The operation names the offline server answers: those of every remote name the
// facade sends but the online-only ones, plus the connect.
QStringList offlineOperationNames();

} // namespace GameServerOperations
