#include "FakeOfflineServer.h"

#include "net/GameServerOperations.h"

FakeOfflineServer::FakeOfflineServer() : LocalServerEndpoint(nullptr)
{
    namespace Op = GameServerOperations;
    addVoid(Op::CONNECT);
    addAnswering(Op::GET_USER_OBJECT,
                 QVariantMap{{QStringLiteral("name"), QStringLiteral("Player")}, {QStringLiteral("displayName"), QStringLiteral("Player")}});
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

void FakeOfflineServer::onCall(const QString &operation, std::function<void(const QVariantList &)> fn)
{
    m_hooks.insert(operation, std::move(fn));
}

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
        m_calls.append({name, args});
        if (auto hook = m_hooks.value(name))
            hook(args);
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
