#pragma once

#include <QtGlobal>
#include <array>

#include "rules/ICard.h"

class MeldRules;

// The best runs a robot found lately, one for each of a few places (a step's suit
// lists), each kept with the list it was found in: its cards and their faces. A robot
// asks most of its suits' lists again the next turn (its hand changes by a card or two),
// and a list of the same cards with the same faces has the same best run: the engine
// reads nothing of a card but its face, and a remembered answer comes back as the
// same places in the list. Kept for a handful of robots at once, by their addresses and
// rules (a new robot at an old address finds other cards, or other rules, and asks).
class RobotAskedRuns
{
public:
    static constexpr int PLACES = 8;

    // The runs of the robot playing by rules.
    static RobotAskedRuns &of(const void *robot, const MeldRules &rules);

    // Whether the list at place is the one kept there (the same cards with the same
    // faces); its run in run.
    bool recall(int place, const CardList &list, CardList &run) const;
    // Keeps run as the best run of list at place (a list of a card without decoded
    // facts is not kept).
    void keep(int place, const CardList &list, const CardList &run);

private:
    // The longest list kept (a longer one is asked every time).
    static constexpr qsizetype MAX_CARDS = 16;
    struct Kept
    {
        qsizetype size = -1; // -1: none kept
        const ICard *cards[MAX_CARDS];
        quint16 faces[MAX_CARDS]; // each card's packed facts
        CardList run;
    };
    std::array<Kept, PLACES> _kept;
};
