/*
 * Adds up what each card of a list gains from the melds that take it. tally and tallyScored zero
 * the sums and pass the engine a callback with a Visit as its context; for a meld found, the
 * callback adds one increment to the sum of each card marked in places. weigh chooses between the
 * two and remembers the result under its key. sums is a bare pointer, so it needs room for one int
 * per card of list.
 */
#include "offline/robots/DiscardTally.h"

#include <algorithm>
#include <bit>

#include "rules/MeldRules.h"

int DiscardTally::increment(const Increment &inc, int gain, qsizetype size)
{
    switch (inc.rule) {
    case Rule::One:
        return 1;
    case Rule::BySize:
        return int(size);
    case Rule::HalfSize:
        return int(size) / 2;
    case Rule::Threat:
        break;
    }
    // The bounds are strict: a gain of 301 gives threat300, but one of exactly 300 falls through
    // to threat100.
    if (gain > 500)
        return inc.threat500;
    if (gain > 300)
        return inc.threat300;
    if (gain > 100)
        return inc.threat100;
    return inc.threatLowBySize ? int(std::min<qsizetype>(size, MeldRules::MIN_CANASTRA_SIZE - 1)) : 1;
}

void DiscardTally::addFound(void *context, quint64 places, int total)
{
    Visit &v = *static_cast<Visit *>(context);
    // places marks cards of the list only, so base's are counted apart: a base of 3 with places
    // 0b101 makes size 5, and sums[0] and sums[2] grow by the same add.
    const int size = v.baseSize + std::popcount(places);
    const int add = v.inc->rule == Rule::One ? 1 : increment(*v.inc, total - v.baseTotal, size);
    for (quint64 rest = places; rest; rest &= rest - 1)
        v.sums[std::countr_zero(rest)] += add;
}

void DiscardTally::addFoundOne(void *context, quint64 places, int)
{
    int *const sums = static_cast<Visit *>(context)->sums;
    for (quint64 rest = places; rest; rest &= rest - 1)
        ++sums[std::countr_zero(rest)];
}

bool DiscardTally::tally(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                         const Increment &inc, int *sums)
{
    std::fill(sums, sums + list.size(), 0);
    Visit v{&inc, baseTotal, int(base.size()), sums};
    // Sums: no order of the melds changes them.
    if (rules.visitBestPossibilitiesInAnyOrder(base, list, inc.rule == Rule::One ? &addFoundOne : &addFound, &v))
        return true;
    // The visit may have added to some sums before it gave up; wiping them keeps a partial tally
    // from reading as a full one.
    std::fill(sums, sums + list.size(), 0);
    return false;
}

bool DiscardTally::tallyScored(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                               const Increment &inc, int *sums)
{
    std::fill(sums, sums + list.size(), 0);
    Visit v{&inc, baseTotal, int(base.size()), sums};
    if (rules.visitBestPossibilitiesInAnyOrder(base, baseTotal, list, inc.rule == Rule::One ? &addFoundOne : &addFound,
                                               &v))
        return true;
    std::fill(sums, sums + list.size(), 0);
    return false;
}

std::span<const int> DiscardTally::weigh(const MeldRules &rules, RobotMemo::Table<int> &weights, const std::string &key,
                                         const CardList &meld, const CardList &list, const Increment &inc,
                                         std::vector<int> &sums)
{
    sums.assign(size_t(list.size()), 0);
    // Only the threats read the gain (and the engine reads base's total itself, but for
    // the total worked out here).
    CardList base = meld;
    // An empty meld counts as a total of 0, so a threat's gain is then the new meld's whole total.
    if (meld.isEmpty() || inc.rule != Rule::Threat) {
        tally(rules, base, 0, list, inc, sums.data());
    } else {
        const int old = rules.calculateTotal(base);
        tallyScored(rules, base, old, list, inc, sums.data());
    }
    return weights.remember(key, std::span<const int>(sums.data(), sums.size()));
}
