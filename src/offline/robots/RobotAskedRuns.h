#pragma once

#include <QtGlobal>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "rules/ICard.h"
#include "rules/LocalServerCardGame.h"

class MeldRules;

// What a robot's melding steps found lately, each kept with the very lists it was found
// in: the best run of each of a few suit lists (its cards and their faces), the side
// melds that took no addition from a list of hand cards, and the side's melds last
// found in order. A robot asks most of these again the next turn (its hand changes by
// a card or two, its melds seldom), and the same cards with the same faces get the
// same answers: the engine reads nothing of a card but its face, and a remembered
// answer comes back as the same places in the list. Kept for a handful of robots at
// once, by their addresses and rules (a new robot at an old address finds other
// cards, or other rules, and asks).
class RobotAskedRuns
{
public:
    // Places 0 to 7 for suit lists, then one for each number's list (3 to the ace) of
    // the same-rank melds.
    static constexpr int PLACES = 8;
    static constexpr int RANK_PLACES = 12;
    static constexpr int rankPlace(int number) { return PLACES + number - 3; }

    // The runs of the robot playing by rules.
    static RobotAskedRuns &of(const void *robot, const MeldRules &rules);

    // Whether the list at place is the one kept there (the same cards with the same
    // faces); its run in run.
    bool recall(int place, const CardList &list, CardList &run) const
    {
        return recall(place, std::span<ICard *const>(list.constData(), size_t(list.size())), run);
    }
    bool recall(int place, std::span<ICard *const> list, CardList &run) const;
    // Keeps run as the best run of list at place (a list of a card without decoded
    // facts is not kept).
    void keep(int place, const CardList &list, const CardList &run);
    // The engine's best meld of the list kept at place (0 to 3, the new runs' step),
    // before that step's guard looks at it: keepBest() right after keep() of the
    // same list (keep() forgets it). The going-out plan asks it of the same list
    // again where the hand holds no wild card to add.
    bool recallBest(int place, const CardList &list, CardList &best) const;
    void keepBest(int place, const CardList &best);

    // The same for the additions of hand cards to a side meld: whether base (the
    // meld's list, the very one) with the hand's list at place had no best addition
    // the last time, and keeping whether it had none. A list of places up to
    // ADDITION_PLACES (places below OWN_ADDITION_PLACES for the side's own step, the
    // others for the going-out plan).
    static constexpr int ADDITION_PLACES = 24;
    static constexpr int OWN_ADDITION_PLACES = 12;
    // With subsets, none is the engine's empty best addition, which no part of the list
    // can change (an addition of some of its cards would be one of the whole list's):
    // noAddition() then holds for every list of cards the kept one holds (the same
    // cards with the same faces, in any order), as the hand's list after a discard.
    bool noAddition(int place, const CardList &base, std::span<ICard *const> list) const;
    void keepAddition(int place, const CardList &base, std::span<ICard *const> list, bool none,
                      bool subsets = false);

    // Whether the side's melds are as they were when last found in order: as many, each
    // place with the very list of cards it had (the same lists, so the same order
    // again). keepInOrder() keeps them so; forgetOrder() keeps none.
    bool inOrder(const QList<std::shared_ptr<LocalServerCardGame>> &melds) const;
    void keepInOrder(const QList<std::shared_ptr<LocalServerCardGame>> &melds);
    void forgetOrder() { _inOrder.clear(); _orderKept = false; }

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
    std::array<Kept, PLACES + RANK_PLACES> _kept;
    std::array<CardList, 4> _best;
    std::array<bool, 4> _bestKept = {false, false, false, false};
    // The hand's list that gave the meld no addition (its run unused) and the meld's
    // list, held so that its cards stay as they were (a change to a shared list copies it
    // first: the same place and size is the same list).
    struct KeptAddition
    {
        Kept hand;
        CardList base;
        bool subsets = false; // none holds for any part of the list too
    };
    std::array<KeptAddition, ADDITION_PLACES> _additions;
    // The side's melds' lists as last found in order (held).
    std::vector<CardList> _inOrder;
    bool _orderKept = false;
    // Whether list is the one k holds (the same cards with the same faces).
    static bool same(const Kept &k, std::span<ICard *const> list);
    // Keeps list in k (false for a list too long or of a card without decoded facts).
    static bool hold(Kept &k, std::span<ICard *const> list);
    // Whether every card of list is one k holds, with the same face.
    static bool within(const Kept &k, std::span<ICard *const> list);
};
