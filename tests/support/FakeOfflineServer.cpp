#include "FakeOfflineServer.h"

FakeOfflineServer::FakeOfflineServer() : LocalServerEndpoint(nullptr)
{
    addVoid(QStringLiteral("connect"));
    addAnswering(QStringLiteral("getUserObject"),
                 QVariantMap{{QStringLiteral("name"), QStringLiteral("Player")}, {QStringLiteral("displayName"), QStringLiteral("Player")}});
    for (const char *q : {"newEnterWaitFila", "newEnterWaitFilaBuracoFechado", "newEnterWaitFilaBuracoSTBL", "newEnterWaitFilaTranca"})
        addAnswering(QString::fromLatin1(q), QVariantMap{{QStringLiteral("gameName"), QStringLiteral("RobotGame")}});
    addAnswering(QStringLiteral("goingToGameMethod"), true);
    addAnswering(QStringLiteral("getMyLocaleAndPlayers"),
                 QVariantMap{{QStringLiteral("myLocale"), QStringLiteral("N")}, {QStringLiteral("players"), QVariantList()}});
    for (const char *v : {"simulateServerSort", "startGame", "reStart", "playAgain", "cardToGarbage", "garbageToHand",
                          "garbageToHandFirstCard", "createCardGame", "chatMsg", "addRobot", "returnToLobby"})
        addVoid(QString::fromLatin1(v));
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
