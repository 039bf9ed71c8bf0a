#include "offline/robots/RobotMeldCards.h"

#include "offline/robots/RobotMemo.h"

#include <algorithm>
#include <bit>
#include <QVarLengthArray>
#include <cstring>
#include <vector>

bool RobotMeldCards::mayLeaveAtMostOne(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                       bool sameRank)
{
    if (cards.size() <= 1)
        return true;
    const quint64 taken = mayTake(cards, melds, sameRank, 2);
    return cards.size() - std::popcount(taken) <= 1;
}

namespace {

// What additionsMayTake() reads of a side meld: the suit place and number of its first
// natural card (suit -1: none), its natural numbers (bits 1 to 14), its wild cards, and
// whether it is shaped as a run of that suit without an ace (two or more natural cards
// of distinct numbers, 3 to K); unread: a card read otherwise.
struct MeldShape
{
    int suit = -1;
    int first = 0;
    int wilds = 0;
    quint32 numbers = 0;
    bool run = false;
    bool unread = false;
};

MeldShape meldShapeOf(const CardList &cards)
{
    MeldShape shape;
    int naturals = 0;
    bool run = true;
    for (const ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        if (!f) {
            shape.unread = true;
            return shape;
        }
        if (f->wild || f->jokerCard) {
            ++shape.wilds;
            continue;
        }
        if (f->suitRank > 3 || f->number < 1 || f->number > 14) {
            shape.unread = true;
            return shape;
        }
        if (shape.suit < 0) {
            shape.suit = f->suitRank;
            shape.first = f->number;
        }
        const quint32 bit = quint32(1) << f->number;
        // An ace may stand at either end: its meld is read as any run of the suit.
        if (f->suitRank != shape.suit || f->ace || f->number < 3 || f->number > 13 || (shape.numbers & bit))
            run = false;
        shape.numbers |= bit;
        ++naturals;
    }
    shape.run = run && naturals >= 2;
    return shape;
}

// The shapes of the melds asked lately, with the lists held so that their cards stay
// as they were: a held list never changes in place (a change to a shared list copies
// it first), so the same place and size is the same list of cards.
struct HeldShape
{
    CardList cards;
    MeldShape shape;
};
constexpr int HELD_SHAPES_BITS = 7;

// A held list's place among HELD_SHAPES_BITS bits of places, by where its cards lie.
size_t heldPlaceOf(const CardList &cards, int bits)
{
    const quint64 at = quint64(quintptr(cards.constData())) ^ (quint64(cards.size()) << 48);
    return size_t((at * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Four places a set, so that melds whose lists lie alike do not push each other out (the
// same number of places in all).
constexpr int HELD_SHAPE_WAYS = 4;
constexpr int HELD_SHAPE_SETS_BITS = HELD_SHAPES_BITS - 2;
struct HeldShapes
{
    HeldShape held[size_t(1) << HELD_SHAPES_BITS];
    // The place of each set given up next where every place holds a list still in use.
    quint8 next[size_t(1) << HELD_SHAPE_SETS_BITS] = {};
};

// A list not held: it takes the place of a list no one else holds any more (its meld's
// cards changed or it went), else the set's next place in turn.
[[gnu::noinline]] const MeldShape &holdShape(HeldShape *set, quint8 &next, const CardList &cards)
{
    HeldShape *h = nullptr;
    for (int w = 0; w < HELD_SHAPE_WAYS && !h; ++w)
        if (set[w].cards.isEmpty() || set[w].cards.isDetached())
            h = &set[w];
    if (!h) {
        h = &set[next];
        next = quint8((next + 1) % HELD_SHAPE_WAYS);
    }
    h->cards = cards;
    h->shape = meldShapeOf(cards);
    return h->shape;
}

const MeldShape &heldShapeOf(const CardList &cards)
{
    thread_local HeldShapes shapes;
    const size_t at = heldPlaceOf(cards, HELD_SHAPE_SETS_BITS);
    HeldShape *const set = &shapes.held[at * HELD_SHAPE_WAYS];
    for (int w = 0; w < HELD_SHAPE_WAYS; ++w)
        if (set[w].cards.constData() == cards.constData() && set[w].cards.size() == cards.size())
            return set[w].shape;
    return holdShape(set, shapes.next[at], cards);
}

// The numbers a run of shape reaches (an ace both 1 and 14) with the cards' numbers of
// its suit has and their wild cards: the run grows through the numbers of the cards
// that follow its ends, a gap for each wild card (at each end: more than it can).
// Numbers missing below and above, nearest first.
quint32 runReach(const MeldShape &shape, quint32 has, int wilds)
{
    constexpr quint32 ALL_NUMBERS = 0x7ffe;
    constexpr quint32 ACE = (quint32(1) << 1) | (quint32(1) << 14);
    const int gaps = shape.wilds + wilds;
    int from = std::countr_zero(shape.numbers);
    int to = 31 - std::countl_zero(shape.numbers);
    for (int g = gaps;;) {
        const quint32 missing = ~has & ((quint32(1) << from) - 1) & ~quint32(1);
        if (!missing) {
            from = 1;
            break;
        }
        const int gap = 31 - std::countl_zero(missing);
        if (g-- == 0) {
            from = gap + 1;
            break;
        }
        from = gap;
    }
    for (int g = gaps;;) {
        const quint32 missing = ~has & ~((quint32(2) << to) - 1) & ALL_NUMBERS;
        if (!missing) {
            to = 14;
            break;
        }
        const int gap = std::countr_zero(missing);
        if (g-- == 0) {
            to = gap - 1;
            break;
        }
        to = gap;
    }
    quint32 reach = ((quint32(2) << to) - 1) & ~((quint32(1) << from) - 1);
    // An ace joins at either end.
    if (reach & ACE)
        reach |= ACE;
    return reach;
}

// The faces of the lists asked lately, held as the shapes are.
struct HeldFaces
{
    CardList cards;
    RobotMeldCards::FaceSet faces;
};
constexpr int HELD_FACES_BITS = 9;

} // namespace

void RobotMeldCards::wildCards(const CardList &cards, CardList &out)
{
    // Gathered on the stack, each put in its place as it is found: highest number
    // first, in the cards' order among equal numbers (a hand holds a few wild cards).
    QVarLengthArray<ICard *, 16> found;
    for (ICard *c : cards) {
        if (!RobotCards::isWild(c))
            continue;
        const int number = RobotCards::factsOf(c).number;
        qsizetype at = found.size();
        found.append(c);
        for (; at > 0 && number > RobotCards::factsOf(found[at - 1]).number; --at)
            found[at] = found[at - 1];
        found[at] = c;
    }
    out.clear();
    if (found.isEmpty())
        return;
    out.resize(found.size());
    std::copy(found.cbegin(), found.cend(), out.begin());
}

const RobotMeldCards::FaceSet &RobotMeldCards::facesOf(const CardList &cards)
{
    thread_local HeldFaces held[size_t(1) << HELD_FACES_BITS];
    HeldFaces &h = held[heldPlaceOf(cards, HELD_FACES_BITS)];
    if (h.cards.constData() != cards.constData() || h.cards.size() != cards.size()) {
        h.cards = cards;
        h.faces = FaceSet();
        for (const ICard *c : cards)
            h.faces.insert(c);
    }
    return h.faces;
}

quint64 RobotMeldCards::additionsMayTake(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                         bool sameRank)
{
    return mayTake(cards, melds, sameRank, 65);
}

quint64 RobotMeldCards::mayTake(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                bool sameRank, int untakenEnough)
{
    constexpr quint64 ANY = ~quint64(0);
    if (cards.size() > 64)
        return ANY;
    // Numbers as bits 1 to 14 (an ace both 1 and 14); a 2 of a suit may stand in its
    // place there.
    constexpr quint32 ALL_NUMBERS = 0x7ffe;
    constexpr quint32 ACE = (quint32(1) << 1) | (quint32(1) << 14);
    quint32 present[4] = {0, 0, 0, 0}; // the cards' numbers of each suit
    int wilds = 0;
    for (const ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        if (!f)
            return ANY; // read otherwise: no bound
        if (f->wild || f->jokerCard) {
            ++wilds;
            if (f->number == 2 && f->suitRank < 4)
                present[f->suitRank] |= quint32(1) << 2;
            continue;
        }
        if (f->suitRank > 3 || f->number < 1 || f->number > 14)
            return ANY;
        present[f->suitRank] |= f->ace ? ACE : quint32(1) << f->number;
    }
    quint32 taken[4] = {0, 0, 0, 0}; // numbers an addition may take, by suit
    quint32 takenNumbers = 0;         // numbers an addition may take in any suit
    bool anyMeld = false;
    for (const auto &m : melds) {
        // A meld whose first natural card's suit none of the cards has takes only wild
        // cards of them, but for its number where same-rank melds are.
        if (!sameRank) {
            const ICard::Facts *f = nullptr;
            for (const ICard *c : std::as_const(m->cards())) {
                f = c->facts();
                if (!f || !(f->wild || f->jokerCard))
                    break;
            }
            if (f && !(f->wild || f->jokerCard) && f->suitRank < 4 && !present[f->suitRank]) {
                anyMeld = true;
                continue;
            }
        }
        const MeldShape &shape = heldShapeOf(m->cards());
        if (shape.unread)
            return ANY;
        if (shape.suit < 0)
            continue; // wild cards only: no addition
        anyMeld = true;
        if (sameRank)
            takenNumbers |= quint32(1) << shape.first;
        if (!shape.run) {
            taken[shape.suit] = ALL_NUMBERS;
            continue;
        }
        const quint32 has = present[shape.suit];
        if (!has)
            continue; // no card of its suit: wild cards only
        // A face the meld holds already is no candidate.
        taken[shape.suit] |= runReach(shape, has, wilds) & ~shape.numbers;
    }
    quint64 may = 0;
    if (!anyMeld)
        return may;
    int untaken = 0;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const ICard::Facts *f = cards[i]->facts();
        const quint32 bit = f->ace ? ACE : quint32(1) << f->number;
        if (f->wild || f->jokerCard || (taken[f->suitRank] & bit) || ((takenNumbers >> f->number) & 1))
            may |= quint64(1) << i;
        else if (++untaken >= untakenEnough)
            break;
    }
    return may;
}

bool RobotMeldCards::additionsMayTakeEach(const CardList &cards,
                                          const QList<std::shared_ptr<LocalServerCardGame>> &melds, bool sameRank,
                                          quint64 *each)
{
    const qsizetype n = cards.size();
    if (n > 64)
        return false;
    // As mayTake() reads them: numbers as bits 1 to 14 (an ace both 1 and 14), a 2 of
    // a suit standing in its place; and the natural cards' places by suit (with their
    // number bits) and by number.
    constexpr quint32 ALL_NUMBERS = 0x7ffe;
    constexpr quint32 ACE = (quint32(1) << 1) | (quint32(1) << 14);
    quint32 present[4] = {0, 0, 0, 0};
    int wilds = 0;
    quint64 wildPlaces = 0;
    quint8 ofSuit[4][64];
    quint32 bitOf[64];
    int inSuit[4] = {0, 0, 0, 0};
    // (By number only where same-rank melds are: nothing else reads it.)
    quint64 ofNumber[16];
    if (sameRank)
        std::fill(std::begin(ofNumber), std::end(ofNumber), quint64(0));
    for (qsizetype i = 0; i < n; ++i) {
        const ICard::Facts *f = cards[i]->facts();
        if (!f)
            return false;
        if (f->wild || f->jokerCard) {
            ++wilds;
            wildPlaces |= quint64(1) << i;
            if (f->number == 2 && f->suitRank < 4)
                present[f->suitRank] |= quint32(1) << 2;
            continue;
        }
        if (f->suitRank > 3 || f->number < 1 || f->number > 14)
            return false;
        bitOf[i] = f->ace ? ACE : quint32(1) << f->number;
        present[f->suitRank] |= bitOf[i];
        ofSuit[f->suitRank][inSuit[f->suitRank]++] = quint8(i);
        if (sameRank)
            ofNumber[f->number] |= quint64(1) << i;
    }
    // The places of the natural cards of suit whose numbers are in numbers.
    const auto placesOf = [&](int suit, quint32 numbers) {
        quint64 places = 0;
        for (int k = 0; k < inSuit[suit]; ++k) {
            const int i = ofSuit[suit][k];
            if (bitOf[i] & numbers)
                places |= quint64(1) << i;
        }
        return places;
    };
    for (qsizetype k = 0; k < melds.size(); ++k) {
        const CardList &meld = melds[k]->cards();
        each[k] = 0;
        // A meld whose first natural card's suit none of the cards has takes only wild
        // cards of them, but for its number where same-rank melds are.
        if (!sameRank) {
            const ICard::Facts *f = nullptr;
            for (const ICard *c : meld) {
                f = c->facts();
                if (!f || !(f->wild || f->jokerCard))
                    break;
            }
            if (f && !(f->wild || f->jokerCard) && f->suitRank < 4 && !present[f->suitRank]) {
                each[k] = wildPlaces;
                continue;
            }
        }
        const MeldShape &shape = heldShapeOf(meld);
        if (shape.unread)
            return false;
        if (shape.suit < 0)
            continue; // wild cards only: no addition
        quint64 places = wildPlaces | (sameRank ? ofNumber[shape.first] : 0);
        if (!shape.run)
            places |= placesOf(shape.suit, ALL_NUMBERS);
        else if (const quint32 has = present[shape.suit])
            places |= placesOf(shape.suit, runReach(shape, has, wilds) & ~shape.numbers);
        each[k] = places;
    }
    return true;
}

namespace {

// What nothingJoinsRun() reads of a base: the suit place of its natural cards (-1: no
// bound) and, for each way its ace may be read (one without an ace), the places of a
// run (numbers 1 to 14 as bits) a natural card of that suit may take in a meld that
// holds the base: a gap between its natural numbers, or, where its wild cards fill
// every gap, a place beside them or as far beyond as the wild cards left over reach
// (each fills one place between); where they do not, how many gaps candidates must
// fill (the run can be read so only when they fill that many). A run holds a number
// once.
struct RunWindow
{
    int suit = -1;
    quint32 reach = 0; // the places of the ways that need no candidate in a gap
    int gapped = 0;    // the ways that do: their gaps and how many
    quint32 gaps[2] = {0, 0};
    int need[2] = {0, 0};
};

void readRun(RunWindow &w, quint32 numbers, int wilds)
{
    const int low = std::countr_zero(numbers);
    const int high = 31 - std::countl_zero(numbers);
    const auto span = [](int from, int to) {
        from = std::max(from, 1);
        to = std::min(to, 14);
        return from > to ? quint32(0) : ((quint32(2) << to) - 1) & ~((quint32(1) << from) - 1);
    };
    const quint32 gaps = span(low, high) & ~numbers;
    const int need = std::popcount(gaps) - wilds;
    if (need <= 0) {
        w.reach |= span(low - 1 + need, high + 1 - need) & ~numbers;
        return;
    }
    w.gaps[w.gapped] = gaps;
    w.need[w.gapped] = need;
    ++w.gapped;
}

RunWindow runWindowOf(const CardList &base)
{
    RunWindow none;
    int suit = -1;
    int wilds = 0, naturals = 0, aces = 0;
    quint32 numbers = 0;
    for (const ICard *c : base) {
        const ICard::Facts *f = c->facts();
        if (!f)
            return none;
        if (f->wild || f->jokerCard) {
            ++wilds;
            continue;
        }
        // Numbers read otherwise, a second ace: no bound.
        if (f->suitRank > 3 || (f->ace ? aces > 0 : f->number < 3 || f->number > 13))
            return none;
        if (suit < 0)
            suit = f->suitRank;
        else if (suit != f->suitRank)
            return none;
        ++naturals;
        if (f->ace) {
            ++aces;
            continue;
        }
        const quint32 bit = quint32(1) << f->number;
        if (numbers & bit)
            return none;
        numbers |= bit;
    }
    if (naturals < 2)
        return none;
    // An ace stands at either end: both runs it may be read in (one may turn into the
    // other once candidates fill its gaps).
    RunWindow w;
    w.suit = suit;
    if (aces == 0) {
        readRun(w, numbers, wilds);
    } else {
        readRun(w, numbers | (quint32(1) << 1), wilds);
        readRun(w, numbers | (quint32(1) << 14), wilds);
    }
    return w;
}

// The windows of the bases asked lately (mostly the table's melds), with the lists
// held so that their cards stay as they were: a held list never changes in place (a
// change to a shared list copies it first), so the same place and size is the same
// list of cards.
struct HeldWindow
{
    CardList cards;
    RunWindow window;
};
constexpr int HELD_WINDOWS_BITS = 7;

const RunWindow &heldWindowOf(const CardList &base)
{
    thread_local HeldWindow held[size_t(1) << HELD_WINDOWS_BITS];
    HeldWindow &h = held[heldPlaceOf(base, HELD_WINDOWS_BITS)];
    if (h.cards.constData() != base.constData() || h.cards.size() != base.size()) {
        h.cards = base;
        h.window = runWindowOf(base);
    }
    return h.window;
}

} // namespace

bool RobotMeldCards::nothingJoinsRun(const CardList &base, const CardList &candidates)
{
    if (base.isEmpty())
        return false;
    const RunWindow &w = heldWindowOf(base);
    if (w.suit < 0)
        return false;
    quint32 places = 0; // the places the candidates of the suit may take
    for (const ICard *c : candidates) {
        const ICard::Facts *f = c->facts();
        if (!f || f->wild || f->jokerCard || f->number == 2)
            return false;
        if (f->suitRank != w.suit) {
            // A natural card of another suit joins no run of this one.
            if (f->suitRank > 3)
                return false;
            continue;
        }
        // A natural card of the suit takes one of the places its number (an ace: 1 or
        // 14) names.
        constexpr quint32 ACE = (quint32(1) << 1) | (quint32(1) << 14);
        if (!f->ace && (f->number < 3 || f->number > 13))
            return false;
        const quint32 bit = f->ace ? ACE : quint32(1) << f->number;
        if (w.reach & bit)
            return false;
        places |= bit;
    }
    for (int k = 0; k < w.gapped; ++k) {
        // (An ace counted at both ends counts more gaps filled: no answer lost.)
        if (std::popcount(places & w.gaps[k]) >= w.need[k])
            return false;
    }
    return true;
}

bool RobotMeldCards::noMeldIn(const CardList &candidates, bool loneRedThree)
{
    quint32 numbersOf[4] = {0, 0, 0, 0}; // bit of each natural number by suit place
    quint8 ofNumber[16] = {};
    int wilds = 0; // cards that may stand for another (a 2 counted so in every game)
    int most = 0;  // natural cards of one number
    for (const ICard *c : candidates) {
        const ICard::Facts *f = c->facts();
        if (!f || (loneRedThree && f->red3))
            return false;
        if (f->wild || f->jokerCard || f->number == 2) {
            if (++wilds > 1)
                return false;
            continue;
        }
        if (f->suitRank > 3 || f->number < 1 || f->number > 14)
            return false;
        most = std::max(most, int(++ofNumber[f->number]));
        numbersOf[f->suitRank] |= f->ace ? (quint32(1) << 1) | (quint32(1) << 14) : quint32(1) << f->number;
    }
    // One wild card fills one place: two naturals of a number, or of a suit two
    // numbers apart at most, would make a meld with it.
    if (most + wilds >= MeldRules::MIN_GAME_SIZE)
        return false;
    for (const quint32 numbers : numbersOf)
        if (wilds ? numbers & ((numbers >> 1) | (numbers >> 2)) : numbers & (numbers >> 1) & (numbers >> 2))
            return false;
    return true;
}

RobotMeldCards::Meldable RobotMeldCards::meldableCandidates(const CardList &candidates, bool loneRedThree, CardList &out)
{
    if (loneRedThree || candidates.size() < MeldRules::MIN_GAME_SIZE || candidates.size() > 32)
        return Meldable::Unread;
    constexpr quint32 ACE = (quint32(1) << 1) | (quint32(1) << 14);
    int suit = -1, wilds = 0;
    quint32 numbers = 0;
    for (const ICard *c : candidates) {
        const ICard::Facts *f = c->facts();
        if (!f)
            return Meldable::Unread;
        if (f->wild || f->jokerCard) {
            if (++wilds > 1)
                return Meldable::Unread;
            continue;
        }
        if (f->suitRank > 3 || f->number < 3 || f->number > 14 || (suit >= 0 && f->suitRank != suit))
            return Meldable::Unread;
        suit = f->suitRank;
        const quint32 bit = f->ace ? ACE : quint32(1) << f->number;
        if (numbers & bit)
            return Meldable::Unread;
        numbers |= bit;
    }
    quint32 kept;
    if (wilds == 0) {
        const quint32 starts = numbers & (numbers >> 1) & (numbers >> 2);
        kept = starts | (starts << 1) | (starts << 2);
    } else {
        kept = numbers & ((numbers >> 1) | (numbers >> 2) | (numbers << 1) | (numbers << 2));
    }
    if (kept & ACE)
        kept |= ACE;
    if (!kept)
        return Meldable::None;
    if ((kept & numbers) == numbers)
        return Meldable::All;
    out.resize(candidates.size());
    ICard **to = out.data();
    for (ICard *c : candidates) {
        const ICard::Facts *f = c->facts();
        if (f->wild || f->jokerCard || (kept & (f->ace ? ACE : quint32(1) << f->number)))
            *to++ = c;
    }
    out.resize(to - out.constData());
    return Meldable::Some;
}

void RobotMeldCards::suitCards(const CardList &cards, char suit, Keep keep, CardList &out)
{
    RobotCards::filterInto(cards, suit, keep, out);
}

namespace {

// The facts of a card that has none decoded, read through its accessors (valid until
// the next call).
[[gnu::noinline]] const ICard::Facts &readOf(const ICard &card)
{
    thread_local ICard::Facts read;
    read = ICard::readFacts(card);
    return read;
}

// The pass of splitSuits() for one way of keeping cards; the suits with a card of no
// deck value (read one by one then) in the answer.
template<RobotCards::Keep keep>
quint32 splitPass(const CardList &cards, ICard **const (&to)[4], qsizetype (&n)[4])
{
    using Keep = RobotCards::Keep;
    static constexpr char letters[4] = {'P', 'C', 'E', 'O'};
    quint32 taken[4] = {0, 0, 0, 0};
    int wildsTaken[4] = {0, 0, 0, 0};
    quint32 unread = 0;
    for (ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        if (!f) [[unlikely]]
            f = &readOf(*c);
        const int s = f->suitRank;
        // The place of a suit letter, but for a letter that reads otherwise.
        if (s > 3 || f->suit != letters[s])
            continue;
        if constexpr (keep == Keep::All) {
            to[s][n[s]++] = c;
        } else {
            const int v = f->number;
            if (v < 1 || v > 14) {
                unread |= quint32(1) << s;
                continue;
            }
            const quint32 bit = quint32(1) << v;
            if constexpr (keep == Keep::FirstOfValue) {
                if (!(taken[s] & bit)) {
                    to[s][n[s]++] = c;
                    taken[s] |= bit;
                }
            } else {
                if (!(taken[s] & bit) || (f->wild && wildsTaken[s] <= 1)) {
                    to[s][n[s]++] = c;
                    taken[s] |= bit;
                    wildsTaken[s] += f->wild ? 1 : 0;
                }
            }
        }
    }
    return unread;
}

} // namespace

void RobotMeldCards::splitSuits(const CardList &cards, Keep keep, SuitSplit &out)
{
    static constexpr char letters[4] = {'P', 'C', 'E', 'O'};
    // Room for every card in each suit.
    const qsizetype size = cards.size();
    out._stride = size;
    if (out._lists.size() < size_t(4 * size))
        out._lists.resize(size_t(4 * size));
    ICard **const to[4] = {out._lists.data(), out._lists.data() + size, out._lists.data() + 2 * size,
                           out._lists.data() + 3 * size};
    qsizetype n[4] = {0, 0, 0, 0};
    quint32 unread = 0; // suits with a card of no deck value: read one by one
    switch (keep) {
    case Keep::All: unread = splitPass<Keep::All>(cards, to, n); break;
    case Keep::FirstOfValue: unread = splitPass<Keep::FirstOfValue>(cards, to, n); break;
    case Keep::SecondWild: unread = splitPass<Keep::SecondWild>(cards, to, n); break;
    }
    for (int s = 0; unread && s < 4; ++s) {
        if ((unread >> s) & 1) {
            // A suit with a card of no deck value: read by its filter (a part of the
            // cards, so within the suit's room).
            CardList list;
            suitCards(cards, letters[s], keep, list);
            n[s] = std::min(list.size(), size);
            std::copy(list.cbegin(), list.cbegin() + n[s], to[s]);
        }
    }
    std::copy(std::begin(n), std::end(n), std::begin(out._n));
}

void RobotMeldCards::suitCards(const CardList &cards, const ICard *natural, Keep keep, CardList &out)
{
    const char suit = natural->suitLetter();
    if (suit) {
        suitCards(cards, suit, keep, out);
        return;
    }
    switch (keep) {
    case Keep::All: out = RobotCards::bySuit(cards, natural); break;
    case Keep::FirstOfValue: out = RobotCards::bySuitFirstOfValue(cards, natural); break;
    case Keep::SecondWild: out = RobotCards::bySuitSecondWild(cards, natural); break;
    }
}

bool RobotMeldCards::keyOf(const MeldRules &r, char tag, const CardList &candidates)
{
    // A list past the engine's bounds goes to the engine every time (it says why it
    // answers nothing).
    if (candidates.size() > MeldRules::MAX_SEARCH_CANDIDATES)
        return false;
    std::string &key = RobotMemo::of(r).key;
    key.resize(size_t(candidates.size() + 2));
    char *at = key.data();
    *at++ = '#';
    *at++ = tag;
    for (const ICard *c : candidates)
        *at++ = RobotCards::faceOf(c);
    return true;
}

bool RobotMeldCards::recalled(const MeldRules &r, char tag, const CardList &candidates, CardList &answer)
{
    if (!keyOf(r, tag, candidates))
        return false;
    RobotMemo &memo = RobotMemo::of(r);
    std::span<const char> found;
    if (!memo.answers.find(memo.key, found))
        return false;
    answer.clear();
    answer.reserve(qsizetype(found.size()));
    for (char at : found)
        answer.append(candidates[qsizetype(quint8(at))]);
    return true;
}

void RobotMeldCards::remember(const MeldRules &r, char tag, const CardList &candidates, const CardList &answer)
{
    if (!keyOf(r, tag, candidates))
        return;
    std::string places;
    for (ICard *c : answer) {
        const qsizetype at = candidates.indexOf(c);
        if (at < 0 || at > 255)
            return; // not a candidate: nothing to remember it by
        places.push_back(char(quint8(at)));
    }
    RobotMemo &memo = RobotMemo::of(r);
    memo.answers.remember(memo.key, std::span<const char>(places.data(), places.size()));
}
