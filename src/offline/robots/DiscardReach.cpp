#include "offline/robots/DiscardReach.h"

#include <array>
#include <bit>

#include "rules/MeldVariant.h"

namespace {

// Places 1 (a low ace) to 14 (a high ace).
constexpr quint16 PLACES = 0x7ffe;

// What a face tells: a natural card's places and suit, or a 2's suit, or a wild card.
// Suit places: "P" 0, "C" 1, "E" 2, "O" 3.
struct FaceRead
{
    quint16 places = 0;  // a natural card's: bit n for number n, both ends for an ace
    quint16 number = 0;  // a natural card's: bit n for number n
    quint8 natural = 0;  // a natural card's suit place as a bit
    quint8 two = 0;      // a 2's suit place as a bit
    quint8 wild = 0;     // 1 for a wild card
    quint8 odd = 1;      // 1 for a face of no card read here
};

// The faces as RobotCards::faceOf writes them: 1 + suit place * 16 + number.
constexpr std::array<FaceRead, 256> faceTable()
{
    std::array<FaceRead, 256> t{};
    for (int face = 1; face < 256; ++face) {
        FaceRead &r = t[size_t(face)];
        const int suit = (face - 1) >> 4;
        const int number = (face - 1) & 15;
        if (suit > 4)
            continue;
        if (suit == 4) {
            if (number == 1 || number == 11) { // the joker card (offline, shown)
                r.wild = 1;
                r.odd = 0;
            }
        } else if (number == 2) {
            r.two = quint8(1u << suit);
            r.wild = 1;
            r.odd = 0;
        } else if (number >= 3 && number <= 14) {
            r.places = quint16((1u << number) | (number == 14 ? 2u : 0u));
            r.number = quint16(1u << number);
            r.natural = quint8(1u << suit);
            r.odd = 0;
        }
    }
    return t;
}
constexpr std::array<FaceRead, 256> FACES = faceTable();

const FaceRead &readOf(char face)
{
    return FACES[quint8(face)];
}

// The same facts a face a word, for the loops that gather them over a meld: places in
// bits 0 to 15, number 16 to 31, natural 32 to 39, two 40 to 47, wild 48 to 55, odd 56
// to 63 (the fields gathered by or are gathered from the word in one step).
constexpr std::array<quint64, 256> wordTable()
{
    std::array<quint64, 256> t{};
    for (size_t face = 0; face < 256; ++face) {
        const FaceRead &f = FACES[face];
        t[face] = quint64(f.places) | quint64(f.number) << 16 | quint64(f.natural) << 32 | quint64(f.two) << 40
                  | quint64(f.wild) << 48 | quint64(f.odd) << 56;
    }
    return t;
}
constexpr std::array<quint64, 256> WORDS = wordTable();

} // namespace

void DiscardReach::read(const MeldVariant &v, std::string_view faces, List &out)
{
    out.plain = false;
    const int n = int(faces.size());
    if (n > MOST) {
        out.all = ~quint64(0);
        return;
    }
    out.all = (quint64(1) << n) - 1;
    quint32 suits = 0, cover = 0, twos = 0;
    quint64 wild = 0;
    quint64 twoOf[4] = {0, 0, 0, 0};
    bool odd = false;
    for (int k = 0; k < n; ++k) {
        const FaceRead &f = readOf(faces[size_t(k)]);
        wild |= quint64(f.wild) << k;
        if (f.two)
            twoOf[std::countr_zero(quint32(f.two))] |= quint64(1) << k;
        odd |= (f.odd | (cover & f.places)) != 0; // a number twice, too
        cover |= f.places;
        suits |= f.natural;
        twos |= f.two;
        if (f.number)
            out.at[std::countr_zero(quint32(f.number))] = quint8(k);
    }
    if (odd || (suits & (suits - 1)))
        return; // not a suit list of the plain kind: every card is kept
    out.suit = suits ? quint8(std::countr_zero(suits)) : quint8(4);
    out.twos = quint8(twos);
    out.wild = wild;
    std::copy(twoOf, twoOf + 4, out.twoOf);
    out.maxWilds = v.maxWilds;
    out.allWildMelds = v.allWildMelds;
    out.cover = quint16(cover);
    // A lone red 3 is a meld of its own.
    out.kept = v.loneRedThree ? quint16(cover & (1u << 3)) : quint16(0);
    out.plain = true;
}

[[gnu::always_inline]] inline quint64 DiscardReach::keptOf(const List &list, quint16 reach)
{
    // The places of the cards left out: each natural card's one place, an ace's two.
    const quint32 out = list.cover & ~reach & ~list.kept;
    quint32 drop = out & ~quint32(0x4002);
    if ((out & 0x4002) == 0x4002)
        drop |= 1u << 14;
    quint64 keep = list.all;
    for (; drop; drop &= drop - 1)
        keep &= ~(quint64(1) << list.at[std::countr_zero(drop)]);
    return keep;
}

quint64 DiscardReach::alone(const List &list)
{
    if (!list.plain)
        return list.all;
    // Where the game has no melds of wild cards only, every meld holds a natural card.
    if (list.suit >= 4)
        return list.allWildMelds ? list.all : 0;
    const quint16 cover = list.cover | ((list.twos >> list.suit) & 1 ? 4 : 0);
    const quint32 gaps = ~cover & PLACES;
    // A meld of three or more cards holds three places in a row, with at most one gap:
    // a row starting at place p has two when gaps stand at p and p + 1, p + 1 and
    // p + 2, or p and p + 2.
    const quint32 pairs = gaps & (gaps >> 1);
    const quint32 rows = ~(pairs | (pairs >> 1) | (gaps & (gaps >> 2))) & 0x1ffe; // rows from 1 to 12
    const quint64 keep = keptOf(list, quint16(rows | (rows << 1) | (rows << 2)));
    return list.allWildMelds || (keep & ~list.wild) ? keep : 0;
}

quint64 DiscardReach::extending(const List &list, std::string_view meld)
{
    if (!list.plain)
        return list.all;
    quint32 numbers = 0;
    quint32 again = 0; // the numbers held twice
    quint64 any = 0;   // the faces' words, or'ed
    int wilds = 0;
    for (const char face : meld) {
        const quint64 w = WORDS[quint8(face)];
        const quint32 number = quint32(w >> 16) & 0xffffu;
        again |= numbers & number;
        numbers |= number;
        any |= w;
        wilds += int(w >> 48) & 0xff;
    }
    const quint32 at = quint32(any) & 0xffffu; // the places of the meld's natural cards
    const quint32 suits = quint32(any >> 32) & 0xffu, ownTwos = quint32(any >> 40) & 0xffu;
    const quint32 odd = quint32(any >> 56) & 0xffu;
    const quint32 twos = list.twos | ownTwos;
    // Natural cards of one suit, the list's; a meld of one number (and at most one wild
    // card) may grow as a same-rank meld.
    if (odd || !suits || (suits & (suits - 1)) || (list.suit < 4 && suits != 1u << list.suit)
        || ((numbers & (numbers - 1)) == 0 && wilds <= 1))
        return list.all;
    const int suit = std::countr_zero(suits);
    const quint32 cover = list.cover | at | ((twos >> suit) & 1 ? 4u : 0u);
    const quint32 gaps = ~cover & PLACES;
    // The meld's natural cards stand in their numbers' places, an ace low or high (or,
    // with two aces, both): for each way, the places from its lowest to its highest,
    // and from there on each side up to the gap the extension cannot pass (its first if
    // a gap lies between already, else its second).
    const quint32 others = numbers & ~(1u << 14);
    const quint32 aces[3] = {2u, 1u << 14, 2u | 1u << 14};
    quint32 reach = 0;
    for (int way = 0; way < ((numbers >> 14) & 1 ? 3 : 1); ++way) {
        const quint32 places = numbers & (1u << 14) ? others | aces[way] : others;
        const int low = std::countr_zero(places), high = 31 - std::countl_zero(places);
        const quint32 span = ((2u << high) - 1) & ~((1u << low) - 1);
        const quint32 inside = gaps & span;
        if (inside & (inside - 1))
            continue; // two gaps: no run
        quint32 above = gaps & ~((2u << high) - 1);
        if (!inside)
            above &= above - 1;
        const int top = above ? std::countr_zero(above) - 1 : 14;
        quint32 below = gaps & ((1u << low) - 1);
        if (below && !inside)
            below &= ~(1u << (31 - std::countl_zero(below)));
        const int bottom = below ? 32 - std::countl_zero(below) : 1;
        reach |= ((2u << top) - 1) & ~((1u << bottom) - 1);
    }
    // The list's wild cards the run leaves room for: none once it holds the most, and
    // beside a wild card of its own that is not the suit's 2, only the suit's 2s.
    quint64 wild = list.wild;
    if (wilds >= list.maxWilds)
        wild = 0;
    else if (wilds > 0 && !((ownTwos >> suit) & 1))
        wild = list.twoOf[suit];
    // A natural card of a number below the ace that the run holds already has no place
    // in it (a run holds no number twice; an ace may stand at the other end).
    quint64 keep = keptOf(list, quint16(reach)) & ~(list.wild & ~wild);
    const bool twice = again & ~(1u << 14); // a number below the ace twice
    if (!twice)
        for (quint32 held = numbers & list.cover & ~(1u << 14); held; held &= held - 1)
            keep &= ~(quint64(1) << list.at[std::countr_zero(held)]);
    // Beside the run's one ace, an ace stands at the run's other end: the run then holds
    // every place between, one gap aside.
    if (!twice && (numbers & ~again & (1u << 14)) && (list.cover & (1u << 14))) {
        const quint32 between = gaps & 0x3ffc; // places 2 to 13
        if (between & (between - 1))
            keep &= ~(quint64(1) << list.at[14]);
    }
    return keep;
}
