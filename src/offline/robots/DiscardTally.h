#pragma once

#include <QtGlobal>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "offline/robots/RobotMemo.h"

#include "rules/ICard.h"

class MeldRules;

// The discard ranking's tally of the melds the meld engine finds for a list of cards:
// what each card of the list gains from the melds it is in, summed card by card, read
// from the engine's visit of those melds (the candidates a meld takes as bits, and its
// total), so that no meld is built as a list.
class DiscardTally
{
public:
    // What one meld adds to each of the list's cards it takes: 1, its size, half its
    // size, or the threat of feeding an opposing meld by the points it gains.
    enum class Rule { One, BySize, HalfSize, Threat };
    struct Increment
    {
        Rule rule = Rule::One;
        // Threat: the gain above 500, 300 and 100 points; up to 100, 1 or the meld's
        // size (at most one less than a canasta).
        int threat500 = 0;
        int threat300 = 0;
        int threat100 = 0;
        bool threatLowBySize = false;
    };
    // One meld's increment: gain, the points the meld's total passes base's; size, its
    // cards (base's included).
    static int increment(const Increment &inc, int gain, qsizetype size);

    // Sets sums[k] to the sum of the increments of the melds the engine lists that take
    // list[k]: the melds of list alone (base empty) or the extensions of base (base's
    // total: baseTotal, which only the threats read; base as the engine reads it, in
    // table order once its total was read). False, with every sum 0, where the engine
    // lists nothing because of its bounds (it logs why).
    static bool tally(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                      const Increment &inc, int *sums);
    // The same where baseTotal is calculateTotal(base), the call that put base in table
    // order: the engine need not work it out again.
    static bool tallyScored(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                            const Increment &inc, int *sums);

    // A suit list's faces, kept where the list is no longer than LONGER_MOST cards.
    static constexpr size_t LONGER_MOST = 20;
    struct Faces
    {
        quint8 n = 0;
        char at[LONGER_MOST];
        std::string_view view() const { return std::string_view(at, n); }
    };
    // The weights of the question of key (not remembered), tallied and remembered; meld,
    // list, inc as for tally (meld not in table order). sums: memory.
    static std::span<const int> weigh(const MeldRules &rules, RobotMemo::Table<int> &weights, const std::string &key,
                                      const CardList &meld, const CardList &list, const Increment &inc,
                                      std::vector<int> &sums);

private:
    // A visit's tally: the increments and the sums.
    struct Visit
    {
        const Increment *inc;
        int baseTotal;
        int baseSize;
        int *sums;
    };
    static void addFound(void *context, quint64 places, int total);
    // The same where each meld adds 1 (Rule::One): no size read.
    static void addFoundOne(void *context, quint64 places, int total);
};
