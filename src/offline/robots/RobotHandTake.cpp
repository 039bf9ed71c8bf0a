#include "offline/robots/RobotHandTake.h"

#include "rules/MeldRules.h"

namespace {

// A natural value as run places: an ace stands at 14 and at 1.
quint32 placesOf(int number)
{
    return (quint32(1) << number) | (number == 14 ? 2u : 0u);
}

} // namespace

bool RobotHandTake::surelyUsesPile(const CardList &list, quint32 fromPile)
{
    const qsizetype size = list.size();
    if (size > MeldRules::MAX_SEARCH_CANDIDATES)
        return false;
    // The natural values of the whole list and of the hand's cards, and the wild cards.
    quint32 all = 0;
    quint32 own = 0;
    int wilds = 0;
    int ownWilds = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const ICard::Facts *f = list[i]->facts();
        if (!f)
            return false;
        const bool fromHand = !((fromPile >> i) & 1);
        if (f->wild) {
            ++wilds;
            ownWilds += fromHand ? 1 : 0;
            continue;
        }
        if (f->number < 1 || f->number > 14)
            return false;
        all |= placesOf(f->number);
        own |= fromHand ? placesOf(f->number) : 0u;
    }
    // A meld surely there.
    constexpr quint32 fourToKing = 0x3ff0;
    const quint32 middle = all & fourToKing;
    const bool inARow = (middle & (middle >> 1) & (middle >> 2)) != 0;
    const bool nearWithWild = wilds > 0 && (middle & ((middle >> 1) | (middle >> 2))) != 0;
    if (!inARow && !nearWithWild)
        return false;
    // None of the hand's cards alone: without a wild card no three values in a row,
    // with one no two values two places apart at most.
    if (ownWilds == 0)
        return !(own & (own >> 1) & (own >> 2));
    if (ownWilds == 1)
        return !(own & ((own >> 1) | (own >> 2)));
    return false;
}
