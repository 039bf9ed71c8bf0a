/*
 * Fills a game event from a plain object through a key table, and builds the event nested inside
 * it with the same constructor. The fill is therefore recursive: the constructor runs the table,
 * the table calls setSecondEventObject(), and that constructs the next event. The static counter
 * s_nesting follows this recursion and ends it at a fixed depth, so the input alone cannot decide
 * how deep the calls go.
 */
#include "core/data/EventObjectTO.h"

#include "core/Debug.h"

#include <limits>

EventObjectTO::EventObjectTO(const QVariant &data)
{
    // A map under "secondEventObject" builds a complete further event before this call returns.
    fields().fill(*this, data);
}

const EntityFields<EventObjectTO> &EventObjectTO::fields()
{
    // The lambda only registers member pointers and must not construct an EventObjectTO: that
    // would enter this initialisation again while it is running, which is undefined.
    static const EntityFields<EventObjectTO> table = [] {
        EntityFields<EventObjectTO> t;
        t.set(QStringLiteral("playerName"), &EventObjectTO::setPlayerName);
        t.set(QStringLiteral("playerLocale"), &EventObjectTO::setPlayerLocale);
        t.set(QStringLiteral("actualCards"), &EventObjectTO::setActualCards);
        t.set(QStringLiteral("eventType"), &EventObjectTO::setEventType);
        t.set(QStringLiteral("eventMessage"), &EventObjectTO::setEventMessage);
        t.set(QStringLiteral("cardGamePoints"), &EventObjectTO::setCardGamePoints);
        // The fill calls a flag setter only with true. Absent, false and 0 are skipped, and any
        // value that is kept converts to true, even the text "false".
        t.set(QStringLiteral("isBatida"), &EventObjectTO::setIsBatida);
        t.set(QStringLiteral("isEmpate"), &EventObjectTO::setIsEmpate);
        t.set(QStringLiteral("totalPlayerPoints"), &EventObjectTO::setTotalPlayerPoints);
        t.set(QStringLiteral("opponentName"), &EventObjectTO::setOpponentName);
        t.set(QStringLiteral("totalOpponentPoints"), &EventObjectTO::setTotalOpponentPoints);
        t.set(QStringLiteral("winner"), &EventObjectTO::setWinner);
        t.set(QStringLiteral("winnerMsg"), &EventObjectTO::setWinnerMsg);
        t.set(QStringLiteral("tournamentMsg"), &EventObjectTO::setTournamentMsg);
        t.set(QStringLiteral("totalCards"), &EventObjectTO::setTotalCards);
        t.set(QStringLiteral("isFirstPlayerToPlay"), &EventObjectTO::setIsFirstPlayerToPlay);
        // The cast picks one of two overloads, which set() could not deduce by itself. The
        // QVariant one receives the raw value and applies the depth limit; with the shared_ptr
        // one, convert() would build the nested event without counting it.
        t.set(QStringLiteral("secondEventObject"), static_cast<void (EventObjectTO::*)(const QVariant &)>(&EventObjectTO::setSecondEventObject));
        t.set(QStringLiteral("firstActionPlayerName"), &EventObjectTO::setFirstActionPlayerName);
        t.set(QStringLiteral("returnCode"), &EventObjectTO::setReturnCode);
        t.set(QStringLiteral("returnMessage"), &EventObjectTO::setReturnMessage);
        // Read as a double, so a value beyond 32 bits is kept whole instead of wrapping.
        t.set(QStringLiteral("serverTime"), &EventObjectTO::setServerTime);
        t.set(QStringLiteral("eventMessageCode"), &EventObjectTO::setEventMessageCode);
        t.set(QStringLiteral("secondMessageCode"), &EventObjectTO::setSecondMessageCode);
        t.set(QStringLiteral("winnerPartner"), &EventObjectTO::setWinnerPartner);
        // A kept value that is not a map still yields a score board, constructed from an empty
        // QVariant; a skipped one leaves the pointer null.
        t.set(QStringLiteral("winnerScoreBoard"), &EventObjectTO::setWinnerScoreBoard);
        t.set(QStringLiteral("loserScoreBoard"), &EventObjectTO::setLoserScoreBoard);
        // toString() prints in this order. The three flags have no entry here and so do not appear
        // in its output.
        t.get(QStringLiteral("playerName"), &EventObjectTO::getPlayerName);
        t.get(QStringLiteral("playerLocale"), &EventObjectTO::getPlayerLocale);
        t.get(QStringLiteral("actualCards"), &EventObjectTO::getActualCards);
        t.get(QStringLiteral("eventType"), &EventObjectTO::getEventType);
        t.get(QStringLiteral("eventMessage"), &EventObjectTO::getEventMessage);
        t.get(QStringLiteral("cardGamePoints"), &EventObjectTO::getCardGamePoints);
        t.get(QStringLiteral("totalPlayerPoints"), &EventObjectTO::getTotalPlayerPoints);
        t.get(QStringLiteral("opponentName"), &EventObjectTO::getOpponentName);
        t.get(QStringLiteral("totalOpponentPoints"), &EventObjectTO::getTotalOpponentPoints);
        t.get(QStringLiteral("winner"), &EventObjectTO::getWinner);
        t.get(QStringLiteral("winnerMsg"), &EventObjectTO::getWinnerMsg);
        t.get(QStringLiteral("tournamentMsg"), &EventObjectTO::getTournamentMsg);
        t.get(QStringLiteral("totalCards"), &EventObjectTO::getTotalCards);
        t.get(QStringLiteral("secondEventObject"), &EventObjectTO::getSecondEventObject);
        t.get(QStringLiteral("firstActionPlayerName"), &EventObjectTO::getFirstActionPlayerName);
        t.get(QStringLiteral("returnCode"), &EventObjectTO::getReturnCode);
        t.get(QStringLiteral("returnMessage"), &EventObjectTO::getReturnMessage);
        t.get(QStringLiteral("serverTime"), &EventObjectTO::getServerTime);
        t.get(QStringLiteral("eventMessageCode"), &EventObjectTO::getEventMessageCode);
        t.get(QStringLiteral("secondMessageCode"), &EventObjectTO::getSecondMessageCode);
        t.get(QStringLiteral("winnerPartner"), &EventObjectTO::getWinnerPartner);
        t.get(QStringLiteral("winnerScoreBoard"), &EventObjectTO::getWinnerScoreBoard);
        t.get(QStringLiteral("loserScoreBoard"), &EventObjectTO::getLoserScoreBoard);
        return t;
    }();
    return table;
}

void EventObjectTO::setSecondEventObject(const QVariant &value)
{
    // The outermost event fills while the counter is 0 and its second event while it is 1. The
    // eighth nested event fills at 8, so a ninth is refused here.
    if (s_nesting >= MAX_SECOND_EVENT_DEPTH) {
        Debug::print(QStringLiteral("event: second events nested deeper than ") + QString::number(MAX_SECOND_EVENT_DEPTH) + QStringLiteral(" are dropped"));
        // Clears an event set earlier, so a refused value does not leave the old one behind.
        _secondEventObject.reset();
        return;
    }
    // Must be raised before the construction below, because that constructor can call this method
    // again.
    ++s_nesting;
    _secondEventObject = std::make_shared<EventObjectTO>(value.typeId() == QMetaType::QVariantMap ? value : QVariant());
    // Brings the counter back to its value on entry, so later events at this level get the same
    // allowance.
    --s_nesting;
}
