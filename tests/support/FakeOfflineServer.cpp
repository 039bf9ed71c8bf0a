/*
 * Plays the game server inside the process. The constructor registers the operations, and their
 * handlers log the call, run the test's hook if there is one and, for answering operations, return
 * the stored answer. Hooks and answers are looked up by name at call time, so they can be changed
 * after construction. scriptTable() builds on this: its hooks call back into Global::server to
 * seat players, start the game and deal, as a remote table would.
 */
#include "FakeOfflineServer.h"

#include "net/GameServerOperations.h"
#include "core/Global.h"
#include "net/Server.h"

FakeOfflineServer::FakeOfflineServer() : LocalServerEndpoint(nullptr)
{
    namespace Op = GameServerOperations;
    addVoid(Op::CONNECT);
    addAnswering(Op::GET_USER_OBJECT,
                 QVariantMap{{QStringLiteral("name"), QStringLiteral("Player")}, {QStringLiteral("displayName"), QStringLiteral("Player")}});
    // The wait queues share one answer, whose game name matches the table that scriptTable()
    // announces.
    for (const QString &q : {Op::NEW_ENTER_WAIT_FILA, Op::NEW_ENTER_WAIT_FILA_BURACO_FECHADO, Op::NEW_ENTER_WAIT_FILA_BURACO_STBL,
                             Op::NEW_ENTER_WAIT_FILA_TRANCA})
        addAnswering(q, QVariantMap{{QStringLiteral("gameName"), QStringLiteral("RobotGame")}});
    addAnswering(Op::GOING_TO_GAME_METHOD, true);
    addAnswering(Op::GET_MY_LOCALE_AND_PLAYERS,
                 QVariantMap{{QStringLiteral("myLocale"), QStringLiteral("N")}, {QStringLiteral("players"), QVariantList()}});
    for (const QString &v : {Op::SIMULATE_SERVER_SORT, Op::START_GAME, Op::RE_START, Op::PLAY_AGAIN, Op::CARD_TO_GARBAGE,
                             Op::GARBAGE_TO_HAND, Op::GARBAGE_TO_HAND_FIRST_CARD, Op::CREATE_CARD_GAME, Op::CHAT_MSG,
                             Op::ADD_ROBOT, Op::RETURN_TO_LOBBY})
        addVoid(v);
}

// Keeps one hook per operation, so a later call replaces the earlier one, including those set by
// scriptTable(). A name that was not registered is stored but its hook never runs.
void FakeOfflineServer::onCall(const QString &operation, std::function<void(const QVariantList &)> fn)
{
    m_hooks.insert(operation, std::move(fn));
}

// Matters only for operations registered with addAnswering(), because the void handlers never read
// m_answers.
void FakeOfflineServer::setAnswer(const QString &operation, const QVariant &value)
{
    m_answers.insert(operation, value);
}

QStringList FakeOfflineServer::operations() const
{
    QStringList out;
    for (const Call &c : m_calls)
        out << c.operation;
    return out;
}

QList<FakeOfflineServer::Call> FakeOfflineServer::callsOf(const QString &operation) const
{
    QList<Call> out;
    for (const Call &c : m_calls)
        if (c.operation == operation)
            out << c;
    return out;
}

void FakeOfflineServer::addAnswering(const QString &name, QVariant defaultAnswer)
{
    m_answers.insert(name, defaultAnswer);
    addOperation(name, [this, name](const QVariantList &args) {
        // Logged before the hook runs, so a hook finds its own call in the log, and calls it
        // triggers are listed after it.
        m_calls.append({name, args});
        if (auto hook = m_hooks.value(name))
            hook(args);
        // Read after the hook, so a hook can still choose the answer to the very call it is
        // handling.
        return m_answers.value(name);
    });
}

void FakeOfflineServer::addVoid(const QString &name)
{
    addVoidOperation(name, [this, name](const QVariantList &args) {
        m_calls.append({name, args});
        if (auto hook = m_hooks.value(name))
            hook(args);
    });
}

// Prepares a table for the player me. Set Global::gameType first, because the table map copies it
// here. maxPlayers may be at most 4, as only three robot seats are listed. Global::server, by
// contrast, is looked up when a hook runs, so it may be set later.
void FakeOfflineServer::scriptTable(const QString &me, int maxPlayers, const QStringList &myCards)
{
    setAnswer(QStringLiteral("getUserObject"), QVariantMap{{QStringLiteral("name"), me}, {QStringLiteral("displayName"), me}});
    const QVariantMap table{{QStringLiteral("name"), QStringLiteral("RobotGame")}, {QStringLiteral("type"), Global::gameType},
                            {QStringLiteral("maxPlayers"), maxPlayers}};
    for (const char *q : {"newEnterWaitFila", "newEnterWaitFilaBuracoFechado", "newEnterWaitFilaBuracoSTBL", "newEnterWaitFilaTranca"})
        onCall(QString::fromLatin1(q), [table](const QVariantList &a) {
            if (Global::server)
                Global::server->enterGameFila(a.value(0), table, QStringLiteral("N"));
        });
    onCall(QStringLiteral("connect"), [this](const QVariantList &a) {
        // The same operation serves lobby and table. A table connect is recognised by a map as
        // second argument, and must then also carry the seat as third.
        if (a.value(1).typeId() != QMetaType::QVariantMap || !Global::server)
            return; // the lobby connect
        const QVariantMap rec{{QStringLiteral("name"), a[0]}, {QStringLiteral("gameLocale"), a[2]}, {QStringLiteral("userObj"), a[1]}};
        m_seated << rec;
        Global::server->addPlayer(rec);
    });
    // Starts the seating afresh, so scripting another table on the same server does not continue
    // the old robot count.
    m_robots = 0;
    m_seated.clear();
    onCall(QStringLiteral("addRobot"), [this, maxPlayers](const QVariantList &) {
        static const QStringList seats4 = {QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("O")};
        // One place is left for the player: a table for 4 takes three robots, a table for 2 takes
        // one, and further requests are ignored.
        if (!Global::server || m_robots >= maxPlayers - 1)
            return;
        ++m_robots;
        const QString name = QStringLiteral("Robo %1@Robo-%1").arg(m_robots);
        // Against a single opponent the robot sits at S. Otherwise robots 1, 2 and 3 take S, L and
        // O in turn.
        const QString seat = maxPlayers == 2 ? QStringLiteral("S") : seats4.at(m_robots - 1);
        const QVariantMap account{{QStringLiteral("name"), name}, {QStringLiteral("displayName"), QStringLiteral("Robo %1").arg(m_robots)},
                                  {QStringLiteral("localPhoto"), QStringLiteral("robot_%1").arg((m_robots - 1) % 3 + 1)}};
        const QVariantMap rec{{QStringLiteral("name"), name}, {QStringLiteral("gameLocale"), seat}, {QStringLiteral("userObj"), account}};
        m_seated << rec;
        Global::server->addPlayer(rec);
    });
    onCall(QStringLiteral("startGame"), [](const QVariantList &) {
        if (Global::server)
            Global::server->startGame();
    });
    onCall(QStringLiteral("simulateServerSort"), [me, myCards, maxPlayers](const QVariantList &) {
        if (!Global::server)
            return;
        // The hand goes out first, then the deal event. The turn travels inside that event as
        // secondEventObject instead of being sent as an event of its own.
        Global::server->distributeCards(myCards.join(QLatin1Char(',')));
        const QVariantMap turn{{QStringLiteral("eventType"), QStringLiteral("nextPlayerToPlay")}, {QStringLiteral("playerName"), me}};
        Global::server->notifyEvent(QVariantMap{{QStringLiteral("eventType"), QStringLiteral("distributeAllCards")},
                                                {QStringLiteral("secondEventObject"), turn}});
        // Comes to 60 cards for 2 players (104 - 22 - 22) and 38 for 4 (104 - 44 - 22).
        Global::server->notifyEvent(QVariantMap{{QStringLiteral("eventType"), QStringLiteral("totalMountCards")},
                                                {QStringLiteral("totalCards"), 104 - 11 * maxPlayers - 22}});
    });
}
