/*
 * Holds the data of one game event: texts, counts, flags, a time, two score boards and an optional
 * further event. fields() decides which wire key feeds which setter, and both the constructor and
 * describe() work through it. Events can form a chain through shared pointers; the static nesting
 * counter bounds the chain built from a plain object, while a chain linked by hand is not counted.
 * Whatever the wire leaves out keeps the initial value given at the member.
 */
#pragma once

#include "core/data/Entity.h"
#include "core/data/ScoreBoardTO.h"

// A game event sent by a server to the table. An event may carry a second event that
// the table handles right after it; nesting from the wire is limited to
// MAX_SECOND_EVENT_DEPTH levels, deeper ones are dropped with a log line.
class EventObjectTO : public Entity
{
public:
    // Explicit, so that a QVariant is not turned into an event unnoticed. Without an argument,
    // every field keeps its default.
    explicit EventObjectTO(const QVariant &data = QVariant());

    // These inline statics have one definition across all including files. They are constructed
    // during program start-up, so static initialisers in other files should not count on them
    // being ready.
    static inline const QString NEXT_PLAYER_TO_PLAY = QStringLiteral("nextPlayerToPlay");
    static inline const QString DISTRIBUTE_ALL_CARDS = QStringLiteral("distributeAllCards");
    static inline const QString TOTAL_MOUNT_CARDS = QStringLiteral("totalMountCards");
    static inline const QString CARD_BOUGHT = QStringLiteral("cardBought");
    static inline const QString CARD_DISCARTED = QStringLiteral("cardDiscarted");
    static inline const QString GARBAGE_BOUGHT = QStringLiteral("garbageBought");
    static inline const QString CREATE_NEW_GAME = QStringLiteral("createNewGame");
    static inline const QString UPDATE_GAME = QStringLiteral("updateGame");
    static inline const QString DEAD_1_BOUGHT = QStringLiteral("dead1Bought");
    static inline const QString DEAD_2_BOUGHT = QStringLiteral("dead2Bought");
    static inline const QString GAME_OVER = QStringLiteral("gameOver");
    static inline const QString GAME_OVER_MISSING_POINTS = QStringLiteral("gameOverMissingPoints");

    // How many second events may nest below one event built from a plain object.
    static constexpr int MAX_SECOND_EVENT_DEPTH = 8;

    // Builds the second event from a plain object (what the fill calls).
    void setSecondEventObject(const QVariant &value);
    // Shares ownership of the given event and applies no depth limit. Do not link an event back
    // into its own chain: the shared pointers would keep it alive for good, and toString() would
    // recurse without end.
    void setSecondEventObject(const std::shared_ptr<EventObjectTO> &value) { _secondEventObject = value; }

    QString getPlayerName() const { return _playerName; }
    void setPlayerName(const QString &value) { _playerName = value; }
    QString getPlayerLocale() const { return _playerLocale; }
    void setPlayerLocale(const QString &value) { _playerLocale = value; }
    // A number from the wire has already lost its fraction and been wrapped to 32 bits when it is
    // stored: 12.9 arrives as 12, and so does the text "12.9".
    qint32 getActualCards() const { return _actualCards; }
    void setActualCards(qint32 value) { _actualCards = value; }
    QString getEventType() const { return _eventType; }
    void setEventType(const QString &value) { _eventType = value; }
    QString getEventMessage() const { return _eventMessage; }
    void setEventMessage(const QString &value) { _eventMessage = value; }
    qint32 getCardGamePoints() const { return _cardGamePoints; }
    void setCardGamePoints(qint32 value) { _cardGamePoints = value; }
    bool isIsBatida() const { return _isBatida; }
    void setIsBatida(bool value) { _isBatida = value; }
    bool isIsEmpate() const { return _isEmpate; }
    void setIsEmpate(bool value) { _isEmpate = value; }
    qint32 getTotalPlayerPoints() const { return _totalPlayerPoints; }
    void setTotalPlayerPoints(qint32 value) { _totalPlayerPoints = value; }
    QString getOpponentName() const { return _opponentName; }
    void setOpponentName(const QString &value) { _opponentName = value; }
    qint32 getTotalOpponentPoints() const { return _totalOpponentPoints; }
    void setTotalOpponentPoints(qint32 value) { _totalOpponentPoints = value; }
    QString getWinner() const { return _winner; }
    void setWinner(const QString &value) { _winner = value; }
    QString getWinnerMsg() const { return _winnerMsg; }
    void setWinnerMsg(const QString &value) { _winnerMsg = value; }
    QString getTournamentMsg() const { return _tournamentMsg; }
    void setTournamentMsg(const QString &value) { _tournamentMsg = value; }
    qint32 getTotalCards() const { return _totalCards; }
    void setTotalCards(qint32 value) { _totalCards = value; }
    bool isIsFirstPlayerToPlay() const { return _isFirstPlayerToPlay; }
    void setIsFirstPlayerToPlay(bool value) { _isFirstPlayerToPlay = value; }
    // Null when no second event came or when it was dropped for depth. The caller gets the same
    // object, not a copy, so changes made through it show in this event too.
    std::shared_ptr<EventObjectTO> getSecondEventObject() const { return _secondEventObject; }
    QString getFirstActionPlayerName() const { return _firstActionPlayerName; }
    void setFirstActionPlayerName(const QString &value) { _firstActionPlayerName = value; }
    QString getReturnCode() const { return _returnCode; }
    void setReturnCode(const QString &value) { _returnCode = value; }
    QString getReturnMessage() const { return _returnMessage; }
    void setReturnMessage(const QString &value) { _returnMessage = value; }
    double getServerTime() const { return _serverTime; }
    // The fill can pass not-a-number here, namely for a text that holds no number.
    void setServerTime(double value) { _serverTime = value; }
    QString getEventMessageCode() const { return _eventMessageCode; }
    void setEventMessageCode(const QString &value) { _eventMessageCode = value; }
    QString getSecondMessageCode() const { return _secondMessageCode; }
    void setSecondMessageCode(const QString &value) { _secondMessageCode = value; }
    QString getWinnerPartner() const { return _winnerPartner; }
    void setWinnerPartner(const QString &value) { _winnerPartner = value; }
    // Null until a score board is set. The returned pointer keeps the board alive even after this
    // event is destroyed.
    std::shared_ptr<ScoreBoardTO> getWinnerScoreBoard() const { return _winnerScoreBoard; }
    void setWinnerScoreBoard(const std::shared_ptr<ScoreBoardTO> &value) { _winnerScoreBoard = value; }
    std::shared_ptr<ScoreBoardTO> getLoserScoreBoard() const { return _loserScoreBoard; }
    void setLoserScoreBoard(const std::shared_ptr<ScoreBoardTO> &value) { _loserScoreBoard = value; }

    QString className() const override { return QStringLiteral("EventObjectTO"); }
    // The table lives until the program ends, so the reference stays valid for callers that keep
    // it.
    static const EntityFields<EventObjectTO> &fields();

protected:
    // Each record class supplies this itself, because its table is typed by the class and the base
    // cannot reach it.
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    // Starts as the null text, which toString() shows as "null". An empty text from the wire is
    // skipped and leaves it null.
    QString _playerName;
    QString _playerLocale;
    // A sent 0 and a missing key look the same here, since the fill skips both.
    qint32 _actualCards = 0;
    QString _eventType;
    QString _eventMessage;
    qint32 _cardGamePoints = 0;
    bool _isBatida = false;
    bool _isEmpate = false;
    qint32 _totalPlayerPoints = 0;
    QString _opponentName;
    qint32 _totalOpponentPoints = 0;
    QString _winner;
    QString _winnerMsg;
    QString _tournamentMsg;
    qint32 _totalCards = 0;
    bool _isFirstPlayerToPlay = false;
    // Held by pointer because a class cannot contain a member of its own type.
    std::shared_ptr<EventObjectTO> _secondEventObject;
    QString _firstActionPlayerName;
    QString _returnCode;
    QString _returnMessage;
    // Means that no usable time was received; a sent 0 is skipped and leaves it so. Test with
    // std::isnan(), since not-a-number is unequal even to itself.
    double _serverTime = std::numeric_limits<double>::quiet_NaN();
    QString _eventMessageCode;
    QString _secondMessageCode;
    QString _winnerPartner;
    std::shared_ptr<ScoreBoardTO> _winnerScoreBoard;
    std::shared_ptr<ScoreBoardTO> _loserScoreBoard;
    // The number of second events being constructed at this moment, counted across all instances
    // and 0 at rest. Only the QVariant overload of setSecondEventObject() changes it.
    static inline int s_nesting = 0;
};
