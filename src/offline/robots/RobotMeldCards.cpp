#include "offline/robots/RobotMeldCards.h"

#include "offline/robots/RobotMemo.h"

#include <algorithm>
#include <QVarLengthArray>
#include <cstring>
#include <vector>

bool RobotMeldCards::mayLeaveAtMostOne(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds)
{
    if (cards.size() <= 1)
        return true;
    // The suit letters and the numbers a side meld's addition may take.
    quint32 suits = 0; // bit of a letter's place in "PCEO"
    quint64 numbers = 0;
    const auto suitBit = [](char letter) -> quint32 { return (quint32(1) << RobotCards::suitPlace(letter)) & 15; };
    for (const auto &m : melds) {
        for (const ICard *c : std::as_const(m->cards())) {
            const ICard::Facts f = RobotCards::factsOf(c);
            if (f.wild)
                continue;
            const quint32 bit = suitBit(f.suit);
            const int number = f.number;
            // A suit or a number read otherwise: no bound.
            if (!bit || number < 0 || number > 63)
                return true;
            suits |= bit;
            numbers |= quint64(1) << number;
            break;
        }
    }
    int kept = 0;
    for (const ICard *c : cards) {
        const ICard::Facts f = RobotCards::factsOf(c);
        if (f.wild)
            continue;
        const quint32 bit = suitBit(f.suit);
        const int number = f.number;
        if (!bit || (suits & bit) || number < 0 || number > 63 || ((numbers >> number) & 1))
            continue;
        if (++kept > 1)
            return false;
    }
    return true;
}

namespace {

// What nothingJoinsRun() reads of a base: the suit place of its natural cards and the
// numbers a candidate must lie within to join (none: no bound).
struct RunWindow
{
    int suit = -1;
    int from = 0, to = 0;
};

RunWindow runWindowOf(const CardList &base)
{
    RunWindow none;
    int suit = -1;
    int low = 15, high = -1, wilds = 0, naturals = 0;
    quint32 numbers = 0;
    for (const ICard *c : base) {
        const ICard::Facts *f = c->facts();
        if (!f)
            return none;
        if (f->wild || f->jokerCard) {
            ++wilds;
            continue;
        }
        // An ace may stand at either end; numbers read otherwise: no bound.
        if (f->ace || f->number < 3 || f->number > 13 || f->suitRank > 3)
            return none;
        if (suit < 0)
            suit = f->suitRank;
        else if (suit != f->suitRank)
            return none;
        const quint32 bit = quint32(1) << f->number;
        if (numbers & bit)
            return none;
        numbers |= bit;
        ++naturals;
        low = std::min(low, f->number);
        high = std::max(high, f->number);
    }
    if (naturals < 2)
        return none;
    return RunWindow{suit, low - 1 - wilds, high + 1 + wilds};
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
constexpr size_t HELD_WINDOWS = 32;

const RunWindow &heldWindowOf(const CardList &base)
{
    thread_local HeldWindow held[HELD_WINDOWS];
    const quintptr at = quintptr(base.constData());
    HeldWindow &h = held[((at >> 4) ^ (at >> 12) ^ quintptr(base.size())) % HELD_WINDOWS];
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
        if (f->ace) {
            if (w.from <= 1 || w.to >= 14)
                return false;
            continue;
        }
        if (f->number < 1 || f->number > 14 || (f->number >= w.from && f->number <= w.to))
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

void RobotMeldCards::suitCards(const CardList &cards, char suit, Keep keep, CardList &out)
{
    RobotCards::filterInto(cards, suit, keep, out);
}

void RobotMeldCards::suitCardsOfEach(const CardList &cards, Keep keep, CardList (&out)[4])
{
    thread_local SuitSplit split;
    splitSuits(cards, keep, split);
    for (int s = 0; s < 4; ++s) {
        const std::span<ICard *const> list = split.of(s);
        out[s].resize(qsizetype(list.size()));
        if (!list.empty())
            std::memcpy(out[s].data(), list.data(), list.size() * sizeof(ICard *));
    }
}

namespace {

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
    ICard::Facts read;
    for (ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        if (!f) {
            read = ICard::readFacts(*c);
            f = &read;
        }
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
    for (int s = 0; s < 4; ++s) {
        if ((unread >> s) & 1) {
            // A suit with a card of no deck value: read by its filter (a part of the
            // cards, so within the suit's room).
            CardList list;
            suitCards(cards, letters[s], keep, list);
            n[s] = std::min(list.size(), size);
            std::copy(list.cbegin(), list.cbegin() + n[s], to[s]);
        }
        out._n[s] = n[s];
    }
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
