/*
 * Spells out the remote and operation names of the game server from the constants in the header.
 * facadeRemoteNames() is the master list, and offlineOperationNames() is worked out from it by
 * leaving out what onlineOnlyRemoteNames() holds and cutting the "room." prefix. A new facade
 * operation therefore has to enter the master list to appear in the offline one.
 */
#include "net/GameServerOperations.h"

#include "core/GameType.h"

namespace GameServerOperations {

QString room(const QString &operation)
{
    return QStringLiteral("room.") + operation;
}

QString queueOperationOf(const QString &gameLetter)
{
    const auto type = GameTypes::tryParse(gameLetter);
    return type ? queueOperationOf(*type) : QString();
}

QString queueOperationOf(GameType type)
{
    switch (type) {
    case GameType::Buraco: return NEW_ENTER_WAIT_FILA;
    case GameType::BuracoFechado: return NEW_ENTER_WAIT_FILA_BURACO_FECHADO;
    case GameType::BuracoSTBL: return NEW_ENTER_WAIT_FILA_BURACO_STBL;
    case GameType::Tranca: return NEW_ENTER_WAIT_FILA_TRANCA;
    }
    // Reached only by a value outside the four enumerators; the caller gets a null string.
    return {};
}

QStringList facadeRemoteNames()
{
    return {GET_USER_OBJECT,
            NEW_ENTER_WAIT_FILA,
            NEW_ENTER_WAIT_FILA_BURACO_FECHADO,
            NEW_ENTER_WAIT_FILA_BURACO_STBL,
            NEW_ENTER_WAIT_FILA_TRANCA,
            GOING_TO_GAME_METHOD,
            room(GET_MY_LOCALE_AND_PLAYERS),
            room(ADD_ROBOT),
            room(START_GAME),
            room(RE_START),
            room(PLAY_AGAIN),
            room(RETURN_TO_LOBBY),
            room(SIMULATE_SERVER_SORT),
            room(CARD_TO_GARBAGE),
            room(GARBAGE_TO_HAND),
            room(GARBAGE_TO_HAND_FIRST_CARD),
            room(CREATE_CARD_GAME),
            room(CHAT_MSG),
            CONFIRM_ADD_FRIEND,
            room(ADD_FRIEND_CONFIRMED),
            room(REMOVE_FRIEND)};
}

QStringList onlineOnlyRemoteNames()
{
    return {CONFIRM_ADD_FRIEND, room(ADD_FRIEND_CONFIRMED), room(REMOVE_FRIEND)};
}

QStringList offlineOperationNames()
{
    // The connect is not in facadeRemoteNames(), so it is put in by hand.
    QStringList out{CONNECT};
    const QStringList online = onlineOnlyRemoteNames();
    for (const QString &remote : facadeRemoteNames()) {
        if (online.contains(remote))
            continue;
        // "room.addRobot" has its dot at 4, so mid(5) gives "addRobot"; "getUserObject" has none
        // (-1) and stays whole.
        const qsizetype dot = remote.indexOf(QLatin1Char('.'));
        out << (dot < 0 ? remote : remote.mid(dot + 1));
    }
    return out;
}

} // namespace GameServerOperations
