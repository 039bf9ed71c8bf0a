#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameType.h"
#include "core/Scheduler.h"
#include "net/LocalServerEndpoint.h"
#include "offline/NamedLookup.h"
#include "rules/ICard.h"
#include "rules/LocalServerCard.h"
#include "rules/LocalServerCardGame.h"

class CanastaBaseRobot;
class GameObjectTO;
class MeldRules;
class ScoreBoardTO;

// The game server of offline play. It answers the calls the real-time game server
// answers (reached by operation name through LocalServerEndpoint) and calls the client
// back through the facade Global::server, which checks every value it is given.
//
// It keeps the whole table: the table record, the seated players (the human at "N",
// robots at "S", "L", "O"), the stock, the two dead piles, the discard pile, every hand
// and every side's melds; it deals, orders the turns, scores each hand and ends hands
// and matches. The human's moves come as remote calls and are told at once; a robot
// plays its whole turn inside one timer callback, and what the client is told of its
// moves is paced by the robot clock (turnRobotTime), one step per shown move.
//
// Moves are checked: only the player in turn draws, takes, melds and discards; a code
// the hand does not hold moves nothing; melds must be valid under the game's rules;
// once a hand has ended nothing moves until the next fresh deck.
//
// One server per table visit, made by getInstance() only, held in Global::localServer.
// It owns its timers (cancelled by killAllTimers() and at destruction); an old server
// is deleted later, never inside one of its own callbacks.
class LocalServer : public QObject, public LocalServerEndpoint
{
    Q_OBJECT
public:
    using Hand = std::shared_ptr<CardList>;
    using Meld = std::shared_ptr<LocalServerCardGame>;
    using MeldList = QList<Meld>;
    using Melds = std::shared_ptr<MeldList>;
    using Robot = std::shared_ptr<CanastaBaseRobot>;
    // Makes the robot of a seat; the default makes the game's robot.
    using RobotFactory = std::function<Robot(GameType type, const QString &name, LocalServer *server)>;

    static inline const QString TABLE_NAME = QStringLiteral("RobotGame");
    static inline const QString MOUNT_NAME = QStringLiteral("O MONTE");
    static inline const QString MOUNT_LOCALE = QStringLiteral("X");
    static constexpr int POINTS_TARGET = 2000;
    static constexpr int DEAD_PILE_SIZE = 11;
    static constexpr int DEAD_CARDS = 2 * DEAD_PILE_SIZE;
    static constexpr int HUMAN_DEAL_DELAY_MS = 300;
    static constexpr int DEAL_EVENT_DELAY_MS = 300;
    static constexpr int FIRST_ROBOT_TURN_DELAY_MS = 350;
    static constexpr int DEAD_TAKE_STEP_MS = 50;

    // The two decks: every suit ("C", "E", "O", "P") twice from 2 to A; the second
    // followed by four "JK".
    static const QStringList &CARDS();
    static const QStringList &CARDS_JOKER();

    // A new server of the edition (TrancaLocalServer for Global::APP_KEY "T"), put in
    // Global::localServer; the one it replaces is deleted later.
    static LocalServer *getInstance();
    // Drops Global::localServer (deleted later): the app leaves offline mode.
    static void clearInstance();

    ~LocalServer() override;

    // Where robots come from (tests drive robot seats with scripts).
    void setRobotFactory(RobotFactory factory) { _robotFactory = std::move(factory); }

    // --- Joining -------------------------------------------------------------------
    void connect(const QVariantList &args);
    QVariantMap getUserObject() const;
    QVariantMap newEnterWaitFila(const QString &username, const QString &filterGameType, const QString &filterGamePartner);
    QVariantMap newEnterWaitFilaBuracoSTBL(const QString &username, const QString &filterGameType,
                                           const QString &filterGamePartner);
    QVariantMap newEnterWaitFilaBuracoFechado(const QString &username, const QString &filterGameType,
                                              const QString &filterGamePartner);
    QVariantMap newEnterWaitFilaTranca(const QString &username, const QString &filterGameType,
                                       const QString &filterGamePartner);
    bool goingToGameMethod(const QString &tableName) const;
    QVariantMap getMyLocaleAndPlayers() const;
    void returnToLobby() {}
    // Seats the human at "N" (the seat argument is not used). A record that is no
    // account record, a name already seated or a second human are refused.
    void addPlayer(const QVariant &userObj, const QString &seat = QString());
    // Seats one robot on the next free seat; refused when no seat is free.
    void addRobot(bool seamless = true);

    // --- Lookups (an empty record when nobody matches) --------------------------------
    QVariantMap getPlayer(const QString &name) const;
    QVariantMap getPlayerByLocale(const QString &locale) const;
    QVariantMap getPartner(const QString &name) const;
    // Without a name, a seat drawn at random; with one, the next seat in turn order.
    QVariantMap getNextPlayerToPlay(const QString &name = QString()) const;
    // What the records above hold under "gameLocale" and "name", read without a copy of
    // the record: the seat of the player of that name, and the name of the player after
    // him (name not null); empty when nobody matches.
    QString getPlayerLocale(const QString &name) const;
    QString getNextPlayerName(const QString &name) const;
    CanastaBaseRobot *getRobot(const QString &name) const;
    QString getNextLocale() const;
    QStringList getAllCards() const;

    // --- Card flow ---------------------------------------------------------------------
    void startGame();
    void reStart();
    void playAgain();
    // type "all" deals amount cards to every player; "dead1"/"dead2" takes a dead pile;
    // a null type draws one card from the stock. playerName null: the human.
    void simulateServerSort(int amount, const QString &type, bool gameBoughtAutomatically,
                            const QString &playerName = QString());
    void cardToGarbage(const QString &cardString, bool isReturnCard, const QString &playerName = QString());
    void garbageToHand(const QString &playerName = QString());
    void garbageToHandFirstCard(const QString &playerName = QString());
    void chatMsg(const QString &msg);
    // Lays a new meld (an id the side has not used) or extends the side's meld of that
    // id; all or nothing (see the class comment).
    void createCardGame(const QString &cardGameString, const QString &cardGameId, int cardGamePoints, bool isCanastra,
                        bool isCleanCanastra, bool isRed3, const QString &playerName = QString());

    bool hasDeadAvailable(const QString &name) const;
    bool hasDeadBougth(const QString &name) const;
    void killAllTimers();

    // --- State (live, not copies) ---------------------------------------------------
    CardList &getGarbageCards() { return _garbageCards; }
    // (Read through the names asked last: see NamedLookup.)
    Hand getPlayerCards(const QString &name) const { return _handsByName.find(_playersCards, name); }
    Melds getPlayerCardGames(const QString &name) const { return _meldsByName.find(_tableCards, name); }

    QList<QVariantMap> &players() { return _players; }
    const QList<QVariantMap> &players() const { return _players; }
    void setPlayers(const QList<QVariantMap> &value) { _players = value; }
    const QVariantMap &humanPlayer() const { return _humanPlayer; }
    void setHumanPlayer(const QVariantMap &value) { _humanPlayer = value; }
    CardList &mountCards() { return _mountCards; }
    const CardList &mountCards() const { return _mountCards; }
    void setMountCards(const CardList &value) { _mountCards = value; }
    QHash<QString, Hand> &playersCards()
    {
        _handsByName.forget();
        _seatHands = SeatHands();
        return _playersCards;
    }
    const QHash<QString, Hand> &playersCards() const { return _playersCards; }
    void setPlayersCards(const QHash<QString, Hand> &value) { _playersCards = value; }
    std::shared_ptr<GameObjectTO> gameObject() const { return _gameObject; }
    // The table's game letter is parsed here; an unknown one is logged and read as "B".
    void setGameObject(std::shared_ptr<GameObjectTO> value);
    const std::vector<Robot> &robots() const { return _robots; }
    const CardList &garbageCards() const { return _garbageCards; }
    void setGarbageCards(const CardList &value) { _garbageCards = value; }
    CardList &deadCards() { return _deadCards; }
    const CardList &deadCards() const { return _deadCards; }
    void setDeadCards(const CardList &value) { _deadCards = value; }
    QHash<QString, Melds> &tableCards()
    {
        _meldsByName.forget();
        return _tableCards;
    }
    const QHash<QString, Melds> &tableCards() const { return _tableCards; }
    void setTableCards(const QHash<QString, Melds> &value) { _tableCards = value; }
    QStringList &deadBuyers() { return _deadBuyers; }
    const QStringList &deadBuyers() const { return _deadBuyers; }
    void setDeadBuyers(const QStringList &value) { _deadBuyers = value; }
    const QHash<QString, int> &currentAccumulatedPoints() const { return _currentAccumulatedPoints; }
    // The totals a points match had reached before this server took it over.
    void setCurrentAccumulatedPoints(const QHash<QString, int> &value) { _currentAccumulatedPoints = value; }
    // A card owned by this server until the next fresh deck (the takeover builds the
    // cards it knows of); nullptr for a text off the card grammar.
    ICard *makeCard(const QString &code);

    GameType gameType() const { return _gameType; }
    // Every card object of the current deck (in the order made).
    CardList allDeckCards() const;
    // The player whose turn it is; empty before the deal and once the hand is over.
    const QString &playerInTurn() const { return _playerInTurn; }
    bool isDealt() const { return _dealt; }
    bool isHandOver() const { return _handOver; }

    // --- Taking over a hand that another server dealt ------------------------------------
    // The players, hands, piles and melds were set from what a table had seen, every
    // card made with makeCard(); the hand now runs with playerInTurn to move.
    void resumeHand(const QString &playerInTurn);
    // The robot of a seated player who is no robot of this server yet, playing hand
    // (none when no hand runs); nullptr, and a log line, when nobody of that name sits.
    CanastaBaseRobot *addRobotFor(const QString &name, Hand hand);
    const MeldRules &rules() const { return *_rules; }

    // The robot clock in ms.
    qint64 turnRobotTime = 0;
    // Every timer armed by this server that has not fired yet (killAllTimers() stops
    // them all).
    QList<Scheduler::TimerId> timers;

    // The end test: a player went out (empty hand with the side's dead pile taken or
    // none left for him) or, with verifyMount (after a discard), the cards ran out.
    bool isGameOver(bool verifyMount = false) const;

protected:
    struct Key {
        explicit Key() = default;
    };
    explicit LocalServer(Key);

    // One side's score board of the ending hand.
    virtual std::shared_ptr<ScoreBoardTO> getPlayerScoreBoard(const QVariantMap &player, bool isBeat, bool boughtDead,
                                                              bool calculateHands = true);
    // The points a meld event reports for the side of player.
    virtual int meldEventPoints(const QVariantMap &player);
    void performGameOver(const QVariantMap &lastPlayerWhoPlayed, bool isBeat);

    // The hand cards of player's side (the partner's follow with four seats).
    CardList sideHandCards(const QVariantMap &player) const;
    static bool isRobot(const QVariantMap &player);
    static QString nameOf(const QVariantMap &player);
    static QString localeOf(const QVariantMap &player);

private:
    struct SeatInfo;
    static const MeldRules &rulesOf(GameType type);
    void registerOperations();
    static void buildOperations(OperationTable &table);
    QVariantMap genericNewEnterWaitFila(const QString &username, const QString &filterGameType,
                                        const QString &filterGamePartner, GameType gameType);
    void freshDeck();
    void deal(int amount);
    void draw(const SeatInfo &player);
    void takeDead(const SeatInfo &player);
    void clearHandsAndMelds();

    // The player of an operation: the named one, the human without a name; an empty
    // record (and a log line) when nobody of that name is seated.
    SeatInfo moverOf(const QString &playerName, const char *operation) const;
    // Whether player may move now (the hand runs and it is his turn); logs a refusal.
    bool mayMove(const SeatInfo &player, const char *operation) const;
    // The place of the first card of the hand with that code, or -1.
    static qsizetype findCard(const CardList &hand, QStringView code);

    // Timers of this server; delay < 0 runs fn at once. fn is called with no argument
    // or with the server (a callback that reaches the server through its argument stays
    // small enough to need no allocation of its own).
    template <class F>
    void arm(qint64 delayMs, F fn);
    // A timer of this server fired: its id leaves timers.
    void forgetTimer(Scheduler::TimerId id);
    // Advances the robot clock by ms and answers the new value.
    qint64 advanceRobotClock(qint64 ms);
    // Whether a facade is there to be told what happens. Without one nothing of what it
    // would be told is built or armed; what would have been shown after delayMs (>= 0)
    // still counts as shown then, so the end of a hand waits for it as before.
    bool listening(qint64 delayMs);
    void sendEvent(const QVariantMap &event, qint64 delayMs);
    // At once for the human, at the robot clock for a robot (no advance).
    qint64 eventDelayOf(const SeatInfo &player) const;
    QVariantMap moveEvent(const QString &type, const QString &code, const QString &message, const SeatInfo &player,
                          int actualCards) const;
    // The stock's count, told at once after a human's move, at the robot clock after a robot's.
    void notifyCardsMount(bool robotMoved);
    void scheduleRobotTurn(const QString &name, qint64 delayMs);
    int seatCount() const;
    QStringList sidePlayerNames(const QVariantMap &player) const;

    // What the lookups read of a seated player's record, kept next to a shared copy of
    // that record. A record of _players that is changed in place (or replaced, or a seat
    // added or removed) is no longer shared with its copy, and the table is made again
    // from the records on the next lookup, so it never answers from an old record.
    struct SeatInfo {
        QVariantMap record;
        QString name;       // nameOf(record)
        QString locale;     // localeOf(record)
        bool robot = false; // isRobot(record)
        // Places in the table: the partner's seat (as partnerSeat finds it with four
        // seats) and the seat in turn after this one with four and with two seats; -1
        // for none.
        int partner = -1, next4 = -1, next2 = -1;
        // The second record of a discard that makes this seat next (made on first use).
        mutable QVariantMap toldNext;
    };
    static SeatInfo seatOf(const QVariantMap &record);
    const std::vector<SeatInfo> &seats() const;
    // Makes the seat table again from _players.
    void remakeSeats() const;
    // The first seat whose player has that name (as getPlayer), or nullptr.
    const SeatInfo *seatNamed(const QString &name) const;
    // The first seat at that locale (as getPlayerByLocale), or nullptr.
    const SeatInfo *seatAt(const QString &locale) const;
    // The partner's seat of the player of that name (as getPartner), or nullptr.
    const SeatInfo *partnerSeat(const QString &name) const;
    // The partner's seat of that seat of the current table (none with two seats), or nullptr.
    const SeatInfo *partnerOf(const SeatInfo *me) const;
    // The seat that plays after the player of that name (as getNextPlayerToPlay), or nullptr.
    const SeatInfo *nextSeat(const QString &name) const;
    // The seat that plays after a seat of the current table (a copy of it as seatNamed
    // found it, the table not made again since), or nullptr.
    const SeatInfo *nextAfter(const SeatInfo &me) const;

    std::shared_ptr<GameObjectTO> _gameObject;
    GameType _gameType = GameType::Buraco;
    const MeldRules *_rules; // the rules of _gameType
    QVariantMap _humanPlayer;
    int _robotIndex = 0;
    std::vector<std::unique_ptr<LocalServerCard>> _deck;
    // The cards of the last fresh deck, made in one block (never grown once made: the
    // lists point at them) and shared by every fresh deck of those codes on this thread
    // (a card never changes once made); the cards made one by one are in _deck.
    const std::vector<LocalServerCard> *_freshDeck = nullptr;
    CardList _mountCards;
    CardList _deadCards;
    CardList _garbageCards;
    QHash<QString, Hand> _playersCards;
    QHash<QString, Melds> _tableCards;
    NamedLookup<Hand> _handsByName;
    NamedLookup<Melds> _meldsByName;
    QStringList _deadBuyers;
    QHash<QString, int> _currentAccumulatedPoints;
    std::vector<Robot> _robots;
    QList<QVariantMap> _players;
    mutable std::vector<SeatInfo> _seats;
    mutable quint64 _seatsMade = 0; // seat tables made so far
    // The hand of each seat, in the seats' order (the end test asks them all at every
    // move), read again once the hands' table or the seat table is another.
    struct SeatHands {
        QHash<QString, Hand> table; // shared with the table read (it holds the hands)
        quint64 seatsMade = 0;
        std::vector<const CardList *> hands; // nullptr: that seat has no hand
    };
    mutable SeatHands _seatHands;
    RobotFactory _robotFactory;
    QString _playerInTurn;
    bool _deckReady = false;
    bool _dealt = false;
    bool _handOver = false;
    // Scheduler time of the latest timer armed (what the client is still to be told).
    qint64 _lastShownAt = 0;
};
