#include "offline/robots/CanastaBaseRobot.h"

#include <QMap>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <exception>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"
#include "core/ThreadBlocks.h"
#include "offline/LocalServer.h"
#include "offline/robots/BuracoFechadoRobot.h"
#include "offline/robots/BuracoRobot.h"
#include "offline/robots/BuracoSTBLRobot.h"
#include "offline/robots/DiscardKept.h"
#include "offline/robots/DiscardReach.h"
#include "offline/robots/DiscardTally.h"
#include "offline/robots/RobotAskedRuns.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMeldCards.h"
#include "offline/robots/RobotMemo.h"
#include "offline/robots/RobotPileAnswers.h"
#include "offline/robots/TrancaRobot.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

namespace {

void log(const QString &text)
{
    Debug::print(QStringLiteral("Robot: ") + text, QStringLiteral("Robot"));
}

// The cards' codes, comma-separated, written into out, in out's own memory where no
// other text shares it (else into a new text), made at its very size.
void writeCodes(const CardList &cards, QString &out)
{
    QVarLengthArray<QString, 16> codes;
    codes.reserve(cards.size());
    qsizetype length = cards.isEmpty() ? 0 : cards.size() - 1;
    for (const ICard *c : cards) {
        codes.append(c->getAsString());
        length += codes.back().size();
    }
    if (out.isDetached())
        out.resize(length);
    else
        out = QString(length, Qt::Uninitialized);
    QChar *to = out.data();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0)
            *to++ = u',';
        to = std::copy(codes[i].cbegin(), codes[i].cend(), to);
    }
}

// Asks server for the lay of cards by their codes, written into a text lent to one lay
// at a time (a lay made while another is reaching the server finds none and makes its
// own).
void sendLay(LocalServer *server, const CardList &cards, const QString &id, int points, bool canasta, bool clean,
             const QString &name)
{
    thread_local QString spareCodes;
    QString codes = std::move(spareCodes);
    writeCodes(cards, codes);
    server->createCardGame(codes, id, points, canasta, clean, false, name);
    spareCodes = std::move(codes);
}

// A card's value as a bit of a set of values (values run from 0 to 14).
quint64 valueBit(const ICard *c)
{
    return quint64(1) << (c->getCardNumberValue() & 63);
}

char faceOf(const ICard *c)
{
    return RobotCards::faceOf(c);
}

// The points of going out and of a side that never took a dead pile, in every game.
constexpr int BEAT = 100;
constexpr int DEAD_NOT_BOUGHT = -100;

// Most melds a robot lays in one step: every lay moves at least one card, so a hand of
// cards and a dead pile bound it; this is only a fuse.
constexpr int MAX_LAYS = 64;

// A robot lives in a block its thread keeps from one table to the next (a robot is
// several kilobytes, made and ended with every match).
template <class R>
std::shared_ptr<CanastaBaseRobot> makeRobot(const QString &name, LocalServer *server)
{
    return std::allocate_shared<R>(ThreadBlocks::Allocator<R>(), name, server);
}

} // namespace

CanastaBaseRobot::CanastaBaseRobot(const QString &name, LocalServer *server) : _name(name), _server(server) {}

CanastaBaseRobot::~CanastaBaseRobot() = default;

std::shared_ptr<CanastaBaseRobot> CanastaBaseRobot::create(GameType type, const QString &name, LocalServer *server)
{
    switch (type) {
    case GameType::Buraco:
        return makeRobot<BuracoRobot>(name, server);
    case GameType::BuracoFechado:
        return makeRobot<BuracoFechadoRobot>(name, server);
    case GameType::BuracoSTBL:
        return makeRobot<BuracoSTBLRobot>(name, server);
    case GameType::Tranca:
        return makeRobot<TrancaRobot>(name, server);
    }
    return makeRobot<CanastaBaseRobot>(name, server);
}

const MeldRules &CanastaBaseRobot::rules() const
{
    return _server->rules();
}

bool CanastaBaseRobot::handRuns() const
{
    if (!_server || _server->isHandOver() || !_myCards)
        return false;
    // The name in turn is most often the very text of this robot's name; another
    // player's name most often differs in its last letter already.
    const QString &inTurn = _server->playerInTurn();
    const qsizetype size = inTurn.size();
    if (size != _name.size())
        return false;
    const char16_t *const a = inTurn.data_ptr().data();
    const char16_t *const b = _name.data_ptr().data();
    if (a == b || size == 0)
        return true;
    return a[size - 1] == b[size - 1] && inTurn == _name;
}

void CanastaBaseRobot::renewSeenMelds() const
{
    const LocalServer &server = *_server;
    _seenMelds = SeenMelds();
    _seenMelds.table = server.tableCards();
    _seenMelds.players = server.players();
}

inline CanastaBaseRobot::SeenMelds &CanastaBaseRobot::seenMelds() const
{
    const LocalServer &server = *_server;
    if (!server.tableCards().isSharedWith(_seenMelds.table) || !server.players().isSharedWith(_seenMelds.players))
        renewSeenMelds();
    return _seenMelds;
}

inline const CanastaBaseRobot::MeldsList &CanastaBaseRobot::seenMine() const
{
    SeenMelds &seen = seenMelds();
    if (!seen.mineRead) {
        seen.mine = _server->getPlayerCardGames(_name);
        seen.mineRead = true;
    }
    return seen.mine;
}

std::shared_ptr<QList<std::shared_ptr<LocalServerCardGame>>> CanastaBaseRobot::getMyCardGames() const
{
    if (!_server)
        return nullptr;
    return seenMine();
}

std::shared_ptr<QList<std::shared_ptr<LocalServerCardGame>>> CanastaBaseRobot::getOpponentCardGames() const
{
    if (!_server)
        return nullptr;
    SeenMelds &seen = seenMelds();
    if (!seen.theirsRead) {
        seen.theirs = _server->getPlayerCardGames(_server->getNextPlayerName(_name));
        seen.theirsRead = true;
    }
    return seen.theirs;
}

// ---------------------------------------------------------------------------------------
// The turn

void CanastaBaseRobot::turnStart(bool alreadyBoughtMountOrGarbage)
{
    // Not in turn (a turn armed before the hand ended): nothing to play.
    if (!handRuns())
        return;
    ++_turnsStarted;
    {
        // "Robot: minha vez (<name>) - _myCards = [<code>],[<code>]...", written at
        // once into a string of its size.
        static const QString head = QStringLiteral("Robot: minha vez (");
        static const QString middle = QStringLiteral(") - _myCards = ");
        const CardList &cards = *_myCards;
        // Each code read once (the deck's codes are shared texts: no count to touch).
        QVarLengthArray<QString, 32> codes;
        codes.reserve(cards.size());
        // The line's very size (each code in brackets, a comma between two), so the
        // log's line is written to its end and never cut back.
        qsizetype size = head.size() + _name.size() + middle.size() + (cards.isEmpty() ? 0 : cards.size() * 3 - 1);
        for (const ICard *c : cards) {
            codes.append(c->getAsString());
            size += codes.back().size();
        }
        // Written in place into the log's own line.
        Debug::printWritten(size, [&](QChar *out) {
            const auto put = [&out](const QString &text) { out = std::copy(text.constBegin(), text.constEnd(), out); };
            put(head);
            put(_name);
            put(middle);
            for (qsizetype i = 0; i < codes.size(); ++i) {
                if (i > 0)
                    *out++ = QLatin1Char(',');
                // A deck card's code is its value and suit: two or three letters,
                // written with its brackets at once.
                const QString &code = codes[i];
                const QChar *from = code.constData();
                switch (code.size()) {
                case 2:
                    out[0] = QLatin1Char('[');
                    out[1] = from[0];
                    out[2] = from[1];
                    out[3] = QLatin1Char(']');
                    out += 4;
                    break;
                case 3:
                    out[0] = QLatin1Char('[');
                    out[1] = from[0];
                    out[2] = from[1];
                    out[3] = from[2];
                    out[4] = QLatin1Char(']');
                    out += 5;
                    break;
                default:
                    *out++ = QLatin1Char('[');
                    put(code);
                    *out++ = QLatin1Char(']');
                }
            }
            return out;
        });
    }
    bool tookGarbage = false;
    QString topCode;
    qsizetype pileAtStart = 0;
    try {
        playTurn(alreadyBoughtMountOrGarbage, tookGarbage, topCode, pileAtStart);
        endTurn(tookGarbage, topCode, pileAtStart);
    } catch (const std::exception &e) {
        log(QStringLiteral("turn of %1 failed: %2").arg(_name, QString::fromUtf8(e.what())));
    } catch (...) {
        log(QStringLiteral("turn of %1 failed").arg(_name));
    }
    // Nothing else would end the turn offline: the first card goes. (Read again only
    // after that discard: nothing else moves in between.)
    bool runs = handRuns();
    if (runs && !_myCards->isEmpty()) {
        log(QStringLiteral("turn of %1 ends with its first card").arg(_name));
        _server->cardToGarbage(_myCards->first()->getAsString(), false, _name);
        runs = handRuns();
    }
    if (!runs)
        ++_turnsEnded;
}

void CanastaBaseRobot::playTurn(bool alreadyBought, bool &tookGarbage, QString &topCode, qsizetype &pileAtStart)
{
    checkStatus();
    const CardList &pile = _server->getGarbageCards();
    pileAtStart = pile.size();
    if (!alreadyBought) {
        // No second take in a row while nobody drew from the stock: two players taking
        // the pile turn after turn would never end the hand. (The reasons for a take
        // are read only where a take may come.)
        const bool stalled = _lastTakeTurn == _turnsStarted - 1 && _stockAtLastTake == _server->mountCards().size();
        bool reason = false;
        bool worthTable = false;
        bool worthHand = false;
        if (!pile.isEmpty() && !stalled) {
            reason = verifyToTakeGarbage();
            if (!reason)
                reason = worthTable = verifyCardGamesToTakeGarbage();
            if (!reason)
                reason = worthHand = verifyHandCardsToTakeGarbage();
        }
        // (The last check, of the one-card pile, is read only for a take it may allow.)
        const bool veto = reason && verifyToTakeGarbageOneCard();
        ICard *top = nullptr;
        if (reason && veto) {
            top = pile.last();
            topCode = top->getAsString();
            if (needToJustifyGarbagePurchase()) {
                _server->garbageToHandFirstCard(_name);
                tookGarbage = justifyGarbagePurchase(top, worthTable, worthHand);
                if (!tookGarbage)
                    buyCardFromMount();
            } else {
                _server->garbageToHand(_name);
                tookGarbage = true;
            }
        } else {
            buyCardFromMount();
        }
        if (tookGarbage) {
            _lastTakeTurn = _turnsStarted;
            _stockAtLastTake = _server->mountCards().size();
        }
        // A draw can move the last dead cards into the stock; a take changes the hand.
        checkStatus();
        if (tookGarbage)
            cardBoughtFromGarbage(top);
    } else {
        handleJoinedAfterCardBougth();
    }
    if (!tookGarbage)
        topCode.clear();
    if (!handRuns())
        return;
    makeCardGames();
    if (handRuns() && _myCards->isEmpty() && !_hasDeadBought) {
        buyDead(true);
    }
}

void CanastaBaseRobot::endTurn(bool tookGarbage, const QString &topCode, qsizetype pileAtStart)
{
    if (!handRuns())
        return;
    checkStatus();
    if (_myCards->isEmpty())
        return;
    const QString fromMount = tookGarbage ? topCode : QString();
    const bool exclude = !fromMount.isEmpty() && pileAtStart == 1;
    QString code;
    try {
        code = getBestCardToDiscard(fromMount, exclude);
    } catch (const std::exception &e) {
        log(QStringLiteral("getBestCardToDiscard of %1 failed: %2").arg(_name, QString::fromUtf8(e.what())));
    }
    if (code.isEmpty())
        code = _myCards->first()->getAsString();
    const std::shared_ptr<CardList> hand = _myCards;
    _server->cardToGarbage(code, false, _name);
    if (!_server->isHandOver() && hand->isEmpty()) {
        checkStatus();
        if (!_hasDeadBought && _hasDeadAvailable)
            _server->simulateServerSort(11, QStringLiteral("dead1"), false, _name);
    }
}

bool CanastaBaseRobot::justifyGarbagePurchase(ICard *top, bool worthTable, bool worthHand)
{
    // What the robot keeps once the top card is laid: its hand and the rest of the pile.
    _pendingPileCards = int(_server->getGarbageCards().size());
    bool laid = false;
    if (worthTable)
        laid = improveCardGameWithCardFromGarbage(top);
    if (!laid && worthHand)
        laid = createNewCardGameWithCardFromGarbage(top);
    _pendingPileCards = 0;
    if (laid) {
        _server->garbageToHand(_name);
        return true;
    }
    _server->cardToGarbage(top->getAsString(), true, _name);
    return false;
}

void CanastaBaseRobot::buyCardFromMount()
{
    _server->simulateServerSort(1, QString(), false, _name);
}

void CanastaBaseRobot::buyDead(bool keepPlaying)
{
    _server->simulateServerSort(11, QStringLiteral("dead1"), false, _name);
    checkStatus();
    if (keepPlaying && handRuns())
        makeCardGames();
}

void CanastaBaseRobot::checkStatus()
{
    // A dead pile is available to a side that has not taken one while one is left.
    // (Nobody has taken one yet in most of a hand: no seat to look up then.)
    const LocalServer &server = *_server;
    _hasDeadBought = !server.deadBuyers().isEmpty() && server.hasDeadBougth(_name);
    _hasDeadAvailable = !_hasDeadBought && !std::as_const(*_server).deadCards().isEmpty();
    _hasCanastra = false;
    _hasCleanCanastra = false;
    // (The side's list read where the seen lists hold it: the walk moves nothing.)
    if (const auto *side = seenMine().get())
        for (const auto &m : std::as_const(*side)) {
            if (m->canastra())
                _hasCanastra = true;
            if (m->canastra() && m->cleanCanastra()) {
                _hasCleanCanastra = true;
                break;
            }
        }
}

void CanastaBaseRobot::makeCardGames()
{
    if (handRuns())
        tryToImproveCardGames();
    if (handRuns())
        tryToCreateNewCardGames();
    if (handRuns())
        tryToMakeAnotherCardGames();
}

int CanastaBaseRobot::getNextCardGameIdForLocale()
{
    // (The seat read once while the same players sit.)
    SeenMelds &seen = seenMelds();
    if (!seen.seatRead) {
        seen.seat = _server->getPlayerLocale(_name);
        seen.seatRead = true;
    }
    const QString &seat = seen.seat;
    // (A seat's locale is one letter: read as one character, not compared as texts.)
    const char16_t letter = seat.size() == 1 ? seat.front().unicode() : u'\0';
    const int seatBase = letter == u'N' ? 1000 : letter == u'S' ? 2000 : letter == u'L' ? 3000 : 4000;
    // Never an id the side has already (a robot made by a takeover starts counting
    // again, a partner's meld may sit in the range).
    // (Read where the seen lists hold it: the walk below moves nothing.)
    const auto *melds = seenMine().get();
    for (;;) {
        const int id = 99999 + seatBase + _currentCardGameIncrementId++;
        if (!melds || melds->isEmpty())
            return id;
        // The id's text (QString::number) written on the stack, only once a meld's id
        // ends in the same digit (ids of a side most often differ in their last digit
        // already).
        const QChar last(char16_t(u'0' + (id < 0 ? -qint64(id) : qint64(id)) % 10));
        char16_t digits[16];
        QStringView text;
        bool used = false;
        for (const auto &m : std::as_const(*melds)) {
            const QString &own = m->id();
            if (own.isEmpty() || own.back() != last)
                continue;
            if (text.isEmpty()) {
                qsizetype at = 16;
                for (unsigned v = unsigned(id < 0 ? -qint64(id) : id); v || at == 16; v /= 10)
                    digits[--at] = char16_t(u'0' + v % 10);
                if (id < 0)
                    digits[--at] = u'-';
                text = QStringView(digits + at, 16 - at);
            }
            if (own == text) {
                used = true;
                break;
            }
        }
        if (!used)
            return id;
    }
}

bool CanastaBaseRobot::createNewCardGameWithCardFromGarbage(ICard *card)
{
    return createNewCardGameWithCardFromGarbage2(card, canUseJokerToJustifyGarbagePurchase(true), false);
}

bool CanastaBaseRobot::improveCardGameWithCardFromGarbage(ICard *card)
{
    return improveMelds(card);
}

QString CanastaBaseRobot::getBestCardToDiscard(const QString &cardFromMount, bool exclude)
{
    for (const ICard *c : std::as_const(*_myCards))
        if (!exclude || c->getAsString() != cardFromMount)
            return c->getAsString();
    throw std::runtime_error("no card to discard");
}

// ---------------------------------------------------------------------------------------
// Shared helpers

bool CanastaBaseRobot::isRequiredCanasta(CardList &whole) const
{
    return requiresCleanCanasta() ? rules().isCleanCanasta(whole) : rules().isCanasta(whole);
}

int CanastaBaseRobot::getMyPointsToBeat() const
{
    // The side's points were the robot to go out now: its melds, less its hand and the
    // partner's, less the dead pile not taken, plus going out.
    int sum = 0;
    if (const auto melds = getMyCardGames())
        for (const auto &m : std::as_const(*melds))
            sum += meldFact(MeldFact::Total, m->cards());
    sum -= rules().calculate(*_myCards);
    const QString partner = _server->getPartner(_name).value(QStringLiteral("name")).toString();
    if (!partner.isEmpty())
        if (const auto hand = _server->getPlayerCards(partner))
            sum -= otherCardValue() * int(hand->size());
    if (!_hasDeadBought)
        sum += DEAD_NOT_BOUGHT;
    return sum + BEAT;
}

int CanastaBaseRobot::getOpponentPointsToBeat() const
{
    // The opposing side's points were the hand to end now.
    int sum = 0;
    if (const auto melds = getOpponentCardGames())
        for (const auto &m : std::as_const(*melds))
            sum += meldFact(MeldFact::Total, m->cards());
    const QString next = _server->getNextPlayerToPlay(_name).value(QStringLiteral("name")).toString();
    if (const auto hand = _server->getPlayerCards(next))
        sum -= otherCardValue() * int(hand->size());
    const QString partner = _server->getPartner(next).value(QStringLiteral("name")).toString();
    if (!partner.isEmpty())
        if (const auto hand = _server->getPlayerCards(partner))
            sum -= otherCardValue() * int(hand->size());
    if (!_server->hasDeadBougth(next))
        sum += DEAD_NOT_BOUGHT;
    return sum;
}

bool CanastaBaseRobot::canCreateGame(int left, int gain, bool makesRequiredCanasta) const
{
    // A dead pile still to come: the hand may run out freely. Not for a last card
    // kept for the discard when the stock is empty: that discard may end the hand
    // before the dead pile is taken.
    if (!_hasDeadBought && _hasDeadAvailable && (left != 1 || !_server->mountCards().isEmpty()))
        return true;
    // One card kept for a discard that does not go out.
    if (left >= 2)
        return true;
    const bool hasRequired = (requiresCleanCanasta() ? _hasCleanCanastra : _hasCanastra) || makesRequiredCanasta;
    if (!hasRequired)
        return false;
    // Going out (now, or with the last card's discard): only when it pays.
    return getMyPointsToBeat() + gain > getOpponentPointsToBeat();
}

int CanastaBaseRobot::declaredPoints(CardList &whole) const
{
    return rules().calculateTotal(whole);
}

bool CanastaBaseRobot::layMeld(const CardList &add, const std::shared_ptr<LocalServerCardGame> &onto, int kept)
{
    if (add.isEmpty() || !handRuns())
        return false;
    // The meld the lay makes, written into one list kept from call to call (read only
    // before the server is asked).
    thread_local CardList wholeList;
    CardList &whole = wholeList;
    const qsizetype own = onto ? onto->cards().size() : 0;
    whole.resize(own + add.size());
    if (own > 0)
        std::copy(onto->cards().cbegin(), onto->cards().cend(), whole.begin());
    std::copy(add.cbegin(), add.cend(), whole.begin() + own);
    if (rules().verify(whole) != MeldRules::Verdict::Valid)
        return false;
    const int points = declaredPoints(whole);
    const int gain = points - (onto ? onto->cardGamePoints() : 0);
    // The hand as it is now, less what this lay moves, plus the pile's rest when the
    // pile's top card is being laid; an empty hand is an empty hand all the same (the
    // server's end test runs before the rest of the pile comes).
    const int inHand = int(_myCards->size()) - int(add.size());
    const int left = kept >= 0 ? kept : inHand == 0 ? 0 : inHand + _pendingPileCards;
    const bool canasta = rules().isCanasta(whole);
    const bool clean = rules().isCleanCanasta(whole);
    if (!canCreateGame(left, gain, requiresCleanCanasta() ? clean : canasta))
        return false;
    const QString id = onto ? onto->id() : QString::number(getNextCardGameIdForLocale());
    const qsizetype before = _myCards->size();
    sendLay(_server, add, id, points, canasta, clean, _name);
    if (_myCards->size() == before)
        return false;
    if (canasta)
        _hasCanastra = true;
    if (canasta && clean)
        _hasCleanCanastra = true;
    return true;
}

CardList CanastaBaseRobot::bestGame(const CardList &candidates) const
{
    return bestGame2(CardList(), candidates);
}

CardList CanastaBaseRobot::bestGame2(const CardList &base, const CardList &candidates) const
{
    const MeldRules &r = rules();
    // A list past the engine's bounds goes to the engine every time (it says why it
    // answers nothing).
    const qsizetype limit = base.size() >= MeldRules::MIN_GAME_SIZE ? MeldRules::MAX_EXTENSION_CANDIDATES
                                                                    : MeldRules::MAX_SEARCH_CANDIDATES;
    const bool remembered = candidates.size() <= limit;
    // Fewer than three cards make no meld (but a lone red three where that is one).
    if (base.isEmpty() && candidates.size() < MeldRules::MIN_GAME_SIZE && !r.variant().loneRedThree)
        return {};
    // A run no candidate can reach, candidates that hold no meld: no answer (read from
    // the faces). A suit's list is asked with only the cards that can be in a meld
    // (the same best meld): more lists come to the same question.
    using Meldable = RobotMeldCards::Meldable;
    const CardList *reduced = &candidates;
    if (remembered) {
        if (base.isEmpty()) {
            thread_local CardList meldable;
            const Meldable read = RobotMeldCards::meldableCandidates(candidates, r.variant().loneRedThree, meldable);
            if (read == Meldable::None
                || (read == Meldable::Unread && RobotMeldCards::noMeldIn(candidates, r.variant().loneRedThree)))
                return {};
            if (read == Meldable::Some)
                reduced = &meldable;
        } else if (RobotMeldCards::nothingJoinsRun(base, candidates)) {
            return {};
        }
    }
    const CardList &asked = *reduced;
    RobotMemo &memo = RobotMemo::of(r);
    // The key written on the stack (in the memory's own buffer only when longer).
    char onStack[80];
    std::string_view key;
    if (remembered) {
        const size_t length = size_t(base.size() + asked.size() + 2);
        char *const start = length <= sizeof onStack ? onStack : (memo.key.resize(length), memo.key.data());
        char *at = start;
        *at++ = base.isEmpty() ? 'n' : 'x';
        for (const ICard *c : base)
            *at++ = RobotCards::faceOf(c);
        *at++ = '|';
        for (const ICard *c : asked)
            *at++ = RobotCards::faceOf(c);
        key = std::string_view(start, length);
        std::span<const char> found;
        if (memo.answers.find(key, found)) {
            if (found.empty())
                return {};
            // Written into one list kept from call to call, once no answer given out
            // before still holds it (one held is left to its holder).
            thread_local CardList hit;
            const qsizetype n = qsizetype(found.size());
            if (!hit.isDetached()) {
                // A new list with room for any answer (none is longer than its candidates).
                hit = CardList();
                hit.reserve(MeldRules::MAX_EXTENSION_CANDIDATES);
            }
            hit.resize(n);
            ICard **to = hit.data();
            for (char at : found)
                *to++ = asked[qsizetype(quint8(at))];
            return hit;
        }
    }
    CardList answer;
    if (base.isEmpty()) {
        answer = r.createBestGame(asked);
    } else {
        CardList copy = base;
        answer = r.createBestGame2(copy, asked);
    }
    if (!remembered)
        return answer;
    // (An answer takes each candidate once at most.)
    char places[MeldRules::MAX_EXTENSION_CANDIDATES];
    if (answer.size() > qsizetype(sizeof places))
        return answer;
    char *to = places;
    for (ICard *c : std::as_const(answer)) {
        const qsizetype at = asked.indexOf(c);
        if (at < 0 || at > 255)
            return answer; // not a candidate: nothing to remember it by
        *to++ = char(quint8(at));
    }
    memo.answers.remember(key, std::span<const char>(places, size_t(to - places)));
    return answer;
}

int CanastaBaseRobot::meldFact(MeldFact fact, const CardList &cards) const
{
    const qsizetype n = cards.size();
    // Fewer cards than a canasta: no canasta, and the total is the cards' points (what
    // the engine answers itself for such a list, without a search). Nor does the total
    // put such a list in order, so the run test after it is the run test alone (one
    // fact held and remembered for both).
    if (n < MeldRules::MIN_CANASTRA_SIZE) {
        if (fact == MeldFact::Kind || fact == MeldFact::KindInTurn)
            return Open;
        if (fact == MeldFact::Total)
            return rules().calculate(cards);
        if (fact == MeldFact::RunAfterTotal)
            fact = MeldFact::Run;
        if (n == 0)
            return meldFactByFaces(fact, cards);
    }
    // The lists asked lately, held: a held list's cards never change in place (a
    // change to a shared list copies it first), so the same place and size is the
    // same list of cards. Each list has a set of places among the held ones, by where
    // its cards lie. A held list's known fact is read here and nothing else is done,
    // so that this, the common way, needs no registers saved; the rest goes to
    // heldFactOf() and holdFacts().
    ICard *const *const data = cards.constData();
    const quint64 at = quint64(quintptr(data)) ^ (quint64(n) << 48);
    constexpr int SET_BITS = std::countr_zero(HELD_PLACES / HELD_WAYS);
    HeldFacts *const set = &_heldFacts[size_t((at * 0x9E3779B97F4A7C15ull) >> (64 - SET_BITS)) * HELD_WAYS];
    for (size_t w = 0; w < HELD_WAYS; ++w) {
        HeldFacts &held = set[w];
        if (held.cards.constData() == data && held.cards.size() == n) {
            held.used = ++_heldClock;
            const int value = held.facts[size_t(fact)];
            if (value != UNKNOWN_FACT)
                return value;
            return heldFactOf(held, fact);
        }
    }
    return holdFacts(set, fact, cards);
}

int CanastaBaseRobot::heldFactOf(HeldFacts &held, MeldFact fact) const
{
    // (The facts told on the way are written with it.)
    const int value = meldFactByFaces(fact, held.cards, held.facts.data());
    held.facts[size_t(fact)] = value;
    return value;
}

int CanastaBaseRobot::holdFacts(HeldFacts *set, MeldFact fact, const CardList &cards) const
{
    // A new list takes the set's place of a list no one else holds any more, else the
    // one asked longest ago.
    HeldFacts *held = set;
    for (size_t w = 0; w < HELD_WAYS; ++w) {
        if (set[w].cards.isEmpty() || set[w].cards.isDetached()) {
            held = &set[w];
            break;
        }
        if (set[w].used < held->used)
            held = &set[w];
    }
    held->cards = cards;
    held->facts.fill(UNKNOWN_FACT);
    held->used = ++_heldClock;
    return heldFactOf(*held, fact);
}

// (Not inlined: meldFact() hands its list on as it is, with no more registers kept.)
[[gnu::noinline]] int CanastaBaseRobot::meldFactByFaces(MeldFact fact, const CardList &cards) const
{
    return meldFactByFaces(fact, cards, nullptr);
}

int CanastaBaseRobot::meldFactByFaces(MeldFact fact, const CardList &cards, int *known) const
{
    const MeldRules &r = rules();
    RobotMemo &memo = RobotMemo::of(r);
    std::string &key = memo.key;
    key.resize(size_t(cards.size() + 1));
    char *at = key.data();
    *at++ = char('a' + int(fact));
    for (const ICard *c : cards)
        *at++ = faceOf(c);
    std::span<const int> found;
    if (memo.facts.find(key, found))
        return found.front();
    int value = 0;
    CardList copy = cards;
    // The kind read either way is the same where the list is no canasta (each way says
    // Open), or where the canasta test leaves the list as it was (a table meld, laid
    // in the order the rules give it): each later test, on a fresh copy or on the one
    // copy, then reads the very same list. The other way's kind is told then too.
    bool twinSame = fact == MeldFact::Kind || fact == MeldFact::KindInTurn;
    // A canasta of two wild cards or more is never one that can be cleared (a run keeps
    // one at most, a meld of one number none), whatever the order of its cards: that
    // test is not asked of it.
    const auto twoWilds = [](const CardList &list) { return RobotCards::wildCount(list) >= 2; };
    switch (fact) {
    case MeldFact::Total:
        value = r.calculateTotal(copy);
        break;
    case MeldFact::Run:
        value = r.isSequenceGame(copy) ? 1 : 0;
        break;
    case MeldFact::RunAfterTotal: {
        // The total on a fresh copy is the list's total; where it leaves the list as it
        // was, the run test after it reads the very list the run test alone reads.
        const int total = r.calculateTotal(copy);
        const bool kept = copy == cards;
        if (known && kept && known[size_t(MeldFact::Run)] != UNKNOWN_FACT) {
            value = known[size_t(MeldFact::Run)];
        } else {
            value = r.isSequenceGame(copy) ? 1 : 0;
            if (known && kept)
                known[size_t(MeldFact::Run)] = value;
        }
        if (known)
            known[size_t(MeldFact::Total)] = total;
        break;
    }
    case MeldFact::Kind: {
        const auto test = [&r, &cards](bool (MeldRules::*f)(CardList &) const) {
            CardList fresh = cards;
            return (r.*f)(fresh);
        };
        // (The canasta test on the one copy, to be compared with the list after it.)
        if (!r.isCanasta(copy)) {
            value = Open;
        } else {
            twinSame = copy == cards;
            if (test(&MeldRules::isCleanCanasta))
                value = Clean;
            else
                value = !twoWilds(cards) && test(&MeldRules::canastaCanBeCleared) ? Clearable : Dirty;
        }
        break;
    }
    case MeldFact::KindInTurn:
        if (!r.isCanasta(copy)) {
            value = Open;
        } else {
            twinSame = copy == cards;
            if (r.isCleanCanasta(copy))
                value = Clean;
            else
                value = !twoWilds(copy) && r.canastaCanBeCleared(copy) ? Clearable : Dirty;
        }
        break;
    case MeldFact::Count:
        break;
    }
    memo.facts.remember(key, std::span<const int>(&value, 1));
    if (known && twinSame)
        known[size_t(fact == MeldFact::Kind ? MeldFact::KindInTurn : MeldFact::Kind)] = value;
    return value;
}

ICard *CanastaBaseRobot::searchTwo(int suit)
{
    thread_local LocalServerCard twos[4] = {LocalServerCard(QStringLiteral("2P")), LocalServerCard(QStringLiteral("2C")),
                                            LocalServerCard(QStringLiteral("2E")), LocalServerCard(QStringLiteral("2O"))};
    return &twos[suit];
}

bool CanastaBaseRobot::improveMelds(ICard *mustUse)
{
    bool any = false;
    const auto melds = getMyCardGames();
    if (!melds)
        return false;
    const bool sameRank = rules().variant().sameRankMelds;
    for (int lays = 0; lays < MAX_LAYS && handRuns() && !_myCards->isEmpty(); ++lays) {
        bool laid = false;
        // The hand changes only when a lay goes down, which starts the pass again.
        const CardList wild = MeldRules::jokersFromCardList(*_myCards);
        for (const auto &m : std::as_const(*melds)) {
            if (mustUse && !_myCards->contains(mustUse))
                return any;
            CardList base = m->cards();
            const char suit = base.isEmpty() ? char(0) : base.last()->suitLetter();
            CardList candidates;
            candidates.reserve(_myCards->size() + 2);
            quint64 values = 0;
            for (ICard *c : std::as_const(*_myCards))
                if (!c->isJoker() && !(values & valueBit(c)) && (c->suitLetter() == suit || sameRank)) {
                    values |= valueBit(c);
                    candidates.append(c);
                }
            if (mustUse && !candidates.contains(mustUse) && mustUse->isJoker())
                candidates.append(mustUse);
            if (!wild.isEmpty() && !candidates.contains(wild.first()))
                candidates.append(wild.first());
            if (candidates.size() > MeldRules::MAX_COMBINATION_CARDS)
                candidates = candidates.mid(0, MeldRules::MAX_COMBINATION_CARDS);
            const CardList add = bestGame2(base, candidates);
            if (add.isEmpty() || (mustUse && !add.contains(mustUse)))
                continue;
            if (layMeld(add, m)) {
                laid = any = true;
                if (mustUse)
                    return true;
                break;
            }
        }
        if (!laid)
            break;
    }
    return any;
}

QList<std::pair<ICard *, int>> CanastaBaseRobot::discardWeights(const QString &cardFromMount, bool onlyLowest) const
{
    QList<std::pair<ICard *, int>> out;
    rankDiscard(cardFromMount, onlyLowest, &out);
    return out;
}

ICard *CanastaBaseRobot::rankDiscard(const QString &cardFromMount, bool onlyLowest,
                                     QList<std::pair<ICard *, int>> *weights) const
{
    const DiscardTable t = discardTable();
    const MeldRules &r = rules();
    RobotMemo &memo = RobotMemo::of(r);
    const CardList &hand = *_myCards;
    const qsizetype handSize = hand.size();
    // Buffers the thread keeps from one ranking to the next (a ranking never runs
    // inside another).
    struct Buffers
    {
        std::vector<int> weight, sums;
        std::vector<char> candidate;
        std::vector<quint8> touchedBy;
        std::vector<qsizetype> indexIn;
        RobotMeldCards::SuitSplit split;
        std::vector<qsizetype> asked, open;
        std::vector<std::pair<const CardList *, int>> ownRuns, opposingRuns;
        std::vector<const CardList *> questions[4];
        std::string key, wildFaces, groupFaces;
        // The suit lists' cards, places in the hand and faces, each suit in room for
        // every hand card and a 2 made for the searches; the lists themselves are made
        // only where a question asks the engine.
        std::vector<ICard *> listRoom;
        std::vector<qsizetype> placeRoom;
        std::string faceRoom;
        CardList suitList[4], pileList;
        std::vector<qsizetype> groupPlaces[15];
        CardList part;
        std::vector<ICard *> wild;
        std::vector<qsizetype> wildPlaces;
        // What the latest rankings of the robots that asked last read and added (a
        // robot made at the address of an earlier one only finds fewer answers there).
        struct Earlier
        {
            const CanastaBaseRobot *robot = nullptr;
            // What the robot's suit lists can reach, as read last (by the game of
            // reachVariant, from the faces in reachFaces; none for a suit out of reachKept).
            DiscardReach::List reach[4];
            DiscardTally::Faces reachFaces[4];
            const MeldVariant *reachVariant = nullptr;
            quint8 reachKept = 0;
            // What the questions of each suit added, by the rules and increments of
            // keptRules and keptTable.
            DiscardKept kept[4];
            const MeldRules *keptRules = nullptr;
            std::string keptTable;
        };
        std::array<Earlier, 8> earlier;
        size_t nextEarlier = 0;
        std::string meldFaces;
        std::vector<int> spillSums;
        // The cards each question of each suit can add to (as keepOf).
        quint64 questionReach[4][64];
        // The pile's cards of each suit as its question asks them, and where each card's
        // questions of each suit are read up to, for the discard alone.
        CardList pileOf[4];
        std::vector<quint8> questionFrom;
        // The table's place in the memory that read it last (a known text keeps its
        // place).
        const RobotMemo *tableMemo = nullptr;
        std::string lastTableKey;
        int lastTableId = -1;
    };
    thread_local Buffers buffers;
    auto earlier = std::find_if(buffers.earlier.begin(), buffers.earlier.end(),
                                [this](const Buffers::Earlier &e) { return e.robot == this; });
    if (earlier == buffers.earlier.end()) {
        earlier = buffers.earlier.begin() + qsizetype(buffers.nextEarlier++ % buffers.earlier.size());
        earlier->robot = this;
        earlier->reachKept = 0;
        for (DiscardKept &k : earlier->kept)
            k.valid = false;
    }
    // 1. Candidates and their start weights, in one pass over the hand with the wild
    // cards, the suit lists (2.) and the same-rank groups (4.).
    std::vector<int> &weight = buffers.weight;
    std::vector<char> &candidate = buffers.candidate;
    // (Each written in the pass below, by place in the hand; grown only, never cut.)
    if (weight.size() < size_t(handSize)) {
        weight.resize(size_t(handSize));
        candidate.resize(size_t(handSize));
    }
    // With them, the wild cards and their places in the hand (room for every hand card
    // and a 2 made for the searches).
    if (buffers.wild.size() < size_t(handSize + 1)) {
        buffers.wild.resize(size_t(handSize + 1));
        buffers.wildPlaces.resize(size_t(handSize + 1));
    }
    ICard **const wild = buffers.wild.data();
    qsizetype *const wildPlaces = buffers.wildPlaces.data();
    qsizetype wildCount = 0;
    // And the places of the cards that may go, in hand order.
    std::vector<qsizetype> &openRoom = buffers.open;
    if (openRoom.size() < size_t(handSize))
        openRoom.resize(size_t(handSize));
    size_t opens = 0;
    // (No card's code is empty: with no card taken from the pile every card may go.)
    // (A card of the four suits ends its code with its suit letter: a code that ends
    // otherwise is not its code, told without a copy of the card's text.)
    const bool anyMayStay = !cardFromMount.isEmpty();
    const QChar takenSuit = anyMayStay ? cardFromMount.back() : QChar();
    static constexpr char SUIT_LETTERS[4] = {'P', 'C', 'E', 'O'};
    // The suit lists as the suit filters make them (the first card of each value of the
    // suit and, where the table says, a second wild card of it), then the wild cards;
    // with them, the place in the hand of each card of each suit list (-1: not a hand
    // card), its face (most keys end with a list's faces), the cards of each list that
    // may go (the first 64, a bit each), the suits whose lists hold each hand card and
    // where the card stands in each of them (indexIn[suit * handSize + place], read only
    // where touchedBy has the suit).
    std::vector<quint8> &touchedBy = buffers.touchedBy;
    if (touchedBy.size() < size_t(handSize))
        touchedBy.resize(size_t(handSize));
    std::fill_n(touchedBy.begin(), handSize, quint8(0));
    std::vector<qsizetype> &indexIn = buffers.indexIn;
    if (indexIn.size() < size_t(4 * handSize))
        indexIn.resize(size_t(4 * handSize));
    // Each list written in its room.
    const qsizetype stride = handSize + 1;
    if (buffers.listRoom.size() < size_t(4 * stride)) {
        buffers.listRoom.resize(size_t(4 * stride));
        buffers.placeRoom.resize(size_t(4 * stride));
        buffers.faceRoom.resize(size_t(4 * stride));
    }
    ICard **listTo[4];
    qsizetype *placeTo[4];
    char *faceTo[4];
    for (int suit = 0; suit < 4; ++suit) {
        listTo[suit] = buffers.listRoom.data() + suit * stride;
        placeTo[suit] = buffers.placeRoom.data() + suit * stride;
        faceTo[suit] = buffers.faceRoom.data() + suit * stride;
    }
    qsizetype listSize[4] = {0, 0, 0, 0};
    quint64 mayGoOf[4] = {0, 0, 0, 0};
    quint32 valuesTaken[4] = {0, 0, 0, 0};
    int wildsTaken[4] = {0, 0, 0, 0};
    // Same-rank groups, by value: their cards' places in the hand.
    std::vector<qsizetype> *groupPlaces = buffers.groupPlaces;
    quint32 groups = 0; // the values with a group
    const int sameRankLow = t.sameRankLow;
    // The natural card of value v at place i joins its value's group.
    const auto addToGroup = [&](int v, qsizetype i) __attribute__((always_inline)) {
        if (!(groups & (quint32(1) << v))) {
            groups |= quint32(1) << v;
            groupPlaces[v].clear();
        }
        groupPlaces[v].push_back(i);
    };
    // False where a card has no decoded facts, or a card of a suit no deck value: the
    // suit lists and the groups are then read after the pass, through the suit filters.
    bool direct = true;
    // (Read through plain pointers held apart from the buffers: a byte written through
    // one can change no other.)
    {
        ICard *const *const cards = hand.constData();
        char *const mayGo = candidate.data();
        int *const start = weight.data();
        qsizetype *const openTo = openRoom.data();
        quint8 *const touched = touchedBy.data();
        qsizetype *const indexTo = indexIn.data();
        const int wildStart = t.wildStart;
        const bool secondWild = t.secondTwoInSuit;
        ICard **const listRoom = buffers.listRoom.data();
        qsizetype *const placeRoom = buffers.placeRoom.data();
        char *const faceRoom = buffers.faceRoom.data();
        for (qsizetype i = 0; i < handSize; ++i) {
            ICard *const c = cards[i];
            const ICard::Facts *f = c->facts();
            if (!f) [[unlikely]] {
                direct = false;
                const bool may = !anyMayStay || c->getAsString() != cardFromMount;
                mayGo[i] = may;
                if (may)
                    openTo[opens++] = i;
                const bool isWild = c->isJoker();
                start[i] = isWild ? wildStart : 0;
                if (isWild) {
                    wild[wildCount] = c;
                    wildPlaces[wildCount++] = i;
                }
                continue;
            }
            const int s = f->suitRank;
            const bool may = !anyMayStay || (s < 4 && QLatin1Char(f->suit) != takenSuit)
                             || c->getAsString() != cardFromMount;
            mayGo[i] = may;
            if (may)
                openTo[opens++] = i;
            const bool isWild = f->wild;
            start[i] = isWild ? wildStart : 0;
            if (isWild) [[unlikely]] {
                wild[wildCount] = c;
                wildPlaces[wildCount++] = i;
            }
            const int v = f->number;
            if (sameRankLow > 0 && !isWild && v >= sameRankLow && v <= 14)
                addToGroup(v, i);
            // The suit lists' pass (RobotMeldCards::splitSuits): a suit letter that reads
            // otherwise is no suit of the four.
            if (s > 3 || f->suit != SUIT_LETTERS[s])
                continue;
            if (v < 1 || v > 14) [[unlikely]] {
                direct = false;
                continue;
            }
            const quint32 bit = quint32(1) << v;
            if ((valuesTaken[s] & bit) && !(secondWild && isWild && wildsTaken[s] <= 1))
                continue;
            valuesTaken[s] |= bit;
            wildsTaken[s] += isWild ? 1 : 0;
            const qsizetype k = listSize[s]++;
            const qsizetype slot = s * stride + k; // (the same room in the three)
            listRoom[slot] = c;
            placeRoom[slot] = i;
            faceRoom[slot] = char(1 + s * 16 + (v & 15));
            touched[i] = quint8(1 << s);
            indexTo[s * handSize + i] = k;
            if (k < 64)
                mayGoOf[s] |= quint64(may) << k;
        }
    }
    const std::span<const qsizetype> open(openRoom.data(), opens);
    // Only the discard, and one card alone may go: it goes, whatever its weight (its
    // start weight handed back; nothing is asked, nothing kept for the next ranking).
    if (onlyLowest && opens == 1) {
        const qsizetype at = open.front();
        if (weights)
            *weights = {{hand[at], weight[size_t(at)]}};
        return hand[at];
    }
    // The place of a card in the hand from place from on, else before it (-1: not a hand
    // card, such as a search's wild card); a hand holds each card once, and the lists
    // read below keep the hand's order, so most reads walk on from the last one found.
    const auto placeFrom = [&hand, handSize](const ICard *c, qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < handSize; ++i)
            if (hand[i] == c)
                return i;
        for (qsizetype i = 0; i < from && i < handSize; ++i)
            if (hand[i] == c)
                return i;
        return -1;
    };
    const auto addAt = [&](qsizetype at, int inc) {
        if (at >= 0 && candidate[size_t(at)])
            weight[size_t(at)] += inc;
    };
    // The increments of the melds the engine finds: the hand's, the side's runs', the
    // opposing melds'.
    const auto ruleOf = [](DiscardTable::Size rule) {
        return rule == DiscardTable::One      ? DiscardTally::Rule::One
               : rule == DiscardTable::BySize ? DiscardTally::Rule::BySize
                                              : DiscardTally::Rule::HalfSize;
    };
    const DiscardTally::Increment handInc{ruleOf(t.handMeld)};
    const DiscardTally::Increment ownInc{ruleOf(t.ownRun)};
    const DiscardTally::Increment threatInc{DiscardTally::Rule::Threat, t.threat500, t.threat300, t.threat100,
                                            t.threatLowBySize};
    const auto suitIndex = [](char letter) {
        for (int s = 0; s < 4; ++s)
            if (SUIT_LETTERS[s] == letter)
                return s;
        return -1;
    };
    // 2. The wild list and the suit lists (a hand without wild cards searches with a
    // 2 made for the searches).
    // The wild list in the order of the engine's list of the hand's wild cards
    // (jokersFromCardList: the highest number first, else in hand order).
    for (qsizetype k = 1; k < wildCount; ++k)
        for (qsizetype j = k; j > 0 && RobotCards::numberOf(wild[j]) > RobotCards::numberOf(wild[j - 1]); --j) {
            std::swap(wild[j], wild[j - 1]);
            std::swap(wildPlaces[j], wildPlaces[j - 1]);
        }
    if (wildCount == 0) {
        wild[0] = searchTwo(0);
        wildPlaces[0] = -1;
        wildCount = 1;
    }
    std::string &wildFaces = buffers.wildFaces;
    if (wildFaces.size() < size_t(wildCount))
        wildFaces.resize(size_t(handSize + 1));
    std::transform(wild, wild + wildCount, wildFaces.begin(), faceOf);
    if (!direct) {
        // The suit filters' lists (a suit card of no deck value is read by its filter),
        // each card's place found in the hand.
        RobotMeldCards::SuitSplit &split = buffers.split;
        RobotMeldCards::splitSuits(hand, t.secondTwoInSuit ? RobotMeldCards::Keep::SecondWild
                                                           : RobotMeldCards::Keep::FirstOfValue,
                                   split);
        std::fill_n(touchedBy.begin(), handSize, quint8(0));
        for (int suit = 0; suit < 4; ++suit) {
            const std::span<ICard *const> cards = split.of(suit);
            const qsizetype n = qsizetype(cards.size());
            const quint8 bit = quint8(1 << suit);
            qsizetype *const indexOf = indexIn.data() + suit * handSize;
            mayGoOf[suit] = 0;
            qsizetype from = 0;
            for (qsizetype k = 0; k < n; ++k) {
                ICard *const c = cards[size_t(k)];
                const qsizetype place = placeFrom(c, from);
                listTo[suit][k] = c;
                placeTo[suit][k] = place;
                faceTo[suit][k] = faceOf(c);
                if (place >= 0 && !(touchedBy[size_t(place)] & bit)) {
                    touchedBy[size_t(place)] |= bit;
                    indexOf[place] = k;
                }
                if (place >= 0 && candidate[size_t(place)] && k < 64)
                    mayGoOf[suit] |= quint64(1) << k;
                from = place + 1;
            }
            listSize[suit] = n;
        }
        groups = 0;
        if (sameRankLow > 0)
            for (qsizetype i = 0; i < handSize; ++i) {
                ICard *c = hand[i];
                const int v = c->getCardNumberValue();
                if (!c->isJoker() && v >= sameRankLow && v <= 14)
                    addToGroup(v, i);
            }
    }
    // Then the wild cards, but those a list holds already (a hand card whose place has
    // the list's suit).
    ICard *const *const wildCards = wild;
    const qsizetype *const wildAt = wildPlaces;
    const char *const wildFace = wildFaces.data();
    for (int suit = 0; suit < 4; ++suit) {
        const quint8 bit = quint8(1 << suit);
        qsizetype k = listSize[suit];
        for (qsizetype w = 0; w < wildCount; ++w) {
            const qsizetype place = wildAt[w];
            if (place >= 0) {
                if (touchedBy[size_t(place)] & bit)
                    continue;
                touchedBy[size_t(place)] |= bit;
                indexIn[size_t(suit * handSize + place)] = k;
                if (candidate[size_t(place)] && k < 64)
                    mayGoOf[suit] |= quint64(1) << k;
            }
            listTo[suit][k] = wildCards[w];
            placeTo[suit][k] = place;
            faceTo[suit][k] = wildFace[w];
            ++k;
        }
        listSize[suit] = k;
    }
    const std::span<ICard *const> suitCards[4] = {
        {listTo[0], size_t(listSize[0])}, {listTo[1], size_t(listSize[1])},
        {listTo[2], size_t(listSize[2])}, {listTo[3], size_t(listSize[3])}};
    const std::span<const qsizetype> suitPlaces[4] = {
        {placeTo[0], size_t(listSize[0])}, {placeTo[1], size_t(listSize[1])},
        {placeTo[2], size_t(listSize[2])}, {placeTo[3], size_t(listSize[3])}};
    const std::string_view suitFaces[4] = {{faceTo[0], size_t(listSize[0])}, {faceTo[1], size_t(listSize[1])},
                                           {faceTo[2], size_t(listSize[2])}, {faceTo[3], size_t(listSize[3])}};
    // A suit list as a list of cards, made when first asked for.
    CardList *const suitList = buffers.suitList;
    quint8 listMade = 0;
    const auto listOf = [&](int suit) -> const CardList & {
        CardList &list = suitList[suit];
        if (!(listMade & (1 << suit))) {
            list.resize(listSize[suit]);
            std::copy(suitCards[suit].begin(), suitCards[suit].end(), list.begin());
            listMade |= quint8(1 << suit);
        }
        return list;
    };
    // The table's increments in the keys of the remembered weights.
    const int increments[6] = {int(t.handMeld), int(t.ownRun), t.threat500, t.threat300, t.threat100,
                               int(t.threatLowBySize)};
    const std::string_view incrementBytes(reinterpret_cast<const char *>(increments), sizeof increments);
    // In the keys, the table's place among the tables the memory has seen (one a game
    // as a rule): one byte in place of the increments (a key of the increments
    // themselves has a 0 byte where a key of a place has a face or '|').
    if (buffers.tableMemo != &memo || std::string_view(buffers.lastTableKey) != incrementBytes
        || buffers.lastTableId < 0) {
        buffers.lastTableKey.assign(incrementBytes);
        buffers.lastTableId = memo.placeOf(buffers.lastTableKey);
        buffers.tableMemo = &memo;
    }
    const std::string &tableKey = buffers.lastTableKey;
    const int tableId = buffers.lastTableId;
    std::string &key = buffers.key;
    // Made at its size, then written in place (in the question that asks for it).
    const auto keyOf = [&](char kind, std::string_view meld, std::string_view listFaces) __attribute__((always_inline)) {
        key.resize(2 + meld.size() + listFaces.size() + (tableId >= 0 ? 1 : tableKey.size()));
        char *out = key.data();
        *out++ = kind;
        if (tableId >= 0)
            *out++ = char(quint8(tableId));
        else
            out = std::copy(tableKey.cbegin(), tableKey.cend(), out);
        out = std::copy(meld.cbegin(), meld.cend(), out);
        *out++ = '|';
        std::copy(listFaces.cbegin(), listFaces.cend(), out);
    };
    // What the cards of each suit list can reach: a question is asked without the
    // cards that are in none of its melds (their weights 0), so that lists that differ
    // only there share their answers. (Each list read when its first question comes.)
    // A suit list of the same faces as the robot's latest ranking's reaches as far: a
    // robot's hand changes in a suit or two from one turn to the next.
    DiscardReach::List *reach = earlier->reach;
    if (earlier->reachVariant != &r.variant()) {
        earlier->reachVariant = &r.variant();
        earlier->reachKept = 0;
    }
    quint8 read = 0; // the suits whose lists are read
    const auto readSuit = [&](int suit) {
        DiscardReach::List &reached = reach[suit];
        if (!(read & (1 << suit))) {
            DiscardTally::Faces &readFaces = earlier->reachFaces[suit];
            const std::string_view faces = suitFaces[suit];
            if (!(earlier->reachKept & (1 << suit)) || readFaces.view() != std::string_view(faces)) {
                DiscardReach::read(r.variant(), faces, reached);
                earlier->reachKept &= quint8(~(1 << suit));
                if (faces.size() <= DiscardTally::LONGER_MOST) {
                    readFaces.n = quint8(faces.size());
                    std::copy(faces.cbegin(), faces.cend(), readFaces.at);
                    earlier->reachKept |= quint8(1 << suit);
                }
            }
            read |= quint8(1 << suit);
        }
    };
    // The cards of a suit list a question can add to (bits by place in the list; every
    // bit where the list is not read card by card): the cards the hand's melds of the
    // list take ('h'), or the extensions of a run by them ('t', 'o'; the run by its
    // faces). None: no meld.
    const auto keepOf = [&](char kind, std::string_view meld, int suit) -> quint64 {
        // (A list read already is told here, without a call.)
        if (!(read & (1 << suit)))
            readSuit(suit);
        if (kind == 'h')
            return DiscardReach::alone(reach[suit]);
        return DiscardReach::extending(reach[suit], meld);
    };
    // A question of a suit list, asked of the cards keep (keepOf) holds (the run by its
    // cards and its faces); what it adds is kept for the robot's next ranking too.
    const auto addList = [&](char kind, const CardList &meld, std::string_view meldFaces, int suit, quint64 keep) {
        if (!keep)
            return; // no meld: nothing gained
        const std::span<ICard *const> list = suitCards[suit];
        const std::span<const qsizetype> places = suitPlaces[suit];
        const qsizetype n = qsizetype(list.size());
        const DiscardReach::List &reached = reach[suit];
        // The key, the meld's faces first.
        keyOf(kind, meldFaces, suitFaces[suit]);
        const size_t listAt = key.size() - size_t(n);
        const bool whole = !reached.plain || keep == reached.all;
        if (!whole) {
            char *to = key.data() + listAt;
            for (quint64 rest = keep; rest; rest &= rest - 1)
                *to++ = suitFaces[suit][size_t(std::countr_zero(rest))];
            key.resize(size_t(to - key.data()));
        }
        std::span<const int> w;
        if (!memo.weights.find(key, w)) {
            const CardList *asked;
            if (!whole) {
                CardList &part = buffers.part;
                part.clear();
                for (quint64 rest = keep; rest; rest &= rest - 1)
                    part.append(list[size_t(std::countr_zero(rest))]);
                asked = &part;
            } else
                asked = &listOf(suit);
            w = DiscardTally::weigh(r, memo.weights, key, meld, *asked,
                                    kind == 'h' ? handInc : kind == 'o' ? ownInc : threatInc, buffers.sums);
        }
        int *kept = earlier->kept[suit].sums;
        if (size_t(n) > DiscardKept::MOST) {
            buffers.spillSums.assign(size_t(n), 0); // (nothing kept)
            kept = buffers.spillSums.data();
        }
        if (whole) {
            for (qsizetype i = 0; i < n; ++i) {
                const qsizetype at = places[size_t(i)];
                kept[i] += w[size_t(i)];
                if (at >= 0 && candidate[size_t(at)])
                    weight[size_t(at)] += w[size_t(i)];
            }
            return;
        }
        size_t k = 0;
        for (quint64 rest = keep; rest; rest &= rest - 1, ++k) {
            const int i = std::countr_zero(rest);
            const qsizetype at = places[size_t(i)];
            kept[i] += w[k];
            if (at >= 0 && candidate[size_t(at)])
                weight[size_t(at)] += w[k];
        }
    };
    // 4. Same-rank groups, by value (read in the pass of 1.).
    // The value of natural's group, -1 for none.
    const auto groupOf = [groups](const ICard *natural) {
        const int v = natural->getCardNumberValue();
        return v >= 0 && v <= 14 && (groups & (quint32(1) << v)) ? v : -1;
    };
    for (quint32 rest = groups; rest; rest &= rest - 1) {
        const int v = std::countr_zero(rest);
        for (const qsizetype at : groupPlaces[v])
            addAt(at, t.groupBySize ? int(groupPlaces[v].size()) : 1);
    }
    const auto naturalOf = [](const CardList &cards) -> const ICard * {
        for (const ICard *c : cards)
            if (!RobotCards::isWild(c))
                return c;
        return nullptr;
    };
    // The place of a card's suit letter (-1: none of the four), from its facts where
    // it has them.
    const auto suitOf = [&suitIndex](const ICard *c) {
        if (const ICard::Facts *f = c->facts())
            return f->suitRank < 4 ? int(f->suitRank) : -1;
        return suitIndex(c->suitLetter());
    };
    // Whether a meld is read as a run: every meld where the game has no same-rank melds.
    // A meld on the table is valid (the server lays no other), and the rules read a
    // valid meld with natural cards of two numbers as a run; two natural cards of one
    // number below the ace make no run (a same-rank meld, or no meld). Any other meld
    // (one natural card, or aces) is asked.
    const auto isRun = [&](const CardList &cards) {
        if (t.sameRankLow == 0)
            return true;
        int first = 0;
        for (const ICard *c : cards) {
            if (RobotCards::isWild(c))
                continue;
            const int n = RobotCards::numberOf(c);
            if (!first)
                first = n;
            else if (n != first)
                return true;
            else if (n != 14)
                return false;
        }
        return bool(meldFact(MeldFact::Run, cards));
    };
    // The runs of the side and of the opponents, by the suit list that extends them (a
    // run whose natural has no suit of the four has an empty one: nothing to add).
    std::vector<std::pair<const CardList *, int>> &ownRuns = buffers.ownRuns, &opposingRuns = buffers.opposingRuns;
    ownRuns.clear();
    opposingRuns.clear();
    size_t ownOf[4] = {0, 0, 0, 0}, opposingOf[4] = {0, 0, 0, 0}; // by suit
    // 5. The side's melds the hand extends: same-rank melds here, runs by suit below.
    const auto sideMelds = getMyCardGames();
    if (sideMelds)
        for (const auto &m : std::as_const(*sideMelds)) {
            const ICard *natural = naturalOf(m->cards());
            if (!natural)
                continue;
            if (isRun(m->cards())) {
                const int suit = suitOf(natural);
                if (suit >= 0) {
                    ownRuns.emplace_back(&m->cards(), suit);
                    ++ownOf[suit];
                }
            } else if (const int v = groupOf(natural); v >= 0) {
                for (const qsizetype at : groupPlaces[v])
                    addAt(at, t.groupBySize ? int(groupPlaces[v].size()) : 1);
            }
        }
    // 6. The opposing melds a card would feed: same-rank melds here, runs by suit below.
    const auto opposing = getOpponentCardGames();
    if (opposing)
        for (const auto &m : std::as_const(*opposing)) {
            const ICard *natural = naturalOf(m->cards());
            if (!natural)
                continue;
            if (isRun(m->cards())) {
                const int suit = suitOf(natural);
                if (suit >= 0) {
                    opposingRuns.emplace_back(&m->cards(), suit);
                    ++opposingOf[suit];
                }
                continue;
            }
            // Each card of the group alone on the meld ('r'), remembered for the whole
            // group as the engine is asked it, card after card on one copy of the meld.
            const int v = groupOf(natural);
            if (v < 0)
                continue;
            const std::vector<qsizetype> &g = groupPlaces[v];
            std::string &meldFaces = buffers.meldFaces;
            meldFaces.resize(size_t(m->cards().size()));
            std::transform(m->cards().cbegin(), m->cards().cend(), meldFaces.begin(), faceOf);
            std::string &groupFaces = buffers.groupFaces;
            groupFaces.resize(g.size());
            std::transform(g.cbegin(), g.cend(), groupFaces.begin(), [&hand](qsizetype at) { return faceOf(hand[at]); });
            keyOf('r', meldFaces, groupFaces);
            std::span<const int> w;
            if (!memo.weights.find(key, w)) {
                std::vector<int> &sums = buffers.sums;
                sums.assign(size_t(g.size()), 0);
                CardList copy = m->cards();
                const int old = r.calculateTotal(copy);
                CardList one{nullptr};
                for (size_t i = 0; i < g.size(); ++i) {
                    one.first() = hand[g[i]];
                    DiscardTally::tally(r, copy, old, one, threatInc, &sums[size_t(i)]);
                }
                w = memo.weights.remember(key, std::span<const int>(sums.data(), sums.size()));
            }
            for (size_t i = 0; i < g.size(); ++i)
                addAt(g[i], w[i]);
        }
    // 7. The cards that join the best meld the pile's cards of their suit allow (a
    // suit of the pile without a wild card searches with a 2 made for the searches).
    // Whether each card joins is remembered for the whole suit list ('p'), by the faces
    // of the pile's cards and of the hand cards asked about (the card asked about is
    // the search's last one, and no other card of it is that card).
    const CardList &pile = _server->getGarbageCards();
    const RobotCards::Keep pileKeep = t.secondTwoInSuit ? RobotCards::Keep::SecondWild : RobotCards::Keep::FirstOfValue;
    std::vector<qsizetype> &asked = buffers.asked;
    const auto pileSuit = [&](int suit) {
        CardList &q = buffers.pileList;
        RobotCards::filterInto(pile, SUIT_LETTERS[suit], pileKeep, q);
        if (q.isEmpty())
            return;
        if (!MeldRules::hasJokers(q))
            q.append(searchTwo(suit));
        // Only a hand card that may go gains a weight.
        asked.clear();
        const std::span<ICard *const> own = suitCards[suit];
        for (qsizetype i = 0; i < qsizetype(own.size()); ++i) {
            const qsizetype at = suitPlaces[suit][size_t(i)];
            if (at >= 0 && candidate[size_t(at)])
                asked.push_back(i);
        }
        if (asked.empty())
            return;
        key.assign(1, 'p');
        for (const ICard *c : std::as_const(q))
            key.push_back(faceOf(c));
        key.push_back('|');
        for (qsizetype i : asked)
            key.push_back(suitFaces[suit][size_t(i)]);
        std::span<const int> joins;
        if (!memo.weights.find(key, joins)) {
            std::vector<int> &answer = buffers.sums;
            answer.clear();
            CardList &list = q;
            list.append(nullptr);
            for (qsizetype i : asked) {
                ICard *h = own[size_t(i)];
                list.last() = h;
                answer.push_back(bestGame(list).contains(h) ? 1 : 0);
            }
            joins = memo.weights.remember(key, std::span<const int>(answer.data(), answer.size()));
        }
        for (size_t k = 0; k < asked.size(); ++k)
            weight[size_t(suitPlaces[suit][size_t(asked[k])])] += joins[k];
    };
    // 3, 5, 6 and 7 by suit: what a suit list's cards gain, each card of the hand
    // within its suit (and each wild card in every suit), one question after another:
    // the hand's melds, the side's runs, the opposing runs, the pile.
    // (Each written in place into room that only grows: questionCount of them.)
    const CardList *const *questions[4];
    size_t questionCount[4];
    const CardList **questionTo[4];
    for (int suit = 0; suit < 4; ++suit) {
        std::vector<const CardList *> &q = buffers.questions[suit];
        const size_t count = 2 + opposingOf[suit] + ownOf[suit];
        if (q.size() < count)
            q.resize(count);
        q[0] = q[count - 1] = nullptr;
        questions[suit] = q.data();
        questionCount[suit] = count;
        questionTo[suit] = q.data() + 1;
    }
    for (const auto &[cards, s] : opposingRuns)
        *questionTo[s]++ = cards;
    for (const auto &[cards, s] : ownRuns)
        *questionTo[s]++ = cards;
    // The kind of a suit's question k (written where it is asked, as the next two).
    const auto kindOf = [&](int suit, size_t k) __attribute__((always_inline)) {
        const size_t n = questionCount[suit];
        return k == 0 ? 'h' : k + 1 == n ? 'p' : k < n - 1 - ownOf[suit] ? 't' : 'o';
    };
    // The run of a question ('t', 'o'; none for the hand's melds).
    const CardList noRun;
    const auto runOf = [&](int suit, size_t k) -> const CardList & {
        const CardList *run = questions[suit][k];
        return run ? *run : noRun;
    };
    // The faces of a question's run (read once a ranking; none for the hand's melds
    // and the pile's).
    const auto runFacesOf = [&](int suit, size_t k) __attribute__((always_inline)) {
        const char kind = kindOf(suit, k);
        return kind == 'h' || kind == 'p' ? std::string_view() : earlier->kept[suit].runFaces(k, runOf(suit, k));
    };
    // (Written in its two callers: it only picks the question's kind.)
    const auto ask = [&](int suit, size_t k, quint64 keep) __attribute__((always_inline)) {
        const char kind = kindOf(suit, k);
        if (kind == 'p')
            pileSuit(suit);
        else
            addList(kind, runOf(suit, k), runFacesOf(suit, k), suit, keep);
    };
    // The questions' increments are counts and sizes, and the table's threats: with no
    // threat below 0, no question lowers a weight.
    // (More than MOST_QUESTIONS questions of a suit: every question is asked.)
    constexpr size_t MOST_QUESTIONS = 64;
    bool fewQuestions = true;
    for (int suit = 0; suit < 4; ++suit)
        fewQuestions = fewQuestions && questionCount[suit] <= MOST_QUESTIONS;
    // A suit of no more than 64 cards and questions whose list and questions are as in
    // the robot's latest ranking gets what the questions asked then (not the pile's:
    // the pile changes from turn to turn) added again to the cards that may go now;
    // they are not asked again. (What is kept holds again once this ranking is done.)
    if (earlier->keptRules != &r || earlier->keptTable != tableKey) {
        earlier->keptRules = &r;
        earlier->keptTable = tableKey;
        for (DiscardKept &k : earlier->kept)
            k.valid = false;
    }
    quint64 askedOf[4] = {0, 0, 0, 0}; // a bit a question
    bool keepable[4];
    for (int suit = 0; suit < 4; ++suit) {
        DiscardKept &kept = earlier->kept[suit];
        const bool wasValid = kept.valid;
        kept.valid = false;
        const std::span<const qsizetype> places = suitPlaces[suit];
        const size_t n = places.size();
        const size_t count = questionCount[suit];
        keepable[suit] = n <= 64 && count <= MOST_QUESTIONS;
        const quint64 mayGo = keepable[suit] ? mayGoOf[suit] : 0;
        bool same = keepable[suit] && wasValid && kept.questions == count && kept.own == ownOf[suit]
                    && kept.sameList(suitFaces[suit]);
        for (quint64 rest = kept.asked & ~quint64(1); same && rest; rest &= rest - 1)
            same = kept.sameRun(size_t(std::countr_zero(rest)), runOf(suit, size_t(std::countr_zero(rest))));
        if (!same) {
            if (keepable[suit])
                kept.restart(suitFaces[suit], count, ownOf[suit]);
            else
                kept.forget();
            continue;
        }
        kept.keepAskedRunsOnly();
        for (quint64 rest = mayGo; rest; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            weight[size_t(places[size_t(i)])] += kept.sums[size_t(i)];
        }
        askedOf[suit] = kept.asked;
    }
    // The lowest card, where the discard alone found it (a card whose whole weight is
    // the lowest stays the first of the lowest weight: the questions since it came
    // lowest only added to other cards).
    ICard *lowest = nullptr;
    bool lowestFound = false;
    if (!onlyLowest || t.threat500 < 0 || t.threat300 < 0 || t.threat100 < 0 || !fewQuestions) {
        for (int suit = 0; suit < 4; ++suit)
            for (size_t k = 0; k < questionCount[suit]; ++k) {
                if (k < 64 && (askedOf[suit] >> k & 1))
                    continue;
                const char kind = kindOf(suit, k);
                ask(suit, k, kind == 'p' ? 0 : keepOf(kind, runFacesOf(suit, k), suit));
                if (k < 64)
                    askedOf[suit] |= quint64(1) << k;
            }
    } else {
        // Only the discard: a card's weight so far never falls, and a question adds
        // nothing to a card it cannot add to (keepOf; the pile's can add to any card of
        // its list). A card none of whose questions not yet asked can add to it has its
        // whole weight: where the lowest card so far (of equal weights the first in hand
        // order) has it, no other card can come below it. Until then the first question
        // that can add to that card is asked; what each question can add to is read
        // when a lowest card first needs it. (While a question adds nothing to that
        // card it stays the lowest: its next question follows without reading the cards
        // again.)
        quint64 knownOf[4] = {0, 0, 0, 0}; // a bit a question
        // For each card and suit, the first of the suit's questions still to be read for
        // the card (questionFrom[suit * handSize + place]): a question before it is asked,
        // or answered for the card (the pile's), or cannot add to the card, and stays so
        // for the whole ranking, so each card's questions are read once.
        std::vector<quint8> &questionFrom = buffers.questionFrom;
        if (questionFrom.size() < size_t(4 * handSize))
            questionFrom.resize(size_t(4 * handSize));
        std::fill_n(questionFrom.begin(), 4 * handSize, quint8(0));
        // The suits of the pile's cards (read when first needed): the pile's question
        // of a suit the pile lacks adds nothing.
        int pileSuitsRead = -1;
        const auto pileSuits = [&]() {
            if (pileSuitsRead < 0) {
                pileSuitsRead = 0;
                for (const ICard *c : pile)
                    if (const int s = suitOf(c); s >= 0)
                        pileSuitsRead |= 1 << s;
            }
            return pileSuitsRead;
        };
        // The first question not asked yet that can add to the card at place at (the
        // caller asks it, or answers the pile's for the card, before the next call); false
        // for none. (Here no suit has more than MOST_QUESTIONS questions: a bit each.)
        // (Written in its one caller: a call of its own saved and restored most
        // registers at each of the many calls.)
        const auto nextFor = [&](qsizetype at, int &suit, size_t &k) __attribute__((always_inline)) {
            for (quint8 suits = touchedBy[size_t(at)]; suits; suits &= quint8(suits - 1)) {
                const int s = std::countr_zero(unsigned(suits));
                const size_t count = questionCount[s];
                quint8 &from = questionFrom[size_t(s * handSize + at)];
                if (from >= count)
                    continue;
                const size_t n = suitPlaces[s].size();
                const size_t i = size_t(indexIn[size_t(s * handSize + at)]);
                quint64 *reachOfSuit = buffers.questionReach[s];
                const quint64 all = count == 64 ? ~quint64(0) : (quint64(1) << count) - 1;
                for (quint64 rest = all & ~askedOf[s] & (~quint64(0) << from); rest; rest &= rest - 1) {
                    const size_t j = size_t(std::countr_zero(rest));
                    const quint64 bit = quint64(1) << j;
                    if (!(knownOf[s] & bit)) {
                        const char kind = kindOf(s, j);
                        reachOfSuit[j] = kind != 'p' ? keepOf(kind, runFacesOf(s, j), s)
                                         : pileSuits() & (1 << s) ? ~quint64(0)
                                                                  : 0;
                        knownOf[s] |= bit;
                    }
                    if (n > 64 || (reachOfSuit[j] >> i & 1)) {
                        from = quint8(j + 1);
                        suit = s;
                        k = j;
                        return true;
                    }
                }
                from = quint8(count);
            }
            return false;
        };
        // The pile's question of a suit for the card at place at alone (1 where it joins
        // the best meld of the pile's cards of the suit, as pileSuit asks), remembered
        // by the faces of those cards and of the card: each card's answer is a search of
        // its own, so the cards that never come lowest are not asked, and a card asked
        // again with other cards beside it in the hand finds its answer.
        quint8 pileRead = 0; // the suits whose pile cards are read
        // (Written in its one caller.)
        const auto pileJoins = [&](int suit, qsizetype at) __attribute__((always_inline)) -> int {
            CardList &q = buffers.pileOf[suit];
            if (!(pileRead & (1 << suit))) {
                RobotCards::filterInto(pile, SUIT_LETTERS[suit], pileKeep, q);
                if (!q.isEmpty() && !MeldRules::hasJokers(q))
                    q.append(searchTwo(suit));
                pileRead |= quint8(1 << suit);
            }
            if (q.isEmpty())
                return 0;
            ICard *h = hand[at];
            key.resize(size_t(q.size()) + 3);
            char *out = key.data();
            *out++ = 'q';
            for (const ICard *c : std::as_const(q))
                *out++ = faceOf(c);
            *out++ = '|';
            *out = faceOf(h);
            std::span<const int> joins;
            if (!memo.weights.find(key, joins)) {
                q.append(h);
                const int joined = bestGame(q).contains(h) ? 1 : 0;
                q.removeLast();
                joins = memo.weights.remember(key, std::span<const int>(&joined, 1));
            }
            return joins.front();
        };
        for (;;) {
            // The lowest card: by its weight, then its place (open is in hand order, so
            // the first of the lowest weight).
            if (open.empty()) {
                lowestFound = true;
                break;
            }
            // (Read through plain pointers.)
            const int *const weightOf = weight.data();
            const qsizetype *from = open.data();
            const qsizetype *const end = from + open.size();
            qsizetype at = *from;
            int below = weightOf[at];
            // (Without a branch: which card is lower follows no pattern.)
            for (++from; from != end; ++from) {
                const qsizetype place = *from;
                const int w = weightOf[place];
                const bool lower = w < below;
                below = lower ? w : below;
                at = lower ? place : at;
            }
            int suit = 0;
            size_t k = 0;
            bool lowestIsWhole = false;
            for (;;) {
                if (!nextFor(at, suit, k)) {
                    lowestIsWhole = true;
                    break;
                }
                const int before = weight[size_t(at)];
                if (k + 1 == questionCount[suit]) {
                    weight[size_t(at)] += pileJoins(suit, at);
                } else {
                    askedOf[suit] |= quint64(1) << k;
                    ask(suit, k, buffers.questionReach[suit][k]);
                }
                if (weight[size_t(at)] != before)
                    break;
            }
            if (lowestIsWhole) {
                lowest = hand[at];
                lowestFound = true;
                break;
            }
        }
    }
    // What this ranking's questions of each suit but the pile's added, for the robot's
    // next one.
    for (int suit = 0; suit < 4; ++suit) {
        DiscardKept &kept = earlier->kept[suit];
        kept.valid = keepable[suit];
        kept.asked = askedOf[suit] & ~(quint64(1) << (questionCount[suit] - 1));
    }
    // 8. The lowest weight; of equal weights the first in hand order.
    int below = 0;
    for (qsizetype i = 0; i < handSize && !lowestFound; ++i)
        if (candidate[size_t(i)] && (!lowest || weight[size_t(i)] < below)) {
            lowest = hand[i];
            below = weight[size_t(i)];
        }
    if (weights) {
        // Made at its size, then written in place.
        weights->resize(qsizetype(opens));
        std::pair<ICard *, int> *to = weights->data();
        for (qsizetype i = 0; i < handSize; ++i)
            if (candidate[size_t(i)])
                *to++ = {hand[i], weight[size_t(i)]};
    }
    return lowest;
}

void CanastaBaseRobot::byKind(int *out, const int *order, int n, const int *kinds, const int *sizes)
{
    QVarLengthArray<int, 32> groups[4]; // clean, clearable, open, dirty
    for (int k = 0; k < n; ++k) {
        const int i = order[k];
        switch (kinds[i]) {
        case Open: groups[2].append(i); break;
        case Clean: groups[0].append(i); break;
        case Clearable: groups[1].append(i); break;
        default: groups[3].append(i); break;
        }
    }
    RobotMeldCards::highestFirst(groups[2].data(), int(groups[2].size()), sizes);
    for (const auto &g : groups)
        out = std::copy(g.cbegin(), g.cend(), out);
}

struct CanastaBaseRobot::PileMemory
{
    // What was read of a side meld's cards: held, so that they stay as they were (a
    // held list never changes in place: a change to a shared list copies it first),
    // the same place and size being the same cards.
    struct SideMeld
    {
        CardList cards;
        quint64 call = 0; // the last call that read it
        quint64 fill = 0; // which filling of the entry this is (a new one per cards)
        bool faces = false; // every card has its decoded facts (a face that never changes)
        int total = UNKNOWN_FACT;
        int kind = UNKNOWN_FACT;
        int run = UNKNOWN_FACT;
        // The faces asked whether the meld takes a card of that face alone, and the
        // answers (a bit per face).
        std::array<quint64, 2> asked{};
        std::array<quint64, 2> takes{};
        // The meld with a card of face withFace added: its total and canasta flags.
        char withFace = 0;
        int withPoints = 0;
        bool withCanasta = false;
        bool withClean = false;
    };
    static constexpr size_t SIDE_MELDS = 24;
    // Most melds a call reads through the memory (the others are read as they are).
    static constexpr int MOST_READ = 16;
    std::array<SideMeld, SIDE_MELDS> melds;
    // The entry last filled with a list's data, by a hash of the data's address: a list
    // is looked for there alone (a list whose entry lost its place to another's is read
    // afresh, into an entry of its own: the same facts again).
    static constexpr int INDEX_BITS = 8;
    std::array<quint8, size_t(1) << INDEX_BITS> entryOf{};
    static size_t indexOf(const CardList &cards)
    {
        return size_t((quint64(quintptr(cards.constData())) * 0x9E3779B97F4A7C15ull) >> (64 - INDEX_BITS));
    }
    // Where the meld at each place of the side's list was found last (looked at first).
    std::array<size_t, MOST_READ> lastAt{};
    quint64 calls = 0;
    quint64 fills = 0;
    size_t next = 0;
    CardList alone;
    CardList whole;

    // The side's list as the last call for a natural top card left it, in order: the
    // entries read at each place (by their fillings). The order reads nothing but the
    // melds' facts, so the same melds at the same places are in order again.
    struct Order
    {
        int n = -1;
        std::array<quint64, MOST_READ> fills{};
    } order;

    // The entry of cards (at place `place` of the side's list) for this call, or null
    // when they are not held.
    SideMeld *held(const CardList &cards, int place)
    {
        const auto holds = [&cards](const SideMeld &m) {
            return m.cards.constData() == cards.constData() && m.cards.size() == cards.size() && !m.cards.isEmpty();
        };
        size_t &at = lastAt[size_t(place)];
        if (holds(melds[at])) {
            melds[at].call = calls;
            return &melds[at];
        }
        const size_t k = entryOf[indexOf(cards)];
        if (!holds(melds[k]))
            return nullptr;
        at = k;
        melds[at].call = calls;
        return &melds[at];
    }
    // A fresh entry for cards not held, taking the place of one this call has not read
    // (the call finds its held melds first, so that no fresh one pushes out another
    // of the side's).
    SideMeld &fresh(const CardList &cards, int place)
    {
        size_t &at = lastAt[size_t(place)];
        while (melds[next].call == calls)
            next = (next + 1) % SIDE_MELDS;
        at = next;
        SideMeld &m = melds[next];
        next = (next + 1) % SIDE_MELDS;
        m = SideMeld();
        m.cards = cards;
        entryOf[indexOf(cards)] = quint8(at);
        m.call = calls;
        m.fill = ++fills;
        m.faces = std::all_of(cards.cbegin(), cards.cend(), [](const ICard *c) { return c->facts() != nullptr; });
        return m;
    }

    // The meld the pile decision found for a natural top card, in the turn it was
    // asked: the side's list in the order it left it, each place's entry (by its
    // filling), and the meld with its facts. The lay that follows finds the same with
    // the same melds in that order: the order found again is the same (its steps are
    // stable sorts by the melds' facts), and so is the first meld that takes the card.
    struct Laid
    {
        int turn = -1;
        const ICard *top = nullptr;
        const void *list = nullptr;
        QList<std::shared_ptr<LocalServerCardGame>> melds;
        std::array<const SideMeld *, MOST_READ> entries{};
        std::array<quint64, MOST_READ> fills{};
        std::shared_ptr<LocalServerCardGame> chosen;
        int old = 0;
        int points = 0;
        bool canasta = false;
        bool clean = false;

        bool holds(const QList<std::shared_ptr<LocalServerCardGame>> &now) const
        {
            if (now.size() != melds.size() || now.size() > MOST_READ)
                return false;
            for (qsizetype k = 0; k < now.size(); ++k) {
                const SideMeld *m = entries[size_t(k)];
                const CardList &cards = now[k]->cards();
                if (now[k] != melds[k] || m->fill != fills[size_t(k)] || m->cards.constData() != cards.constData()
                    || m->cards.size() != cards.size())
                    return false;
            }
            return true;
        }
    } laid;

    // What the new meld around the top card was found from, in the turn it was asked:
    // the hand (the top card still on the pile), the pile's count, the side's melds
    // (held) and the faces of all the cards, and the answer.
    struct AroundTop
    {
        int turn = -1;
        const ICard *top = nullptr;
        bool useJoker = false;
        int pileCount = -1;
        CardList hand;
        QList<CardList> melds;
        QVarLengthArray<char, 128> faces;
        CardList meld;
    } around;
};

bool CanastaBaseRobot::improveCardGameWithCardFromGarbage2(ICard *top, bool simulation)
{
    const auto melds = getMyCardGames();
    if (!top || !melds || melds->isEmpty() || !handRuns())
        return false;
    using Meld = std::shared_ptr<LocalServerCardGame>;
    if (!_pileMemory)
        _pileMemory = std::make_unique<PileMemory>();
    PileMemory &memory = *_pileMemory;
    // 4., 5. The guard, with the cards the robot keeps: pile and hand (the top card
    // counted once) less the card laid, in every game; then the lay.
    const auto lay = [this, top, simulation](const Meld &chosen, int old, int points, bool canasta, bool clean) {
        const int count = int(_server->getGarbageCards().size() + _myCards->size()) - 1;
        if (!canCreateGame(count, points - old, requiresCleanCanasta() ? clean : canasta))
            return false;
        if (simulation)
            return true;
        if (!_myCards->contains(top))
            return false;
        if (canasta)
            _hasCanastra = true;
        if (canasta && clean)
            _hasCleanCanastra = true;
        const qsizetype before = _myCards->size();
        _server->createCardGame(top->getAsString(), chosen->id(), points, canasta, clean, false, _name);
        return _myCards->size() < before;
    };
    const PileMemory::Laid &laid = memory.laid;
    if (!simulation && laid.turn == _turnsStarted && laid.top == top && laid.list == melds.get() && laid.holds(*melds))
        return lay(laid.chosen, laid.old, laid.points, laid.canasta, laid.clean);
    const MeldRules &r = rules();
    const bool tranca = _server->gameType() == GameType::Tranca;
    // The melds by their places in the side's list, reordered as places.
    const QList<Meld> current = *melds;
    const int n = int(current.size());
    // What is read of each meld, kept with its cards from call to call (a side's melds
    // change seldom): one entry a place, found once.
    ++memory.calls;
    QVarLengthArray<PileMemory::SideMeld *, 32> read(n);
    // The same melds at the same places as the list the last call for a natural top
    // card left in order (a fresh entry is a filling of its own: never the same).
    PileMemory::Order &last = memory.order;
    const bool remembered = !top->isJoker() && n <= PileMemory::MOST_READ;
    bool known = remembered && last.n == n;
    if (n <= PileMemory::MOST_READ) {
        for (int i = 0; i < n; ++i)
            read[i] = memory.held(current[i]->cards(), i);
        for (int i = 0; i < n; ++i) {
            if (!read[i])
                read[i] = &memory.fresh(current[i]->cards(), i);
            known = known && read[i]->fill == last.fills[size_t(i)];
        }
    } else {
        std::fill(read.begin(), read.end(), nullptr);
    }
    const auto fact = [this, &current, &read](MeldFact fact, int i) {
        PileMemory::SideMeld *m = read[i];
        if (!m)
            return meldFact(fact, current[i]->cards());
        int &value = fact == MeldFact::Total ? m->total : fact == MeldFact::Kind ? m->kind : m->run;
        if (value == UNKNOWN_FACT)
            value = meldFact(fact, m->cards);
        return value;
    };
    const auto total = [&fact](int i) { return fact(MeldFact::Total, i); };
    const auto kind = [&fact](int i) { return fact(MeldFact::Kind, i); };
    // The places in order (the list as it stands where it is in order already).
    QVarLengthArray<int, 32> sorted;
    bool same = true;
    if (!known) {
        QVarLengthArray<int, 32> order(n), key(n);
        // 1. Highest total first.
        for (int i = 0; i < n; ++i) {
            order[i] = i;
            key[i] = total(i);
        }
        RobotMeldCards::highestFirst(order.data(), n, key.data());
        // 2. By the kind of card.
        const auto suitOf = [](const Meld &m) {
            for (const ICard *c : std::as_const(m->cards()))
                if (!c->isJoker())
                    return c->suitLetter();
            return char(0);
        };
        if (top->isJoker()) {
            QVarLengthArray<int, 32> front;
            if (!tranca && !top->isJokerCard())
                for (const int i : std::as_const(order)) {
                    if (!fact(MeldFact::Run, i))
                        break;
                    if (suitOf(current[i]) == top->suitLetter())
                        front.append(i);
                }
            if (front.isEmpty()) {
                for (int k = n - 1; k >= 0; --k)
                    sorted.append(order[k]);
            } else {
                // The others after them, each meld once.
                sorted = front;
                for (const int i : std::as_const(order)) {
                    bool in = false;
                    for (const int j : std::as_const(sorted))
                        in = in || current[j] == current[i];
                    if (!in)
                        sorted.append(i);
                }
            }
        } else if (tranca) {
            QVarLengthArray<int, 32> canastas;
            for (const int i : std::as_const(order))
                (kind(i) != Open ? canastas : sorted).append(i);
            sorted.append(canastas.constData(), canastas.size());
        } else {
            QVarLengthArray<int, 32> kinds(n);
            for (const int i : std::as_const(order))
                kinds[i] = kind(i);
            for (int i = 0; i < n; ++i)
                key[i] = int(current[i]->cards().size());
            sorted.resize(n);
            byKind(sorted.data(), order.data(), n, kinds.data(), key.data());
        }
        same = sorted.size() == n;
        for (int k = 0; same && k < n; ++k)
            same = sorted[k] == k;
        if (same && remembered) {
            last.n = n;
            for (int i = 0; i < n; ++i)
                last.fills[size_t(i)] = read[i]->fill;
        }
    }
    if (!same) {
        QList<Meld> list(sorted.size());
        Meld *to = list.data();
        for (const int i : std::as_const(sorted))
            *to++ = current[i];
        *melds = std::move(list);
        // The next call finds each meld at its new place first.
        if (n <= PileMemory::MOST_READ) {
            std::array<size_t, PileMemory::MOST_READ> was = memory.lastAt;
            for (int k = 0; k < n; ++k)
                memory.lastAt[size_t(k)] = was[size_t(sorted[k])];
        }
        // The order's steps (stable sorts by the melds' facts) leave melds already in
        // their order where they stand: the same melds at their new places are in order.
        if (remembered) {
            last.n = n;
            for (int k = 0; k < n; ++k)
                last.fills[size_t(k)] = read[sorted[k]]->fill;
        }
    }
    // The place of the meld k-th in order, of inOrder.
    const auto placeAt = [same, &sorted](int k) { return same ? k : sorted[k]; };
    const int inOrder = same ? n : int(sorted.size());
    // 3. The first meld that takes it. A natural card joins only a run of its own suit or
    // (where the rules have them) a meld of its own number, and a meld's natural cards
    // share the suit of its run or the number of its rank: a meld whose first natural
    // card differs from the top card in both is not asked.
    const ICard::Facts *topFacts = top->facts();
    const bool natural = topFacts && !topFacts->wild && !topFacts->jokerCard && topFacts->suitRank < 4;
    const bool ranks = r.variant().sameRankMelds;
    const auto apart = [natural, ranks, topFacts](const CardList &cards) {
        if (!natural)
            return false;
        for (const ICard *c : cards) {
            const ICard::Facts *f = c->facts();
            if (!f)
                return false;
            if (!f->wild && !f->jokerCard)
                return f->suitRank < 4 && f->suitRank != topFacts->suitRank && (!ranks || f->number != topFacts->number);
        }
        return false;
    };
    // A run holds each number once but the ace (high or low): a natural card of a number
    // its suit's run holds already joins no run of it. A meld whose natural cards are all
    // of the top card's suit and of two numbers is a run. Nor does a run without an ace
    // take a card beyond its reach: the run it makes fills one place a card, so its
    // natural numbers, the top card's among them, span no more places than its cards.
    const auto holdsNumber = [natural, topFacts](const CardList &cards) {
        if (!natural || topFacts->ace)
            return false;
        bool same = false;
        bool aces = false;
        int low = topFacts->number;
        int high = topFacts->number;
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (const ICard *c : cards) {
            const ICard::Facts *f = c->facts();
            if (!f || (!f->wild && !f->jokerCard && f->suitRank != topFacts->suitRank))
                return false;
            if (!f->wild && !f->jokerCard) {
                same = same || f->number == topFacts->number;
                aces = aces || f->ace;
                lowest = std::min(lowest, f->number);
                highest = std::max(highest, f->number);
            }
        }
        // Two numbers of the meld's own: a run.
        if (lowest >= highest)
            return false;
        if (same)
            return true;
        low = std::min(low, lowest);
        high = std::max(high, highest);
        return !aces && high - low + 1 > int(cards.size()) + 1;
    };
    // A meld whose natural cards (two or more, no ace) are all of one number is a meld of
    // that number (a run holds each number once): a natural card of another number joins
    // none of it.
    const auto ofOtherNumber = [natural, topFacts](const CardList &cards) {
        if (!natural)
            return false;
        int naturals = 0;
        int number = 0;
        for (const ICard *c : cards) {
            const ICard::Facts *f = c->facts();
            if (!f || (!f->wild && !f->jokerCard && (f->ace || (naturals > 0 && f->number != number))))
                return false;
            if (!f->wild && !f->jokerCard) {
                number = f->number;
                ++naturals;
            }
        }
        return naturals >= 2 && number != topFacts->number;
    };
    // The engine reads nothing of the cards but their faces: a meld's answer for a face
    // is remembered with the meld (for cards whose faces never change).
    const char face = topFacts ? faceOf(top) : char(0);
    const size_t word = (quint8(face) >> 6) & 1;
    const quint64 bit = quint64(1) << (quint8(face) & 63);
    // The top card alone, in a list kept from call to call (no list made a call).
    if (memory.alone.size() != 1)
        memory.alone = CardList{top};
    else if (memory.alone.constFirst() != top)
        memory.alone.first() = top;
    const CardList &alone = memory.alone;
    int at = -1;
    for (int k = 0; k < inOrder; ++k) {
        const int i = placeAt(k);
        const CardList &cards = current[i]->cards();
        if (apart(cards))
            continue;
        PileMemory::SideMeld *m = face && quint8(face) < 128 && read[i] && read[i]->faces ? read[i] : nullptr;
        bool takes = false;
        if (m && (m->asked[word] & bit)) {
            takes = m->takes[word] & bit;
        } else {
            takes = !holdsNumber(cards) && !ofOtherNumber(cards) && !bestGame2(cards, alone).isEmpty();
            if (m) {
                m->asked[word] |= bit;
                m->takes[word] |= takes ? bit : 0;
            }
        }
        if (takes) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const Meld chosen = current[at];
    const int old = total(at);
    // The whole meld's facts, remembered with the meld for the face last laid on it.
    PileMemory::SideMeld *with = face && read[at] && read[at]->faces ? read[at] : nullptr;
    int points = 0;
    bool canasta = false;
    bool clean = false;
    if (with && with->withFace == face) {
        points = with->withPoints;
        canasta = with->withCanasta;
        clean = with->withClean;
    } else {
        // (Written into a list kept from call to call.)
        CardList &whole = memory.whole;
        const CardList &cards = chosen->cards();
        whole.resize(cards.size() + 1);
        std::copy(cards.cbegin(), cards.cend(), whole.begin());
        whole.last() = top;
        points = r.calculateTotal(whole);
        canasta = r.isCanasta(whole);
        clean = r.isCleanCanasta(whole);
        if (with) {
            with->withFace = face;
            with->withPoints = points;
            with->withCanasta = canasta;
            with->withClean = clean;
        }
    }
    if (simulation && topFacts && !top->isJoker() && n <= PileMemory::MOST_READ) {
        PileMemory::Laid &found = memory.laid;
        found.turn = _turnsStarted;
        found.top = top;
        found.list = melds.get();
        found.melds = *melds;
        for (int k = 0; k < n; ++k) {
            found.entries[size_t(k)] = read[placeAt(k)];
            found.fills[size_t(k)] = read[placeAt(k)]->fill;
        }
        found.chosen = chosen;
        found.old = old;
        found.points = points;
        found.canasta = canasta;
        found.clean = clean;
    }
    return lay(chosen, old, points, canasta, clean);
}

bool CanastaBaseRobot::oneCardTakeAllowed(int points) const
{
    const CardList &pile = _server->getGarbageCards();
    const CardList &hand = *_myCards;
    if (hand.size() != 1 || pile.size() != 1 || !_hasDeadBought || _hasCleanCanastra)
        return true;
    if (const auto melds = getMyCardGames())
        for (const auto &m : std::as_const(*melds)) {
            CardList base = m->cards();
            const int old = rules().calculateTotal(base);
            QList<CardList> better = rules().getBestPossibilities2(base, CardList{hand.first(), pile.first()});
            if (!better.isEmpty() && rules().calculateTotal(better.first()) >= old + points)
                return true;
        }
    return false;
}

QString CanastaBaseRobot::rankedDiscard(const QString &cardFromMount) const
{
    const ICard *lowest = rankDiscard(cardFromMount, true, nullptr);
    if (!lowest)
        throw std::runtime_error("every card of the hand is the one taken from the pile");
    return lowest->getAsString();
}

// ---------------------------------------------------------------------------------------
// A new meld around the pile's top card

namespace {

// Least cards of a run apart from the table's runs, before the pile's size lowers it.
constexpr int MIN_CARDS_TO_SEPARATE_GAME = 3;
// Pile size (top card counted) from which a meld of the top card's rank is tried.
constexpr int MIN_GARBAGE_AMOUNT_TO_MAKE_CIGAR_GAMES = 10;
// Pile size (top card counted) from which a wild card of the hand may join.
constexpr int MIN_GARBAGE_AMOUNT_TO_USE_JOKER = 5;

const ICard *naturalOf(const CardList &cards)
{
    for (const ICard *c : cards)
        if (!c->isJoker())
            return c;
    return nullptr;
}

// r.getRelativeDistance() of copies of two melds, remembered by the melds' faces (the
// engine reads nothing else of the cards): a hand's run is held against the same side
// melds turn after turn. One slot a place, by a hash of the faces (the size of the
// first meld plus one, the faces of both, zeros after them: no face is zero); melds
// of more faces than a slot holds are asked every time.
int relativeDistance(const MeldRules &r, const CardList &meld1, const CardList &meld2)
{
    constexpr int KEY_BYTES = 32;
    constexpr int SLOT_BITS = 9;
    constexpr size_t SLOTS = size_t(1) << SLOT_BITS;
    struct Slot
    {
        const MeldRules *rules = nullptr;
        quint64 key[KEY_BYTES / 8];
        int distance = 0;
    };
    const auto ask = [&r, &meld1, &meld2] {
        CardList first = meld1;
        CardList second = meld2;
        return r.getRelativeDistance(first, second);
    };
    if (1 + meld1.size() + meld2.size() > KEY_BYTES)
        return ask();
    quint64 key[KEY_BYTES / 8] = {0, 0, 0, 0};
    char *at = reinterpret_cast<char *>(key);
    *at++ = char(meld1.size() + 1);
    for (const ICard *c : meld1)
        *at++ = faceOf(c);
    for (const ICard *c : meld2)
        *at++ = faceOf(c);
    const quint64 h = key[0] * 0x9E3779B97F4A7C15ull ^ key[1] * 0xC2B2AE3D27D4EB4Full ^ key[2] * 0x165667B19E3779F9ull
                      ^ key[3] * 0xD6E8FEB86659FD93ull;
    thread_local Slot held[SLOTS];
    Slot &s = held[size_t((h ^ (h >> 29)) >> (64 - SLOT_BITS))];
    if (s.rules != &r || ((s.key[0] ^ key[0]) | (s.key[1] ^ key[1]) | (s.key[2] ^ key[2]) | (s.key[3] ^ key[3]))) {
        s.distance = ask();
        s.rules = &r;
        std::copy(std::begin(key), std::end(key), std::begin(s.key));
    }
    return s.distance;
}

} // namespace

bool CanastaBaseRobot::canUseJokerToJustifyGarbagePurchase(bool laying) const
{
    return _server->getGarbageCards().size() + (laying ? 1 : 0) >= MIN_GARBAGE_AMOUNT_TO_USE_JOKER;
}

bool CanastaBaseRobot::worthCreatingCardGame(const CardList &cards, int minimum) const
{
    const ICard *natural = naturalOf(cards);
    const auto melds = getMyCardGames();
    if (!natural || !melds)
        return true;
    for (const auto &m : std::as_const(*melds)) {
        const CardList &other = m->cards();
        const ICard *own = naturalOf(other);
        if (!own || own->suitLetter() != natural->suitLetter())
            continue;
        const int distance = relativeDistance(rules(), cards, other);
        if (distance >= 0 && distance < minimum)
            return false;
    }
    return true;
}

CardList CanastaBaseRobot::meldAroundTopCard(ICard *top, bool useJoker) const
{
    if (!top || !_myCards || !_server)
        return {};
    const MeldRules &r = rules();
    const GameType game = _server->gameType();
    const bool tranca = game == GameType::Tranca;
    const int maxGameSize = r.variant().maxGameSize;
    CardList hand = *_myCards;
    const bool laying = hand.removeAll(top) > 0;
    const int n = int(_server->getGarbageCards().size()) + (laying ? 1 : 0);
    // The hand's wild cards, read the first time a search needs one.
    CardList wild;
    bool wildRead = false;
    // A suit's cards as the searches see them: the first of each value, and in the
    // games of two wild 2s in a run the second 2 of the suit (the other copies of a
    // value make the same melds).
    const auto suitCards = [&](char suit) {
        return tranca ? RobotCards::bySuitFirstOfValue(hand, suit) : RobotCards::bySuitSecondWild(hand, suit);
    };
    const auto total = [this](const CardList &cards) { return cards.isEmpty() ? 0 : meldFact(MeldFact::Total, cards); };
    // The cheapest meld of the top card and some of the candidates.
    const auto cheapest = [&](const CardList &candidates) -> CardList {
        if (candidates.isEmpty())
            return {};
        return RobotPileAnswers::cheapestAround(r, top, candidates);
    };
    // The wild card that joins a search that found nothing.
    const auto joiner = [&](const CardList &taken) -> ICard * {
        if (!wildRead) {
            wild = MeldRules::jokersFromCardList(hand);
            wildRead = true;
        }
        if (wild.isEmpty())
            return nullptr;
        if (tranca)
            return wild.first();
        for (ICard *w : wild)
            if (w->isJokerCard())
                return w;
        for (ICard *w : wild)
            if (!taken.contains(w))
                return w;
        return nullptr;
    };
    // 1., 2. The run.
    CardList run;
    // The top card's suit and the run's candidates in lists kept from call to call.
    thread_local CardList ofSuit;
    thread_local CardList runCandidates;
    runCandidates.clear();
    if (!top->isJoker()) {
        if (const char letter = top->suitLetter())
            RobotCards::filterInto(hand, letter, tranca ? RobotCards::Keep::FirstOfValue : RobotCards::Keep::SecondWild, ofSuit);
        else
            ofSuit = tranca ? RobotCards::bySuitFirstOfValue(hand, top) : RobotCards::bySuitSecondWild(hand, top);
        for (ICard *c : std::as_const(ofSuit))
            if (c->getCardNumberValue() != top->getCardNumberValue())
                runCandidates.append(c);
        run = cheapest(runCandidates);
        if (run.isEmpty() && useJoker && runCandidates.size() < maxGameSize)
            if (ICard *w = joiner(runCandidates)) {
                runCandidates.append(w);
                run = cheapest(runCandidates);
            }
    } else {
        CardList own;
        CardList first;
        int lowest = 0;
        for (const char suit : {'P', 'C', 'E', 'O'}) {
            const CardList pick = cheapest(suitCards(suit));
            if (pick.isEmpty())
                continue;
            const int points = total(pick);
            if (run.isEmpty() || points <= lowest) {
                run = pick;
                lowest = points;
            }
            if (first.isEmpty())
                first = pick;
            if (suit == top->suitLetter())
                own = pick;
        }
        if (!tranca && !top->isJokerCard())
            run = own.isEmpty() ? first : own;
    }
    // 3. Not next to a side run of its suit (the bigger the pile, the closer it may lie).
    if (!run.isEmpty() && !tranca) {
        const int distance = std::max(1, int(1.5 * MIN_CARDS_TO_SEPARATE_GAME - n / 3.0));
        if (!worthCreatingCardGame(run, distance))
            run.clear();
    }
    // 4. A meld of one rank.
    CardList rank;
    const bool rankTried = tranca || (game == GameType::BuracoFechado && n >= MIN_GARBAGE_AMOUNT_TO_MAKE_CIGAR_GAMES);
    if (rankTried && r.variant().sameRankMelds) {
        if (top->isJoker()) {
            int best = 0;
            int bestCount = 0;
            for (int v = tranca ? 4 : 3; v <= 14; ++v) {
                int k = 0;
                for (const ICard *c : std::as_const(hand))
                    k += !c->isJoker() && c->getCardNumberValue() == v ? 1 : 0;
                if (k >= MeldRules::MIN_GAME_SIZE - 1 && (best == 0 || k < bestCount)) {
                    best = v;
                    bestCount = k;
                }
            }
            if (best) {
                rank.append(top);
                for (ICard *c : std::as_const(hand))
                    if (!c->isJoker() && c->getCardNumberValue() == best)
                        rank.append(c);
                CardList copy = rank;
                if (r.verify(copy) != MeldRules::Verdict::Valid)
                    rank.clear();
            }
        } else {
            CardList candidates;
            for (ICard *c : std::as_const(hand))
                if (!c->isJoker() && c->getCardNumberValue() == top->getCardNumberValue())
                    candidates.append(c);
            rank = cheapest(candidates);
            if (rank.isEmpty() && useJoker && candidates.size() < maxGameSize)
                if (ICard *w = joiner(runCandidates)) {
                    candidates.append(w);
                    rank = cheapest(candidates);
                }
        }
    }
    // 5. The worthier; the rank meld at equal totals.
    if (run.isEmpty() && rank.isEmpty())
        return {};
    return total(run) > total(rank) ? run : rank;
}

bool CanastaBaseRobot::createNewCardGameWithCardFromGarbage2(ICard *top, bool useJoker, bool simulation)
{
    if (!top || !handRuns())
        return false;
    const bool laying = _myCards->contains(top);
    if (!simulation && !laying)
        return false;
    // The take that lays the top card asks what the pile decision asked just before,
    // with the top card moved into the hand: the same hand less the top card, the same
    // count of pile and hand, the same melds, so the same meld.
    const int pileCount = int(_server->getGarbageCards().size()) + (laying ? 1 : 0);
    const auto sideMelds = getMyCardGames();
    const auto askedBefore = [&]() {
        const PileMemory::AroundTop *a = _pileMemory ? &_pileMemory->around : nullptr;
        if (!a || a->turn != _turnsStarted || a->top != top || a->useJoker != useJoker || a->pileCount != pileCount
            || (sideMelds ? sideMelds->size() : 0) != a->melds.size())
            return false;
        qsizetype k = 0;
        for (const ICard *c : std::as_const(*_myCards)) {
            if (c == top)
                continue;
            if (k >= a->hand.size() || a->hand[k] != c || a->faces[k] != faceOf(c))
                return false;
            ++k;
        }
        if (k != a->hand.size() || a->faces[k] != faceOf(top))
            return false;
        for (qsizetype i = 0; i < a->melds.size(); ++i) {
            const CardList &held = a->melds[i];
            const CardList &now = sideMelds->at(i)->cards();
            if (held.constData() != now.constData() || held.size() != now.size())
                return false;
        }
        // The melds' faces after the hand's and the top card's.
        ++k;
        for (const CardList &held : a->melds)
            for (const ICard *c : held)
                if (a->faces[k++] != faceOf(c))
                    return false;
        return true;
    };
    CardList meld;
    if (!simulation && askedBefore()) {
        meld = _pileMemory->around.meld;
    } else {
        // An answer whose search wrote a log line is not kept: it is found again, and
        // the line with it. Nor is no meld: no take follows it (and a lay asked all the
        // same finds none again).
        const qint64 lines = Debug::lineCount();
        meld = meldAroundTopCard(top, useJoker);
        if (simulation && !laying && Debug::lineCount() == lines && !meld.isEmpty()) {
            if (!_pileMemory)
                _pileMemory = std::make_unique<PileMemory>();
            PileMemory::AroundTop &a = _pileMemory->around;
            a.turn = _turnsStarted;
            a.top = top;
            a.useJoker = useJoker;
            a.pileCount = pileCount;
            a.hand = *_myCards;
            // The lists and faces written in place, in lists of their sizes.
            const qsizetype count = sideMelds ? sideMelds->size() : 0;
            a.melds.resize(count);
            qsizetype faces = a.hand.size() + 1;
            for (qsizetype i = 0; i < count; ++i) {
                a.melds[i] = sideMelds->at(i)->cards();
                faces += a.melds[i].size();
            }
            a.faces.resize(faces);
            char *to = a.faces.data();
            for (const ICard *c : std::as_const(a.hand))
                *to++ = faceOf(c);
            *to++ = faceOf(top);
            for (const CardList &held : std::as_const(a.melds))
                for (const ICard *c : held)
                    *to++ = faceOf(c);
            a.meld = meld;
        } else if (_pileMemory) {
            _pileMemory->around.turn = -1;
        }
    }
    if (meld.isEmpty())
        return false;
    const MeldRules &r = rules();
    const int points = r.calculateTotal(meld);
    const bool canasta = r.isCanasta(meld);
    const bool clean = r.isCleanCanasta(meld);
    // 6., 7. What the robot keeps: its hand and the pile (the top card counted once)
    // less the meld; a hand the meld empties is empty all the same, since the server
    // ends the hand before the rest of the pile comes.
    const int hand = int(_myCards->size()) + (laying ? 0 : 1);
    const int inHand = hand - int(meld.size());
    const int count = inHand <= 0 ? 0 : inHand + int(_server->getGarbageCards().size()) - (laying ? 0 : 1);
    if (!canCreateGame(count, points, requiresCleanCanasta() ? clean : canasta))
        return false;
    if (simulation)
        return true;
    const QString id = QString::number(getNextCardGameIdForLocale());
    if (canasta)
        _hasCanastra = true;
    if (canasta && clean)
        _hasCleanCanastra = true;
    const qsizetype before = _myCards->size();
    sendLay(_server, meld, id, points, canasta, clean, _name);
    return _myCards->size() < before;
}

// ---------------------------------------------------------------------------------------
// Melding from the hand

namespace {

// Most places (cards and ends) of the additions one answer remembers.
constexpr size_t MAX_REMEMBERED_ADDITIONS = 24;

// No wild card goes on a run of high cards: a meld (table order) whose first card, or
// the card after a wild first card, is above this value takes none from the hand.
constexpr int MIN_CARD_NUMBER_TO_DIRTY_GAME = 6;

// Whether a possibility that holds a wild card from the hand is refused. aceLow: an ace
// first is a low run's ace (Buraco), else it counts as its value.
bool highCardRefused(const CardList &meld, bool aceLow)
{
    if (meld.isEmpty())
        return false;
    const ICard *first = meld.first();
    if (first->isJoker())
        return meld.size() > 1 && meld.at(1)->getCardNumberValue() > MIN_CARD_NUMBER_TO_DIRTY_GAME;
    if (aceLow && first->isAce())
        return false;
    return first->getCardNumberValue() > MIN_CARD_NUMBER_TO_DIRTY_GAME;
}

} // namespace

void CanastaBaseRobot::improveOwnMelds()
{
    const auto melds = getMyCardGames();
    if (!melds || melds->isEmpty() || !handRuns())
        return;
    const MeldRules &r = rules();
    const GameType game = _server->gameType();
    const bool tranca = game == GameType::Tranca;
    const bool buraco = game == GameType::Buraco;
    const bool fechado = game == GameType::BuracoFechado;
    using Meld = std::shared_ptr<LocalServerCardGame>;
    const auto total = [this](const CardList &cards) { return meldFact(MeldFact::Total, cards); };
    // The side melds' order and additions found lately.
    RobotAskedRuns &askedAdditions = RobotAskedRuns::of(this, r);
    // The order the melds are treated in (kept on the server: the partner sees it); the
    // same lists found in order last time are in order again.
    if (!buraco && !askedAdditions.inOrder(*melds)) {
        // By places in the side's list: highest total first, then (but Tranca) by kind.
        const QList<Meld> current = *melds;
        const int n = int(current.size());
        QVarLengthArray<int, 32> order(n), key(n), sorted;
        for (int i = 0; i < n; ++i) {
            order[i] = i;
            key[i] = total(current[i]->cards());
        }
        RobotMeldCards::highestFirst(order.data(), n, key.data());
        if (!tranca) {
            QVarLengthArray<int, 32> kinds(n);
            for (const int i : std::as_const(order))
                kinds[i] = meldFact(MeldFact::KindInTurn, current[i]->cards());
            for (int i = 0; i < n; ++i)
                key[i] = int(current[i]->cards().size());
            sorted.resize(n);
            byKind(sorted.data(), order.data(), n, kinds.data(), key.data());
        } else {
            sorted = order;
        }
        bool same = true;
        for (int k = 0; same && k < n; ++k)
            same = sorted[k] == k;
        if (!same) {
            QList<Meld> list;
            list.reserve(n);
            for (const int i : std::as_const(sorted))
                list.append(current[i]);
            *melds = list;
            askedAdditions.forgetOrder();
        } else {
            askedAdditions.keepInOrder(current);
        }
    }
    const QList<Meld> list = *melds;
    const bool runsOnly = buraco || game == GameType::BuracoSTBL;
    // One list for every meld's candidates (its memory kept from one call to the next),
    // and one for its suit's cards.
    thread_local CardList candidateList;
    CardList &candidates = candidateList;
    CardList suit;
    thread_local std::string additionsKey, places;
    // The hand's four suit lists, read in one pass for the melds that ask and read
    // again once the hand changes.
    thread_local RobotMeldCards::SuitSplit handSplit;
    const ICard *const *suitsRead = nullptr;
    qsizetype suitsReadSize = -1;
    // The hand's natural cards by number, in hand order (numbers 0 to 15: start[v] to
    // start[v + 1] in byNumber), read once the first meld of one number asks and read
    // again after a lay; plain: every card had decoded facts (else each meld reads the
    // hand itself).
    thread_local std::vector<ICard *> byNumber;
    int start[17] = {};
    bool numbersRead = false, numbersPlain = false;
    const auto readNumbers = [&] {
        numbersRead = true;
        numbersPlain = true;
        std::fill(std::begin(start), std::end(start), 0);
        for (const ICard *c : std::as_const(*_myCards)) {
            const ICard::Facts *f = c->facts();
            if (!f || f->number < 0 || f->number > 15) {
                numbersPlain = false;
                return;
            }
            start[f->number + 1] += f->wild ? 0 : 1;
        }
        for (int v = 0; v < 16; ++v)
            start[v + 1] += start[v];
        byNumber.resize(size_t(start[16]));
        int at[16];
        std::copy(start, start + 16, at);
        for (ICard *c : std::as_const(*_myCards)) {
            const ICard::Facts *f = c->facts();
            if (!f->wild)
                byNumber[size_t(at[f->number]++)] = c;
        }
    };
    // Whether the hand runs, read again after each lay (nothing else here reaches the
    // server).
    bool running = true;
    const auto lay = [&](const CardList &add, const Meld &m) {
        const bool laid = layMeld(add, m);
        running = handRuns();
        numbersRead = false;
        return laid;
    };
    // No addition found last time for the same meld and the same suit list: none
    // again.
    int meldCount = -1, meldPlace = -1;
    // The meld's place and its hand list, once none is known for them.
    std::span<ICard *const> handList;
    for (const Meld &m : list) {
        // Places past the step's own are not kept (-1).
        ++meldCount;
        meldPlace = meldCount < RobotAskedRuns::OWN_ADDITION_PLACES ? meldCount : -1;
        handList = {};
        if (!running || _myCards->isEmpty())
            return;
        // The meld's own list, read in place (a lay ends the meld's turn here).
        const CardList &base = m->cards();
        const ICard *natural = naturalOf(base);
        if (!natural)
            continue;
        const bool run = runsOnly || meldFact(MeldFact::Run, base);
        candidates.clear();
        if (run) {
            using Keep = RobotMeldCards::Keep;
            const Keep keep = tranca ? Keep::FirstOfValue : Keep::All;
            const ICard::Facts nf = RobotCards::factsOf(natural);
            std::span<ICard *const> suitList;
            if (nf.suitRank < 4 && nf.suit == "PCEO"[nf.suitRank]) {
                if (suitsRead != _myCards->constData() || suitsReadSize != _myCards->size()) {
                    RobotMeldCards::splitSuits(*_myCards, keep, handSplit);
                    suitsRead = _myCards->constData();
                    suitsReadSize = _myCards->size();
                }
                suitList = handSplit.of(nf.suitRank);
            } else {
                RobotMeldCards::suitCards(*_myCards, natural, keep, suit);
                suitList = std::span<ICard *const>(suit.constData(), size_t(suit.size()));
            }
            // The candidates come from the meld's faces and the suit's list alone (none
            // from an empty list).
            if (suitList.empty() || askedAdditions.noAddition(meldPlace, base, suitList))
                continue;
            handList = suitList;
            const RobotMeldCards::FaceSet &inBase = RobotMeldCards::facesOf(base);
            RobotMeldCards::FaceSet seen;
            // Written on the stack first (at most the suit's cards): the list is sized
            // once, and not at all for a meld that none of them joins.
            QVarLengthArray<ICard *, 64> found(qsizetype(suitList.size()));
            ICard **to = found.data();
            for (ICard *c : suitList) {
                const ICard::Facts f = RobotCards::factsOf(c);
                const char face = RobotCards::faceOf(c);
                const bool inMeld = !f.ace && inBase.containsFace(face);
                if (inMeld || (tranca && f.wild))
                    continue;
                // A second copy of a code makes the same melds, but for an ace (both
                // ends of a run) and a 2 (natural and wild).
                if (seen.containsFace(face) && !f.ace && f.number != 2)
                    continue;
                seen.insertFace(face);
                *to++ = c;
            }
            if (to == found.data())
                continue;
            candidates.resize(to - found.data());
            std::copy(found.data(), to, candidates.data());
        } else if (fechado || tranca) {
            const int number = natural->getCardNumberValue();
            if (!numbersRead)
                readNumbers();
            if (numbersPlain) {
                // (No card of the number: the list stays empty.)
                if (number >= 0 && number <= 15 && start[number + 1] > start[number]) {
                    candidates.resize(start[number + 1] - start[number]);
                    std::copy(byNumber.cbegin() + start[number], byNumber.cbegin() + start[number + 1],
                              candidates.begin());
                }
            } else {
                candidates.resize(_myCards->size());
                ICard **to = candidates.data();
                for (ICard *c : std::as_const(*_myCards)) {
                    const ICard::Facts f = RobotCards::factsOf(c);
                    if (!f.wild && f.number == number)
                        *to++ = c;
                }
                candidates.resize(to - candidates.constData());
            }
        }
        if (candidates.isEmpty())
            continue;
        // The best addition is the first possibility (remembered by the faces); the
        // whole list only when it holds a wild card or the guard refuses it.
        const CardList best = bestGame2(base, candidates);
        if (!handList.empty())
            askedAdditions.keepAddition(meldPlace, base, handList, best.isEmpty(), true);
        if (best.isEmpty())
            continue;
        // Read through a copy of its own from here on (made only for a meld that takes
        // an addition): a lay reaches the server, and the candidates are read again
        // after a lay refused.
        const CardList asked = candidates;
        if (!MeldRules::hasJokers(best) && lay(best, m)) {
            suitsRead = nullptr;
            continue;
        }
        // The additions the guard may take, highest first, remembered by the faces as
        // places in the candidates (the listing and the high-card test read nothing
        // else of the cards; 255 ends an addition).
        const bool guarded = !tranca && (buraco || run);
        const auto refused = [&](const CardList &p, bool wild) { return wild && guarded && highCardRefused(p, buraco); };
        std::string &key = additionsKey;
        const bool remembered = RobotMeldCards::additionsKey(key, guarded ? (buraco ? 'B' : 'r') : 'o', base, asked);
        RobotMemo &memo = RobotMemo::of(r);
        std::span<const char> found;
        if (!remembered || !memo.answers.find(key, found)) {
            // The meld as the run test leaves it (in table order).
            CardList copy = base;
            if (!runsOnly)
                r.isSequenceGame(copy);
            const QList<CardList> listed = r.getBestPossibilities2(copy, asked);
            places.clear();
            bool placed = true;
            for (const CardList &p : listed) {
                const size_t start = places.size();
                bool wild = false;
                for (ICard *c : p)
                    if (!base.contains(c)) {
                        const qsizetype at = asked.indexOf(c);
                        placed = placed && at >= 0 && at < 255;
                        places.push_back(char(quint8(at)));
                        wild = wild || c->isJoker();
                    }
                if (places.size() == start || refused(p, wild))
                    places.resize(start);
                else
                    places.push_back(char(quint8(255)));
            }
            if (!placed) {
                // A card of no place (never so from a hand): laid as listed.
                for (const CardList &p : listed) {
                    CardList added;
                    bool wild = false;
                    for (ICard *c : p)
                        if (!base.contains(c)) {
                            added.append(c);
                            wild = wild || c->isJoker();
                        }
                    if (added.isEmpty() || refused(p, wild))
                        continue;
                    if (lay(added, m)) {
                        suitsRead = nullptr;
                        break;
                    }
                }
                continue;
            }
            // Long listings stay out of the memory (its room is for many short answers).
            if (remembered && places.size() <= MAX_REMEMBERED_ADDITIONS)
                memo.answers.remember(key, std::span<const char>(places.data(), places.size()));
            found = std::span<const char>(places.data(), places.size());
        }
        // A best addition with a wild card (no lay tried) whose every possibility the
        // guard refuses lays nothing, and so again for the same meld and suit list:
        // kept as no addition.
        if (found.empty() && !handList.empty() && MeldRules::hasJokers(best))
            askedAdditions.keepAddition(meldPlace, base, handList, true);
        // Kept aside: a lay may write the memory.
        const std::string additions(found.begin(), found.end());
        CardList added;
        for (const char at : additions) {
            if (quint8(at) != 255) {
                added.append(asked[qsizetype(quint8(at))]);
                continue;
            }
            if (lay(added, m)) {
                suitsRead = nullptr;
                break;
            }
            added.clear();
        }
    }
}

void CanastaBaseRobot::layRankMelds(int lowest, bool naturalCount)
{
    // The hand's natural cards with their values, read once, and how many there are of
    // each value: a value's meld is asked of the cards of that value the hand held when
    // the call began (in hand order), and only a value with enough of them is asked.
    QVarLengthArray<std::pair<ICard *, int>, 64> naturals;
    int count[15] = {};
    for (ICard *c : std::as_const(*_myCards))
        if (!RobotCards::isWild(c)) {
            const int v = RobotCards::numberOf(c);
            naturals.append({c, v});
            if (v >= 0 && v <= 14)
                ++count[v];
        }
    for (int v = std::max(lowest, 0); v <= 14; ++v) {
        if (count[v] < MeldRules::MIN_GAME_SIZE)
            continue;
        // (Only a meld laid changes what the hand allows.)
        if (!handRuns())
            break;
        CardList same;
        same.reserve(count[v]);
        for (const auto &[c, value] : naturals)
            if (value == v)
                same.append(c);
        const CardList meld = bestGame(same);
        if (meld.isEmpty())
            continue;
        int kept = int(_myCards->size()) - int(meld.size());
        if (naturalCount)
            for (const ICard *c : std::as_const(*_myCards))
                kept -= RobotCards::isWild(c) ? 1 : 0;
        layMeld(meld, nullptr, kept);
    }
}

void CanastaBaseRobot::createOwnMelds()
{
    if (!handRuns() || _myCards->size() < MeldRules::MIN_GAME_SIZE)
        return;
    const MeldRules &r = rules();
    const GameType game = _server->gameType();
    const bool tranca = game == GameType::Tranca;
    const bool buraco = game == GameType::Buraco;
    // The hand (Tranca: its natural cards, read once its same-rank melds are laid),
    // read in place: only the split below reads it, before anything is laid (a copy
    // held through the lays would make the server copy the hand at the first).
    const CardList *hand = _myCards.get();
    // What the guard counts as kept: the hand less what this call laid (Tranca: its
    // natural cards less what it laid).
    const auto kept = [&](const CardList &meld) {
        int in = 0;
        for (const ICard *c : std::as_const(*_myCards))
            in += !tranca || !c->isJoker() ? 1 : 0;
        return in - int(meld.size());
    };
    if (tranca) {
        layRankMelds(4, true);
        // Written in place into one list kept from call to call (only split below).
        thread_local CardList naturalList;
        naturalList.resize(_myCards->size());
        ICard **to = naturalList.data();
        for (ICard *c : std::as_const(*_myCards))
            if (!RobotCards::isWild(c))
                *to++ = c;
        naturalList.resize(to - naturalList.constData());
        hand = &naturalList;
    }
    QVarLengthArray<CardList, 4> runs; // one a suit at most
    // The four suits' lists in one pass (their memory kept from one call to the next).
    // A suit's run takes only cards of its list, so that setting it aside leaves the
    // other suits' lists as they are.
    thread_local CardList each[4];
    thread_local RobotMeldCards::SuitSplit split;
    RobotMeldCards::splitSuits(*hand, RobotMeldCards::Keep::FirstOfValue, split);
    // The suits' runs found lately (places 0 to 3 are this step's).
    RobotAskedRuns &asked = RobotAskedRuns::of(this, r);
    for (int place = 0; place < 4; ++place) {
        const std::span<ICard *const> list = split.of(place);
        // A suit's list of fewer cards than a meld has no run: neither asked nor kept.
        if (qsizetype(list.size()) < MeldRules::MIN_GAME_SIZE)
            continue;
        // The suit's run as found last time for the same list (its cards and faces).
        CardList run;
        if (!asked.recall(place, list, run)) {
            CardList &candidates = each[place];
            candidates.resize(qsizetype(list.size()));
            std::copy(list.begin(), list.end(), candidates.begin());
            run = bestGame(candidates);
            const CardList best = run;
            if (!tranca && !run.isEmpty() && MeldRules::hasJokers(run) && highCardRefused(run, buraco)) {
                // The best run spends a wild card on high cards: the best that does not.
                run = RobotMeldCards::firstMeldOf(r, buraco ? 'B' : 'b', candidates, [buraco](const CardList &p) {
                    return !MeldRules::hasJokers(p) || !highCardRefused(p, buraco);
                });
            }
            asked.keep(place, candidates, run);
            asked.keepBest(place, best);
        }
        if (run.isEmpty())
            continue;
        runs.append(run);
    }
    for (const CardList &run : std::as_const(runs)) {
        if (!handRuns())
            return;
        if (!tranca && !worthCreatingCardGame(run, MIN_CARDS_TO_SEPARATE_GAME))
            continue;
        layMeld(run, nullptr, kept(run));
    }
}

// ---------------------------------------------------------------------------------------
// The going-out plan

void CanastaBaseRobot::goingOutPlan()
{
    if (!handRuns() || _myCards->isEmpty())
        return;
    const MeldRules &r = rules();
    const GameType game = _server->gameType();
    const bool tranca = game == GameType::Tranca;
    const bool fechado = game == GameType::BuracoFechado;
    const int maxGameSize = r.variant().maxGameSize;
    struct Piece
    {
        QString id;
        CardList cards;
        int points = 0;
        bool canasta = false;
        bool clean = false;
        int newId = 0; // a new meld's id, written out only when the plan is laid
    };
    QVarLengthArray<Piece, 8> additions, news;
    // The cards left: a copy of the hand in one list kept from call to call (no list
    // made, none copied on the first card set aside).
    thread_local CardList workList;
    CardList &work = workList;
    work.resize(_myCards->size());
    std::copy(_myCards->cbegin(), _myCards->cend(), work.begin());
    // The wild cards in a list kept from call to call.
    thread_local CardList wildList;
    CardList &wilds = wildList;
    RobotMeldCards::wildCards(work, wilds);
    const auto setAside = [&](const CardList &cards) {
        // Each card of cards takes out the first copy of it not taken yet, in one pass
        // (as a removeOne() of each in turn).
        const qsizetype n = cards.size();
        if (n > 0 && n <= 64) {
            // A bit of each card's address: a card whose bit none of cards has is kept
            // without looking for it.
            const auto bitOf = [](const ICard *c) { return quint64(1) << ((quintptr(c) >> 4) & 63); };
            quint64 any = 0;
            for (const ICard *c : cards)
                any |= bitOf(c);
            quint64 taken = 0;
            ICard **to = work.data();
            for (ICard *w : std::as_const(work)) {
                if (!(any & bitOf(w))) {
                    *to++ = w;
                    continue;
                }
                qsizetype j = 0;
                while (j < n && (cards[j] != w || ((taken >> j) & 1)))
                    ++j;
                if (j < n)
                    taken |= quint64(1) << j;
                else
                    *to++ = w;
            }
            work.resize(to - work.constData());
        } else {
            for (ICard *c : cards)
                work.removeOne(c);
        }
        // Only wild cards are in wilds (none to look for once it is empty).
        for (ICard *c : cards)
            if (!wilds.isEmpty() && RobotCards::factsOf(c).wild)
                wilds.removeOne(c);
    };
    const auto required = [&](CardList &meld) { return requiresCleanCanasta() ? r.isCleanCanasta(meld) : r.isCanasta(meld); };
    // A new meld's points and canasta flags are read only when the plan is laid (the
    // same reads on the same cards).
    const auto planNew = [&](const CardList &meld) {
        Piece p;
        p.newId = getNextCardGameIdForLocale();
        p.cards = meld;
        news.append(std::move(p));
    };
    // The natural cards of work by value (into ofValue) and its wild cards (returned).
    const auto countValues = [&work](int (&ofValue)[15]) {
        std::fill(std::begin(ofValue), std::end(ofValue), 0);
        int wildCards = 0;
        for (const ICard *c : std::as_const(work)) {
            const int value = RobotCards::numberOf(c);
            if (RobotCards::isWild(c))
                ++wildCards;
            else if (value >= 0 && value <= 14)
                ++ofValue[value];
        }
        return wildCards;
    };
    // The suits' runs and the numbers' melds found lately (places 4 to 7 and the
    // numbers' places are this step's).
    RobotAskedRuns &askedRuns = RobotAskedRuns::of(this, r);
    const auto rankMelds = [&] {
        // The natural cards of each value and the wild cards, counted first: most
        // values have too few cards for a meld. A meld set aside takes cards of its
        // value and wild cards only.
        int ofValue[15];
        int wildsLeft = countValues(ofValue);
        for (int v = tranca ? 4 : 3; v <= 14; ++v) {
            if (ofValue[v] + wildsLeft < MeldRules::MIN_GAME_SIZE)
                continue;
            // Written in place into one list kept from call to call (at most the cards
            // left).
            thread_local CardList valueList;
            CardList &candidates = valueList;
            candidates.resize(work.size());
            ICard **to = candidates.data();
            for (ICard *c : std::as_const(work))
                if (!RobotCards::isWild(c) && RobotCards::numberOf(c) == v)
                    *to++ = c;
            for (ICard *c : std::as_const(work))
                if (RobotCards::isWild(c))
                    *to++ = c;
            candidates.resize(to - candidates.constData());
            if (candidates.size() < MeldRules::MIN_GAME_SIZE)
                continue;
            // The number's meld as found last time for the same list.
            CardList meld;
            if (!askedRuns.recall(RobotAskedRuns::rankPlace(v), candidates, meld)) {
                meld = bestGame(candidates);
                askedRuns.keep(RobotAskedRuns::rankPlace(v), candidates, meld);
            }
            if (meld.isEmpty())
                continue;
            const int count = int(work.size()) - int(meld.size());
            if (!canCreateGame(count, r.calculateTotal(meld), required(meld)))
                continue;
            if (r.isCanasta(meld))
                _hasCanastra = true;
            if (r.isCanasta(meld) && r.isCleanCanasta(meld))
                _hasCleanCanastra = true;
            planNew(meld);
            setAside(meld);
            wildsLeft = 0;
            for (const ICard *c : std::as_const(work))
                wildsLeft += RobotCards::isWild(c) ? 1 : 0;
        }
    };
    if (tranca)
        rankMelds();
    // Runs: every suit's best run is set aside first; the guard counts the cards left
    // after all of them.
    using Keep = RobotMeldCards::Keep;
    QVarLengthArray<CardList, 4> runs; // one a suit at most
    // One list for every search's candidates (its memory kept from one call to the
    // next), and one for a suit's cards.
    thread_local CardList candidateList;
    CardList &candidates = candidateList;
    CardList suit;
    // The four suits' lists in one pass (their memory kept from one call to the next);
    // a suit whose cards were set aside is read again.
    thread_local CardList each[4];
    const Keep runKeep = tranca ? Keep::FirstOfValue : Keep::SecondWild;
    thread_local RobotMeldCards::SuitSplit runSplit, sideSplit;
    RobotMeldCards::splitSuits(work, runKeep, runSplit);
    quint32 asideSuits = 0;
    for (int place = 0; place < 4; ++place) {
        CardList &candidates = each[place];
        if ((asideSuits >> place) & 1) {
            RobotMeldCards::suitCards(work, "PCEO"[place], runKeep, candidates);
        } else {
            // A list that stays short of a meld with a wild card added is not written.
            const std::span<ICard *const> list = runSplit.of(place);
            if (qsizetype(list.size()) + (wilds.isEmpty() ? 0 : 1) < MeldRules::MIN_GAME_SIZE)
                continue;
            candidates.resize(qsizetype(list.size()));
            std::copy(list.begin(), list.end(), candidates.begin());
        }
        // The suit's wild cards, counted only once a wild card is left to add.
        if (!wilds.isEmpty() && candidates.size() < maxGameSize && RobotCards::wildCount(candidates) <= 1
            && !candidates.contains(wilds.first()))
            candidates.append(wilds.first());
        if (candidates.size() < MeldRules::MIN_GAME_SIZE)
            continue;
        // The suit's run as found last time for the same list (its cards and faces),
        // or as the new runs' step found it for the same list.
        CardList run;
        if (!askedRuns.recall(4 + place, candidates, run)) {
            if (!askedRuns.recallBest(place, candidates, run))
                run = bestGame(candidates);
            askedRuns.keep(4 + place, candidates, run);
        }
        if (run.isEmpty())
            continue;
        setAside(run);
        asideSuits |= RobotMeldCards::suitsOf(run);
        runs.append(run);
    }
    for (CardList run : runs) {
        // With two cards or more left the guard lets any meld go down, whatever it
        // gains, and a run shorter than a canasta is neither put in order nor a canasta
        // by those reads: it goes into the plan as it is.
        if (work.size() >= 2 && run.size() < MeldRules::MIN_CANASTRA_SIZE) {
            planNew(run);
            continue;
        }
        if (canCreateGame(int(work.size()), r.calculateTotal(run), required(run)))
            planNew(run);
    }
    // One addition to each side meld. An addition takes only wild cards and cards its
    // meld can reach, and moves nothing but the plan's own cards: when more than one
    // card is left whatever the additions take, the plan is not laid, and without a
    // same-rank step after them (Fechado) they change nothing. Nor with one that finds
    // no value of enough cards already before the additions take theirs (its ids and
    // flags come only from melds it plans).
    const auto rankStepPlans = [&] {
        int ofValue[15];
        const int wildsLeft = countValues(ofValue);
        for (int v = tranca ? 4 : 3; v <= 14; ++v)
            if (ofValue[v] + wildsLeft >= MeldRules::MIN_GAME_SIZE)
                return true;
        return false;
    };
    const auto melds = getMyCardGames();
    // Where the bound holds (no same-rank step after the additions that plans a meld),
    // what each side meld's addition may take of the cards left now (bits by their
    // places): once more than one card is left that none of the melds still to come
    // may take, the plan is not laid, and the rest of the additions change nothing.
    const bool gated = melds && !(fechado && rankStepPlans());
    QVarLengthArray<quint64, 16> mayTake;
    QVarLengthArray<ICard *, 64> workBefore;
    bool bounded = false;
    if (gated) {
        mayTake.resize(melds->size());
        bounded = RobotMeldCards::additionsMayTakeEach(work, *melds, r.variant().sameRankMelds, mayTake.data());
    }
    // (The places no meld from k on may take, more than one: not a power of two.)
    quint64 all = 0;
    if (bounded) {
        // From here on, what the melds from each on may take.
        for (qsizetype k = mayTake.size() - 1; k > 0; --k)
            mayTake[k - 1] |= mayTake[k];
        all = work.size() >= 64 ? ~quint64(0) : (quint64(1) << work.size()) - 1;
        const quint64 left = all & ~(mayTake.isEmpty() ? 0 : mayTake[0]);
        if (left & (left - 1))
            return;
        workBefore.append(work.constData(), work.size());
    } else if (gated && !RobotMeldCards::mayLeaveAtMostOne(work, *melds, r.variant().sameRankMelds)) {
        return;
    }
    // The cards of workBefore set aside by the additions (bits by their places).
    quint64 takenBefore = 0;
    const auto setAsideAddition = [&](const CardList &cards) {
        setAside(cards);
        if (!bounded)
            return;
        for (const ICard *c : cards)
            for (qsizetype i = 0; i < workBefore.size(); ++i)
                if (workBefore[i] == c && !((takenBefore >> i) & 1)) {
                    takenBefore |= quint64(1) << i;
                    break;
                }
    };
    // The side melds' suit lists of the cards left (read once they are asked).
    bool workSuitsRead = false;
    // The side melds' places among the additions found lately (after improveOwnMelds').
    int sidePlace = RobotAskedRuns::OWN_ADDITION_PLACES - 1;
    qsizetype meldAt = -1;
    if (melds)
        for (const auto &m : std::as_const(*melds)) {
            ++meldAt;
            if (bounded && meldAt > 0 && meldAt < mayTake.size()) {
                const quint64 left = all & ~takenBefore & ~mayTake[meldAt];
                if (left & (left - 1))
                    return;
            }
            // The meld's own list, read in place (nothing is laid before the plan is).
            const CardList &base = m->cards();
            const ICard *natural = naturalOf(base);
            if (!natural || work.isEmpty())
                continue;
            const bool runsOnly = !(fechado || tranca);
            const bool run = runsOnly || meldFact(MeldFact::RunAfterTotal, base);
            // Written on the stack first (room for a wild card more), with their wild cards
            // counted: the list is sized once, and not at all for a meld that takes none.
            QVarLengthArray<ICard *, 64> found;
            ICard **to = nullptr;
            int wildIn = 0;
            if (run) {
                const Keep keep = tranca ? Keep::FirstOfValue : Keep::All;
                const ICard::Facts nf = RobotCards::factsOf(natural);
                std::span<ICard *const> suitList;
                if (nf.suitRank < 4 && nf.suit == "PCEO"[nf.suitRank]) {
                    // Read again once cards are set aside.
                    if (!workSuitsRead) {
                        RobotMeldCards::splitSuits(work, keep, sideSplit);
                        workSuitsRead = true;
                    }
                    suitList = sideSplit.of(nf.suitRank);
                } else {
                    RobotMeldCards::suitCards(work, natural, keep, suit);
                    suitList = std::span<ICard *const>(suit.constData(), size_t(suit.size()));
                }
                const RobotMeldCards::FaceSet &inBase = RobotMeldCards::facesOf(base);
                RobotMeldCards::FaceSet seen;
                found.resize(qsizetype(suitList.size()) + 1);
                to = found.data();
                for (ICard *c : suitList) {
                    const ICard::Facts f = RobotCards::factsOf(c);
                    const char face = RobotCards::faceOf(c);
                    const bool inMeld = !f.ace && !f.wild && inBase.containsFace(face);
                    if (inMeld || (seen.containsFace(face) && !f.ace && !f.wild))
                        continue;
                    seen.insertFace(face);
                    *to++ = c;
                    wildIn += f.wild ? 1 : 0;
                }
            } else {
                const int number = natural->getCardNumberValue();
                found.resize(work.size() + 1);
                to = found.data();
                for (ICard *c : std::as_const(work)) {
                    const ICard::Facts f = RobotCards::factsOf(c);
                    if (!f.wild && f.number == number)
                        *to++ = c;
                }
            }
            // (The meld's wild cards counted only once a wild card is left to add.)
            if (!wilds.isEmpty() && wildIn <= 1 && wildIn + RobotCards::wildCount(base) <= 1
                && std::find(found.data(), to, wilds.first()) == to)
                *to++ = wilds.first();
            const qsizetype count = to - found.data();
            if (count == 0 || count > MeldRules::MAX_EXTENSION_CANDIDATES)
                continue;
            candidates.resize(count);
            std::copy(found.data(), to, candidates.data());
            // No addition found last time for the same meld and candidates: none again.
            ++sidePlace;
            const std::span<ICard *const> asked(candidates.constData(), size_t(candidates.size()));
            if (askedRuns.noAddition(sidePlace, base, asked))
                continue;
            // The first possibility is the best addition (remembered by the faces); the
            // whole list only when the guard refuses it.
            const CardList best = bestGame2(base, candidates);
            askedRuns.keepAddition(sidePlace, base, asked, best.isEmpty(), true);
            if (best.isEmpty())
                continue;
            const int old = meldFact(MeldFact::Total, base);
            {
                // The meld with its addition, in one list kept from call to call.
                thread_local CardList wholeList;
                CardList &whole = wholeList;
                whole.resize(base.size() + best.size());
                std::copy(best.cbegin(), best.cend(), std::copy(base.cbegin(), base.cend(), whole.begin()));
                const int points = r.calculateTotal(whole);
                if (canCreateGame(int(work.size() - best.size()), points - old, required(whole))) {
                    additions.append(Piece{m->id(), best, points, r.isCanasta(whole), r.isCleanCanasta(whole)});
                    setAsideAddition(best);
                    workSuitsRead = false;
                    continue;
                }
            }
            // The meld as the total and the run test leave it (in table order).
            CardList copy = base;
            r.calculateTotal(copy);
            if (!runsOnly)
                r.isSequenceGame(copy);
            for (CardList p : r.getBestPossibilities2(copy, candidates)) {
                CardList added;
                for (ICard *c : std::as_const(p))
                    if (!base.contains(c))
                        added.append(c);
                if (added.isEmpty())
                    continue;
                const int points = r.calculateTotal(p);
                if (!canCreateGame(int(work.size() - added.size()), points - old, required(p)))
                    continue;
                additions.append(Piece{m->id(), added, points, r.isCanasta(p), r.isCleanCanasta(p)});
                setAsideAddition(added);
                workSuitsRead = false;
                break;
            }
        }
    if (fechado)
        rankMelds();
    // Laid only when it leaves at most one card; additions first.
    if (work.size() > 1)
        return;
    for (Piece &p : news) {
        CardList meld = p.cards;
        p.points = r.calculateTotal(meld);
        p.canasta = r.isCanasta(meld);
        p.clean = r.isCleanCanasta(meld);
        p.id = QString::number(p.newId);
    }
    for (const auto *pieces : {&additions, &news})
        for (const Piece &p : *pieces) {
            if (!handRuns())
                return;
            sendLay(_server, p.cards, p.id, p.points, p.canasta, p.clean, _name);
        }
}
