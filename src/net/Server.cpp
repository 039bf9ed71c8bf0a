/*
 * Takes a player from the lobby to a card table and then carries the traffic between the table
 * screen and the room. connectAndPlay() opens the lobby; its success leads to the account request
 * and the queue call. The server then names a table through enterGameFila(), and the reply to the
 * next call replaces the lobby connection with a room connection, whose success loads the seated
 * players. Calls from the server enter through invokeClientCall() and are checked before they
 * reach the table; most calls to the room leave through sendRoom(). Handlers may destroy this
 * object, hence the QPointer guards.
 */
#include "net/Server.h"

#include <QSysInfo>

#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/UserAccount.h"
#include "net/GameServerOperations.h"
#include "net/LumpavetaNetConnection.h"
#include "net/NetLog.h"
#include "net/ServerClient.h"
#include "net/WireCheck.h"
#include "net/amf/Amf0Undefined.h"
#include "net/services/SiteServices.h"

namespace {
// The same string registers the tracking and makes the call; if the two differed, the replies
// would not be timed.
const QString ROOM_SIMULATE_SERVER_SORT = GameServerOperations::room(GameServerOperations::SIMULATE_SERVER_SORT);

void dropped(const QString &operation, const QString &why)
{
    NetLog::print(QStringLiteral("Server.%1 - dropped: %2").arg(operation, why));
}

QString textOf(const QVariant &v)
{
    return Entity::textOf(v);
}

// minArgs covers the arguments that run reads by index. Optional ones are read with value(), which
// gives an invalid QVariant when they are missing.
struct ClientOperation {
    int minArgs;
    std::function<void(Server *, const QVariantList &)> run;
};

// The operations the server may call, by name. Raising an index used in an entry means raising its
// minArgs too, since a[i] does not check the range.
const QHash<QString, ClientOperation> &clientOperationTable()
{
    static const QHash<QString, ClientOperation> table{
        {QStringLiteral("enterGameFila"), {3, [](Server *s, const QVariantList &a) { s->enterGameFila(a[0], a[1], a[2]); }}},
        {QStringLiteral("addPlayer"), {1, [](Server *s, const QVariantList &a) { s->addPlayer(a[0]); }}},
        {QStringLiteral("removePlayer"), {1, [](Server *s, const QVariantList &a) { s->removePlayer(a[0]); }}},
        {QStringLiteral("changePlayer"), {3, [](Server *s, const QVariantList &a) { s->changePlayer(a[0], a[1], a[2]); }}},
        {QStringLiteral("changeStatus"), {0, [](Server *s, const QVariantList &a) { s->changeStatus(a.value(0)); }}},
        {QStringLiteral("startGame"), {0, [](Server *s, const QVariantList &a) { s->startGame(a.value(0)); }}},
        {QStringLiteral("reStart"), {0, [](Server *s, const QVariantList &a) { s->reStart(a.value(0)); }}},
        {QStringLiteral("playAgain"), {0, [](Server *s, const QVariantList &a) { s->playAgain(a.value(0)); }}},
        {QStringLiteral("distributeCards"), {1, [](Server *s, const QVariantList &a) { s->distributeCards(a[0]); }}},
        {QStringLiteral("notifyEvent"), {1, [](Server *s, const QVariantList &a) { s->notifyEvent(a[0]); }}},
        {QStringLiteral("insertCardToGarbage"),
         {4, [](Server *s, const QVariantList &a) { s->insertCardToGarbage(a[0], a[1], a[2], a[3]); }}},
        {QStringLiteral("insertNewCardGame"), {3, [](Server *s, const QVariantList &a) { s->insertNewCardGame(a[0], a[1], a[2]); }}},
        {QStringLiteral("clearGarbage"), {1, [](Server *s, const QVariantList &a) { s->clearGarbage(a[0]); }}},
        {QStringLiteral("clearGarbageFirstCard"),
         {1, [](Server *s, const QVariantList &a) { s->clearGarbageFirstCard(a[0], a.value(1)); }}},
        {QStringLiteral("receiveMsg"), {2, [](Server *s, const QVariantList &a) { s->receiveMsg(a[0], a[1], a.value(2)); }}},
        {QStringLiteral("authorizeAddFriendRequest"),
         {2, [](Server *s, const QVariantList &a) { s->authorizeAddFriendRequest(a[0], a[1]); }}},
        {QStringLiteral("addFriendConfirmed"), {1, [](Server *s, const QVariantList &a) { s->addFriendConfirmed(a[0]); }}},
        {QStringLiteral("notifyFriendOnline"), {1, [](Server *s, const QVariantList &a) { s->notifyFriendOnline(a[0]); }}},
        {QStringLiteral("removeFriendFromListGeneric"),
         {1, [](Server *s, const QVariantList &a) { s->removeFriendFromListGeneric(a[0]); }}},
        {QStringLiteral("genericMessage"), {1, [](Server *s, const QVariantList &a) { s->genericMessage(a[0]); }}},
        {QStringLiteral("genericMessagePopup"), {0, [](Server *s, const QVariantList &a) { s->genericMessagePopup(a.value(0)); }}},
    };
    return table;
}
} // namespace

// Stores the address without connecting; connectAndPlay() opens the first connection.
Server::Server(const QString &adress, QObject *parent) : QObject(parent), serverAdress(adress) {}

// Detaching comes first so that the table does not keep a pointer to a destroyed server in its
// list.
Server::~Server()
{
    attachTable(nullptr);
    dropConnection(appConnection);
    dropConnection(roomConnection);
}

// ---------------------------------------------------------------------------------------
// The table screen

void Server::attachTable(ServerClient *table)
{
    // Attaching the same table twice would otherwise list this server twice. Detaching when there
    // is no table also stops here, so m_tableGone keeps its value.
    if (table == m_gameScreen)
        return;
    // The link has two ends, m_gameScreen here and m_servers in the table, and both have to change
    // together.
    if (m_gameScreen)
        m_gameScreen->m_servers.removeAll(this);
    m_gameScreen = table;
    m_tableGone = false;
    if (table)
        table->m_servers.append(this);
}

// The pointer is compared but not dereferenced, because the table may already be partly destroyed.
// For the same reason its server list is left alone here.
void Server::tableDestroyed(ServerClient *table)
{
    if (table != m_gameScreen)
        return;
    NetLog::print(QStringLiteral("Server - the table screen went away; calls for it are dropped"));
    m_gameScreen = nullptr;
    m_tableGone = true;
}

// Returns the table, or nullptr after logging why the operation is dropped. The caller still has
// to test the result.
ServerClient *Server::attachedTable(const char *operation) const
{
    if (!m_gameScreen)
        dropped(QString::fromLatin1(operation),
                m_tableGone ? QStringLiteral("the table screen is gone") : QStringLiteral("no table screen"));
    return m_gameScreen;
}

// ---------------------------------------------------------------------------------------
// Connections

LumpavetaNetConnection *Server::makeConnection(bool room)
{
    // The connection gets no parent: dropConnection() ends its life with deleteLater(), so it can
    // outlive this server for a moment.
    auto *c = new LumpavetaNetConnection;
    QPointer<Server> self(this);
    // The guarded pointer covers that moment: a call arriving after the server is gone is answered
    // as unknown instead of touching freed memory.
    c->setClient([self](const QString &name, const QVariantList &args) {
        return self ? self->invokeClientCall(name, args) : false;
    });
    // Only a room connection reports slow replies to the facade, since goingToGameMethodCallback()
    // registers a tracked method on the room alone.
    if (room) {
        QObject::connect(c, &LumpavetaNetConnection::status, this, [this](NetStatus r, const QVariantMap &) { netStatusRoomHandler(r); });
        QObject::connect(c, &LumpavetaNetConnection::trackingEvent, this, &Server::netInstabilityRoomHandler);
    } else {
        QObject::connect(c, &LumpavetaNetConnection::status, this, [this](NetStatus r, const QVariantMap &) { netStatusHandler(r); });
    }
    return c;
}

// Takes the member itself by reference and empties it before closing, so code that runs during
// close() already sees no connection. A null member is accepted, which makes repeated drops
// harmless.
void Server::dropConnection(QPointer<LumpavetaNetConnection> &connection)
{
    LumpavetaNetConnection *c = connection;
    connection = nullptr;
    if (!c)
        return;
    // A dropped connection says nothing more to the facade. It may be running one of its
    // own handlers right now (a status, a call served offline), so it goes later.
    QObject::disconnect(c, nullptr, this, nullptr);
    c->setClient({});
    c->close();
    c->deleteLater();
}

// Announces the event to listeners first and then takes the next step of the join.
void Server::dispatch(const QString &type)
{
    QPointer<Server> self(this);
    emit serverEvent(ServerEvent(type));
    // A listener may have deleted this server; the members below must not be read then.
    if (!self)
        return;
    // The flag separates a join from a plain return to the lobby: backToLobby() does not set it,
    // so its connect does not by itself request the account or enter a queue. It is cleared first,
    // so one join starts the sequence once.
    if (type == ServerEvent::APPLICATION_CONNECTED && m_waitingApplicationConnect) {
        m_waitingApplicationConnect = false;
        connectAndPlayCallback();
    } else if (type == ServerEvent::ROOM_CONNECTED) {
        gameConnected();
    }
}

// Describes the client to the lobby server. With version 1.2 and game type abc, gameVersion reads
// 1.2_abc.
QVariantMap Server::clientInformation()
{
    return QVariantMap{
        {QStringLiteral("os"), QSysInfo::prettyProductName()},
        {QStringLiteral("version"), QString::fromLatin1(qVersion())},
        {QStringLiteral("screenResolutionX"), Global::WIDTH},
        {QStringLiteral("screenResolutionY"), Global::HEIGHT},
        {QStringLiteral("gameVersion"), Config::APP_VERSION + QLatin1Char('_') + Global::gameType},
    };
}

// Empty when there is no local player or the player has no account, so callers can use it without
// a check.
QString Server::ownAccountName() const
{
    return Global::player && Global::player->getUserObj() ? Global::player->getUserObjName() : QString();
}

// ---------------------------------------------------------------------------------------
// Join sequence

void Server::connectAndPlay(const QString &username, const QString &password, bool returningToLobby,
                            const QString &gameType, const QString &gameBeatType, int totalPlayersSelected,
                            ServerClient *gameScreen, const QVariant &)
{
    // These choices are needed later, when the account has arrived and getUserObjectCallback()
    // picks the queue.
    m_currentGameBeatType = gameBeatType;
    m_totalPlayersSelected = totalPlayersSelected;
    attachTable(gameScreen);
    currentGameType = gameType;
    // A type that yields no game does not stop the join here; getUserObjectCallback() finds m_game
    // empty and enters no queue.
    m_game = GameTypes::parse(gameType, QStringLiteral("Server.connectAndPlay"));

    // With a lobby connection already there, for instance after backToLobby(), the known account
    // stands in for the server's reply and the join goes straight to the queue step.
    if (appConnection) {
        if (!Global::player || !Global::player->getUserObj()) {
            dropped(QStringLiteral("connectAndPlay"), QStringLiteral("no account of the local player"));
            return;
        }
        getUserObjectCallback(Global::player->getUserObj()->getAsObject());
        return;
    }

    appConnection = makeConnection(false);
    NetLog::print(QStringLiteral("TENTANDO CONECTAR NO SERVIDOR! = ") + serverAdress);
    // Set before connect(), so the success status finds it however soon it comes.
    m_waitingApplicationConnect = true;
    // The server gets these by position; backToLobby() fills the same five places.
    appConnection->connect(serverAdress, {username, password, returningToLobby, clientInformation(), gameType});
}

void Server::connectAndPlayCallback()
{
    NetLog::print(QStringLiteral("Server.connectAndPlayCallback, conectou!"));
    // A listener of the connected event runs before this step and may have dropped the connection.
    if (!appConnection)
        return;
    // Two guards for the reply: self notices a deleted server, asker remembers which lobby
    // connection asked, so a newer lobby does not take over an old reply.
    QPointer<Server> self(this);
    QPointer<LumpavetaNetConnection> asker = appConnection.data();
    appConnection->call(GameServerOperations::GET_USER_OBJECT, ServerResponder([self, asker](const QVariant &reply) {
                            if (self && self->isCurrentLobby(asker, "getUserObjectCallback"))
                                self->getUserObjectCallback(reply);
                        }),
                        {});
}

// asker has to be tested for null as well: once both pointers are cleared they compare equal, and
// a late reply would pass as current.
bool Server::isCurrentLobby(const QPointer<LumpavetaNetConnection> &asker, const char *operation) const
{
    // A reply that comes after its lobby connection was dropped (the table left, or the
    // facade already switched to the room) belongs to a join that is over.
    if (asker && appConnection == asker)
        return true;
    dropped(QString::fromLatin1(operation), QStringLiteral("reply of a lobby connection that is gone"));
    return false;
}

// Reached by the server's reply and directly from connectAndPlay() with the stored account, so the
// checks cover both paths.
void Server::getUserObjectCallback(const QVariant &reply)
{
    if (!appConnection) {
        dropped(QStringLiteral("getUserObjectCallback"), QStringLiteral("no lobby connection"));
        return;
    }
    // Checked before Global::player is replaced, so a bad reply leaves the current player in
    // place.
    if (!WireCheck::isAccountRecord(reply)) {
        dropped(QStringLiteral("getUserObjectCallback"), QStringLiteral("no account record"));
        return;
    }
    const QVariantMap account = reply.toMap();
    // Wraps the account in the shape of a player record: {name: Ana, id: 7} becomes {name: Ana,
    // userObj: {name: Ana, id: 7}}.
    Global::player = std::make_shared<Player>(
        QVariantMap{{QStringLiteral("name"), account.value(QStringLiteral("name"))}, {QStringLiteral("userObj"), account}});

    // Two players play individually; another number, such as 4, asks for the partnership queue.
    const QString partnership = m_totalPlayersSelected == 2 ? QStringLiteral("individual") : QStringLiteral("parceria");
    if (!m_game) {
        dropped(QStringLiteral("getUserObjectCallback"), QStringLiteral("no queue for game type ") + currentGameType.left(16));
        return;
    }
    const QString queue = GameServerOperations::queueOperationOf(*m_game);
    // The reply is just logged. The table itself arrives later, when the server calls
    // enterGameFila(). The handler captures nothing, so it needs no guard.
    appConnection->call(queue, ServerResponder([](const QVariant &r) {
                            NetLog::print(QStringLiteral("Server.newEnterWaitFilaCallback = ") + NetLog::describe(r));
                        }),
                        {ownAccountName(), m_currentGameBeatType, partnership});
}

void Server::enterGameFila(const QVariant &, const QVariant &gameToEnter, const QVariant &locale)
{
    if (!appConnection) {
        dropped(QStringLiteral("enterGameFila"), QStringLiteral("no lobby connection"));
        return;
    }
    // The name has to be usable because goingToGameMethodCallback() appends it to the server
    // address to reach the room.
    if (!WireCheck::isRecord(gameToEnter)
        || !WireCheck::isTableName(textOf(gameToEnter.toMap().value(QStringLiteral("name"))))) {
        dropped(QStringLiteral("enterGameFila"), QStringLiteral("no table record with a usable name"));
        return;
    }
    if (!WireCheck::isText(locale) || !WireCheck::isSeat(locale.toString())) {
        dropped(QStringLiteral("enterGameFila"), QStringLiteral("bad seat ") + NetLog::describe(locale));
        return;
    }
    // The record is kept here for the room connect, while the table screen gets an object of its
    // own.
    m_gameToEnter = std::make_shared<GameObjectTO>(gameToEnter);
    if (ServerClient *table = attachedTable("enterGameFila"))
        table->setGameObject(std::make_shared<GameObjectTO>(gameToEnter));
    m_locale = locale.toString();
    // setGameObject() runs code of the table screen, which may have dropped the lobby connection,
    // so it is tested again before use.
    if (!appConnection)
        return;
    QPointer<Server> self(this);
    QPointer<LumpavetaNetConnection> asker = appConnection.data();
    // Tells the lobby which table the player is heading for; the move to the room waits for the
    // reply.
    appConnection->call(GameServerOperations::GOING_TO_GAME_METHOD, ServerResponder([self, asker](const QVariant &reply) {
                            if (self && self->isCurrentLobby(asker, "goingToGameMethodCallback"))
                                self->goingToGameMethodCallback(reply);
                        }),
                        {m_gameToEnter->getName()});
}

void Server::goingToGameMethodCallback(const QVariant &reply)
{
    // The content of the reply does not matter beyond this line; its arrival is the signal to
    // switch connections.
    NetLog::print(QStringLiteral("Server.goingToGameMethodCallback = ") + NetLog::describe(reply));
    if (!appConnection) {
        dropped(QStringLiteral("goingToGameMethodCallback"), QStringLiteral("no lobby connection"));
        return;
    }
    // Tested before the lobby is dropped, so a failure here leaves the lobby connection open.
    if (!m_gameToEnter || !Global::player || !Global::player->getUserObj()) {
        dropped(QStringLiteral("goingToGameMethodCallback"), QStringLiteral("no table or no account"));
        return;
    }
    // This runs inside a reply handler of that same lobby connection, which works because
    // dropConnection() defers the deletion.
    dropConnection(appConnection);
    // Arms netInstabilityRoomHandler() again for the new room, since an earlier room may have used
    // it up.
    m_handleRoomConnectionInstability = true;
    dropConnection(roomConnection);

    roomConnection = makeConnection(true);
    // Tracking entries belong to one connection object, so each new room needs its own
    // registration, made before the first sort call.
    roomConnection->registerMethodTrack(ROOM_SIMULATE_SERVER_SORT, SIMULATE_SERVER_SORT_TIME_TO_FAIL,
                                        SIMULATE_SERVER_SORT_MAX_FAIL_TIMES, SIMULATE_SERVER_SORT_TIME_LIMIT);
    const QString table = m_gameToEnter->getName();
    // A table named t1 is reached at the server address followed by /t1. The arguments go by
    // position: account name, account record, seat, an undefined value that holds the fourth
    // place, and the table name.
    roomConnection->connect(serverAdress + QLatin1Char('/') + table,
                            {ownAccountName(), Global::player->getUserObj()->getAsObject(), m_locale,
                             Amf0Undefined::value(), table});
}

void Server::gameConnected()
{
    // Asks the room who is already seated. Server events may lead to this object's deletion before
    // the reply comes, hence the guarded pointer.
    QPointer<Server> self(this);
    sendRoom(GameServerOperations::room(GameServerOperations::GET_MY_LOCALE_AND_PLAYERS), true, {}, [self](const QVariant &reply) {
        if (self)
            self->getMyLocaleAndPlayersCallback(reply);
    });
}

void Server::getMyLocaleAndPlayersCallback(const QVariant &reply)
{
    if (!WireCheck::isRecord(reply)) {
        dropped(QStringLiteral("getMyLocaleAndPlayersCallback"), QStringLiteral("no record"));
        return;
    }
    const QVariant players = reply.toMap().value(QStringLiteral("players"));
    // A missing or null list counts as an empty table and the join still completes; another type
    // that is no list ends it here.
    if (players.isValid() && !players.isNull() && !WireCheck::isList(players)) {
        dropped(QStringLiteral("getMyLocaleAndPlayersCallback"), QStringLiteral("players is no list"));
        return;
    }
    QPointer<Server> self(this);
    // addPlayer() checks each record by itself, so one bad entry is dropped and the remaining
    // players are still seated. The table's code may delete this server, so self is tested after
    // each one.
    for (const QVariant &p : players.toList()) {
        addPlayer(p);
        if (!self)
            return;
    }
    // Comes last, so the table hears of completion after the seated players were passed to it.
    if (ServerClient *table = attachedTable("getMyLocaleAndPlayersCallback"))
        table->connectCompleted();
}

// ---------------------------------------------------------------------------------------
// Statuses

void Server::netStatusHandler(NetStatus role)
{
    NetLog::print(QStringLiteral("Server.netStatusHandler - ") + netStatusName(role));
    // Translates lobby statuses into application events. AppShutdown and Other are logged above
    // and raise no event.
    switch (role) {
    case NetStatus::ConnectSuccess: dispatch(ServerEvent::APPLICATION_CONNECTED); break;
    case NetStatus::Rejected: dispatch(ServerEvent::APPLICATION_REJECTED); break;
    case NetStatus::Closed: dispatch(ServerEvent::APPLICATION_CLOSED); break;
    case NetStatus::Failed: dispatch(ServerEvent::APPLICATION_FAILED); break;
    case NetStatus::InvalidApp: dispatch(ServerEvent::APPLICATION_INVALID_APP); break;
    case NetStatus::NetworkChange: dispatch(ServerEvent::APPLICATION_NETWORK_CHANGE); break;
    case NetStatus::AppShutdown:
    case NetStatus::Other: break;
    }
}

// Room counterpart of netStatusHandler(). A closed room is also reported to the table screen, and
// one status can be skipped through ignoreNextRoomDisconnect().
void Server::netStatusRoomHandler(NetStatus role)
{
    NetLog::print(QStringLiteral("Server.netStatusRoomHandler - ") + netStatusName(role));
    // The flag swallows exactly this one status; clearing it first keeps a flag that is
    // set again while this status is handled.
    const bool ignore = m_ignoreNextRoomDisconnectBoolean;
    m_ignoreNextRoomDisconnectBoolean = false;
    if (ignore)
        return;
    switch (role) {
    case NetStatus::ConnectSuccess: dispatch(ServerEvent::ROOM_CONNECTED); break;
    case NetStatus::Rejected: dispatch(ServerEvent::ROOM_REJECTED); break;
    case NetStatus::Closed: {
        // The table is told before the listeners and may delete this server while handling it.
        // Rooms given up through dropConnection() do not get here, because their signals are
        // disconnected first.
        QPointer<Server> self(this);
        if (ServerClient *table = attachedTable("netStatusRoomHandler"))
            table->verifySmoothDisconnection();
        if (self)
            dispatch(ServerEvent::ROOM_CLOSED);
        break;
    }
    case NetStatus::Failed: dispatch(ServerEvent::ROOM_FAILED); break;
    case NetStatus::InvalidApp: dispatch(ServerEvent::ROOM_INVALID_APP); break;
    case NetStatus::NetworkChange: dispatch(ServerEvent::ROOM_NETWORK_CHANGE); break;
    case NetStatus::AppShutdown:
    case NetStatus::Other: break;
    }
}

// Treats both timeout events alike: the first one closes the room, and later ones are just logged
// until the next room is opened.
void Server::netInstabilityRoomHandler(const QString &type)
{
    NetLog::print(QStringLiteral("Server.netInstabilityRoomHandler - event.type =  ") + type);
    if (!m_handleRoomConnectionInstability)
        return;
    NetLog::print(QStringLiteral("Server.netInstabilityRoomHandler - Forçando desconexao."));
    // Cleared before close(), so a further report that arrives during the close does not start a
    // second one.
    m_handleRoomConnectionInstability = false;
    // Uses close() instead of dropConnection(): the signals stay connected, so a resulting Closed
    // status can still reach netStatusRoomHandler().
    if (roomConnection)
        roomConnection->close();
}

// Applies to the next room status whatever its role: it is logged, but neither the table nor the
// listeners hear of it.
void Server::ignoreNextRoomDisconnect()
{
    m_ignoreNextRoomDisconnectBoolean = true;
}

// Drops both connections silently and lets go of the table. The object itself stays, and a later
// connectAndPlay() can start over.
void Server::destroy()
{
    dropConnection(appConnection);
    dropConnection(roomConnection);
    attachTable(nullptr);
}

// Unlike destroy(), this keeps the connection objects and their signals, so statuses caused by
// closing still come through. A closed lobby object also still counts as present in
// connectAndPlay().
void Server::closeConnections()
{
    if (appConnection)
        appConnection->close();
    if (roomConnection)
        roomConnection->close();
}

// ---------------------------------------------------------------------------------------
// Sending members

void Server::sendRoom(const QString &command, bool withResponder, const QVariantList &args, ReplyCallback callback)
{
    // Without a room the call is skipped without a log line, and the callback does not run.
    if (!roomConnection)
        return;
    // Three forms are possible: no reply handler at all, a handler that ignores the reply, and one
    // that passes it to callback. A callback given without withResponder is not used.
    if (!withResponder) {
        roomConnection->call(command, std::nullopt, args);
        return;
    }
    roomConnection->call(command, callback ? ServerResponder(std::move(callback)) : ServerResponder(), args);
}

// Asks the room for cards. This is the tracked call, so slow or missing replies can end in
// netInstabilityRoomHandler().
void Server::callSimulateServerSort(int qtde, const QVariant &type, bool auxGameBoughtAutomatically, ListCallback callback)
{
    ReplyCallback cb;
    if (callback)
        cb = [callback](const QVariant &reply) {
            // The callback gets a list in both cases: a reply that is a list passes as it is, and
            // a single value X becomes a list holding X.
            callback(reply.typeId() == QMetaType::QVariantList ? reply.toList() : QVariantList{reply});
        };
    if (!roomConnection)
        return;
    // Calls the connection directly but follows the same rule as sendRoom(): with no callback, an
    // empty responder takes the reply.
    roomConnection->call(ROOM_SIMULATE_SERVER_SORT, cb ? ServerResponder(std::move(cb)) : ServerResponder(),
                         {qtde, type, auxGameBoughtAutomatically});
}

// Requests a reply but does nothing with it, as no callback is given.
void Server::callStartGame()
{
    sendRoom(GameServerOperations::room(GameServerOperations::START_GAME), true, {});
}

void Server::callCardToGarbage(const QString &card, bool isReturnCard)
{
    sendRoom(GameServerOperations::room(GameServerOperations::CARD_TO_GARBAGE), false, {card, isReturnCard});
}

// The cards travel as one text joined by commas, so X and Y are sent as X,Y. insertNewCardGame()
// receives its cards as a single text too.
void Server::callCreateCardGame(const QStringList &cardGame, const QString &cardGameId, int gamePoints, bool isCanasta,
                                bool isCleanCanasta, bool isRed3)
{
    sendRoom(GameServerOperations::room(GameServerOperations::CREATE_CARD_GAME), false,
             {cardGame.join(QLatin1Char(',')), cardGameId, gamePoints, isCanasta, isCleanCanasta, isRed3});
}

void Server::callGarbageToHand(const QStringList &cardGame)
{
    sendRoom(GameServerOperations::room(GameServerOperations::GARBAGE_TO_HAND), false, {cardGame.join(QLatin1Char(','))});
}

// Takes text that is already in its final form, while callGarbageToHand() joins a list.
void Server::callGarbageToHandFirstCard(const QString &cardGame)
{
    sendRoom(GameServerOperations::room(GameServerOperations::GARBAGE_TO_HAND_FIRST_CARD), false, {cardGame});
}

void Server::callReStart()
{
    sendRoom(GameServerOperations::room(GameServerOperations::RE_START), false, {});
}

void Server::callPlayAgain()
{
    sendRoom(GameServerOperations::room(GameServerOperations::PLAY_AGAIN), false, {});
}

void Server::callSendChatMsg(const QString &message)
{
    sendRoom(GameServerOperations::room(GameServerOperations::CHAT_MSG), false, {message});
}

void Server::callAddFriend(const std::shared_ptr<Player> &auxPlayer, ReplyCallback callback)
{
    // A seat may show a player without an account (a robot): there is nobody to ask.
    if (!auxPlayer || !auxPlayer->getUserObj() || !Global::player || !Global::player->getUserObj()) {
        dropped(QStringLiteral("callAddFriend"), QStringLiteral("no account of the player or of the local player"));
        return;
    }
    const QString target = auxPlayer->getUserObjName();
    // Compares names, not ids. The request is refused locally and callback does not run.
    if (Global::player->getName() == target) {
        NetLog::print(QStringLiteral("Você não pode se auto-adicionar na lista de amigos !"));
        return;
    }
    // The answer says whether the request reached the player: a boolean, nothing else.
    ReplyCallback checked;
    // Without a callback, checked stays empty and sendRoom() uses a responder that ignores the
    // answer. An answer of the wrong type is logged and not passed on.
    if (callback)
        checked = [callback = std::move(callback)](const QVariant &reply) {
            if (!WireCheck::isBool(reply)) {
                dropped(QStringLiteral("callAddFriend"), QStringLiteral("answer is no boolean: ") + NetLog::describe(reply));
                return;
            }
            callback(reply);
        };
    // This operation name is sent as it is, without the room() step the other calls here use. Ids
    // go out as double, the number type of AMF0.
    sendRoom(GameServerOperations::CONFIRM_ADD_FRIEND, true,
             {double(Global::player->getUserObj()->getId()), double(auxPlayer->getUserObj()->getId()), target},
             std::move(checked));
}

void Server::callConfirmAddFriendRequest(const QString &playerName, ReplyCallback completeCallback)
{
    // Without a local account there is no id to send, so the call is skipped and the callback does
    // not run.
    if (!Global::player || !Global::player->getUserObj())
        return;
    sendRoom(GameServerOperations::room(GameServerOperations::ADD_FRIEND_CONFIRMED), true, {double(Global::player->getUserObj()->getId()), playerName},
             std::move(completeCallback));
}

void Server::callRemoveFriend(const QString &friendName, double friendID, ReplyCallback removeFriendCallback)
{
    if (!Global::player || !Global::player->getUserObj())
        return;
    // Order matters to the receiver: own id first, then the friend's id, then the friend's name.
    sendRoom(GameServerOperations::room(GameServerOperations::REMOVE_FRIEND), true,
             {double(Global::player->getUserObj()->getId()), friendID, friendName}, std::move(removeFriendCallback));
}

void Server::callAddRobot()
{
    sendRoom(GameServerOperations::room(GameServerOperations::ADD_ROBOT), true, {true});
}

void Server::backToLobby()
{
    // Leaves the room in two steps: the switch of connections waits for the room's reply, so
    // without a room connection nothing happens.
    QPointer<Server> self(this);
    sendRoom(GameServerOperations::room(GameServerOperations::RETURN_TO_LOBBY), true, {}, [self](const QVariant &) {
        if (!self)
            return;
        // The room connection is dropped from inside its own reply handler, which the deferred
        // deletion in dropConnection() allows.
        self->dropConnection(self->roomConnection);
        self->dropConnection(self->appConnection);
        // A new lobby connection is left in appConnection, so the next connectAndPlay() reuses it
        // and goes straight to the queue. m_waitingApplicationConnect is not set, since nobody has
        // asked for a table yet.
        self->appConnection = self->makeConnection(false);
        self->appConnection->connect(self->serverAdress, {self->ownAccountName(), QString(QLatin1String("")), true,
                                                          QVariantMap(), self->currentGameType});
    });
}

// ---------------------------------------------------------------------------------------
// Calls of the server

bool Server::invokeClientCall(const QString &name, const QVariantList &args)
{
    // Entry point for the server's calls. The result says whether the name is known, not whether
    // the call had an effect.
    const auto &table = clientOperationTable();
    const auto it = table.constFind(name);
    if (it == table.constEnd()) {
        NetLog::print(QStringLiteral("Server - unknown call of the server: ") + name);
        return false;
    }
    // insertCardToGarbage with three arguments is logged as "3 arguments, 4 needed" and still
    // counts as a known operation. Surplus arguments are ignored.
    if (args.size() < it->minArgs) {
        dropped(name, QStringLiteral("%1 arguments, %2 needed").arg(args.size()).arg(it->minArgs));
        return true;
    }
    // The operation may end in this object's deletion, so no member is used after it.
    it->run(this, args);
    return true;
}

// The names come from a hash, so their order is not fixed; sort them before comparing.
QStringList Server::clientOperations()
{
    return clientOperationTable().keys();
}

// Gives a Player built from a checked record, or nullptr after logging the drop under the caller's
// operation name.
std::shared_ptr<Player> Server::playerOf(const QVariant &record, const char *operation) const
{
    if (!WireCheck::isPlayerRecord(record)) {
        dropped(QString::fromLatin1(operation), QStringLiteral("no player record with an account"));
        return nullptr;
    }
    return std::make_shared<Player>(record);
}

// Used both for the server's own call and for each entry of the first player list in
// getMyLocaleAndPlayersCallback().
void Server::addPlayer(const QVariant &player)
{
    auto p = playerOf(player, "addPlayer");
    if (!p)
        return;
    if (ServerClient *table = attachedTable("addPlayer"))
        table->addPlayer(p);
}

void Server::removePlayer(const QVariant &player)
{
    // Logged before the record is checked, so a rejected one can be seen too; json() leaves
    // password entries out.
    NetLog::print(QStringLiteral("Server.removePlayer = ") + NetLog::json(player));
    auto p = playerOf(player, "removePlayer");
    if (!p)
        return;
    if (ServerClient *table = attachedTable("removePlayer"))
        table->removePlayer(p, true);
}

void Server::changePlayer(const QVariant &leaving, const QVariant &replacing, const QVariant &timeToReturn)
{
    // Both records are examined before the test, so the log shows a problem with either one. The
    // table changes nothing unless both players and the time are usable.
    auto out = playerOf(leaving, "changePlayer");
    auto in = playerOf(replacing, "changePlayer");
    if (!out || !in)
        return;
    if (!WireCheck::isNumber(timeToReturn)) {
        dropped(QStringLiteral("changePlayer"), QStringLiteral("time to return is no number"));
        return;
    }
    const int time = Entity::int32Of(timeToReturn);
    NetLog::print(QStringLiteral("Server.changePlayer - %1 -> %2, time = %3")
                      .arg(out->getUserObjName(), in->getUserObjName())
                      .arg(time));
    if (ServerClient *table = attachedTable("changePlayer"))
        table->changePlayer(out, in, time);
}

// Accepted without effect. The table entry keeps the call from being logged and answered as an
// unknown operation.
void Server::changeStatus(const QVariant &) {}

// The argument is ignored; the call alone starts the game on the table screen.
void Server::startGame(const QVariant &)
{
    if (ServerClient *table = attachedTable("startGame"))
        table->startGame();
}

void Server::reStart(const QVariant &)
{
    if (ServerClient *table = attachedTable("reStart"))
        table->reStart();
}

void Server::playAgain(const QVariant &)
{
    if (ServerClient *table = attachedTable("playAgain"))
        table->playAgain();
}

void Server::distributeCards(const QVariant &cards)
{
    // Filled by isCardList() while it checks the text, so the table receives separate codes
    // without a second parse.
    QStringList codes;
    // The local player's own cards: face-up codes only.
    if (!WireCheck::isText(cards) || !WireCheck::isCardList(cards.toString(), &codes)) {
        dropped(QStringLiteral("distributeCards"), QStringLiteral("bad card list ") + NetLog::describe(cards));
        return;
    }
    NetLog::print(QStringLiteral("Server.distributeCards = ") + cards.toString());
    if (ServerClient *table = attachedTable("distributeCards"))
        table->distributeMyCards(codes);
}

void Server::notifyEvent(const QVariant &event)
{
    static const QString typeKey = QStringLiteral("eventType");
    // Will point into the data of event, which stays valid because event is held by the caller for
    // the whole method.
    const QVariant *type = nullptr;
    // This test is what permits the cast below: constData() may be read as a QVariantMap only when
    // the variant really holds one.
    if (WireCheck::isRecord(event)) {
        // The record is read in place (no copy of it for the check and the log line).
        const QVariantMap &record = *static_cast<const QVariantMap *>(event.constData());
        const auto it = record.constFind(typeKey);
        if (it != record.constEnd())
            type = &it.value();
    }
    if (!type || !WireCheck::isText(*type)) {
        dropped(QStringLiteral("notifyEvent"), QStringLiteral("no event record with a type"));
        return;
    }
    NetLog::print(QStringLiteral("Server.notifyEvent - eventType = ") + type->toString());
    if (ServerClient *table = attachedTable("notifyEvent"))
        table->notifyEvent(std::make_shared<EventObjectTO>(event));
}

void Server::insertCardToGarbage(const QVariant &card, const QVariant &seat, const QVariant &playerName,
                                 const QVariant &isReturnCard)
{
    // Each type test stands before the test of its content, and evaluation stops at the first
    // failure, so the text checks see values that are text.
    if (!WireCheck::isText(card) || !WireCheck::isCardCode(card.toString()) || !WireCheck::isText(seat)
        || !WireCheck::isSeat(seat.toString()) || !WireCheck::isText(playerName) || !WireCheck::isBool(isReturnCard)) {
        // Logs all four values, since the combined test does not tell which one failed.
        dropped(QStringLiteral("insertCardToGarbage"),
                NetLog::describeList({card, seat, playerName, isReturnCard}, QStringLiteral(", ")));
        return;
    }
    NetLog::print(QStringLiteral("Server.insertCardToGarbage - %1, %2, %3, %4")
                      .arg(card.toString(), seat.toString(), playerName.toString(), NetLog::describe(isReturnCard)));
    if (ServerClient *table = attachedTable("insertCardToGarbage"))
        table->insertCardToGarbage(card.toString(), seat.toString(), playerName.toString(), isReturnCard.toBool());
}

void Server::insertNewCardGame(const QVariant &cards, const QVariant &cardGameId, const QVariant &seat)
{
    // The id may come as text or as a number; textOf() brings both to one text form, and an empty
    // id is refused. The card list is checked here but handed on as the original text.
    if (!WireCheck::isText(cards) || !WireCheck::isCardList(cards.toString()) || !WireCheck::isTextOrNumber(cardGameId)
        || textOf(cardGameId).isEmpty() || !WireCheck::isText(seat) || !WireCheck::isSeat(seat.toString())) {
        dropped(QStringLiteral("insertNewCardGame"), NetLog::describeList({cards, cardGameId, seat}, QStringLiteral(", ")));
        return;
    }
    NetLog::print(QStringLiteral("Server.insertNewCardGame - %1, %2, %3").arg(cards.toString(), textOf(cardGameId), seat.toString()));
    if (ServerClient *table = attachedTable("insertNewCardGame"))
        table->insertNewCardGame(cards.toString(), textOf(cardGameId), seat.toString());
}

void Server::clearGarbage(const QVariant &playerName)
{
    if (!WireCheck::isText(playerName)) {
        dropped(QStringLiteral("clearGarbage"), QStringLiteral("player name is no text"));
        return;
    }
    if (ServerClient *table = attachedTable("clearGarbage"))
        table->clearGarbage(playerName.toString());
}

void Server::clearGarbageFirstCard(const QVariant &playerName, const QVariant &)
{
    // The name has to be text but may be one that no seat shows; finding the player is left to the
    // table. The second argument is ignored.
    if (!WireCheck::isText(playerName)) {
        dropped(QStringLiteral("clearGarbageFirstCard"), QStringLiteral("player name is no text"));
        return;
    }
    if (ServerClient *table = attachedTable("clearGarbageFirstCard"))
        table->clearGarbageFirstCard(playerName.toString());
}

void Server::receiveMsg(const QVariant &message, const QVariant &userName, const QVariant &displayName)
{
    // The display name is optional: missing or null is accepted and reaches the table as an empty
    // text, while a number, for example, drops the message.
    if (!WireCheck::isText(message) || !WireCheck::isText(userName)
        || !(WireCheck::isText(displayName) || !displayName.isValid() || displayName.isNull())) {
        dropped(QStringLiteral("receiveMsg"), QStringLiteral("message, sender or display name is no text"));
        return;
    }
    if (ServerClient *table = attachedTable("receiveMsg"))
        table->receiveMessage(message.toString(), userName.toString(),
                              WireCheck::isText(displayName) ? displayName.toString() : QString());
}

// Shows another player's friend request. The first argument is not used; the sender is taken from
// the account record.
void Server::authorizeAddFriendRequest(const QVariant &, const QVariant &account)
{
    if (!WireCheck::isAccountRecord(account)) {
        dropped(QStringLiteral("authorizeAddFriendRequest"), QStringLiteral("no account record"));
        return;
    }
    auto player = std::make_shared<Player>();
    player->setUserObj(std::make_shared<UserAccount>(account));
    // Read at each request, so a change to the stored list applies to the next one. A request from
    // a blocked name ends without a popup, a log line or an answer.
    const QStringList blocked = SharedObjectManager::getData(SharedObjectManager::SHARED_USERS_BLOCKED).toStringList();
    if (blocked.contains(player->getUserObjName()))
        return;
    if (ServerClient *table = attachedTable("authorizeAddFriendRequest"))
        table->showFriendRequestPopup(player);
}

void Server::addFriendConfirmed(const QVariant &friendName)
{
    if (!WireCheck::isText(friendName)) {
        dropped(QStringLiteral("addFriendConfirmed"), QStringLiteral("friend name is no text"));
        return;
    }
    NetLog::print(QStringLiteral("BaseApplication.addFriendConfirmed, friendName = ") + friendName.toString());
    if (ServerClient *table = attachedTable("addFriendConfirmed")) {
        // The popup needs a player the table can show; a friend who is not at the table leaves
        // just a log line.
        if (auto shown = table->getPlayerInfoPlayerByName(friendName.toString()))
            table->showFriendRequestConfirmPopup(shown);
        else
            NetLog::print(QStringLiteral("Server.addFriendConfirmed - no seat shows ") + friendName.toString());
    }
    // Outside the table branch, so the friend list is refreshed even when no table screen is
    // attached.
    if (Global::siteService)
        Global::siteService->refreshFriends();
}

// Known to the server but without effect beyond the log line. textOf() is used because the
// argument has not been checked to be text.
void Server::notifyFriendOnline(const QVariant &friendName)
{
    NetLog::print(QStringLiteral("BaseApplication.notifyFriendOnline, friendName = ") + textOf(friendName));
}

void Server::removeFriendFromListGeneric(const QVariant &friendName)
{
    NetLog::print(QStringLiteral("BaseApplication.removeFriendFromListGeneric, friendName = ") + textOf(friendName));
}

// The message goes to the log and is not shown to the player.
void Server::genericMessage(const QVariant &msg)
{
    NetLog::print(QStringLiteral("Server, genericMessage, msg = ") + textOf(msg));
}

// Accepted and ignored, like changeStatus().
void Server::genericMessagePopup(const QVariant &) {}
