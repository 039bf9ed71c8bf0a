#include "OfflineTable.h"

#include "OfflineInvariantChecker.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"

namespace {
// The event as the table reads it, back as a plain record.
QVariantMap recordOf(const EventObjectTO &e)
{
    QVariantMap r{{QStringLiteral("eventType"), e.getEventType()},
                  {QStringLiteral("eventMessageCode"), e.getEventMessageCode()},
                  {QStringLiteral("eventMessage"), e.getEventMessage()},
                  {QStringLiteral("playerName"), e.getPlayerName()},
                  {QStringLiteral("playerLocale"), e.getPlayerLocale()},
                  {QStringLiteral("actualCards"), e.getActualCards()},
                  {QStringLiteral("totalCards"), e.getTotalCards()},
                  {QStringLiteral("cardGamePoints"), e.getCardGamePoints()},
                  {QStringLiteral("isBatida"), e.isIsBatida()},
                  {QStringLiteral("isEmpate"), e.isIsEmpate()},
                  {QStringLiteral("isFirstPlayerToPlay"), e.isIsFirstPlayerToPlay()},
                  {QStringLiteral("totalPlayerPoints"), e.getTotalPlayerPoints()},
                  {QStringLiteral("opponentName"), e.getOpponentName()},
                  {QStringLiteral("totalOpponentPoints"), e.getTotalOpponentPoints()},
                  {QStringLiteral("winner"), e.getWinner()},
                  {QStringLiteral("winnerPartner"), e.getWinnerPartner()},
                  {QStringLiteral("winnerMsg"), e.getWinnerMsg()},
                  {QStringLiteral("secondMessageCode"), e.getSecondMessageCode()}};
    if (const auto second = e.getSecondEventObject())
        r.insert(QStringLiteral("secondEventObject"), recordOf(*second));
    if (const auto b = e.getWinnerScoreBoard())
        r.insert(QStringLiteral("winnerScoreBoard"), b->getAsObject());
    if (const auto b = e.getLoserScoreBoard())
        r.insert(QStringLiteral("loserScoreBoard"), b->getAsObject());
    return r;
}
} // namespace

void OfflineTable::call(const QString &name, const QString &line)
{
    log << line;
    if (m_checker)
        m_checker->onClientCall(name);
}

void OfflineTable::setGameObject(std::shared_ptr<GameObjectTO> g)
{
    log << QStringLiteral("setGameObject ") + g->getName();
}

void OfflineTable::connectCompleted()
{
    log << QStringLiteral("connectCompleted");
    connected = true;
    if (onConnectCompleted)
        onConnectCompleted();
}

void OfflineTable::addPlayer(std::shared_ptr<Player> p, bool)
{
    log << QStringLiteral("addPlayer %1 %2").arg(p->getUserObjName(), p->getGameLocale());
    players << p->getUserObjName();
}

void OfflineTable::removePlayer(std::shared_ptr<Player> p, bool)
{
    log << QStringLiteral("removePlayer ") + p->getUserObjName();
}

void OfflineTable::changePlayer(std::shared_ptr<Player>, std::shared_ptr<Player>, int)
{
    log << QStringLiteral("changePlayer");
}

void OfflineTable::startGame()
{
    myCards.clear();
    call(QStringLiteral("startGame"), QStringLiteral("startGame"));
}

void OfflineTable::reStart()
{
    call(QStringLiteral("reStart"), QStringLiteral("reStart"));
}

void OfflineTable::playAgain()
{
    call(QStringLiteral("playAgain"), QStringLiteral("playAgain"));
}

void OfflineTable::distributeMyCards(const QStringList &codes)
{
    myCards << codes;
    call(QStringLiteral("distributeMyCards"), QStringLiteral("distributeMyCards ") + codes.join(QLatin1Char(',')));
}

void OfflineTable::notifyEvent(std::shared_ptr<EventObjectTO> e)
{
    const QVariantMap record = recordOf(*e);
    log << QStringLiteral("notifyEvent ") + e->getEventType();
    events << record;
    if (m_checker)
        m_checker->onEvent(record);
    if (onEvent)
        onEvent(record);
}

void OfflineTable::insertCardToGarbage(const QString &c, const QString &s, const QString &n, bool r)
{
    call(QStringLiteral("insertCardToGarbage"), QStringLiteral("insertCardToGarbage %1 %2 %3 %4").arg(c, s, n, r ? "true" : "false"));
}

void OfflineTable::insertNewCardGame(const QString &c, const QString &id, const QString &s)
{
    call(QStringLiteral("insertNewCardGame"), QStringLiteral("insertNewCardGame %1 %2 %3").arg(c, id, s));
}

void OfflineTable::clearGarbage(const QString &n)
{
    call(QStringLiteral("clearGarbage"), QStringLiteral("clearGarbage ") + n);
}

void OfflineTable::clearGarbageFirstCard(const QString &n)
{
    call(QStringLiteral("clearGarbageFirstCard"), QStringLiteral("clearGarbageFirstCard ") + n);
}

void OfflineTable::receiveMessage(const QString &m, const QString &u, const QString &d)
{
    log << QStringLiteral("receiveMessage %1|%2|%3").arg(m, u, d);
}

QStringList OfflineTable::linesStartingWith(const QString &prefix) const
{
    QStringList out;
    for (const QString &l : log)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

QList<QVariantMap> OfflineTable::eventsOf(const QString &type) const
{
    QList<QVariantMap> out;
    for (const QVariantMap &e : events)
        if (e.value(QStringLiteral("eventType")).toString() == type)
            out << e;
    return out;
}
