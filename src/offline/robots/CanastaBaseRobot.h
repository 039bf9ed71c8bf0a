#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>
#include <climits>
#include <memory>
#include <vector>

#include "core/GameType.h"
#include "rules/ICard.h"
#include "rules/LocalServerCardGame.h"

class LocalServer;
class MeldRules;

// A computer player of the offline server: the seat the server drives when it is the
// robot's turn. The server makes one per robot seat through its robot factory, hands it
// the very hand vector it keeps for that seat at every deal, and calls turnStart() when
// the turn comes. The robot moves cards only through the server's player operations,
// called with its own name.
//
// turnStart() runs the frame of a turn (the pile decision or a draw, the three melding
// steps, a dead pile when the hand runs out, the discard); the decisions are virtual.
// This base decides the plainest legal turn (never take the pile, lay nothing, discard
// the first card) so that a seat never stalls the table; the game robots
// (BuracoRobot, BuracoFechadoRobot, BuracoSTBLRobot, TrancaRobot) decide with the meld
// engine through the shared helpers below.
//
// Whatever goes wrong inside a turn, the turn still ends: the error is logged and the
// first card of the hand is discarded (or the hand is over already).
class CanastaBaseRobot
{
public:
    static inline const QString SUIT_CLUBS = QStringLiteral("P");
    static inline const QString SUIT_HEARTS = QStringLiteral("C");
    static inline const QString SUIT_SPADES = QStringLiteral("E");
    static inline const QString SUIT_DIAMONDS = QStringLiteral("O");
    static inline const QString SUIT_JOKER = QStringLiteral("K");

    CanastaBaseRobot(const QString &name, LocalServer *server);
    virtual ~CanastaBaseRobot();

    CanastaBaseRobot(const CanastaBaseRobot &) = delete;
    CanastaBaseRobot &operator=(const CanastaBaseRobot &) = delete;

    // The robot of a game (the plain base for none).
    static std::shared_ptr<CanastaBaseRobot> create(GameType type, const QString &name, LocalServer *server);

    QString name() const { return _name; }
    LocalServer *server() const { return _server; }

    // The server's own vector of this robot's hand (shared, so it stays valid when a
    // fresh deck replaces the server's hands; the server empties the old one then).
    std::shared_ptr<CardList> myCards() const { return _myCards; }
    void setMyCards(std::shared_ptr<CardList> cards) { _myCards = std::move(cards); }

    // The robot's whole turn, played at once through the server's operations.
    // alreadyBoughtMountOrGarbage: the turn's draw or pile take is done already (a
    // takeover in the middle of a turn): no pile decision, no draw.
    virtual void turnStart(bool alreadyBoughtMountOrGarbage);

    // The side's melds and the next seat's (an opponent's side), live.
    std::shared_ptr<QList<std::shared_ptr<LocalServerCardGame>>> getMyCardGames() const;
    std::shared_ptr<QList<std::shared_ptr<LocalServerCardGame>>> getOpponentCardGames() const;

    // Turns started and turns whose end was reached (a discard, going out, the hand
    // over); the test bed checks that both move together.
    int turnsStarted() const { return _turnsStarted; }
    int turnsEnded() const { return _turnsEnded; }
    // Whether the side must hold a canasta to go out, and which.
    virtual bool requiresCleanCanasta() const { return true; }

    // Decisions (the base's are the plainest legal ones).
    virtual bool needToJustifyGarbagePurchase() const { return false; }
    virtual bool createNewCardGameWithCardFromGarbage(ICard *card);
    virtual bool improveCardGameWithCardFromGarbage(ICard *card);
    virtual bool verifyToTakeGarbage() { return false; }
    virtual bool verifyCardGamesToTakeGarbage() { return false; }
    virtual bool verifyHandCardsToTakeGarbage() { return false; }
    virtual bool verifyToTakeGarbageOneCard() { return true; }
    virtual void tryToImproveCardGames() {}
    virtual void tryToCreateNewCardGames() {}
    virtual void tryToMakeAnotherCardGames() {}
    virtual QString getBestCardToDiscard(const QString &cardFromMount, bool exclude);

    // The increments of the discard ranking, one row per game.
    struct DiscardTable
    {
        enum Size { One, BySize, HalfSize };
        int wildStart = 3;        // start weight of a wild card (any other card starts at 0)
        Size handMeld = One;      // each meld of the hand a card is in
        int sameRankLow = 0;      // same-rank groups from this value to the ace (0: none)
        bool groupBySize = false; // same-rank count and own same-rank meld: the group's size, else 1
        Size ownRun = One;        // each extension of an own run a card is in
        // An opposing meld a card would extend: the gain above 500, 300 and 100 points;
        // up to 100, 1 or the meld's size (at most one less than a canasta).
        int threat500 = 100;
        int threat300 = 50;
        int threat100 = 20;
        bool threatLowBySize = false;
        bool secondTwoInSuit = true; // a suit's cards of the pile keep a second 2 of it
    };
    virtual DiscardTable discardTable() const { return {}; }
    // The weight of every hand card that may be discarded (all but those of the code
    // cardFromMount), in hand order; the discard is the first one of the lowest weight.
    // onlyLowest: only that card's weight is whole (the others' may be lower; where one
    // card alone may go, its start weight).
    QList<std::pair<ICard *, int>> discardWeights(const QString &cardFromMount, bool onlyLowest = false) const;
    // The code of the first card of the lowest weight; throws when no card may go.
    QString rankedDiscard(const QString &cardFromMount) const;

    // The side's canasta and dead pile flags, read from the server.
    void checkStatus();
    // The going-out guard: may the robot lay a move that leaves left cards in its hand,
    // making (or not) the required canasta, worth gain points?
    bool canCreateGame(int left, int gain, bool makesRequiredCanasta) const;
    // The guard's points estimates: the side's points were the robot to go out now, and
    // the opposing side's were the hand to end now.
    int getMyPointsToBeat() const;
    int getOpponentPointsToBeat() const;

    // The new meld the pile's top card would open with the hand's cards (the games that
    // lay it at once): the cheapest run around it that lies far enough from the side's
    // runs of its suit, or the cheapest meld of its rank when the pile is big enough
    // (the rank meld at equal totals). A wild card of the hand joins a search only with
    // useJoker. Empty for none; the going-out guard is not asked here.
    CardList meldAroundTopCard(ICard *top, bool useJoker) const;
    // Whether the run cards lies far enough (minimum values or more between them, or
    // overlapping) from every side run of its suit.
    bool worthCreatingCardGame(const CardList &cards, int minimum) const;
    // Whether a wild card of the hand may join a search for the top card's new meld: a
    // pile of five cards or more, the top card counted (in the hand when laying).
    bool canUseJokerToJustifyGarbagePurchase(bool laying) const;

protected:
    virtual void buyCardFromMount();
    virtual void buyDead(bool keepPlaying);
    virtual void handleJoinedAfterCardBougth() {}
    virtual void cardBoughtFromGarbage(ICard *) {}

    void makeCardGames();
    int getNextCardGameIdForLocale();

    // --- Shared helpers of the game robots ---------------------------------------------
    const MeldRules &rules() const;
    bool handRuns() const;
    // Whether the meld (whole cards) is the canasta this game requires to go out.
    bool isRequiredCanasta(CardList &whole) const;
    // Lays add onto the meld of that id (extension) or as a new meld; false when the
    // server refused it or the guard would not have it.
    // left: the cards the guard counts as kept (-1: the hand less add).
    bool layMeld(const CardList &add, const std::shared_ptr<LocalServerCardGame> &onto, int left = -1);
    // The best extension of each side meld from the hand, laid while the guard allows
    // (the plain robot's pile take).
    bool improveMelds(ICard *mustUse = nullptr);
    // The games' own melding steps: one addition of hand cards to each side meld (the
    // highest possibility the guard allows, no wild card on a run of high cards), then
    // the hand's new runs that lie apart from the side's runs (Tranca: its same-rank
    // melds first, then runs, never a wild card).
    void improveOwnMelds();
    void createOwnMelds();
    // The hand's melds of one rank (natural cards, values from lowest to the ace), each
    // laid when the guard allows; naturalCount: the guard counts the natural cards kept.
    void layRankMelds(int lowest, bool naturalCount);
    // The last melding step: plans the hand's runs, one addition to each side meld and
    // (Fechado, Tranca) same-rank melds on a copy of the hand, each piece through the
    // guard, and lays the whole plan only when it leaves at most one card.
    void goingOutPlan();
    // Opens a new meld with the pile's top card (meldAroundTopCard) when the guard
    // allows it, counting what the robot keeps: pile and hand less the meld. With
    // simulation true only answers whether it would (no flag, no meld id).
    bool createNewCardGameWithCardFromGarbage2(ICard *top, bool useJoker, bool simulation);
    // Adds the pile's top card to a side meld (the games that must lay it at once): the
    // side's melds go in order of total, highest first, then by the kind of card (a
    // wild card: lowest first, a 2 first to a run of its suit; a natural card: clean
    // canastas, canastas that can be made clean, other melds by size, other canastas;
    // Tranca: canastas last), and the first that takes it gets it when the guard allows.
    // With simulation true only answers whether it would; the melds stay reordered.
    bool improveCardGameWithCardFromGarbage2(ICard *top, bool simulation);
    // The one-card veto of the games that lay the pile's top card: the robot's last card
    // and a one-card pile, the dead pile taken and no clean canasta; then the take is
    // for a side meld those two cards raise by at least points.
    bool oneCardTakeAllowed(int points) const;
    virtual int otherCardValue() const { return 5; }
    // The points a lay declares to the server for the whole resulting meld.
    virtual int declaredPoints(CardList &whole) const;
    // The meld engine's best meld of candidates and best extension of base, remembered
    // by the cards' faces: the engine reads nothing else of a card, so the same faces in
    // the same order always get the same answer, and a robot asks the same questions
    // turn after turn (its melds change seldom, its hand by a card or two).
    CardList bestGame(const CardList &candidates) const;
    CardList bestGame2(const CardList &base, const CardList &candidates) const;
    // Facts of a meld, each read as its callers read it on a copy of the cards (the
    // meld's own list is never touched), remembered by the faces like the engine's
    // answers.
    enum class MeldFact {
        Total,         // calculateTotal
        Run,           // isSequenceGame
        RunAfterTotal, // isSequenceGame after calculateTotal on the same copy
        Kind,          // a MeldKind, each test on a fresh copy
        KindInTurn,    // a MeldKind, the tests one after another on one copy
        Count
    };
    enum MeldKind { Open, Clean, Clearable, Dirty };
    // Writes the n places of order to out grouped by their melds' kinds (kinds[place]):
    // clean, clearable, open (most cards first, by sizes[place]), dirty; within a kind
    // as in order.
    static void byKind(int *out, const int *order, int n, const int *kinds, const int *sizes);
    int meldFact(MeldFact fact, const CardList &cards) const;

    bool _hasDeadBought = false;
    bool _hasDeadAvailable = false;
    bool _hasCanastra = false;
    bool _hasCleanCanastra = false;
    int _currentCardGameIncrementId = 1;

private:
    bool justifyGarbagePurchase(ICard *top, bool worthTable, bool worthHand);
    void playTurn(bool alreadyBought, bool &tookGarbage, QString &topCode, qsizetype &pileAtStart);
    void endTurn(bool tookGarbage, const QString &topCode, qsizetype pileAtStart);

    // What the pile decision found (the side's melds' facts, the new meld around the top
    // card), kept for the take that lays it and the turns after.
    struct PileMemory;
    std::unique_ptr<PileMemory> _pileMemory;

    QString _name;
    LocalServer *_server = nullptr;
    std::shared_ptr<CardList> _myCards;
    // The side's and the next seat's melds lists as last read from the server, with a
    // shared copy of the server's table of melds and of its players they were read from
    // (a turn asks them many times). The server's every change to either table copies
    // it first while this copy shares it, so a table no longer shared means the lists
    // are read again: a new hand's lists, a takeover's, a changed seating.
    using MeldsList = std::shared_ptr<QList<std::shared_ptr<LocalServerCardGame>>>;
    struct SeenMelds
    {
        QHash<QString, MeldsList> table;
        QList<QVariantMap> players;
        MeldsList mine;
        MeldsList theirs;
        bool mineRead = false;
        bool theirsRead = false;
        QString seat; // the robot's seat, read while the same players sit
        bool seatRead = false;
    };
    // The seen lists, read again first when the server's tables changed.
    SeenMelds &seenMelds() const;
    void renewSeenMelds() const;
    // getMyCardGames() held by the seen lists: for a walk that moves nothing.
    const MeldsList &seenMine() const;
    mutable SeenMelds _seenMelds;
    // The pile cards that join the hand once the taken top card is laid.
    int _pendingPileCards = 0;
    int _turnsStarted = 0;
    int _turnsEnded = 0;
    // The turn of the robot's last pile take and the stock's size then.
    int _lastTakeTurn = -2;
    qsizetype _stockAtLastTake = -1;
    // Wild cards made for the discard ranking's searches only (a hand without wild
    // cards, a suit of the pile without its 2), one 2 of each suit, made once a thread
    // (a card never changes) and shared by its robots; they never join a hand, a meld
    // or the pile.
    static ICard *searchTwo(int suit);
    // discardWeights() and the first card of the lowest weight (none where no card may
    // go); the weights written only where asked for.
    ICard *rankDiscard(const QString &cardFromMount, bool onlyLowest, QList<std::pair<ICard *, int>> *weights) const;
    // A fact read from the memory by faces (or from the rules).
    int meldFactByFaces(MeldFact fact, const CardList &cards) const;
    // The same, with the list's facts known so far (Count of them, UNKNOWN_FACT where not
    // known) read and the ones a reading from the rules tells on the way written there.
    int meldFactByFaces(MeldFact fact, const CardList &cards, int *known) const;
    // The facts of the lists meldFact() was asked lately (mostly the table's melds),
    // with the lists held, so that their cards stay as they were.
    // Four places a set, so that melds whose lists lie alike do not push each other out.
    static constexpr int UNKNOWN_FACT = INT_MIN;
    static constexpr size_t HELD_PLACES = 128;
    static constexpr size_t HELD_WAYS = 4;
    struct HeldFacts
    {
        CardList cards;
        std::array<int, size_t(MeldFact::Count)> facts;
        quint32 used = 0; // when it was last asked (the oldest goes first)
    };
    mutable std::array<HeldFacts, HELD_PLACES> _heldFacts;
    // A held list's fact not known yet: read by faces and kept.
    int heldFactOf(HeldFacts &held, MeldFact fact) const;
    // A list not held: it takes a place of its set, then its fact is read.
    int holdFacts(HeldFacts *set, MeldFact fact, const CardList &cards) const;
    mutable quint32 _heldClock = 0;
};
