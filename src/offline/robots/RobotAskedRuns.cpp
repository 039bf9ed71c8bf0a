/*
 * Remembers, per thread, what a robot's melding steps last found, and gives an answer back only
 * while the question is the same. of() reaches the robot's own memory through two shortcut
 * pointers, then a table of eight. Hand lists are matched by card addresses and packed faces; meld
 * lists by the address and size of their data, of which a share is held. A new answer replaces the
 * former one of its place, and keepBest() relies on the list keep() stored there just before.
 */
#include "offline/robots/RobotAskedRuns.h"

#include <memory>
#include <utility>

namespace {

// A robot's runs, by its address and rules.
struct Owner
{
    const void *robot = nullptr;
    const MeldRules *rules = nullptr;
    // Stamp of otherOwner's clock; 0 marks a room never used, so such a room is taken first.
    quint32 used = 0;
    std::unique_ptr<RobotAskedRuns> runs;
};

// Most often the robot asked last (its three melding steps in a row), or the one before
// (the robots take turns): read before anything else.
thread_local Owner *lastOwner = nullptr;
thread_local Owner *beforeOwner = nullptr;

// Any other robot: a few play on a thread at once; the one asked longest ago gives its
// room.
[[gnu::noinline]] RobotAskedRuns &otherOwner(const void *robot, const MeldRules &rules)
{
    constexpr size_t OWNERS = 8;
    thread_local std::array<Owner, OWNERS> owners;
    thread_local quint32 clock = 0;
    Owner *&last = lastOwner;
    Owner *&before = beforeOwner;
    Owner *oldest = &owners[0];
    for (Owner &o : owners) {
        if (o.robot == robot && o.rules == &rules && o.runs) {
            o.used = ++clock;
            before = last;
            last = &o;
            return *o.runs;
        }
        if (o.used < oldest->used)
            oldest = &o;
    }
    oldest->robot = robot;
    oldest->rules = &rules;
    oldest->used = ++clock;
    // This destroys the runs of the robot that had the room, so a reference from of() must not be
    // held across a call for another robot.
    oldest->runs = std::make_unique<RobotAskedRuns>();
    if (before == oldest)
        before = nullptr;
    // Where the room taken was last's own, before stays as it is: copying last would make both
    // shortcuts name the new robot.
    if (last != oldest)
        before = last;
    last = oldest;
    return *oldest->runs;
}

} // namespace

RobotAskedRuns &RobotAskedRuns::of(const void *robot, const MeldRules &rules)
{
    Owner *const last = lastOwner;
    if (last && last->robot == robot && last->rules == &rules)
        return *last->runs;
    Owner *const before = beforeOwner;
    if (before && before->robot == robot && before->rules == &rules) {
        lastOwner = before;
        beforeOwner = last;
        return *before->runs;
    }
    return otherOwner(robot, rules);
}

inline bool RobotAskedRuns::same(const Kept &k, std::span<ICard *const> list)
{
    const qsizetype n = qsizetype(list.size());
    if (k.size != n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (list[size_t(i)] != k.cards[i])
            return false;
    // Facts are read through list alone: k's pointers are compared but never followed, so a kept
    // card need not exist any more.
    for (qsizetype i = 0; i < n; ++i) {
        const ICard::Facts *f = list[size_t(i)]->facts();
        if (!f || f->packed != k.faces[i])
            return false;
    }
    return true;
}

inline bool RobotAskedRuns::hold(Kept &k, std::span<ICard *const> list)
{
    // Marked empty until every card is in: a refusal halfway leaves size -1, which no list's
    // length equals.
    k.size = -1;
    const qsizetype n = qsizetype(list.size());
    if (n > MAX_CARDS)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const ICard *c = list[size_t(i)];
        const ICard::Facts *f = c->facts();
        if (!f || f->packed == ICard::NO_PACKED)
            return false;
        k.cards[i] = c;
        k.faces[i] = f->packed;
    }
    k.size = n;
    return true;
}

bool RobotAskedRuns::within(const Kept &k, std::span<ICard *const> list)
{
    const qsizetype n = qsizetype(list.size());
    if (k.size < n)
        return false;
    // Order does not matter: with A B C kept, the list C A is found at places 2 and 0.
    for (ICard *const c : list) {
        qsizetype i = 0;
        while (i < k.size && k.cards[i] != c)
            ++i;
        if (i == k.size)
            return false;
        const ICard::Facts *f = c->facts();
        if (!f || f->packed != k.faces[i])
            return false;
    }
    return true;
}

bool RobotAskedRuns::recall(int place, std::span<ICard *const> list, CardList &run) const
{
    // place is not checked here, nor in keep(): it must be 0 to 19, the last being rankPlace(14) =
    // 8 + 14 - 3.
    const Kept &k = _kept[size_t(place)];
    if (!same(k, list))
        return false;
    run = k.run;
    return true;
}

void RobotAskedRuns::keep(int place, const CardList &list, const CardList &run)
{
    Kept &k = _kept[size_t(place)];
    // Cleared even if hold() then refuses the list, so that a best meld is never paired with a
    // list it was not found in.
    if (place < int(std::size(_bestKept)))
        _bestKept[size_t(place)] = false;
    if (hold(k, std::span<ICard *const>(list.constData(), size_t(list.size()))))
        k.run = run;
}

bool RobotAskedRuns::recallBest(int place, const CardList &list, CardList &best) const
{
    if (place < 0 || place >= int(std::size(_best)) || !_bestKept[size_t(place)]
        || !same(_kept[size_t(place)], std::span<ICard *const>(list.constData(), size_t(list.size()))))
        return false;
    best = _best[size_t(place)];
    return true;
}

void RobotAskedRuns::keepBest(int place, const CardList &best)
{
    if (place < 0 || place >= int(std::size(_best)) || _kept[size_t(place)].size < 0)
        return;
    _best[size_t(place)] = best;
    _bestKept[size_t(place)] = true;
}

bool RobotAskedRuns::noAddition(int place, const CardList &base, std::span<ICard *const> list) const
{
    if (place < 0 || place >= ADDITION_PLACES)
        return false;
    const KeptAddition &a = _additions[size_t(place)];
    // Address and size stand for the whole meld, so its cards are not compared one by one.
    if (a.hand.size < 0 || !a.hand.run.isEmpty() || a.base.constData() != base.constData()
        || a.base.size() != base.size() || base.isEmpty())
        return false;
    return same(a.hand, list) || (a.subsets && within(a.hand, list));
}

void RobotAskedRuns::keepAddition(int place, const CardList &base, std::span<ICard *const> list, bool none,
                                  bool subsets)
{
    if (place < 0 || place >= ADDITION_PLACES)
        return;
    KeptAddition &a = _additions[size_t(place)];
    // An answer that cannot be kept still ends the old one. Emptying a.base also gives up the
    // share in the meld's list, so this place no longer makes a change to that meld copy it.
    if (!none || base.isEmpty() || !hold(a.hand, list)) {
        a.hand.size = -1;
        a.base = CardList();
        return;
    }
    a.hand.run = CardList();
    a.base = base;
    a.subsets = subsets;
}

bool RobotAskedRuns::inOrder(const QList<std::shared_ptr<LocalServerCardGame>> &melds) const
{
    if (!_orderKept || _inOrder.size() != size_t(melds.size()))
        return false;
    for (qsizetype i = 0; i < melds.size(); ++i) {
        const CardList &cards = melds[i]->cards();
        const CardList &held = _inOrder[size_t(i)];
        if (cards.constData() != held.constData() || cards.size() != held.size())
            return false;
    }
    return true;
}

void RobotAskedRuns::keepInOrder(const QList<std::shared_ptr<LocalServerCardGame>> &melds)
{
    _inOrder.resize(size_t(melds.size()));
    for (qsizetype i = 0; i < melds.size(); ++i) {
        const CardList &cards = melds[i]->cards();
        // An empty list has no place of its own: not kept.
        if (cards.isEmpty()) {
            // One empty meld drops the whole record, with the lists already stored by this loop,
            // and inOrder() answers false until a later keepInOrder() succeeds.
            forgetOrder();
            return;
        }
        _inOrder[size_t(i)] = cards;
    }
    _orderKept = true;
}
