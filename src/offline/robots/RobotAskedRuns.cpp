#include "offline/robots/RobotAskedRuns.h"

#include <memory>

RobotAskedRuns &RobotAskedRuns::of(const void *robot, const MeldRules &rules)
{
    // A few robots play on a thread at once; the one asked longest ago gives its room.
    struct Owner
    {
        const void *robot = nullptr;
        const MeldRules *rules = nullptr;
        quint32 used = 0;
        std::unique_ptr<RobotAskedRuns> runs;
    };
    constexpr size_t OWNERS = 8;
    thread_local std::array<Owner, OWNERS> owners;
    thread_local quint32 clock = 0;
    Owner *oldest = &owners[0];
    for (Owner &o : owners) {
        if (o.robot == robot && o.rules == &rules && o.runs) {
            o.used = ++clock;
            return *o.runs;
        }
        if (o.used < oldest->used)
            oldest = &o;
    }
    oldest->robot = robot;
    oldest->rules = &rules;
    oldest->used = ++clock;
    oldest->runs = std::make_unique<RobotAskedRuns>();
    return *oldest->runs;
}

bool RobotAskedRuns::recall(int place, const CardList &list, CardList &run) const
{
    const Kept &k = _kept[size_t(place)];
    const qsizetype n = list.size();
    if (k.size != n)
        return false;
    const ICard *const *cards = list.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (cards[i] != k.cards[i])
            return false;
    for (qsizetype i = 0; i < n; ++i) {
        const ICard::Facts *f = cards[i]->facts();
        if (!f || f->packed != k.faces[i])
            return false;
    }
    run = k.run;
    return true;
}

void RobotAskedRuns::keep(int place, const CardList &list, const CardList &run)
{
    Kept &k = _kept[size_t(place)];
    k.size = -1;
    const qsizetype n = list.size();
    if (n > MAX_CARDS)
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const ICard *c = list[i];
        const ICard::Facts *f = c->facts();
        if (!f || f->packed == ICard::NO_PACKED)
            return;
        k.cards[i] = c;
        k.faces[i] = f->packed;
    }
    k.run = run;
    k.size = n;
}
