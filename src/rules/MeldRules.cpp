#include "rules/MeldRules.h"

#include "core/Debug.h"

#include <QSet>
#include <QtEndian>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

// A lambda folded into each place that calls it, where the compiler can be told so.
#if defined(__GNUC__)
#define INLINE_LAMBDA __attribute__((always_inline))
#else
#define INLINE_LAMBDA
#endif

namespace {

// Bonuses of the score tables (the same values in all four).
constexpr int REAL_CANASTA = 1000;
constexpr int HALF_REAL_CANASTA = 500;
constexpr int CLEAN_CANASTA = 200;
constexpr int CANASTA = 100;

// Longest list the engine ever validates: longer lists are refused by size first.
constexpr int BUF = 16;

// What a natural card adds to the shape of a list (see Shape): set on the card once,
// or-ed into the shape of every list that takes it.
enum ShapeFlag : quint8 {
    MIXED_SUIT = 1,  // naturals of more than one suit
    MIXED_NUMBER = 2, // naturals of more than one number
    REPEATED = 4,    // a number twice among the naturals a run counts, or a number no
                     // run has (no card of the grammar)
    THREE = 8,       // a natural 3 where no meld takes one
    NOT_PLAIN = 16,  // a natural other than a 3 to K or an ace of one of the four suits
};

// What the engine reads of a card, besides the card itself.
struct CardRead
{
    int number;
    int points;
    quint32 bit; // 1 << number for a natural a run counts by number (0 to 14), else 0
    quint16 packed;  // ICard::Facts::packed
    char suit;
    quint8 suitRank; // ICard::Facts::suitRank
    bool wild;
    bool ace;   // an ace that is not a wild card
    bool apart; // such an ace where aces stand low or high: a run places it apart
    bool jk;    // the code is "JK"
    bool red3;
    quint8 marks; // the ShapeFlag values REPEATED, THREE and NOT_PLAIN this card sets
};

// What the engine reads of a card, read once. Trivial, so the fixed arrays of them
// below cost nothing to set up; CardReader sets every field.
struct CardInfo : CardRead
{
    ICard *card;

    // Number and suit: equal for cards of one code.
    int code() const { return number * 8 + suitRank; }
};

CardRead readOf(const MeldVariant &v, const ICard::Facts &f)
{
    CardRead c;
    c.number = f.number;
    c.points = v.flatCardPoints ? 10 : f.points;
    c.suit = f.suit;
    c.suitRank = f.suitRank;
    c.packed = f.packed;
    c.wild = f.wild;
    c.ace = !f.wild && f.ace;
    c.apart = c.ace && v.acesLowOrHigh;
    c.jk = f.jokerCard;
    c.red3 = f.red3;
    c.bit = 0;
    c.marks = 0;
    if (!c.wild) {
        const bool plain = f.suitRank < 4 && (c.ace ? f.number == 14 : f.number >= 3 && f.number <= 13);
        c.marks = (plain ? 0 : NOT_PLAIN) | (v.loneRedThree && f.number == 3 ? THREE : 0);
        if (!c.apart) {
            if (f.number >= 0 && f.number <= 14)
                c.bit = quint32(1) << f.number;
            else
                c.marks |= REPEATED;
        }
    }
    return c;
}

// What readOf() gives every packed word (ICard::Facts::packed), for the variant flags
// that change it (card points, aces apart, the lone red 3). A packed word holds every
// fact readOf() reads, so the table answers for any card that has one.
class CardReadTable
{
public:
    static constexpr int WORDS = 1 << 11; // number 4 bits, suit 3, four flags

    static const CardRead *of(const MeldVariant &v)
    {
        // Each search reads one: the tables found are kept where one load finds them.
        static std::array<std::atomic<const CardRead *>, 8> found{};
        const int flags = int(v.flatCardPoints) | int(v.acesLowOrHigh) << 1 | int(v.loneRedThree) << 2;
        const CardRead *t = found[size_t(flags)].load(std::memory_order_acquire);
        if (!t) {
            t = made(flags);
            found[size_t(flags)].store(t, std::memory_order_release);
        }
        return t;
    }

private:
    static const CardRead *made(int flags)
    {
        switch (flags) {
        case 0: return table<0>();
        case 1: return table<1>();
        case 2: return table<2>();
        case 3: return table<3>();
        case 4: return table<4>();
        case 5: return table<5>();
        case 6: return table<6>();
        default: return table<7>();
        }
    }

    template <int FLAGS>
    static const CardRead *table()
    {
        static const std::unique_ptr<std::array<CardRead, WORDS>> t = build(FLAGS);
        return t->data();
    }

    static std::unique_ptr<std::array<CardRead, WORDS>> build(int flags)
    {
        MeldVariant v;
        v.flatCardPoints = flags & 1;
        v.acesLowOrHigh = flags & 2;
        v.loneRedThree = flags & 4;
        auto t = std::make_unique<std::array<CardRead, WORDS>>();
        static const char suits[] = {'P', 'C', 'E', 'O', 'K', 'X', 0, 0};
        for (int word = 0; word < WORDS; ++word) {
            // The facts a card with this word has (those readOf() reads).
            ICard::Facts f;
            f.number = word & 15;
            f.suit = suits[(word >> 4) & 7];
            f.wild = word & (1 << 7);
            f.ace = word & (1 << 8);
            f.jokerCard = word & (1 << 9);
            f.red3 = word & (1 << 10);
            ICard::completeFacts(f);
            (*t)[size_t(word)] = readOf(v, f);
        }
        return t;
    }
};

// Reads cards for one variant.
class CardReader
{
public:
    explicit CardReader(const MeldVariant &v)
        : _v(v)
        , _table(CardReadTable::of(v))
    {
    }

    CardInfo operator()(ICard *card) const
    {
        CardInfo c;
        into(c, card);
        return c;
    }

    // The same, written straight into c.
    void into(CardInfo &c, ICard *card) const
    {
        Q_ASSERT_X(card, "MeldRules", "a card list holds a null card");
        const quint16 packed = card->packedFacts();
        if (packed != ICard::NO_PACKED) [[likely]] {
            static_cast<CardRead &>(c) = _table[packed];
        } else {
            const ICard::Facts *f = card->facts();
            static_cast<CardRead &>(c) = readOf(_v, f ? *f : ICard::readFacts(*card));
        }
        c.card = card;
    }

private:
    const MeldVariant &_v;
    const CardRead *_table;
};

// Single reads of a card, from its facts when it has them.
bool wildOf(const ICard *c)
{
    const ICard::Facts *f = c->facts();
    return f ? f->wild : c->isJoker();
}

int numberOf(const ICard *c)
{
    const ICard::Facts *f = c->facts();
    return f ? f->number : c->getCardNumberValue();
}

char letterOf(const ICard *c)
{
    const ICard::Facts *f = c->facts();
    return f ? f->suit : c->suitLetter();
}

using Verdict = MeldRules::Verdict;

// A small list of places (indices into the list being validated).
struct Places
{
    std::array<quint8, BUF> at; // the first n are set
    int n = 0;
    void push(int i) { at[size_t(n++)] = quint8(i); }
    void insert(int pos, int i)
    {
        for (int k = n; k > pos; --k)
            at[size_t(k)] = at[size_t(k - 1)];
        at[size_t(pos)] = quint8(i);
        ++n;
    }
    int takeAt(int pos)
    {
        const int v = at[size_t(pos)];
        for (int k = pos; k + 1 < n; ++k)
            at[size_t(k)] = at[size_t(k + 1)];
        --n;
        return v;
    }
    int first() const { return at[0]; }
    int last() const { return at[size_t(n - 1)]; }
};

// Places the aces of a run (each in list order) at its low or high end.
bool placeAce(const MeldVariant &v, const CardInfo *const *in, Places &L, int ace)
{
    if (L.n < 2) {
        L.push(ace);
        return true;
    }
    const CardInfo &f = *in[L.at[0]];
    const CardInfo &s = *in[L.at[1]];
    const CardInfo *t = L.n >= 3 ? in[L.at[2]] : nullptr;
    const CardInfo &l = *in[L.last()];
    const CardInfo &p = *in[L.at[size_t(L.n - 2)]];

    if (f.number == 2 && s.number == 2 && t && t->number == 4 && l.number == 13) {
        L.push(ace);
    } else if (f.number == 2 && s.number == 3 && l.number == 13) {
        L.push(ace);
    } else if (f.number == 2 && s.number == 3) {
        L.insert(0, ace);
    } else if (f.wild && s.number == 2 && t && t->number == 4) {
        L.insert(0, ace);
    } else if (v.jokerStandsForTwo && f.jk && s.number == 3 && l.number != 13) {
        L.insert(0, ace);
    } else if (f.wild && s.number == 2) {
        L.insert(0, ace);
        L.push(L.takeAt(1));
    } else if (f.wild && l.number == 12) {
        L.push(L.takeAt(0));
        L.push(ace);
    } else if (l.number == 13) {
        L.push(ace);
    } else if (l.wild && p.number == 12) {
        L.push(ace);
    } else {
        return false;
    }
    return true;
}

// Cards of one code are interchangeable in a meld (the decks hold every code twice):
// among the places that hold one code, the card objects are put back in the order
// they came in. Validating a list already in table order then leaves every object
// where it is, not only every code.
void keepInputOrderOfEqualCodes(const CardInfo *const *in, Places &order)
{
    // Most melds hold no code twice: nothing to do then.
    quint64 seen[2] = {0, 0};
    bool twice = false;
    for (int k = 0; k < order.n && !twice; ++k) {
        const int code = in[order.at[size_t(k)]]->code();
        if (code < 0 || code >= 128) {
            twice = true; // no code of the grammar: take the long way
            break;
        }
        const quint64 bit = quint64(1) << (code & 63);
        twice = seen[code >> 6] & bit;
        seen[code >> 6] |= bit;
    }
    if (!twice)
        return;
    for (int a = 0; a < order.n; ++a) {
        for (int b = a + 1; b < order.n; ++b) {
            const int x = order.at[size_t(a)];
            const int y = order.at[size_t(b)];
            if (y < x && in[x]->code() == in[y]->code()) {
                order.at[size_t(a)] = quint8(y);
                order.at[size_t(b)] = quint8(x);
            }
        }
    }
}

// What the searches read of a list to tell whether it can be or become a meld, folded
// card by card in list order: a search extends the list of one depth by one card.
// Trivial and small, so a search's stack of them costs little to set up and copy;
// emptyShape() is the shape of the empty list.
struct Shape
{
    quint32 numbers; // the numbers of the naturals a run counts by number, as bits
    int points;
    int first; // number of the first natural
    quint8 wilds, jokers, naturals;
    quint8 aces; // aces placed apart (see CardInfo::apart)
    qint8 firstWild; // place of the first wild card in the list, -1 before one
    char suit;       // of the first natural
    quint8 suitRank;
    quint8 flags; // ShapeFlag

    bool mixedSuit() const { return flags & MIXED_SUIT; }
    bool sameNumber() const { return !(flags & MIXED_NUMBER); }
    bool repeated() const { return flags & REPEATED; }
    bool three() const { return flags & THREE; }
    // Every natural is a 3 to K or an ace of one of the four suits.
    bool plain() const { return !(flags & NOT_PLAIN); }
    // Lowest and highest of numbers (numbers not 0).
    int low() const { return std::countr_zero(numbers); }
    int high() const { return 31 - std::countl_zero(numbers); }
};

constexpr Shape emptyShape()
{
    return Shape{.firstWild = -1};
}

// Folds in card c, the list's card at place `at`.
inline void extend(Shape &s, const CardInfo &c, int at)
{
    s.points += c.points;
    if (c.wild) {
        if (s.wilds == 0)
            s.firstWild = qint8(at);
        ++s.wilds;
        s.jokers += c.jk ? 1 : 0;
        return;
    }
    if (s.naturals == 0) {
        s.suit = c.suit;
        s.suitRank = c.suitRank;
        s.first = c.number;
    } else {
        s.flags |= (c.suit != s.suit ? MIXED_SUIT : 0) | (c.number != s.first ? MIXED_NUMBER : 0);
    }
    ++s.naturals;
    s.flags |= c.marks | ((s.numbers & c.bit) ? REPEATED : 0);
    s.numbers |= c.bit;
    s.aces += c.apart ? 1 : 0;
}

// The numbers strictly between low and high, as bits.
inline quint32 insideOf(int low, int high)
{
    return ((quint32(1) << high) - 1) & ~((quint32(2) << low) - 1);
}

// What validateInOrder() answers for a list of plain cards (see Shape::plain) of at
// least MIN_GAME_SIZE cards, read from its shape where that is enough: a same-rank
// group with at most one wild card, a run of one suit with at most one wild card and
// at most one ace (which stands low or high where aces may), or with two wild cards
// and no ace, or with two wild cards and an ace (see twoWildsAndAce()), or both aces
// and one wild card. Lists with two aces and two wild cards, or only wild cards, are
// left to validateInOrder().
enum class Quick : quint8 { Valid, Refused, Unknown };

// Where the one ace of a run stands, as validateInOrder() places it.
enum class AceAt : quint8 {
    None,         // no ace apart from the others (or aces count as high cards only)
    High,         // after the K
    Low,          // before the wild card that stands for the 2
    HighAfterWild, // the wild card stands for the K, the ace after it
    WithTwoWilds,  // a run of two wild cards and an ace (see twoWildsAndAce())
    BothEnds       // A, the wild card for the 2, 3 to K, A: the ace listed first leads
};

// False (for this thread): the lists of two wild cards and an ace are validated in
// full, and no answer is remembered (see MeldRules::setQuickReads()).
thread_local bool quickReadsOn = true;

// A run of plain cards of one suit, no number twice (shape s, n cards) with two wild
// cards and one ace apart, read as validateInOrder() reads it: one wild card must be of
// the run's suit (its own 2, the later one when both are), standing for the 2, and the
// counted numbers run from 3 with at most one missing, which the other (held) wild card
// fills. The ace then stands where validateInOrder() places it: low before the own 2,
// or high after the K (or after the own 2 standing for the K of a run that ends at the
// Q, the held wild card standing for the 3). With out, the table order validate()
// leaves (two wild cards of one code in the order they came in). Unknown for an own
// wild card that is not a 2 (no card of the grammar), which the full validation takes.
Quick twoWildsAndAce(const CardInfo *const *in, int n, const Shape &s, Places *out)
{
    int own = -1, held = -1, ace = -1;
    for (int i = 0; i < n; ++i) {
        const CardInfo &c = *in[i];
        if (c.wild) {
            if (c.suit == s.suit) {
                held = own >= 0 ? own : held;
                own = i;
            } else {
                held = i;
            }
        } else if (c.apart) {
            ace = i;
        }
    }
    if (own < 0)
        return Quick::Refused; // both wild cards held
    if (in[own]->number != 2)
        return Quick::Unknown;
    const int counted = s.naturals - 1;
    // Places of the own 2, the held wild card and the ace, and where number 3 stands
    // (number x at x - 3 + numbersAt).
    int ownAt, heldAt, aceAt, numbersAt;
    if (counted == 0) {
        aceAt = 0, ownAt = 1, heldAt = 2, numbersAt = 0;
    } else {
        const int high = s.high();
        const int missing = high - 2 - counted;
        if (missing > 1)
            return Quick::Refused;
        if (missing == 0) {
            // The held wild card leads, and the ace takes its place: A, 2, 3 ..., held.
            aceAt = 0, ownAt = 1, numbersAt = 2, heldAt = n - 1;
        } else {
            const int gap = std::countr_zero(insideOf(2, high) & ~s.numbers);
            const int h = in[held]->number;
            if (gap != 3 || h == 2 || h == 3) {
                // 2, 3 ... with the held card in the gap: the ace high after a K, else low.
                const bool high13 = high == 13;
                aceAt = high13 ? n - 1 : 0;
                const int shift = high13 ? 0 : 1;
                ownAt = shift;
                numbersAt = shift + 1;
                heldAt = gap - 3 + numbersAt;
            } else if (high == 12) {
                // held, 4 ... Q, the own 2 for the K, A.
                heldAt = 0, numbersAt = 0, ownAt = n - 2, aceAt = n - 1;
            } else if (high == 13) {
                ownAt = 0, heldAt = 1, numbersAt = 1, aceAt = n - 1;
            } else {
                return Quick::Refused;
            }
        }
    }
    if (!out)
        return Quick::Valid;
    if (in[own]->code() == in[held]->code() && (ownAt < heldAt) != (own < held))
        std::swap(ownAt, heldAt);
    out->n = n;
    for (int i = 0; i < n; ++i) {
        if (!in[i]->wild && !in[i]->apart)
            out->at[size_t(in[i]->number - 3 + numbersAt)] = quint8(i);
    }
    out->at[size_t(ownAt)] = quint8(own);
    out->at[size_t(heldAt)] = quint8(held);
    out->at[size_t(aceAt)] = quint8(ace);
    return Quick::Valid;
}

inline Quick classify(const MeldVariant &v, const Shape &s, int n, const CardInfo *const *in, AceAt &ace)
{
    ace = AceAt::None;
    if (n > v.maxGameSize)
        return Quick::Refused;
    if (s.naturals == 0)
        return Quick::Unknown;
    if (s.three() || s.wilds > v.maxWilds)
        return Quick::Refused;
    if (s.sameNumber() && s.wilds <= 1)
        return v.sameRankMelds ? Quick::Valid : Quick::Refused;
    if (s.mixedSuit() || s.aces > 2 || s.repeated())
        return Quick::Refused;
    if (s.wilds == 2) {
        if (s.aces > 0) {
            if (s.aces > 1 || !quickReadsOn)
                return Quick::Unknown;
            ace = AceAt::WithTwoWilds;
            return twoWildsAndAce(in, n, s, nullptr);
        }
        // One of them must be the suit's own 2, in its place before the run's 3 (or
        // before the other wild card standing for the 3): the run then spans 2 to its
        // highest number with at most that one number missing.
        bool own = false;
        for (int i = 0; i < n; ++i)
            own = own || (in[i]->wild && in[i]->suit == s.suit);
        if (!own)
            return Quick::Refused;
        return s.high() - 2 - s.naturals <= 1 ? Quick::Valid : Quick::Refused;
    }
    if (s.wilds > 2)
        return Quick::Unknown;
    if (s.aces == 2) { // without a wild card the second ace has no place
        if (s.wilds == 0)
            return Quick::Refused;
        if (!quickReadsOn)
            return Quick::Unknown;
        // One wild card: validateInOrder() places the first ace high after the K, the
        // second low before the wild card standing for the 2, which only a run of every
        // number from 3 to K lets it do, with a 2 (or, where a joker card may stand for
        // the 2, a joker card).
        const CardInfo &wild = *in[s.firstWild];
        if (s.numbers != insideOf(2, 14) || !(wild.number == 2 || (v.jokerStandsForTwo && wild.jk)))
            return Quick::Refused;
        ace = AceAt::BothEnds;
        return Quick::Valid;
    }
    // Distinct numbers of one suit (besides the ace): a run when the one wild card (if
    // any) fills the only number missing between the lowest and the highest.
    const int missing = s.high() - s.low() + 1 - (s.naturals - s.aces);
    if (missing > s.wilds)
        return Quick::Refused;
    if (s.aces == 0)
        return Quick::Valid;
    if (s.wilds == 0 || missing == 1) {
        ace = AceAt::High;
        return s.high() == 13 ? Quick::Valid : Quick::Refused;
    }
    // The wild card leads the run.
    const CardInfo &wild = *in[s.firstWild];
    if (wild.number == 2 && s.low() == 3)
        ace = s.high() == 13 ? AceAt::High : AceAt::Low;
    else if (v.jokerStandsForTwo && wild.jk && s.low() == 3 && s.high() != 13)
        ace = AceAt::Low;
    else if (s.high() == 12)
        ace = AceAt::HighAfterWild;
    else if (s.high() == 13)
        ace = AceAt::High;
    else
        return Quick::Refused;
    return Quick::Valid;
}

// The table order validateInOrder() gives a list that classify() finds Valid (ace as
// classify() placed it): a same-rank group as the wild card, then the naturals by suit
// from the one after the wild card's (list order within a suit); a run by number, the
// wild card in the missing number's place, or first when none is missing, and the ace
// at its end. No two cards of such a list share a code except within one suit of a
// group, where list order is kept, and two 2s of one code, put in list order: the
// order is also the one validate() leaves for equal codes.
void plainOrder(const CardInfo *const *in, int n, const Shape &s, AceAt ace, Places &out)
{
    out.n = n;
    if (s.sameNumber() && s.wilds <= 1) {
        int k = 0;
        int firstRank = 0;
        if (s.wilds == 1) {
            out.at[size_t(k++)] = quint8(s.firstWild);
            const int wildSuit = in[s.firstWild]->suitRank;
            firstRank = wildSuit < 4 ? (wildSuit + 1) % 4 : 0;
        }
        // Each natural's suit by its step from firstRank (the naturals of a plain list are
        // of the four suits): how many of each step, then each natural after those of the
        // steps before its own, in list order.
        std::array<int, 4> next = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            if (!in[i]->wild)
                ++next[size_t((in[i]->suitRank - firstRank) & 3)];
        }
        for (int step = 0; step < 4; ++step) {
            const int many = next[size_t(step)];
            next[size_t(step)] = k;
            k += many;
        }
        for (int i = 0; i < n; ++i) {
            if (!in[i]->wild)
                out.at[size_t(next[size_t((in[i]->suitRank - firstRank) & 3)]++)] = quint8(i);
        }
        return;
    }
    if (ace == AceAt::WithTwoWilds) {
        twoWildsAndAce(in, n, s, &out);
        return;
    }
    if (ace == AceAt::BothEnds) {
        // (Two aces of one code: the one that came first leads.)
        int aces = 0;
        for (int i = 0; i < n; ++i) {
            const CardInfo &c = *in[i];
            const int at = c.wild ? 1 : c.apart ? (aces++ == 0 ? 0 : n - 1) : c.number - 1;
            out.at[size_t(at)] = quint8(i);
        }
        return;
    }
    if (s.wilds == 2) {
        // The own 2 (the later one when both are) stands for the 2; the other wild card
        // fills the missing number, or leads when none is missing.
        int own = -1, held = -1;
        for (int i = 0; i < n; ++i) {
            if (!in[i]->wild)
                continue;
            if (in[i]->suit == s.suit) {
                held = own >= 0 ? own : held;
                own = i;
            } else {
                held = i;
            }
        }
        const quint32 missing = insideOf(2, s.high()) & ~s.numbers;
        int from = -2, ownAt = 0, heldAt = 0;
        if (missing != 0) {
            heldAt = std::countr_zero(missing) - 2;
        } else {
            ownAt = 1;
            from = -1;
        }
        // Two 2s of one code keep the order they came in.
        if (in[own]->code() == in[held]->code() && (ownAt < heldAt) != (own < held))
            std::swap(ownAt, heldAt);
        for (int i = 0; i < n; ++i) {
            if (!in[i]->wild)
                out.at[size_t(in[i]->number + from)] = quint8(i);
        }
        out.at[size_t(ownAt)] = quint8(own);
        out.at[size_t(heldAt)] = quint8(held);
        return;
    }
    // Places: the naturals by number from `shift`, the wild card at wildAt, the ace at
    // aceAt.
    int shift = 0;
    int wildAt = 0;
    if (s.wilds == 1) {
        const quint32 missing = insideOf(s.low(), s.high()) & ~s.numbers;
        if (missing != 0) {
            wildAt = std::countr_zero(missing) - s.low();
        } else {
            wildAt = 0;
            shift = 1;
        }
    }
    int aceAt = n - 1;
    if (ace == AceAt::Low) {
        aceAt = 0;
        ++shift;
        ++wildAt;
    } else if (ace == AceAt::HighAfterWild) {
        shift = 0;
        wildAt = n - 2;
    }
    // Aces apart are those of a run's ace (s.aces is 0 where aces count by number).
    const int from = shift - s.low();
    for (int i = 0; i < n; ++i) {
        const CardInfo &c = *in[i];
        const int at = c.wild ? wildAt : c.apart ? aceAt : c.number + from;
        out.at[size_t(at)] = quint8(i);
    }
}

Verdict validateInOrder(const MeldVariant &v, const CardInfo *const *in, int n, Places &out);

// The answers of validate() remembered by what it reads: the variant and, card by card,
// the number, suit letter and wild, ace, joker-card and red-3 flags (the packed word of
// ICard::Facts). The same lists are validated over and over (the melds on the table
// every turn, the subsets of a hand each search), and the answer is a function of these
// alone. Direct mapped: a new
// answer takes the place of the one there. One table a thread, made on first use.
class ValidationMemo
{
public:
    static constexpr int SIZE = 1 << 12;

    // The variant's fields and the list's length in one word, the cards' packed words
    // four to a word (unused places 0): a key compares and copies as a few words, and a
    // remembered answer with its key fills one cache line.
    struct Key
    {
        quint64 head = 0;
        std::array<quint64, BUF / 4> cards{};
        quint64 hash = 0; // of the words above; not part of the key

        bool operator==(const Key &o) const { return head == o.head && cards == o.cards; }
    };
    static_assert(BUF % 4 == 0);

    // The variant's part of the head of its keys (the list's length is the rest), worked
    // out once for a variant: NO_HEAD for a variant whose numbers do not fit it (no such
    // game: its lists are then validated every time).
    static constexpr quint64 NO_HEAD = ~quint64(0);
    static quint64 headOf(const MeldVariant &v)
    {
        if (quint32(v.maxGameSize) > 0xffff || quint32(v.maxWilds) > 0xffff)
            return NO_HEAD;
        return quint64(flagsOf(v)) | quint64(v.maxGameSize) << 16 | quint64(v.maxWilds) << 48;
    }

    // False for a list with a card these keys cannot tell apart from others (head: the
    // variant's, see headOf()).
    static bool keyOf(quint64 head, const CardInfo *const *in, int n, Key &key)
    {
        return fill(head, n, key, [in](int i) { return in[i]->packed; });
    }

    // From the cards' own facts, without reading them into CardInfo first: false also
    // for a card without facts (a display card).
    static bool keyOf(quint64 head, const CardList &cards, Key &key)
    {
        const int n = int(cards.size());
        ICard *const *c = cards.constData();
        return fill(head, n, key, [c](int i) { return c[i]->packedFacts(); });
    }

    // The key of n cards whose packed words packedAt(i) gives, four to a key word, each
    // key word written once. False also for NO_HEAD.
    template <class PackedAt>
    static bool fill(quint64 head, int n, Key &key, PackedAt packedAt)
    {
        if (head == NO_HEAD)
            return false;
        key.head = head | quint64(quint32(n)) << 32;
        quint64 h = key.head * 0x9e3779b97f4a7c15ull;
        // A card without a packed word reads all ones: the and of a key word's cards
        // keeps it.
        quint64 none = 0;
        int at = 0;
        const auto mix = [&](quint64 word) {
            key.cards[size_t(at >> 2)] = word;
            // Hashed a key word at a time; the high bits mixed down at the end.
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        };
        for (; at + 4 <= n; at += 4) {
            const quint64 a = packedAt(at), b = packedAt(at + 1), c = packedAt(at + 2), d = packedAt(at + 3);
            none |= (a == ICard::NO_PACKED) | (b == ICard::NO_PACKED) | (c == ICard::NO_PACKED)
                    | (d == ICard::NO_PACKED);
            mix(a | b << 16 | c << 32 | d << 48);
        }
        if (at < n) {
            quint64 word = 0;
            for (int i = at; i < n; ++i) {
                const quint64 k = packedAt(i);
                none |= k == ICard::NO_PACKED;
                word |= k << ((i - at) * 16);
            }
            mix(word);
        }
        if (none)
            return false;
        key.hash = h ^ (h >> 29);
        return true;
    }

    // What the engine answers for a list: its verdict, its table order when a meld, its
    // total and whether it is clean (a meld in that order that cleanInOrder() accepts).
    struct Answer
    {
        Verdict verdict;
        bool clean;
        int total;
        Places order;
    };

    bool find(const Key &key, Answer &a) const
    {
        const Entry &e = _entries[key.hash & (SIZE - 1)];
        if (!(e.head == key.head && e.cards == key.cards))
            return false;
        a.verdict = e.verdict;
        a.clean = e.clean;
        a.total = e.total;
        a.order.n = e.outCount;
        a.order.at = e.out;
        return true;
    }

    void store(const Key &key, const Answer &a)
    {
        Entry &e = _entries[key.hash & (SIZE - 1)];
        e.head = key.head;
        e.cards = key.cards;
        e.verdict = a.verdict;
        e.clean = a.clean;
        e.total = a.total;
        e.outCount = quint8(a.order.n);
        e.out = a.order.at;
    }

    static ValidationMemo &local()
    {
        thread_local std::unique_ptr<ValidationMemo> memo = std::make_unique<ValidationMemo>();
        return *memo;
    }

private:
    // One cache line.
    struct alignas(64) Entry
    {
        quint64 head = ~quint64(0); // an empty place matches no key: no list is that long
        std::array<quint64, BUF / 4> cards{};
        int total = 0;
        Verdict verdict = Verdict::MinGame;
        bool clean = false;
        quint8 outCount = 0;
        std::array<quint8, BUF> out{};
    };
    static_assert(sizeof(Entry) == 64);

    // The flags of the variant; with its two numbers, every field of it (two variants
    // with the same fields share answers).
    static quint32 flagsOf(const MeldVariant &v)
    {
        // The first eight flags stand next to each other, a byte each (0 or 1): read as
        // one word, a multiply gathers them into its top byte, one bit each.
        static_assert(offsetof(MeldVariant, allWildMelds) == offsetof(MeldVariant, sameRankMelds) + 1
                      && offsetof(MeldVariant, acesLowOrHigh) == offsetof(MeldVariant, sameRankMelds) + 2
                      && offsetof(MeldVariant, jokerStandsForTwo) == offsetof(MeldVariant, sameRankMelds) + 3
                      && offsetof(MeldVariant, loneRedThree) == offsetof(MeldVariant, sameRankMelds) + 4
                      && offsetof(MeldVariant, cleanWhenAllTwos) == offsetof(MeldVariant, sameRankMelds) + 5
                      && offsetof(MeldVariant, cleanWithOwnTwo) == offsetof(MeldVariant, sameRankMelds) + 6
                      && offsetof(MeldVariant, flatCardPoints) == offsetof(MeldVariant, sameRankMelds) + 7
                      && sizeof(bool) == 1);
        quint64 bytes;
        std::memcpy(&bytes, reinterpret_cast<const char *>(&v) + offsetof(MeldVariant, sameRankMelds), 8);
        return quint32((bytes * 0x8040201008040201ull) >> 56) | quint32(v.royalBonuses) << 8;
    }

    std::array<Entry, SIZE> _entries;
};

Verdict validateInOrder(const MeldVariant &v, const CardInfo *const *in, int n, Places &out)
{
    out.n = 0;
    if (v.loneRedThree && n == 1 && in[0]->red3) {
        out.push(0);
        return Verdict::Valid;
    }
    if (n < MeldRules::MIN_GAME_SIZE)
        return Verdict::MinGame;
    if (n > v.maxGameSize)
        return Verdict::MaxGame;

    Places wilds, naturals;
    for (int i = 0; i < n; ++i) {
        if (in[i]->wild) {
            wilds.push(i);
        } else {
            if (v.loneRedThree && in[i]->number == 3)
                return Verdict::UsingCard3;
            naturals.push(i);
        }
    }

    if (naturals.n == 0) {
        if (v.allWildMelds) {
            int jokers = 0;
            for (int k = 0; k < wilds.n; ++k)
                jokers += in[wilds.at[size_t(k)]]->jk ? 1 : 0;
            if (jokers == 0 || jokers == wilds.n) {
                for (int i = 0; i < n; ++i)
                    out.push(i);
                return Verdict::Valid;
            }
        }
        return Verdict::OnlyJokers;
    }
    if (wilds.n > v.maxWilds)
        return Verdict::ManyJokers;

    // Naturals by ascending number, stable (aces, 14, come last).
    for (int i = 1; i < naturals.n; ++i) {
        const quint8 x = naturals.at[size_t(i)];
        int k = i - 1;
        while (k >= 0 && in[naturals.at[size_t(k)]]->number > in[x]->number) {
            naturals.at[size_t(k + 1)] = naturals.at[size_t(k)];
            --k;
        }
        naturals.at[size_t(k + 1)] = x;
    }

    bool sameNumber = true;
    for (int k = 1; k < naturals.n; ++k)
        sameNumber = sameNumber && in[naturals.at[size_t(k)]]->number == in[naturals.first()]->number;
    if (sameNumber && wilds.n <= 1) {
        if (!v.sameRankMelds)
            return Verdict::InvalidCigar;
        // The wild card first, then the naturals by suit in the order P, C, E, O (list
        // order within a suit), the order starting after the wild card's own suit: the
        // table order does not depend on the order the cards came in, and the card
        // after a 2 is of another suit whenever the meld holds one, so a same-rank
        // canasta with a wild card never reads as the clean "2 then 3 of its suit".
        for (int k = 0; k < wilds.n; ++k)
            out.push(wilds.at[size_t(k)]);
        const int wildSuit = wilds.n == 1 ? in[wilds.first()]->suitRank : 4;
        const int firstRank = wildSuit < 4 ? (wildSuit + 1) % 4 : 0;
        for (int step = 0; step < 5; ++step) {
            const int rank = step < 4 ? (firstRank + step) % 4 : 4;
            for (int k = 0; k < naturals.n; ++k) {
                if (in[naturals.at[size_t(k)]]->suitRank == rank)
                    out.push(naturals.at[size_t(k)]);
            }
        }
        return Verdict::Valid;
    }

    const char suit = in[naturals.first()]->suit;
    Places work, held;
    int ownTwo = -1;
    if (v.maxWilds >= 2 && wilds.n == 2) {
        for (int k = 0; k < wilds.n; ++k) {
            if (in[wilds.at[size_t(k)]]->suit == suit)
                ownTwo = k;
        }
    }
    for (int k = 0; k < wilds.n; ++k) {
        if (k != ownTwo)
            held.push(wilds.at[size_t(k)]);
    }
    if (ownTwo >= 0)
        work.push(wilds.at[size_t(ownTwo)]);
    for (int k = 0; k < naturals.n; ++k)
        work.push(naturals.at[size_t(k)]);

    const int start = in[work.first()]->number;
    int filled = 0;
    int spare = held.n;
    int gap = 0;
    for (int i = 1; i < work.n; ++i) {
        const CardInfo &c = *in[work.at[size_t(i)]];
        if (c.suit != suit)
            return Verdict::WrongSuit;
        if (v.acesLowOrHigh && c.ace)
            continue;
        const int expected = start + filled + i;
        if (c.number > expected + 1)
            return Verdict::InvalidSequence;
        if (c.number == expected + 1) {
            if (spare == 0)
                return Verdict::InvalidSequence;
            ++filled;
            gap = i;
            --spare;
        } else if (c.number < expected) {
            return Verdict::InvalidSequence;
        }
    }
    if (held.n > 1)
        return Verdict::ManyJokers;
    if (held.n == 1)
        work.insert(gap, held.first());

    if (v.acesLowOrHigh) {
        Places aces;
        for (int k = 0; k < work.n;) {
            if (in[work.at[size_t(k)]]->ace)
                aces.push(work.takeAt(k));
            else
                ++k;
        }
        if (aces.n > 2)
            return Verdict::DoubleAces;
        for (int k = 0; k < aces.n; ++k) {
            if (!placeAce(v, in, work, aces.at[size_t(k)]))
                return Verdict::InvalidSequence;
        }
    }
    out = work;
    return Verdict::Valid;
}

// The clean test of a meld of one wild card whose table order starts with f, s: the
// wild card is the run suit's own 2 in its place.
bool ownTwoLeads(const CardInfo &f, const CardInfo &s)
{
    if (f.suit != s.suit)
        return false;
    return (f.ace && s.number == 2) || (f.number == 2 && s.number == 3);
}

// The clean test of a canasta already in table order.
bool cleanInOrder(const MeldVariant &v, const CardInfo *const *in, const Places &order)
{
    int wilds = 0;
    bool allTwos = true;
    for (int k = 0; k < order.n; ++k) {
        const CardInfo &c = *in[order.at[size_t(k)]];
        wilds += c.wild ? 1 : 0;
        allTwos = allTwos && c.number == 2;
    }
    if (v.cleanWhenAllTwos && allTwos)
        return true;
    if (wilds == 0)
        return true;
    if (!v.cleanWithOwnTwo || wilds > 1)
        return false;
    return ownTwoLeads(*in[order.at[0]], *in[order.at[1]]);
}

int pointsOf(const CardInfo *const *in, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += in[i]->points;
    return sum;
}

// What a meld of n cards earns besides its card points.
int bonusOf(const MeldVariant &v, int n, bool clean)
{
    if (n < MeldRules::MIN_CANASTRA_SIZE)
        return 0;
    if (!clean)
        return CANASTA;
    if (v.royalBonuses && n == v.maxGameSize)
        return REAL_CANASTA;
    if (v.royalBonuses && n == v.maxGameSize - 1)
        return HALF_REAL_CANASTA;
    return CLEAN_CANASTA;
}

// Total of a list whose verdict is known (order is its table order when valid).
int totalOf(const MeldVariant &v, const CardInfo *const *in, int n, bool valid, const Places &order)
{
    const int points = pointsOf(in, n);
    if (!valid || n < MeldRules::MIN_CANASTRA_SIZE)
        return points;
    return points + bonusOf(v, n, cleanInOrder(v, in, order));
}

// cleanInOrder() of a list of plain cards (shape s) that classify() finds Valid, in
// the order plainOrder() gave: its naturals are no 2s, so only its wild card, if any,
// can make it dirty.
bool plainClean(const MeldVariant &v, const Shape &s, const CardInfo *const *in, const Places &order)
{
    if (s.wilds == 0)
        return true;
    return v.cleanWithOwnTwo && s.wilds == 1 && ownTwoLeads(*in[order.at[0]], *in[order.at[1]]);
}

// plainClean() of a run of one wild card (shape s, not a same-rank group) that classify()
// finds Valid with its ace as `ace`, read without its order: only a wild card that is the
// suit's own 2 standing for the 2 keeps it clean, and plainOrder() puts it there (second,
// after the low ace, or first before the 3) exactly where no number is missing and the
// ace, if any, does not follow it standing for the K.
bool oneWildRunClean(const Shape &s, const CardInfo &wild, AceAt ace)
{
    if (wild.number != 2 || wild.suit != s.suit)
        return false;
    if (ace == AceAt::Low || ace == AceAt::BothEnds)
        return true;
    if (ace == AceAt::HighAfterWild)
        return false;
    return s.low() == 3 && (insideOf(s.low(), s.high()) & ~s.numbers) == 0;
}

// Card infos of a list no longer than BUF.
struct Infos
{
    std::array<CardInfo, BUF> info;
    std::array<const CardInfo *, BUF> ptr;
    int n = 0;
    Infos(const MeldVariant &v, const CardList &cards)
    {
        n = int(cards.size());
        Q_ASSERT(n <= BUF);
        const CardReader read(v);
        for (int i = 0; i < n; ++i) {
            read.into(info[size_t(i)], cards[i]);
            ptr[size_t(i)] = &info[size_t(i)];
        }
    }
};

using Answer = ValidationMemo::Answer;

// The answer for the list in (n cards, list order), worked out: with readShape, a
// list of plain cards is read from its shape where that tells; any other is validated.
void judgeFresh(const MeldVariant &v, const CardInfo *const *in, int n, Answer &a, bool readShape = true)
{
    if (readShape && n >= MeldRules::MIN_GAME_SIZE && n <= BUF) {
        Shape s = emptyShape();
        for (int i = 0; i < n; ++i)
            extend(s, *in[i], i);
        AceAt ace;
        if (s.plain() && classify(v, s, n, in, ace) == Quick::Valid) {
            plainOrder(in, n, s, ace, a.order);
            a.verdict = Verdict::Valid;
            a.clean = plainClean(v, s, in, a.order);
            a.total = s.points + bonusOf(v, n, a.clean);
            return;
        }
    }
    a.verdict = validateInOrder(v, in, n, a.order);
    if (a.verdict == Verdict::Valid)
        keepInputOrderOfEqualCodes(in, a.order);
    const bool valid = a.verdict == Verdict::Valid;
    a.clean = valid && cleanInOrder(v, in, a.order);
    a.total = totalOf(v, in, n, valid, a.order);
}

// The answer for the list in, from the remembered answers when it was met before
// (readShape as for judgeFresh(); head: the variant's, see ValidationMemo::headOf()).
void judge(const MeldVariant &v, quint64 head, const CardInfo *const *in, int n, Answer &a, bool readShape = true)
{
    ValidationMemo::Key key;
    if (n < MeldRules::MIN_GAME_SIZE || !quickReadsOn || !ValidationMemo::keyOf(head, in, n, key)) {
        judgeFresh(v, in, n, a, readShape);
        return;
    }
    ValidationMemo &memo = ValidationMemo::local();
    if (memo.find(key, a))
        return;
    judgeFresh(v, in, n, a, readShape);
    memo.store(key, a);
}

// The same for a list of cards (no longer than BUF): a list met before is answered
// from its cards' facts alone.
void judge(const MeldVariant &v, quint64 head, const CardList &cards, Answer &a)
{
    const int n = int(cards.size());
    ValidationMemo::Key key;
    if (n >= MeldRules::MIN_GAME_SIZE && quickReadsOn && ValidationMemo::keyOf(head, cards, key)) {
        ValidationMemo &memo = ValidationMemo::local();
        if (memo.find(key, a))
            return;
        const Infos infos(v, cards);
        judgeFresh(v, infos.ptr.data(), n, a);
        memo.store(key, a);
        return;
    }
    const Infos infos(v, cards);
    judge(v, head, infos.ptr.data(), n, a);
}

// Puts the list in the order given. A list already in that order is not written to, so
// a list that shares its data with another (a copy to be scored) is not copied.
void rewrite(CardList &cards, const Places &order)
{
    // The first place out of order, eight at a time (the bytes past n masked off).
    static_assert(BUF % 8 == 0);
    int k = order.n;
    for (int from = 0; from < order.n; from += 8) {
        const quint64 word = qFromLittleEndian<quint64>(order.at.data() + from);
        quint64 off = word ^ (0x0706050403020100ull + quint64(from) * 0x0101010101010101ull);
        if (order.n - from < 8)
            off &= (quint64(1) << ((order.n - from) * 8)) - 1;
        if (off) {
            k = from + std::countr_zero(off) / 8;
            break;
        }
    }
    if (k == order.n)
        return;
    std::array<ICard *, BUF> tmp;
    ICard *const *from = cards.constData();
    for (int i = 0; i < order.n; ++i)
        tmp[size_t(i)] = from[order.at[size_t(i)]];
    ICard **to = cards.data();
    for (int i = k; i < order.n; ++i)
        to[i] = tmp[size_t(i)];
}

bool tooLong(const MeldVariant &v, const CardList &cards)
{
    return cards.size() > v.maxGameSize;
}

} // namespace

MeldRules::MeldRules(const MeldVariant &variant)
    : _v(variant)
    , _memoHead(ValidationMemo::headOf(variant))
{
}

const MeldRules &MeldRules::buraco()
{
    static const MeldRules rules(MeldVariant{});
    return rules;
}

const MeldRules &MeldRules::buracoFechado()
{
    static const MeldRules rules([] {
        MeldVariant v;
        v.sameRankMelds = true;
        v.allWildMelds = true;
        v.jokerStandsForTwo = true;
        v.cleanWhenAllTwos = true;
        return v;
    }());
    return rules;
}

const MeldRules &MeldRules::buracoSTBL()
{
    static const MeldRules rules([] {
        MeldVariant v;
        v.jokerStandsForTwo = true;
        return v;
    }());
    return rules;
}

const MeldRules &MeldRules::tranca()
{
    static const MeldRules rules([] {
        MeldVariant v;
        v.maxGameSize = 11;
        v.maxWilds = 1;
        v.sameRankMelds = true;
        v.allWildMelds = true;
        v.acesLowOrHigh = false;
        v.loneRedThree = true;
        v.cleanWhenAllTwos = true;
        v.cleanWithOwnTwo = false;
        v.flatCardPoints = true;
        v.royalBonuses = false;
        return v;
    }());
    return rules;
}

QString MeldRules::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid: return QStringLiteral("validGame");
    case Verdict::MinGame: return QStringLiteral("minGame");
    case Verdict::MaxGame: return QStringLiteral("maxGame");
    case Verdict::UsingCard3: return QStringLiteral("usingCard3");
    case Verdict::OnlyJokers: return QStringLiteral("onlyJokers");
    case Verdict::ManyJokers: return QStringLiteral("manyJokers");
    case Verdict::WrongSuit: return QStringLiteral("wrongSuit");
    case Verdict::InvalidSequence: return QStringLiteral("invalidSequence");
    case Verdict::DoubleAces: return QStringLiteral("doubleAces");
    case Verdict::InvalidCigar: return QStringLiteral("invalidCigar");
    }
    return QString();
}

MeldRules::Verdict MeldRules::verify(CardList &cards) const
{
    const int n = int(cards.size());
    if (!(_v.loneRedThree && n == 1) && n < MIN_GAME_SIZE)
        return Verdict::MinGame;
    if (n > _v.maxGameSize)
        return Verdict::MaxGame;
    Answer a;
    judge(_v, _memoHead, cards, a);
    if (a.verdict == Verdict::Valid)
        rewrite(cards, a.order);
    return a.verdict;
}

bool MeldRules::isCanasta(CardList &cards) const
{
    if (cards.size() < MIN_CANASTRA_SIZE)
        return false;
    return verify(cards) == Verdict::Valid;
}

bool MeldRules::isCleanCanasta(CardList &cards) const
{
    if (cards.size() < MIN_CANASTRA_SIZE || tooLong(_v, cards))
        return false;
    Answer a;
    judge(_v, _memoHead, cards, a);
    if (a.verdict != Verdict::Valid)
        return false;
    rewrite(cards, a.order);
    return a.clean;
}

namespace {

// A list that validated is a run (not a same-rank or all-wild meld); wilds counts its
// wild cards.
bool isRunShape(const CardList &cards, int &wilds)
{
    wilds = 0;
    int naturals = 0;
    bool sameNumber = true;
    int first = 0;
    for (const ICard *c : cards) {
        if (wildOf(c)) {
            ++wilds;
            continue;
        }
        if (naturals == 0)
            first = numberOf(c);
        else
            sameNumber = sameNumber && numberOf(c) == first;
        ++naturals;
    }
    if (naturals == 0)
        return false;
    return !(sameNumber && wilds <= 1);
}

// getSuit() of both cards is the same text.
bool sameSuit(const ICard *a, const ICard *b)
{
    const char x = letterOf(a);
    const char y = letterOf(b);
    if (x != 0 && y != 0)
        return x == y;
    return a->getSuit() == b->getSuit();
}

} // namespace

bool MeldRules::isSequenceGame(CardList &cards) const
{
    if (verify(cards) != Verdict::Valid)
        return false;
    int wilds = 0;
    return isRunShape(cards, wilds);
}

bool MeldRules::canastaCanBeCleared(CardList &cards) const
{
    if (!isCanasta(cards) || isCleanCanasta(cards))
        return false;
    const bool run = isSequenceGame(cards);
    int wilds = 0;
    isRunShape(cards, wilds);
    if (run && wilds > 1)
        return false;
    if (!run && wilds > 0)
        return false;
    if (wilds == 0)
        return true;
    // One wild card beside the naturals of a run: it must be a 2 of the run's suit (the
    // suit of the first natural card).
    const ICard *natural = nullptr;
    const ICard *wild = nullptr;
    for (const ICard *c : std::as_const(cards)) {
        if (wildOf(c))
            wild = wild ? wild : c;
        else
            natural = natural ? natural : c;
    }
    if (letterOf(wild) == 'K')
        return false;
    return natural && sameSuit(wild, natural);
}

int MeldRules::getValue(const ICard *card) const
{
    if (_v.flatCardPoints)
        return 10;
    const ICard::Facts *f = card->facts();
    return f ? f->points : ICard::readFacts(*card).points;
}

int MeldRules::calculate(const CardList &cards) const
{
    if (_v.flatCardPoints)
        return 10 * int(cards.size());
    // getValue() of each card, read here.
    int sum = 0;
    for (const ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        sum += f ? f->points : ICard::readFacts(*c).points;
    }
    return sum;
}

int MeldRules::calculateTotal(CardList &cards) const
{
    if (cards.size() < MIN_CANASTRA_SIZE || tooLong(_v, cards))
        return calculate(cards);
    Answer a;
    judge(_v, _memoHead, cards, a);
    if (a.verdict == Verdict::Valid)
        rewrite(cards, a.order);
    return a.total;
}

QString MeldRules::cardsToString(const CardList &cards)
{
    QString text;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += cards[i]->getAsString();
    }
    return text;
}

QString MeldRules::convertCardListToString(const CardList &cards)
{
    if (cards.isEmpty())
        return QString();
    QString text = cards.first()->getAsString();
    for (const ICard *c : cards) {
        if (c != cards.first())
            text += QLatin1Char(',') + c->getAsString();
    }
    return text;
}

QList<CardList> MeldRules::generateAllCombinations(const CardList &cards)
{
    QList<CardList> all;
    if (cards.size() > MAX_COMBINATION_CARDS) {
        Debug::print(QStringLiteral("generateAllCombinations: %1 cards, more than %2; no subsets listed")
                         .arg(cards.size())
                         .arg(MAX_COMBINATION_CARDS));
        return all;
    }
    all.reserve((qsizetype(1) << cards.size()) - 1);
    CardList prefix;
    // Depth first: each card in turn joins the prefix, is recorded, and the cards after
    // it extend it.
    auto recurse = [&](auto &self, qsizetype from) -> void {
        for (qsizetype i = from; i < cards.size(); ++i) {
            prefix.append(cards[i]);
            all.append(prefix);
            self(self, i + 1);
            prefix.removeLast();
        }
    };
    recurse(recurse, 0);
    return all;
}

// ---------------------------------------------------------------------------------
// Searches

namespace {

// The results of a search: cards in table order, flat, in buffers the thread keeps
// between searches (a search within a search, which no caller makes, gets its own).
struct Found
{
    int total;
    int begin; // into flat
    int size;
};

struct ResultBuffers
{
    std::vector<ICard *> flat;
    std::vector<Found> found;
    bool busy = false;
};

class ResultLease
{
public:
    ResultLease()
        : _b(shared().busy ? _own : shared())
    {
        _b.busy = true;
    }
    ~ResultLease()
    {
        _b.busy = false;
        _b.flat.clear();
        _b.found.clear();
        // The buffers of a very long listing are not kept.
        if (_b.flat.capacity() > KEEP_FLAT)
            std::vector<ICard *>().swap(_b.flat);
        if (_b.found.capacity() > KEEP_FLAT / 4)
            std::vector<Found>().swap(_b.found);
    }
    ResultLease(const ResultLease &) = delete;
    ResultLease &operator=(const ResultLease &) = delete;
    ResultBuffers &buffers() { return _b; }

private:
    static constexpr size_t KEEP_FLAT = 1 << 16;
    static ResultBuffers &shared()
    {
        thread_local ResultBuffers b;
        return b;
    }
    ResultBuffers _own;
    ResultBuffers &_b;
};

} // namespace

struct MeldRules::Search
{
    // Input. The callers refuse longer candidate lists before a search is made.
    static constexpr int MAX_CANDIDATES = std::max(MAX_SEARCH_CANDIDATES, MAX_EXTENSION_CANDIDATES);
    int nc = 0;
    std::array<CardInfo, MAX_CANDIDATES> candidates;
    int baseCount = 0;
    std::array<CardInfo, BUF> base;
    Shape baseShape = emptyShape(); // of the base, in its order
    bool extension = false; // results must beat baseTotal
    int baseTotal = 0;
    bool collectAll = false; // every result (else only the best)
    bool overflow = false;   // more than MAX_SEARCH_RESULTS results: search stopped
    // With collectAll: each result goes to the visitor in place of the buffers.
    MeldVisitor visitor = nullptr;
    void *context = nullptr;
    bool anyOrder = false; // the visitor takes the results in any order
    int collected = 0;

    // From each place on: per suit index, the numbers of the natural candidates; the
    // number of wild candidates; the candidates' points. Only the subset walk reads
    // them past place 0 (fillSuffixes() sets them); place 0 is read first for a search
    // with a base (fillFirstSuffix() sets it alone).
    std::array<std::array<quint32, 5>, MAX_CANDIDATES + 1> suffixNumbers;
    std::array<int, MAX_CANDIDATES + 1> suffixWilds;
    std::array<int, MAX_CANDIDATES + 1> suffixPoints;

    // Walk state.
    std::array<const CardInfo *, BUF> list;

    // Best result; bestFrom[k]: the place in the list of best[k] (below baseCount, a
    // card of the base).
    int bestTotal = 0;
    int bestCount = 0;
    std::array<ICard *, BUF> best;
    std::array<quint8, BUF> bestFrom;

    // Every result: cards in table order, flat.
    // Only a listing takes the buffers (listAll()).
    std::optional<ResultLease> lease;
    std::vector<ICard *> *flat = nullptr;
    std::vector<Found> *results = nullptr;

    // A search for every result, kept in the buffers.
    void listAll()
    {
        collectAll = true;
        lease.emplace();
        flat = &lease->buffers().flat;
        results = &lease->buffers().found;
    }

    CardReader read;

    Search(const MeldVariant &v, const CardList &cands)
        : read(v)
    {
        Q_ASSERT(cands.size() <= MAX_CANDIDATES);
        const int n = int(std::min<qsizetype>(cands.size(), MAX_CANDIDATES));
        nc = n;
        ICard *const *cards = cands.constData();
        for (int j = 0; j < n; ++j)
            read.into(candidates[size_t(j)], cards[j]);
    }

    // Place 0 of the suffixes alone: what all the candidates hold.
    void fillFirstSuffix()
    {
        std::array<quint32, 5> numbers = {0, 0, 0, 0, 0};
        int wilds = 0;
        for (int j = 0; j < nc; ++j) {
            const CardInfo &c = candidates[size_t(j)];
            if (!c.wild && c.number >= 0 && c.number <= 14)
                numbers[c.suitRank] |= quint32(1) << c.number;
            wilds += c.wild ? 1 : 0;
        }
        suffixNumbers[0] = numbers;
        suffixWilds[0] = wilds;
    }

    void fillSuffixes()
    {
        suffixNumbers[size_t(nc)] = {0, 0, 0, 0, 0};
        suffixWilds[size_t(nc)] = 0;
        suffixPoints[size_t(nc)] = 0;
        for (int j = nc - 1; j >= 0; --j) {
            const CardInfo &c = candidates[size_t(j)];
            suffixNumbers[size_t(j)] = suffixNumbers[size_t(j + 1)];
            if (!c.wild && c.number >= 0 && c.number <= 14)
                suffixNumbers[size_t(j)][c.suitRank] |= quint32(1) << c.number;
            suffixWilds[size_t(j)] = suffixWilds[size_t(j + 1)] + (c.wild ? 1 : 0);
            suffixPoints[size_t(j)] = suffixPoints[size_t(j + 1)] + c.points;
        }
    }

    // A search for the extensions of meld (its total read, so in table order), which
    // must beat that total.
    void extend(const CardList &meld, int total)
    {
        extension = true;
        baseTotal = total;
        const int n = int(meld.size());
        baseCount = n;
        ICard *const *cards = meld.constData();
        for (int i = 0; i < n; ++i) {
            CardInfo &c = base[size_t(i)];
            read.into(c, cards[i]);
            ::extend(baseShape, c, i);
            list[size_t(i)] = &c; // the walks' lists begin with the meld
        }
    }

    // The same for a meld too short for a canasta, whose total is its card points (what
    // calculateTotal() answers for it, leaving it as it is): read here with its cards.
    void extendShort(const CardList &meld)
    {
        Q_ASSERT(meld.size() < MIN_CANASTRA_SIZE);
        extend(meld, 0);
        baseTotal = baseShape.points;
    }
};

namespace {

// Numbers strictly inside the run's natural numbers that neither the list nor
// `remaining` holds: a run fills at most one, with a wild card (the list and the
// candidates left hold `wilds` of them).
inline bool gapsFillable(const Shape &s, quint32 remaining, int wilds)
{
    if (s.high() <= s.low() + 1)
        return true;
    const quint32 missing = insideOf(s.low(), s.high()) & ~s.numbers & ~remaining;
    return missing == 0 || ((missing & (missing - 1)) == 0 && wilds > 0);
}

// False when no list made of the n cards of shape s and any further candidates (whose
// natural numbers by suit index are `remaining`, and which hold `remainingWilds` wild
// cards) can be a meld. Every test is one that adding cards cannot undo.
inline bool mayGrowIntoMeld(const MeldVariant &v, const Shape &s, int n, const quint32 *remaining, int remainingWilds)
{
    if (n >= v.maxGameSize || s.three())
        return false;
    if (s.naturals == 0) {
        if (s.wilds > v.maxWilds)
            return v.allWildMelds && (s.jokers == 0 || s.jokers == s.wilds);
        return true;
    }
    if (s.wilds > v.maxWilds)
        return false;
    const bool sameRank = v.sameRankMelds && s.sameNumber() && s.wilds <= 1;
    const bool run = !s.mixedSuit() && !s.repeated() && s.aces <= 2
                     && gapsFillable(s, remaining[s.suitRank], s.wilds + remainingWilds);
    return sameRank || run;
}

// False only for a list of n cards of shape s that validate() refuses, by the first
// tests validate() makes: the searches validate the others. A list with a card outside
// the plain ones is always validated.
bool mayBeMeld(const MeldVariant &v, const Shape &s, int n)
{
    if (!s.plain() || (v.loneRedThree && n == 1))
        return true;
    if (n < MeldRules::MIN_GAME_SIZE || n > v.maxGameSize)
        return false;
    if (s.naturals == 0)
        return true;
    if (s.three() || s.wilds > v.maxWilds)
        return false;
    if (s.sameNumber() && s.wilds <= 1)
        return v.sameRankMelds;
    // A run: naturals of one suit, no number twice, at most one gap (one wild card
    // fills it), at most two aces.
    return !s.mixedSuit() && !s.repeated() && s.aces <= 2 && gapsFillable(s, 0, s.wilds);
}

// Most a meld of n cards with `points` card points can total.
int mostTotal(const MeldVariant &v, int n, int points)
{
    if (n < MeldRules::MIN_CANASTRA_SIZE)
        return points;
    if (v.royalBonuses && n == v.maxGameSize)
        return points + REAL_CANASTA;
    if (v.royalBonuses && n == v.maxGameSize - 1)
        return points + HALF_REAL_CANASTA;
    return points + CLEAN_CANASTA;
}

} // namespace

namespace {

thread_local bool directWalkOn = true;

// Whether the list of candidate places a comes before the list b in the order the
// subsets are walked depth first (each list before the lists it begins).
inline bool walkedBefore(quint64 a, quint64 b)
{
    const int d = std::countr_zero(a ^ b);
    if ((a >> d) & 1)
        return (b >> d) != 0;
    return (a >> d) == 0;
}

// The lists the callers hand over most: the cards of one suit, no number twice, one ace
// at most, every card plain (and any natural 3s where no meld takes one, which join no
// list but a lone red 3), up to six wild cards, and a meld (if any) of that suit that
// holds a natural card (at most two wild cards without one where the game has melds of
// wild cards alone). Every meld among them is a run; a run has no more gaps between its
// lowest and highest counted numbers than it has wild cards, and no more wild cards
// than a meld takes. So rather than walking the subsets one by one, this takes the lists
// straight from the candidates by number (the lowest and highest natural taken, and
// which one or two between them are left out, each a gap), keeps those classify() does
// not refuse (it reads only their numbers, wild cards and ace), puts them in the order
// the walk meets them and hands each to the visit the walk makes (or, where its shape
// already tells its total, straight to the visitor): the same melds are met in the same
// order with the same bounds, and every list left out is one the walk would have
// refused, or, for the best meld, one that cannot total the most. False, with nothing
// visited, for any other list (a second ace, say: the walk takes those as cheaply).
template <class Search, class Visit>
bool walkDirect(const MeldVariant &v, Search &s, std::array<Shape, BUF + 1> &shapes, std::array<quint64, BUF + 1> &places,
                Visit &visit)
{
    const int nc = s.nc;
    const int base = s.baseCount;
    const Shape &bs = shapes[size_t(base)];
    if (bs.flags & (MIXED_SUIT | REPEATED | THREE | NOT_PLAIN))
        return false;
    if (base > 0 && bs.naturals == 0)
        return false;
    // Naturals of another suit, or of a number the base holds, never join a base of two
    // numbers or more (such a list is of neither a group nor a run): they are left out.
    const bool runBase = base > 0 && !bs.sameNumber();
    char suit = base > 0 ? bs.suit : char(0);
    int wilds = 0; // wild candidates
    int aces = bs.aces;
    quint64 wildPlaces = 0;
    quint64 acePlaces = 0;
    quint32 numbers = 0; // of the natural candidates taken
    // What each natural candidate adds to the word of a list (see lists below): its
    // place, its points and one counted number; by number, read only at the numbers taken.
    constexpr int POINTS_AT = 32;
    constexpr int SIZE_AT = 48;
    std::array<quint64, 15> wordOf;
    // A natural 3 where no meld takes one is of no list of two cards or more: such 3s are
    // left out of the sets, and each red one is a list of its own where there is no meld
    // to extend (a lone red 3, which the walk visits at its place).
    quint64 redThreePlaces = 0;
    for (int j = 0; j < nc; ++j) {
        const CardInfo &c = s.candidates[size_t(j)];
        if (c.marks) {
            if (c.marks != THREE)
                return false;
            redThreePlaces |= c.red3 && base == 0 ? quint64(1) << j : 0;
            continue;
        }
        if (c.wild) {
            if (++wilds > 6)
                return false;
            wildPlaces |= quint64(1) << j;
            continue;
        }
        if (suit == 0)
            suit = c.suit;
        if (c.suit != suit || (c.bit & bs.numbers)) {
            if (runBase)
                continue;
            return false;
        }
        // One ace in all: the few lists with a second one the walk takes as cheaply.
        if (c.apart) {
            if (++aces > 1)
                return false;
            acePlaces |= quint64(1) << j;
            continue;
        }
        if (c.bit & numbers)
            return false;
        numbers |= c.bit;
        wordOf[size_t(std::countr_zero(c.bit))] =
            (quint64(1) << j) | quint64(c.points) << POINTS_AT | quint64(1) << SIZE_AT;
    }
    // The natural candidates by number, and what classify() reads of the base: its
    // counted numbers, its wild cards (the first, and whether one is of the suit).
    std::array<quint64, 15> natWord;
    std::array<qint8, 15> natNumber;
    int k = 0;
    for (quint32 r = numbers; r; r &= r - 1) {
        const int number = std::countr_zero(r);
        natNumber[size_t(k)] = qint8(number);
        natWord[size_t(k++)] = wordOf[size_t(number)];
    }
    // No number twice in the meld: each natural but its ace counts one.
    const int baseCounted = bs.naturals - bs.aces;
    const int baseLow = bs.numbers ? bs.low() : 99;
    const int baseHigh = bs.numbers ? bs.high() : -1;
    const CardInfo *baseLead = nullptr;
    bool baseOwn = false;
    for (int i = 0; i < base && bs.wilds > 0; ++i) {
        const CardInfo &c = s.base[size_t(i)];
        if (c.wild) {
            baseOwn = baseOwn || c.suit == suit;
            baseLead = baseLead ? baseLead : &c;
        }
    }

    // A list of more wild cards than a meld takes is refused, but for the melds of wild
    // cards alone where the game has them: without a meld to extend, the walk takes the
    // lists of three wild cards or more there.
    if (v.allWildMelds && base == 0 && wilds > 2)
        return false;
    const int maxWilds = std::min(v.maxWilds, 2);

    // The sets of natural candidates a list can take with the meld's naturals: their
    // places, and the lowest, highest and how many of the counted numbers the list then
    // has. A run has no more gaps among those than wild cards (at most maxWilds), so a
    // set is its lowest and highest natural taken and the one or two between them left
    // out (each a gap); the empty set first.
    // Each set as its word (its naturals' places, points and counted numbers, as in a
    // list's word) and, each in a table of its own, its lowest and highest counted
    // numbers, how many and its gaps.
    constexpr int MOST = 256;
    // A set with more gaps than there are wild cards in all is of no list.
    const int maxGaps = std::min(maxWilds, bs.wilds + wilds);
    std::array<quint64, MOST> setWord;
    std::array<qint8, MOST> setLow, setHigh, setCounted, setGaps;
    int setCount = 0;
    // Nor is a set too small for a meld with every wild card and the ace a list can add.
    const int minCounted = MeldRules::MIN_GAME_SIZE - base + baseCounted - std::max(0, std::min(wilds, maxWilds - bs.wilds))
                           - (acePlaces ? 1 : 0);
    auto addSet = [&](quint64 word, int low, int high, int counted) {
        if (counted < minCounted)
            return;
        if (setCount < MOST) {
            const size_t at = size_t(setCount);
            setWord[at] = word;
            setLow[at] = qint8(low);
            setHigh[at] = qint8(high);
            setCounted[at] = qint8(counted);
            setGaps[at] = qint8(high - low + 1 - counted);
        }
        ++setCount;
    };
    // (The meld's naturals count as well.)
    const quint64 meldWord = quint64(baseCounted) << SIZE_AT;
    if (bs.numbers == 0 || baseHigh - baseLow + 1 - baseCounted <= maxGaps)
        addSet(meldWord, baseLow, baseHigh, baseCounted);
    for (int i = 0; i < k; ++i) {
        const int low = std::min(baseLow, int(natNumber[size_t(i)]));
        quint64 word = meldWord;
        for (int j = i; j < k; ++j) {
            word += natWord[size_t(j)];
            const int high = std::max(baseHigh, int(natNumber[size_t(j)]));
            const int counted = baseCounted + (j - i + 1);
            const int spare = maxGaps - (high - low + 1 - counted);
            if (spare < 0) {
                // Past the meld's numbers, a higher natural only adds gaps.
                if (natNumber[size_t(j)] > baseHigh)
                    break;
                continue;
            }
            addSet(word, low, high, counted);
            for (int a = i + 1; a < j && spare >= 1; ++a) {
                const quint64 less = word - natWord[size_t(a)];
                addSet(less, low, high, counted - 1);
                for (int b = a + 1; b < j && spare >= 2; ++b)
                    addSet(less - natWord[size_t(b)], low, high, counted - 2);
            }
        }
    }
    if (setCount > MOST)
        return false;

    // The lists classify() finds a meld (or cannot tell, to be judged), as candidate
    // places: each set of naturals with each set of wild and ace candidates, read as
    // classify() reads it (its length, counted numbers, wild cards and aces); those it
    // refuses are not kept, nor those of two wild cards neither of the suit, which
    // validate() refuses (it holds both out of the run).
    // Each list as one word: its candidate places, and above them its card points, its
    // length, its wild cards, whether classify() tells it and, for a run of one wild card
    // it tells of a canasta's length, whether that card is the suit's own 2 standing for
    // the 2 (the canasta is then clean, see oneWildRunClean(): no number missing, none
    // below the 3, and an ace, if any, placed high after the K or low before the 2, never
    // after the wild card).
    constexpr int WILDS_AT = 56;
    constexpr quint64 OWN_TWO_LEADS = quint64(1) << 58;
    constexpr quint64 TOLD = quint64(1) << 63;
    constexpr quint64 PLACES = (quint64(1) << POINTS_AT) - 1;
    static_assert(Search::MAX_CANDIDATES <= POINTS_AT);
    std::array<quint64, MOST> lists;
    int count = 0;
    for (quint64 w = wildPlaces;; w = (w - 1) & wildPlaces) {
        int wildsTaken = bs.wilds;
        int wildPoints = 0;
        bool own = baseOwn;
        const CardInfo *lead = baseLead;
        for (quint64 r = w; r; r &= r - 1) {
            const CardInfo &c = s.candidates[size_t(std::countr_zero(r))];
            ++wildsTaken;
            wildPoints += c.points;
            own = own || c.suit == suit;
            lead = lead ? lead : &c;
        }
        // With and without the ace candidate (at most one ace in all).
        for (quint64 aceSet = acePlaces; wildsTaken <= maxWilds; aceSet = (aceSet - 1) & acePlaces) {
            const int acesTaken = bs.aces + int(aceSet != 0);
            const quint64 extra = w | aceSet;
            // Cards besides the naturals taken, and their points.
            const int fixed = base + (wildsTaken - bs.wilds) + (acesTaken - bs.aces) - baseCounted;
            const int fixedPoints =
                bs.points + wildPoints + (aceSet ? s.candidates[size_t(std::countr_zero(aceSet))].points : 0);
            // What these cards add to the word of a list.
            const quint64 head = (extra | quint64(fixedPoints) << POINTS_AT | quint64(fixed) << SIZE_AT)
                                 + (quint64(wildsTaken) << WILDS_AT);
            for (int m = 0; m < setCount; ++m) {
                const int counted = setCounted[size_t(m)];
                const int gaps = setGaps[size_t(m)];
                const int n = fixed + counted;
                if (n < MeldRules::MIN_GAME_SIZE || n > v.maxGameSize || gaps > wildsTaken)
                    continue;
                bool pass;
                if (counted == 0)
                    pass = true; // aces and wild cards only: for the judge
                else if (wildsTaken == 2) // (validate() refuses two held wild cards, ace or not)
                    pass = own && (acesTaken > 0 || setHigh[size_t(m)] - 2 - counted <= 1);
                else if (acesTaken == 0)
                    pass = true;
                else if (wildsTaken == 0 || gaps == 1)
                    pass = setHigh[size_t(m)] == 13;
                else
                    pass = (lead->number == 2 && setLow[size_t(m)] == 3)
                           || (v.jokerStandsForTwo && lead->jk && setLow[size_t(m)] == 3 && setHigh[size_t(m)] != 13)
                           || setHigh[size_t(m)] == 12 || setHigh[size_t(m)] == 13;
                if (!pass)
                    continue;
                // Whether classify() tells the list that passed (a meld then), or leaves it
                // to the judge: two wild cards and an ace, two aces (a meld's), or no
                // counted natural.
                const bool told = counted > 0 && acesTaken < 2 && !(wildsTaken == 2 && acesTaken > 0);
                const bool ownTwoLeads = n >= MeldRules::MIN_CANASTRA_SIZE && wildsTaken == 1 && setLow[size_t(m)] == 3
                                         && gaps == 0 && lead->number == 2 && lead->suit == suit;
                if (count == MOST)
                    return false;
                lists[size_t(count++)] =
                    (head + setWord[size_t(m)]) | (ownTwoLeads ? OWN_TWO_LEADS : 0) | (told ? TOLD : 0);
            }
            if (aceSet == 0)
                break;
        }
        if (w == 0)
            break;
    }
    for (quint64 r = redThreePlaces; r; r &= r - 1) {
        if (count == MOST)
            return false;
        const int j = std::countr_zero(r);
        lists[size_t(count++)] =
            (quint64(1) << j) | quint64(s.candidates[size_t(j)].points) << POINTS_AT | quint64(1) << SIZE_AT;
    }
    // The total of a meld classify() tells is its points, and a canasta's bonus: clean
    // without a wild card, dirty with two, and with one where a run's own 2 keeps it clean
    // (see OWN_TWO_LEADS). What visit() works out for such a meld.
    const auto toldTotal = [&v](quint64 word) INLINE_LAMBDA {
        int total = int((word >> POINTS_AT) & 0xffff);
        const int size = int((word >> SIZE_AT) & 0xff);
        if (size >= MeldRules::MIN_CANASTRA_SIZE) {
            const int wildsIn = int((word >> WILDS_AT) & 3);
            const bool clean = wildsIn == 0 || (wildsIn == 1 && v.cleanWithOwnTwo && (word & OWN_TWO_LEADS));
            total += bonusOf(v, size, clean);
        }
        return total;
    };
    // The list of candidate places taken made, its shape folded in, and visited.
    const auto visitList = [&](quint64 taken) INLINE_LAMBDA {
        Shape shape = bs;
        int n = base;
        for (quint64 r = taken; r; r &= r - 1) {
            const CardInfo &c = s.candidates[size_t(std::countr_zero(r))];
            s.list[size_t(n)] = &c;
            extend(shape, c, n);
            ++n;
        }
        shapes[size_t(n)] = shape;
        places[size_t(n)] = taken;
        visit(n);
    };
    const auto before = [](quint64 a, quint64 b) { return walkedBefore(a & PLACES, b & PLACES); };
    // A search for the best meld keeps the first list in walk order of the highest total
    // above the best so far (and the meld's): where classify() tells every list, that one
    // is found by totals alone, and only it is made and visited.
    if (!s.collectAll) {
        bool allTold = true;
        for (int m = 0; m < count && allTold; ++m)
            allTold = lists[size_t(m)] & TOLD;
        if (allTold) {
            int top = s.extension ? std::max(s.bestTotal, s.baseTotal) : s.bestTotal;
            int at = -1;
            for (int m = 0; m < count; ++m) {
                const int total = toldTotal(lists[size_t(m)]);
                if (total > top || (at >= 0 && total == top && before(lists[size_t(m)], lists[size_t(at)]))) {
                    top = total;
                    at = m;
                }
            }
            if (at >= 0)
                visitList(lists[size_t(at)] & PLACES);
            return true;
        }
    }
    // Else: a meld too short for a canasta that classify() tells totals its points, so the
    // best totals at least the most of those, and no list that cannot reach that many can
    // be the best (the first list of the highest total in walk order, above the meld's):
    // those are not visited.
    if (!s.collectAll && count > 1) {
        int floor = 0;
        for (int m = 0; m < count; ++m) {
            const quint64 word = lists[size_t(m)];
            const int points = int((word >> POINTS_AT) & 0xffff);
            if ((word & TOLD) && int((word >> SIZE_AT) & 0xff) < MeldRules::MIN_CANASTRA_SIZE)
                floor = std::max(floor, points);
        }
        int kept = 0;
        for (int m = 0; m < count; ++m) {
            const quint64 word = lists[size_t(m)];
            if (mostTotal(v, int((word >> SIZE_AT) & 0xff), int((word >> POINTS_AT) & 0xffff)) >= floor)
                lists[size_t(kept++)] = word;
        }
        count = kept;
    }
    // In walk order, each list then visited as the walk visits it (a visitor that takes
    // them in any order takes them as they were made: the same lists, visited alike).
    if (s.anyOrder) {
        // (no sort)
    } else if (count <= 16) {
        for (int i = 1; i < count; ++i) {
            const quint64 x = lists[size_t(i)];
            int j = i;
            for (; j > 0 && before(x, lists[size_t(j - 1)]); --j)
                lists[size_t(j)] = lists[size_t(j - 1)];
            lists[size_t(j)] = x;
        }
    } else {
        std::sort(lists.begin(), lists.begin() + count, before);
    }
    // (No visit overflows the search's bound: a walk's lists, MOST at most, are far fewer
    // than a search may find.)
    static_assert(MOST < MeldRules::MAX_SEARCH_RESULTS);
    for (int m = 0; m < count; ++m) {
        const quint64 word = lists[size_t(m)];
        const quint64 taken = word & PLACES;
        // A visitor needs no more of a meld classify() tells than its total (what visit()
        // does then; the bound it tests first, the most such a list can total, is above
        // the meld's wherever this total is). Nor does a search for the best meld, unless
        // the total beats the best so far.
        if (word & TOLD) {
            if (s.visitor) {
                const int total = toldTotal(word);
                if (s.extension && total <= s.baseTotal)
                    continue;
                // (No count to keep, see above.)
                s.visitor(s.context, taken, total);
                continue;
            }
            if (!s.collectAll) {
                const int total = toldTotal(word);
                if ((s.extension && total <= s.baseTotal) || total <= s.bestTotal)
                    continue;
            }
        }
        // The bound visit() tests first, read before the list is made.
        if (!s.collectAll || s.extension) {
            const int points = int((word >> POINTS_AT) & 0xffff);
            const int most = mostTotal(v, int((word >> SIZE_AT) & 0xff), points);
            if ((s.extension && most <= s.baseTotal) || (!s.collectAll && most <= s.bestTotal))
                continue;
        }
        visitList(taken);
    }
    return true;
}

} // namespace

void MeldRules::setDirectWalk(bool on)
{
    directWalkOn = on;
}

void MeldRules::setQuickReads(bool on)
{
    quickReadsOn = on;
}

void MeldRules::runSearch(Search &s) const
{
    const int nc = s.nc;
    // shapes[n]: the shape of the first n cards of the list; places[n]: the candidates
    // among them, as bits.
    // (The walks start from the base's shape: they read none of a shorter list. The
    // lists begin with the base's cards, which extend() put there.)
    std::array<Shape, BUF + 1> shapes;
    std::array<quint64, BUF + 1> places;
    shapes[size_t(s.baseCount)] = s.baseShape;
    places[size_t(s.baseCount)] = 0;
    if (s.baseCount > 0) {
        s.fillFirstSuffix();
        if (!mayGrowIntoMeld(_v, shapes[size_t(s.baseCount)], s.baseCount, s.suffixNumbers[0].data(), s.suffixWilds[0]))
            return;
    }

    Places order;
    Answer answer;
    auto visit = [&](int n) INLINE_LAMBDA {
        const Shape &shape = shapes[size_t(n)];
        // A list of plain cards is read from its shape where that tells (most lists the
        // robots hand over); any other list is validated.
        Quick quick = Quick::Unknown;
        AceAt ace = AceAt::None;
        if (shape.plain() && n >= MIN_GAME_SIZE) {
            quick = classify(_v, shape, n, s.list.data(), ace);
            if (quick == Quick::Refused)
                return;
        } else if (!mayBeMeld(_v, shape, n)) {
            return;
        }
        // Only a total above these counts: a list that cannot reach it is not validated.
        if (!s.collectAll || s.extension) {
            const int most = mostTotal(_v, n, shape.points);
            if ((s.extension && most <= s.baseTotal) || (!s.collectAll && most <= s.bestTotal))
                return;
        }
        int total = shape.points;
        bool ordered = false;
        if (quick == Quick::Valid) {
            if (n >= MIN_CANASTRA_SIZE) {
                // Only a lone wild card needs the order to tell clean from dirty (a run's is
                // read from its numbers).
                bool clean = shape.wilds == 0;
                if (shape.wilds == 1 && _v.cleanWithOwnTwo) {
                    if (!shape.sameNumber()) {
                        clean = oneWildRunClean(shape, *s.list[size_t(shape.firstWild)], ace);
                    } else {
                        plainOrder(s.list.data(), n, shape, ace, order);
                        ordered = true;
                        clean = plainClean(_v, shape, s.list.data(), order);
                    }
                }
                total += bonusOf(_v, n, clean);
            }
        } else {
            // The shape did not tell: no need to read it again.
            judge(_v, _memoHead, s.list.data(), n, answer, false);
            if (answer.verdict != Verdict::Valid)
                return;
            order = answer.order;
            ordered = true;
            total = answer.total;
        }
        if (s.extension && total <= s.baseTotal)
            return;
        if (s.collectAll) {
            if (s.collected >= MAX_SEARCH_RESULTS) {
                s.overflow = true;
                return;
            }
            ++s.collected;
            if (s.visitor) {
                s.visitor(s.context, places[size_t(n)], total);
                return;
            }
            if (!ordered)
                plainOrder(s.list.data(), n, shape, ace, order);
            const size_t at = s.flat->size();
            s.results->push_back({total, int(at), order.n});
            s.flat->resize(at + size_t(order.n));
            ICard **to = s.flat->data() + at;
            for (int k = 0; k < order.n; ++k)
                to[k] = s.list[order.at[size_t(k)]]->card;
        } else if (total > s.bestTotal) {
            if (!ordered)
                plainOrder(s.list.data(), n, shape, ace, order);
            s.bestTotal = total;
            s.bestCount = order.n;
            s.bestFrom = order.at;
            for (int k = 0; k < order.n; ++k)
                s.best[size_t(k)] = s.list[order.at[size_t(k)]]->card;
        }
    };
    // Candidate c at place n of the list (bit: its place among the candidates), its shape
    // folded in; false where the list can be no meld. Naturals of more than one number
    // that are also of more than one suit, repeat a number or hold three aces apart make
    // neither a group nor a run, and no card added mends that; with only plain cards
    // such a list is not validated.
    const auto place = [&](const CardInfo &c, int n, quint64 bit) {
        s.list[size_t(n)] = &c;
        Shape &shape = shapes[size_t(n + 1)];
        shape = shapes[size_t(n)];
        extend(shape, c, n);
        if ((shape.flags & (MIXED_NUMBER | NOT_PLAIN)) == MIXED_NUMBER
            && ((shape.flags & (MIXED_SUIT | REPEATED)) || shape.aces > 2))
            return false;
        places[size_t(n + 1)] = places[size_t(n)] | bit;
        return true;
    };
    // The walk's bound on a list of up to most cards totalling points so far: nothing it
    // leads to can beat the best meld found (or, for an extension, the meld itself).
    const auto beaten = [&](int most, int points) {
        return !s.collectAll && mostTotal(_v, std::min(_v.maxGameSize, most), points)
                                    <= std::max(s.bestTotal, s.extension ? s.baseTotal : 0);
    };
    // The walk's test whether the first listed cards can still grow into a meld with the
    // candidates from from on (their natural numbers by suit index, their wild cards).
    const auto grows = [&](int listed, int from) {
        std::array<quint32, 5> rest = {0, 0, 0, 0, 0};
        int wilds = 0;
        for (int k = from; k < nc; ++k) {
            const CardInfo &c = s.candidates[size_t(k)];
            if (!c.wild && c.number >= 0 && c.number <= 14)
                rest[c.suitRank] |= quint32(1) << c.number;
            wilds += c.wild ? 1 : 0;
        }
        return mayGrowIntoMeld(_v, shapes[size_t(listed)], listed, rest.data(), wilds);
    };
    // An extension of a meld of two cards or more by one candidate (a call the robots
    // make most): its one list, the meld and the candidate, taken as the subset walk
    // below takes it, without the walk's tables or the direct walk's sets.
    if (nc == 1 && s.baseCount >= 2 && s.baseCount < _v.maxGameSize) {
        const int n = s.baseCount;
        const CardInfo &c = s.candidates[0];
        if (beaten(n + 1, shapes[size_t(n)].points + c.points))
            return;
        if (place(c, n, 1))
            visit(n + 1);
        return;
    }
    // The same for two candidates: the walk's three lists (the first candidate, both, the
    // second), with the walk's bounds and its test whether the first can still grow.
    if (nc == 2 && s.baseCount >= 2 && s.baseCount < _v.maxGameSize) {
        const int n = s.baseCount;
        const CardInfo &c0 = s.candidates[0];
        const CardInfo &c1 = s.candidates[1];
        if (beaten(n + 2, shapes[size_t(n)].points + c0.points + c1.points))
            return;
        if (place(c0, n, 1)) {
            visit(n + 1);
            // (grows(n + 1, 1), read for the one candidate left without its loop: the
            // robots ask this list most.)
            std::array<quint32, 5> rest = {0, 0, 0, 0, 0};
            if (!c1.wild && c1.number >= 0 && c1.number <= 14)
                rest[c1.suitRank] = quint32(1) << c1.number;
            if (!s.overflow && mayGrowIntoMeld(_v, shapes[size_t(n + 1)], n + 1, rest.data(), c1.wild ? 1 : 0)
                && !beaten(n + 2, shapes[size_t(n + 1)].points + c1.points) && place(c1, n + 1, 2))
                visit(n + 2);
        }
        if (s.overflow || beaten(n + 1, shapes[size_t(n)].points + c1.points))
            return;
        if (place(c1, n, 2))
            visit(n + 1);
        return;
    }
    // Three candidates without a meld: the walk meets the lists that begin with the first
    // candidate, the first two and all three, the only one of them of a meld's length, with
    // its bounds and its tests whether the list can still grow; where a lone red 3 is a
    // meld, then each other candidate alone too. Of the lists of one or two cards it
    // visits only a lone red 3 can be a meld: the others are not visited here.
    if (nc == 3 && s.baseCount == 0) {
        const bool red = _v.loneRedThree;
        const CardInfo *c = s.candidates.data();
        if (beaten(3, c[0].points + c[1].points + c[2].points))
            return;
        if (place(c[0], 0, 1)) {
            if (red && c[0].red3)
                visit(1);
            if (!s.overflow && grows(1, 1) && !beaten(3, shapes[1].points + c[1].points + c[2].points)
                && place(c[1], 1, 2) && grows(2, 2) && !beaten(3, shapes[2].points + c[2].points) && place(c[2], 2, 4))
                visit(3);
        }
        if (!red)
            return;
        if (s.overflow || beaten(2, c[1].points + c[2].points))
            return;
        if (place(c[1], 0, 2) && c[1].red3)
            visit(1);
        if (s.overflow || beaten(1, c[2].points))
            return;
        if (place(c[2], 0, 4) && c[2].red3)
            visit(1);
        return;
    }
    // Two candidates or fewer (with a meld of fewer than two cards here) are walked for
    // less than the direct walk's set-up costs: three lists at most.
    const bool tiny = nc <= 2;
    if (directWalkOn && !tiny && walkDirect(_v, s, shapes, places, visit))
        return;
    s.fillSuffixes();
    // A search for the best meld only needs the lists that can total more than the best
    // so far (and than the base): the candidates from place j on add at most their points
    // and nc - j cards, so once the lists through candidate j cannot pass it, neither can
    // those through any later candidate.
    const bool bounded = !s.collectAll;
    // Lists through candidate j hold at most n + nc - j cards: too few for a meld (but a
    // lone red 3) from some j on.
    const int fewest = _v.loneRedThree ? 1 : MIN_GAME_SIZE;
    auto dfs = [&](auto &self, int from, int n) -> void {
        const int last = std::min(nc, n + nc + 1 - (n == 0 ? fewest : MIN_GAME_SIZE));
        for (int j = from; j < last && !s.overflow; ++j) {
            if (bounded) {
                const int floor = std::max(s.bestTotal, s.extension ? s.baseTotal : 0);
                const int most = std::min(_v.maxGameSize, n + nc - j);
                if (mostTotal(_v, most, shapes[size_t(n)].points + s.suffixPoints[size_t(j)]) <= floor)
                    return;
            }
            const CardInfo &c = s.candidates[size_t(j)];
            if (!place(c, n, quint64(1) << j))
                continue;
            const Shape &shape = shapes[size_t(n + 1)];
            // A list of one or two plain cards is a meld only as a lone red 3.
            if (n + 1 >= MIN_GAME_SIZE || !shape.plain() || (_v.loneRedThree && n == 0 && c.red3))
                visit(n + 1);
            // The last candidate has none after it to extend the list with.
            if (j + 1 < nc
                && mayGrowIntoMeld(_v, shape, n + 1, s.suffixNumbers[size_t(j + 1)].data(), s.suffixWilds[size_t(j + 1)]))
                self(self, j + 1, n + 1);
        }
    };
    if (s.baseCount < _v.maxGameSize)
        dfs(dfs, 0, s.baseCount);
}

namespace {

void logTooMany(const char *what, const CardList &candidates, int limit)
{
    Debug::print(QStringLiteral("%1: %2 candidates, more than %3; nothing searched")
                     .arg(QLatin1String(what))
                     .arg(candidates.size())
                     .arg(limit));
}

inline bool tooManyCandidates(const char *what, const CardList &candidates, int limit = MeldRules::MAX_SEARCH_CANDIDATES)
{
    if (candidates.size() <= limit)
        return false;
    logTooMany(what, candidates, limit);
    return true;
}

// An extension of a whole meld holds that meld's cards, which bound what can join it:
// such a search may take more candidates.
int extensionLimit(const CardList &meld)
{
    return meld.size() >= MeldRules::MIN_GAME_SIZE ? MeldRules::MAX_EXTENSION_CANDIDATES
                                                   : MeldRules::MAX_SEARCH_CANDIDATES;
}

// A listing that passed MAX_SEARCH_RESULTS answers nothing, and says so.
void logOverflow(const char *what)
{
    Debug::print(QStringLiteral("%1: more than %2 melds; none listed")
                     .arg(QLatin1String(what))
                     .arg(MeldRules::MAX_SEARCH_RESULTS));
}

// The results by total, highest first; equal totals keep the order they were found in.
QList<CardList> sortedResults(const char *what, bool overflow, const std::vector<ICard *> &flat,
                              std::vector<Found> &results)
{
    if (overflow) {
        logOverflow(what);
        return {};
    }
    if (results.empty())
        return {};
    const auto higher = [](const Found &a, const Found &b) {
        return a.total > b.total;
    };
    if (results.size() <= 32) {
        // Insertion sort: stable, and no buffer for a handful of results.
        for (size_t i = 1; i < results.size(); ++i) {
            const Found x = results[i];
            size_t k = i;
            for (; k > 0 && higher(x, results[k - 1]); --k)
                results[k] = results[k - 1];
            results[k] = x;
        }
    } else {
        std::stable_sort(results.begin(), results.end(), higher);
    }
    // Empty lists first, each then filled in place.
    QList<CardList> out(qsizetype(results.size()));
    CardList *to = out.data();
    for (const auto &r : results)
        *to++ = CardList(flat.begin() + r.begin, flat.begin() + r.begin + r.size);
    return out;
}

} // namespace

CardList MeldRules::createBestGame(const CardList &candidates) const
{
    if (tooManyCandidates("createBestGame", candidates))
        return {};
    Search s(_v, candidates);
    runSearch(s);
    return CardList(s.best.begin(), s.best.begin() + s.bestCount);
}

CardList MeldRules::createBestGame2(CardList &meld, const CardList &candidates) const
{
    if (tooManyCandidates("createBestGame2", candidates, extensionLimit(meld)))
        return {};
    // A meld too short for a canasta totals its points, which the search sums as it reads
    // the meld: only a longer one is scored first (and so put in table order).
    const bool scored = meld.size() >= MIN_CANASTRA_SIZE;
    const int baseTotal = scored ? calculateTotal(meld) : 0;
    if (meld.size() >= _v.maxGameSize)
        return {};
    Search s(_v, candidates);
    if (scored)
        s.extend(meld, baseTotal);
    else
        s.extendShort(meld);
    runSearch(s);
    // The best list less the meld's cards, each taken out once where it first stands:
    // the candidates' places, unless a candidate is also a card of the meld (then taken
    // out by card, as it may stand before the meld's own).
    bool shared = false;
    for (int k = 0; k < s.bestCount && !shared; ++k)
        shared = s.bestFrom[size_t(k)] >= s.baseCount && meld.contains(s.best[size_t(k)]);
    if (shared) {
        CardList added(s.best.begin(), s.best.begin() + s.bestCount);
        for (ICard *own : std::as_const(meld)) {
            const qsizetype at = added.indexOf(own);
            if (at >= 0)
                added.removeAt(at);
        }
        return added;
    }
    // Gathered first, then made into a list of that size.
    std::array<ICard *, BUF> added;
    int n = 0;
    for (int k = 0; k < s.bestCount; ++k) {
        added[size_t(n)] = s.best[size_t(k)];
        n += s.bestFrom[size_t(k)] >= s.baseCount ? 1 : 0;
    }
    if (n == 0)
        return {};
    return CardList(added.begin(), added.begin() + n);
}

QList<CardList> MeldRules::getBestPossibilities(const CardList &candidates) const
{
    if (tooManyCandidates("getBestPossibilities", candidates))
        return {};
    Search s(_v, candidates);
    s.listAll();
    runSearch(s);
    return sortedResults("getBestPossibilities", s.overflow, *s.flat, *s.results);
}

QList<CardList> MeldRules::getBestPossibilities2(CardList &meld, const CardList &candidates) const
{
    if (tooManyCandidates("getBestPossibilities2", candidates, extensionLimit(meld)))
        return {};
    const bool scored = meld.size() >= MIN_CANASTRA_SIZE; // (see createBestGame2())
    const int baseTotal = scored ? calculateTotal(meld) : 0;
    if (meld.size() >= _v.maxGameSize)
        return {};
    Search s(_v, candidates);
    s.listAll();
    if (scored)
        s.extend(meld, baseTotal);
    else
        s.extendShort(meld);
    runSearch(s);
    return sortedResults("getBestPossibilities2", s.overflow, *s.flat, *s.results);
}

bool MeldRules::visitBestPossibilities(CardList &meld, const CardList &candidates, MeldVisitor visit, void *context) const
{
    return visitMelds(meld, candidates, visit, context, false);
}

bool MeldRules::visitBestPossibilitiesInAnyOrder(CardList &meld, const CardList &candidates, MeldVisitor visit,
                                                 void *context) const
{
    return visitMelds(meld, candidates, visit, context, true);
}

bool MeldRules::visitBestPossibilitiesInAnyOrder(CardList &meld, int meldTotal, const CardList &candidates,
                                                 MeldVisitor visit, void *context) const
{
    return visitMelds(meld, candidates, visit, context, true, &meldTotal);
}

bool MeldRules::visitMelds(CardList &meld, const CardList &candidates, MeldVisitor visit, void *context,
                           bool anyOrder, const int *meldTotal) const
{
    const bool alone = meld.isEmpty();
    const char *what = alone ? "getBestPossibilities" : "getBestPossibilities2";
    if (tooManyCandidates(what, candidates, alone ? MAX_SEARCH_CANDIDATES : extensionLimit(meld)))
        return false;
    const bool scored = meld.size() >= MIN_CANASTRA_SIZE; // (see createBestGame2())
    // (A total the caller worked out stands for the same call again: a meld's total
    // does not depend on its order, and the list is in table order already.)
    const int baseTotal = !scored ? 0 : meldTotal ? *meldTotal : calculateTotal(meld);
    if (!alone && meld.size() >= _v.maxGameSize)
        return true;
    Search s(_v, candidates);
    s.collectAll = true;
    s.visitor = visit;
    s.context = context;
    s.anyOrder = anyOrder;
    if (scored)
        s.extend(meld, baseTotal);
    else if (!alone)
        s.extendShort(meld);
    runSearch(s);
    if (s.overflow) {
        logOverflow(what);
        return false;
    }
    return true;
}

bool MeldRules::verifyEligibleCardCardsInAllGames(const QList<CardList> &games, ICard *card) const
{
    const CardList one{card};
    for (const CardList &game : games) {
        CardList copy = game;
        const QList<CardList> better = getBestPossibilities2(copy, one);
        for (const CardList &b : better) {
            if (b.contains(card))
                return true;
        }
    }
    return false;
}

bool MeldRules::hasAnyCanasta(const QList<CardList> &games, const CardList &unselectedCards) const
{
    for (const CardList &game : games) {
        CardList copy = game;
        if (isCanasta(copy))
            return true;
    }
    for (ICard *card : unselectedCards) {
        for (const CardList &game : games) {
            CardList copy = game;
            copy.append(card);
            if (isCanasta(copy))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------
// Filters and sorts

namespace {

// The letter the filters compare with, or 0 when the suit text is not one Latin-1
// letter (those compare texts).
char filterLetter(const QString &suit)
{
    return suit.size() == 1 ? suit.at(0).toLatin1() : char(0);
}

// The values a filter has taken: values of the grammar as bits of their keys, any other
// value text as itself (never equal to a value of the grammar).
struct TakenValues
{
    quint32 keys = 0;
    QStringList others;

    // Whether the card's value was taken before; takes it when take is set.
    bool contains(const ICard *c, quint8 &key, QString &other) const
    {
        const ICard::Facts *f = c->facts();
        if (f) {
            key = f->valueKey;
        } else {
            other = c->getCardValue();
            key = ICard::valueKeyOf(other);
        }
        if (key != 0)
            return keys & (quint32(1) << key);
        if (f)
            other = c->getCardValue();
        return others.contains(other);
    }
    void insert(quint8 key, const QString &other)
    {
        if (key != 0)
            keys |= quint32(1) << key;
        else if (!others.contains(other))
            others.append(other);
    }
};

// The cards of the suit letter, the first of each value; with secondWild, a second wild
// card of the suit too. 0 matches no card.
CardList firstOfValue(const CardList &cards, char suit, bool secondWild)
{
    CardList out;
    if (suit == 0)
        return out;
    out.reserve(cards.size());
    TakenValues taken;
    int wildsTaken = 0;
    quint8 key = 0;
    QString other;
    for (ICard *c : cards) {
        if (letterOf(c) != suit)
            continue;
        const bool wild = secondWild && wildOf(c);
        if (!taken.contains(c, key, other) || (wild && wildsTaken <= 1)) {
            out.append(c);
            taken.insert(key, other);
            wildsTaken += wild ? 1 : 0;
        }
    }
    return out;
}

} // namespace

CardList MeldRules::jokersFromCardList(const CardList &cards)
{
    CardList wilds;
    for (ICard *c : cards) {
        if (wildOf(c)) {
            if (wilds.isEmpty())
                wilds.reserve(cards.size());
            wilds.append(c);
        }
    }
    // Nothing to sort in a list of one (and begin() would give an empty list a block).
    if (wilds.size() > 1)
        std::stable_sort(wilds.begin(), wilds.end(),
                         [](const ICard *a, const ICard *b) { return numberOf(b) - numberOf(a) < 0; });
    return wilds;
}

CardList MeldRules::cardsByNipe(const CardList &cards, const QString &suit)
{
    if (const char letter = filterLetter(suit))
        return cardsByNipe(cards, letter);
    CardList out;
    for (ICard *c : cards) {
        if (c->getSuit() == suit)
            out.append(c);
    }
    return out;
}

CardList MeldRules::cardsByNipe(const CardList &cards, char suit)
{
    CardList out;
    if (suit == 0)
        return out;
    out.reserve(cards.size());
    for (ICard *c : cards) {
        if (letterOf(c) == suit)
            out.append(c);
    }
    return out;
}

CardList MeldRules::cardsByNipeWithSecondWild(const CardList &cards, const QString &suit)
{
    if (const char letter = filterLetter(suit))
        return cardsByNipeWithSecondWild(cards, letter);
    CardList out;
    QSet<QString> taken;
    int wildsTaken = 0;
    for (ICard *c : cards) {
        if (c->getSuit() != suit)
            continue;
        const QString value = c->getCardValue();
        const bool wild = c->isJoker();
        if (!taken.contains(value) || (wild && wildsTaken <= 1)) {
            out.append(c);
            taken.insert(value);
            wildsTaken += wild ? 1 : 0;
        }
    }
    return out;
}

CardList MeldRules::cardsByNipeWithSecondWild(const CardList &cards, char suit)
{
    return firstOfValue(cards, suit, true);
}

CardList MeldRules::cardsByNipeFirstOfValue(const CardList &cards, const QString &suit)
{
    if (const char letter = filterLetter(suit))
        return cardsByNipeFirstOfValue(cards, letter);
    CardList out;
    QSet<QString> taken;
    for (ICard *c : cards) {
        if (c->getSuit() != suit)
            continue;
        const QString value = c->getCardValue();
        if (!taken.contains(value)) {
            out.append(c);
            taken.insert(value);
        }
    }
    return out;
}

CardList MeldRules::cardsByNipeFirstOfValue(const CardList &cards, char suit)
{
    return firstOfValue(cards, suit, false);
}

bool MeldRules::hasJokers(const CardList &cards)
{
    return std::any_of(cards.begin(), cards.end(), [](const ICard *c) { return wildOf(c); });
}

bool MeldRules::isRed3(const CardList &cards)
{
    return cards.size() == 1 && cards.first()->isRed3();
}

int MeldRules::getRelativeDistance(CardList &meld1, CardList &meld2) const
{
    if (verify(meld1) != Verdict::Valid)
        return -4;
    if (verify(meld2) != Verdict::Valid)
        return -4;
    auto acesBothEnds = [](const CardList &m) { return m.first()->isAce() && m.last()->isAce(); };
    if (acesBothEnds(meld1) || acesBothEnds(meld2))
        return -3;
    auto range = [](const CardList &m) {
        int low = m.first()->getCardNumberValue();
        int high = m.last()->getCardNumberValue();
        if (m.first()->isJoker())
            low = m.at(1)->getCardNumberValue() - 1;
        else if (m.first()->isAce())
            low = 1;
        if (m.last()->isJoker())
            high = m.at(m.size() - 2)->getCardNumberValue() + 1;
        return std::pair<int, int>(low, high);
    };
    const auto [low1, high1] = range(meld1);
    const auto [low2, high2] = range(meld2);
    if ((low1 >= low2 && high1 <= high2) || (low2 >= low1 && high2 <= high1))
        return -2;
    if ((low1 <= low2 && low2 <= high1) || (low2 <= low1 && low1 <= high2))
        return -1;
    if (high1 < low2)
        return low2 - high1 - 1;
    return low1 - high2 - 1;
}

void MeldRules::sortByScore2(QList<CardList> &cardGames) const
{
    sortByKey(cardGames, [this](CardList &cards) { return calculateTotal(cards); });
}
