/*
 * Turns the calls a table receives into test data: log lines, event records, player names and the
 * human's card codes. Table moves go through call(), which names them to the invariant checker
 * even when no line is logged; connection, seating and message calls bypass the checker. Events go
 * through notifyEvent(), where a record is made, stored, shown to the checker and then given to
 * the test's hook. With keepRecords off, event records shrink to a few shared ones, except at the
 * end of a hand.
 */
#include "OfflineTable.h"

#include "OfflineInvariantChecker.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/RecordShape.h"

namespace {
// The event as the table reads it, back as a plain record. The keys go in in their
// sorted order, each at the end, so the record is built without searching it.
QVariantMap recordOf(const EventObjectTO &e)
{
    // The cend() position saves the search only while the keys stay in ascending order, as
    // eventMessage before eventMessageCode. QMap takes it as a hint, so a key put out of order
    // still lands in its right place, only more slowly.
    QVariantMap r;
    const auto put = [&r](const QString &key, const QVariant &value) { r.insert(r.cend(), key, value); };
    put(QStringLiteral("actualCards"), e.getActualCards());
    put(QStringLiteral("cardGamePoints"), e.getCardGamePoints());
    put(QStringLiteral("eventMessage"), e.getEventMessage());
    put(QStringLiteral("eventMessageCode"), e.getEventMessageCode());
    put(QStringLiteral("eventType"), e.getEventType());
    put(QStringLiteral("isBatida"), e.isIsBatida());
    put(QStringLiteral("isEmpate"), e.isIsEmpate());
    put(QStringLiteral("isFirstPlayerToPlay"), e.isIsFirstPlayerToPlay());
    // Without a board the key is left out altogether, so a reader finds an invalid value, not an
    // empty record.
    if (const auto b = e.getLoserScoreBoard())
        put(QStringLiteral("loserScoreBoard"), b->getAsObject());
    put(QStringLiteral("opponentName"), e.getOpponentName());
    put(QStringLiteral("playerLocale"), e.getPlayerLocale());
    put(QStringLiteral("playerName"), e.getPlayerName());
    if (const auto second = e.getSecondEventObject())
        put(QStringLiteral("secondEventObject"), recordOf(*second));
    put(QStringLiteral("secondMessageCode"), e.getSecondMessageCode());
    put(QStringLiteral("totalCards"), e.getTotalCards());
    put(QStringLiteral("totalOpponentPoints"), e.getTotalOpponentPoints());
    put(QStringLiteral("totalPlayerPoints"), e.getTotalPlayerPoints());
    put(QStringLiteral("winner"), e.getWinner());
    put(QStringLiteral("winnerMsg"), e.getWinnerMsg());
    put(QStringLiteral("winnerPartner"), e.getWinnerPartner());
    if (const auto b = e.getWinnerScoreBoard())
        put(QStringLiteral("winnerScoreBoard"), b->getAsObject());
    return r;
}
constexpr auto shapeOf = &RecordShape::shapeOf;
constexpr auto recordFrom = &RecordShape::recordFrom;

// The same text, known without comparing it: the very same characters (a text held by
// a made record keeps its characters from being reused), null alike.
bool sameText(const QString &a, const QString &b)
{
    // The pointer alone is not enough: strings of different lengths can start at the same
    // characters, and null and empty can both show size 0. Equal text in separate buffers gives
    // false, which costs an extra record but returns no wrong one.
    return a.constData() == b.constData() && a.size() == b.size() && a.isNull() == b.isNull();
}

} // namespace

// The short record of an event (the table keeps no full records). Most events of a
// match repeat one of a few short records (a type, a player, the next player) whose
// texts come from the same few strings, so each is made once and shared by the events
// that repeat it; a text of other characters only makes one more.
QVariantMap OfflineTable::shortRecordOf(const EventObjectTO &e)
{
    static const QVariantMap plain =
        shapeOf({QStringLiteral("eventType"), QStringLiteral("playerName"), QStringLiteral("winner")});
    static const QVariantMap withSecond = shapeOf({QStringLiteral("eventType"), QStringLiteral("playerName"),
                                                   QStringLiteral("secondEventObject"), QStringLiteral("winner")});
    const QString type = e.getEventType(), player = e.getPlayerName(), winner = e.getWinner();
    const auto second = e.getSecondEventObject();
    // Made before the loop because the recursion may append to m_shortRecords, which would
    // invalidate the loop's references.
    const QVariantMap inner = second ? shortRecordOf(*second) : QVariantMap();
    // Comparing inner maps by isSharedWith() works because inner comes from this same list, so
    // repeated strings give the same shared data; two default maps also count as shared. A first
    // discard naming the next player adds up to two entries, inner then outer; its repeat finds
    // both.
    for (const ShortRecord &made : std::as_const(m_shortRecords))
        if (sameText(made.type, type) && sameText(made.player, player) && sameText(made.winner, winner)
            && made.hasSecond == bool(second) && made.second.isSharedWith(inner))
            return made.record;
    const QVariantMap record = second ? recordFrom(withSecond, {type, player, inner, winner})
                                      : recordFrom(plain, {type, player, winner});
    m_shortRecords.push_back(ShortRecord{type, player, winner, bool(second), inner, record});
    return record;
}

void OfflineTable::call(const QString &name, const QString &line)
{
    if (keepRecords)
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
    // Names are only added here: removePlayer() and changePlayer() leave the list alone, so it
    // does not tell who sits now.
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
    // distributeMyCards() appends, so the last hand's codes must go before the new deal. Discards
    // and melds remove nothing, so the list is not the present hand.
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
    const QString type = e->getEventType();
    // The end of a hand needs its score boards and totals, which short records lack: with
    // keepRecords off, cardDiscarted gives a short record and gameOver a full one.
    const QVariantMap record = keepRecords || type == u"gameOver" || type == u"gameOverMissingPoints"
                                   ? recordOf(*e)
                                   : shortRecordOf(*e);
    if (keepRecords)
        log << QStringLiteral("notifyEvent ") + type;
    events << record;
    if (m_checker)
        m_checker->onEvent(record);
    // The hook comes last because it may answer with new moves; by then the event is stored and
    // checked, which keeps the order.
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
    // A prefix of clearGarbage also finds the clearGarbageFirstCard lines; add the space that
    // follows the name to get the former alone.
    QStringList out;
    for (const QString &l : log)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

QList<QVariantMap> OfflineTable::eventsOf(const QString &type) const
{
    // Only the outer type is compared, not that of a second event. Short records hold eventType
    // too, so this works with keepRecords off.
    QList<QVariantMap> out;
    for (const QVariantMap &e : events)
        if (e.value(QStringLiteral("eventType")).toString() == type)
            out << e;
    return out;
}
