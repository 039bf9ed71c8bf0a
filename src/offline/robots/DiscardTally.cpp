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
    const int size = v.baseSize + std::popcount(places);
    const int add = v.inc->rule == Rule::One ? 1 : increment(*v.inc, total - v.baseTotal, size);
    for (quint64 rest = places; rest; rest &= rest - 1)
        v.sums[std::countr_zero(rest)] += add;
}

bool DiscardTally::tally(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                         const Increment &inc, int *sums)
{
    std::fill(sums, sums + list.size(), 0);
    Visit v{&inc, baseTotal, int(base.size()), sums};
    // Sums: no order of the melds changes them.
    if (rules.visitBestPossibilitiesInAnyOrder(base, list, &addFound, &v))
        return true;
    std::fill(sums, sums + list.size(), 0);
    return false;
}

bool DiscardTally::tallyScored(const MeldRules &rules, CardList &base, int baseTotal, const CardList &list,
                               const Increment &inc, int *sums)
{
    std::fill(sums, sums + list.size(), 0);
    Visit v{&inc, baseTotal, int(base.size()), sums};
    if (rules.visitBestPossibilitiesInAnyOrder(base, baseTotal, list, &addFound, &v))
        return true;
    std::fill(sums, sums + list.size(), 0);
    return false;
}

bool DiscardTally::noMeldLowers(const Increment &inc)
{
    // Counts and sizes never lower a sum; the threats by the table (up to 100 points: 1
    // or the meld's size).
    return inc.rule != Rule::Threat || (inc.threat500 >= 0 && inc.threat300 >= 0 && inc.threat100 >= 0);
}

bool DiscardTally::fromLonger(const RobotMemo::Table<int> &weights, const std::string &key, size_t listAt,
                              std::span<const Faces> longer, int *sums, std::string &longerKey)
{
    const size_t n = key.size() - listAt;
    for (const Faces &f : longer) {
        const std::string_view faces = f.view();
        if (faces.size() <= n)
            continue;
        // The places in the longer list of the list's faces, the first match of each in
        // turn (any places that hold them in order will do: the cards left out must be in
        // no meld, which the sums tell).
        size_t at[LONGER_MOST];
        size_t j = 0;
        for (size_t i = 0; i < faces.size() && j < n; ++i)
            if (faces[i] == key[listAt + j])
                at[j++] = i;
        if (j < n)
            continue;
        longerKey.assign(key, 0, listAt);
        longerKey.append(faces);
        std::span<const int> found;
        if (!weights.find(longerKey, found) || found.size() != faces.size())
            continue;
        bool inNoMeld = true;
        for (size_t i = 0, k = 0; i < faces.size() && inNoMeld; ++i) {
            if (k < n && at[k] == i)
                ++k;
            else
                inNoMeld = found[i] == 0;
        }
        if (!inNoMeld)
            continue;
        for (size_t k = 0; k < n; ++k)
            sums[k] = found[at[k]];
        return true;
    }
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
    if (meld.isEmpty() || inc.rule != Rule::Threat) {
        tally(rules, base, 0, list, inc, sums.data());
    } else {
        const int old = rules.calculateTotal(base);
        tallyScored(rules, base, old, list, inc, sums.data());
    }
    return weights.remember(key, std::span<const int>(sums.data(), sums.size()));
}
