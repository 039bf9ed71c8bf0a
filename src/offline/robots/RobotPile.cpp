#include "offline/robots/RobotPile.h"

#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"

#include <bit>

bool RobotPile::holdsMeld(const MeldRules &rules, const CardList &cards)
{
    const MeldVariant &v = rules.variant();
    if (!v.sameRankMelds && !v.allWildMelds) {
        // Every meld is a run of one suit: of at least MIN_GAME_SIZE cards, each of
        // the suit or a wild card. No suit with that many: no meld.
        int ofSuit[4] = {0, 0, 0, 0};
        int wildsOff[4] = {0, 0, 0, 0};
        bool plain = true;
        for (const ICard *c : cards) {
            const ICard::Facts *f = c->facts();
            if (!f) {
                plain = false;
                break;
            }
            if (f->suitRank < 4)
                ++ofSuit[f->suitRank];
            if (f->wild)
                for (int s = 0; s < 4; ++s)
                    wildsOff[s] += s == f->suitRank ? 0 : 1;
        }
        if (plain) {
            bool room = false;
            for (int s = 0; s < 4; ++s)
                room = room || ofSuit[s] + wildsOff[s] >= MeldRules::MIN_GAME_SIZE;
            if (!room)
                return false;
            // Nor when no card has the run neighbours a meld would need (a window of
            // three places filled).
            RunNeighbours around(rules);
            for (const ICard *c : cards)
                around.add(c);
            bool joins = false;
            for (const ICard *c : cards)
                joins = joins || around.fillsWindow(c);
            if (!joins)
                return false;
        }
    }
    bool any = false;
    CardList none;
    const MeldRules::MeldVisitor found = [](void *context, quint64, int) { *static_cast<bool *>(context) = true; };
    rules.visitBestPossibilities(none, cards, found, &any);
    return any;
}

bool RobotPile::mayJoinRun(const MeldRules &rules, const CardList &cards, qsizetype at)
{
    RunNeighbours around(rules);
    for (const ICard *c : cards)
        around.add(c);
    return around.mayJoin(cards[at]);
}

static_assert(MeldRules::MIN_GAME_SIZE == 3, "hasRunHelpers() counts a run's other two places");

bool RobotPile::runWindowFilled(quint32 values, int v, bool ace, int wilds)
{
    static_assert(MeldRules::MIN_GAME_SIZE == 3, "the windows are of three places");
    const auto fills = [values, wilds](int a, int b) {
        if (a < 1 || b > 14)
            return false;
        return int(!(values & (quint32(1) << a))) + int(!(values & (quint32(1) << b))) <= wilds;
    };
    if (ace)
        return fills(12, 13) || fills(2, 3);
    return fills(v - 2, v - 1) || fills(v - 1, v + 1) || fills(v + 1, v + 2);
}

bool RobotPile::mayOpenMeld(const MeldRules &rules, const ICard *top, const CardList &hand)
{
    // As the run neighbours of the hand and the top card tell it (runs only), or a
    // natural card of the top card's number where the rules have melds of one number;
    // true as soon as a card has no decoded facts. Only the top card's suit counts.
    const ICard::Facts *f = top->facts();
    if (!f || f->wild || f->number < 1 || f->number > 14 || f->suitRank >= 4)
        return true;
    const quint32 near = runPlacesAround(f->number);
    const int suit = f->suitRank;
    const int number = f->number;
    quint32 values = 0;
    int wilds = 0;
    bool sameNumber = false;
    for (const ICard *c : hand) {
        const ICard::Facts *g = c->facts();
        if (!g)
            return true;
        if (g->wild) {
            ++wilds;
            continue;
        }
        if (g->suitRank == suit && g->number >= 1 && g->number <= 14)
            values |= valueBits(g->number);
        sameNumber = sameNumber || g->number == number;
    }
    return std::popcount(values & near) + wilds >= MeldRules::MIN_GAME_SIZE - 1
           || (rules.variant().sameRankMelds && sameNumber);
}

bool RobotPile::mayOpenRun(const MeldRules &rules, const ICard *top, const CardList &hand, bool withWild)
{
    const ICard::Facts *f = top->facts();
    if (!f || f->wild || f->suitRank >= 4 || f->number < 1 || f->number > 14)
        return true;
    if (rules.variant().sameRankMelds || rules.variant().allWildMelds)
        return true;
    // The run neighbours of the top card among the suit's cards (its wild 2s among
    // them) and the one more wild card.
    const int suit = f->suitRank;
    quint32 values = 0;
    int wilds = 0;
    bool wildAdded = false;
    for (const ICard *c : hand) {
        if (c == top)
            continue;
        const ICard::Facts *g = c->facts();
        if (!g)
            return true;
        if (g->suitRank == suit) {
            if (g->wild)
                ++wilds;
            else if (g->number >= 1 && g->number <= 14)
                values |= valueBits(g->number);
        } else if (withWild && g->wild && !wildAdded) {
            ++wilds;
            wildAdded = true;
        }
    }
    return runWindowFilled(values, f->number, f->ace || f->number == 14 || f->number == 1, wilds);
}

bool RobotPile::mayOpenRunOrRank(const ICard *top, const CardList &hand, bool withWild)
{
    const ICard::Facts *f = top->facts();
    if (!f || f->wild || f->jokerCard || f->suitRank >= 4 || f->number < 1 || f->number > 14)
        return true;
    // The run neighbours of the top card among the suit's cards (runs only).
    const int suit = f->suitRank;
    quint32 values = 0;
    int suitWilds = 0;
    int sameNumber = 0;
    bool wild = false;
    for (const ICard *c : hand) {
        if (c == top)
            continue;
        const ICard::Facts *g = c->facts();
        if (!g)
            return true;
        wild = wild || g->wild;
        if (g->wild) {
            suitWilds += g->suitRank == suit ? 1 : 0;
            continue;
        }
        if (g->suitRank == suit && g->number >= 1 && g->number <= 14)
            values |= valueBits(g->number);
        if (g->number == f->number)
            ++sameNumber;
    }
    const int extra = withWild && wild ? 1 : 0;
    if (sameNumber + extra >= MeldRules::MIN_GAME_SIZE - 1)
        return true;
    // Any wild card of the hand stands for the one more (counted again when it is one
    // of the suit's own).
    return runWindowFilled(values, f->number, f->ace || f->number == 14 || f->number == 1, suitWilds + extra);
}

RobotPile::RunNeighbours::RunNeighbours(const MeldRules &rules)
    : _anyMeld(rules.variant().sameRankMelds || rules.variant().allWildMelds)
{
}

void RobotPile::RunNeighbours::add(const ICard *c)
{
    const ICard::Facts *f = c->facts();
    if (!f) {
        _anyMeld = true;
        return;
    }
    if (f->wild)
        ++_wilds;
    else if (f->suitRank < 4 && f->number >= 1 && f->number <= 14)
        _values[f->suitRank] |= valueBits(f->number);
}

bool RobotPile::RunNeighbours::mayJoin(const ICard *c) const
{
    const ICard::Facts *f = c->facts();
    if (_anyMeld || !f || f->wild || f->suitRank >= 4 || f->number < 1 || f->number > 14)
        return true;
    // A run of three or more around the card holds a window of three places with it;
    // each other place is a natural card of that value or a wild card.
    return hasRunHelpers(_values[f->suitRank], _wilds, f->number);
}

bool RobotPile::RunNeighbours::fillsWindow(const ICard *c) const
{
    const ICard::Facts *f = c->facts();
    if (_anyMeld || !f || f->wild || f->suitRank >= 4 || f->number < 1 || f->number > 14)
        return true;
    return runWindowFilled(_values[f->suitRank], f->number, f->ace || f->number == 14 || f->number == 1, _wilds);
}

const CardList &RobotPile::SuitSplit::of(const ICard *natural)
{
    const int at = RobotCards::suitPlace(natural->suitLetter());
    if (at > 3) {
        _other = RobotCards::bySuitSecondWild(_cards, natural);
        return _other;
    }
    if (!_made[size_t(at)]) {
        _suits[size_t(at)] = RobotCards::bySuitSecondWild(_cards, natural->suitLetter());
        _made[size_t(at)] = true;
    }
    return _suits[size_t(at)];
}

const CardList &RobotPile::SuitSplit::noSuit()
{
    _other = MeldRules::cardsByNipeWithSecondWild(_cards, QString());
    return _other;
}

RobotPile::SuitLists::SuitLists(const CardList &cards)
{
    // As the suit filter keeps them: the first card of each value, and a wild card of
    // the suit while no more than one is kept.
    std::array<quint32, 4> taken{};
    std::array<int, 4> wilds{};
    for (ICard *c : cards) {
        const ICard::Facts *f = c->facts();
        if (!f) {
            _plain = false;
            return;
        }
        if (f->suitRank >= 4)
            continue;
        if (f->number < 1 || f->number > 14) {
            _plain = false;
            return;
        }
        const size_t s = f->suitRank;
        const quint32 bit = quint32(1) << f->number;
        if (!(taken[s] & bit) || (f->wild && wilds[s] <= 1)) {
            if (_sizes[s] == int(_cards[s].size())) {
                _plain = false; // more than two decks hold
                return;
            }
            _cards[s][size_t(_sizes[s]++)] = c;
            taken[s] |= bit;
            wilds[s] += f->wild ? 1 : 0;
        }
    }
}
