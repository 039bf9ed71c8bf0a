#pragma once

#include <array>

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
};
