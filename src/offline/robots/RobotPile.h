#pragma once

#include <array>
#include <span>

#include "rules/ICard.h"

class MeldRules;

// Quick answers of the robots' pile questions, each exactly what the meld engine's
// own calls would answer.
class RobotPile
{
public:
    // Whether the engine lists a meld of cards alone (getBestPossibilities is not
    // empty), without the list.
    static bool holdsMeld(const MeldRules &rules, const CardList &cards);

    // Whether the card at place `at` of cards may be in a meld of those cards, where
    // every meld is a run of one suit (no same-rank or all-wild melds; true for any
    // other rules): a wild card may; a natural card needs two more cards of a run's
    // three places around it, each a wild card or a natural card of its suit one or
    // two values away (an ace standing high or low). False only where no meld holds
    // it.
    static bool mayJoinRun(const MeldRules &rules, const CardList &cards, qsizetype at);

    // Whether a natural top card may open a meld with cards of the hand: a run needs
    // its run neighbours, a meld of its rank (where the game has them) another natural
    // card of its number, and no all-wild meld holds it. False only where no meld of
    // the top card and hand cards exists.
    static bool mayOpenMeld(const MeldRules &rules, const ICard *top, const CardList &hand);

    // The same for a new meld searched, as the robots search the top card's new run,
    // among the hand's cards of the top card's suit, with one more wild card of the hand
    // when withWild: every meld a run of one suit (true for any other rules), the run
    // needs the two other places of a window of three around a natural top card from
    // those cards. False only where no such run exists.
    static bool mayOpenRun(const MeldRules &rules, const ICard *top, const CardList &hand, bool withWild);

    // Whether the new meld around a natural top card may exist where the robots search
    // both a run and a meld of one number: a run of it and the hand's cards of its suit,
    // or a meld of it and the hand's natural cards of its number, each with a wild card
    // of the hand more when withWild. A run needs the two other places of a window of
    // three around the top card (the suit's wild cards and the one more anywhere), a
    // meld of one number two more cards of it, one of them the wild card. False only
    // where neither exists.
    static bool mayOpenRunOrRank(const ICard *top, const CardList &hand, bool withWild);

    // Whether a run of three or more around a natural card of value v may be filled:
    // it holds one of the windows of three places with v (v-2 v-1 v, v-1 v v+1,
    // v v+1 v+2, every place a value 1 to 14; where the card is an ace, at 14 or at 1),
    // each other place a natural card of its value (values: bits, an ace at 14 and 1)
    // or one of the wild cards. Two neighbours apart (v-2 and v+1, say) fill no window
    // alone.
    static bool runWindowFilled(quint32 values, int v, bool ace, int wilds);

    // A natural card's value as a bit of a suit's set of values (an ace at 14 and 1).
    static quint32 valueBits(int number) { return (quint32(1) << number) | (number == 14 ? 2u : 0u); }
    // The values 1 to 14 of a run's windows of three places around value v but v itself
    // (v-2, v-1, v+1, v+2), an ace standing high or low: where a run of three or more
    // around a natural card of value v holds its other two cards.
    static quint32 runPlacesAround(int v)
    {
        const auto around = [](int at) { return ((quint32(0x1b) << at) >> 2) & 0x7ffe; };
        return around(v) | (v == 14 ? around(1) : 0u);
    }
    // Whether a natural card of value v may be in a run with a suit's natural values
    // (valueBits) and wilds wild cards: two helpers (a meld is three cards at least) in
    // its run places, natural values there (each counted once: one card a place) or
    // wild cards. (Two bits are told by clearing the lowest one, with no count of them.)
    static bool hasRunHelpers(quint32 values, int wilds, int v)
    {
        const quint32 near = values & runPlacesAround(v);
        return wilds >= 2 || (near & (near - 1)) != 0 || (wilds == 1 && near != 0);
    }

    // The same test against a set of cards gathered once: the values of each suit's
    // natural cards (an ace at 14 and 1) and the wild cards.
    class RunNeighbours
    {
    public:
        explicit RunNeighbours(const MeldRules &rules);
        // Runs only, whatever other melds the rules have.
        RunNeighbours() = default;
        void add(const ICard *c);
        // Whether c (one of the cards added) may be in a meld of them.
        bool mayJoin(const ICard *c) const;
        // The same, a run holding c needing the two other places of one of its windows
        // of three places filled (runWindowFilled()): false wherever mayJoin() is, and
        // where c's neighbours lie apart.
        bool fillsWindow(const ICard *c) const;

    private:
        bool _anyMeld = false; // rules with other melds than runs, or an unknown card
        int _wilds = 0;
        std::array<quint32, 4> _values{};
    };

    // A list's cards of each suit with a second 2 of it (RobotCards::bySuitSecondWild),
    // made the first time a suit is asked and kept while the split lives. The list
    // must outlive the split, unchanged.
    class SuitSplit
    {
    public:
        explicit SuitSplit(const CardList &cards) : _cards(cards) {}
        // The cards of natural's suit.
        const CardList &of(const ICard *natural);
        // The engine's list for no suit at all.
        const CardList &noSuit();

    private:
        const CardList &_cards;
        std::array<CardList, 4> _suits;
        std::array<bool, 4> _made{};
        CardList _other;
    };

    // The same lists of all four suits at once, in one pass and in place (no list
    // made), for a list of cards that never change: plain() is false when a card is
    // read through its accessors or has no deck value (ask a SuitSplit then).
    class SuitLists
    {
    public:
        explicit SuitLists(const CardList &cards);
        bool plain() const { return _plain; }
        // The cards of the suit of place s (P C E O: 0 to 3), in list order.
        std::span<ICard *const> of(int s) const { return {_cards[size_t(s)].data(), size_t(_sizes[size_t(s)])}; }

    private:
        // 13 values and a second wild card at most (two decks).
        std::array<std::array<ICard *, 16>, 4> _cards;
        std::array<int, 4> _sizes{};
        bool _plain = true;
    };
};
