#include "offline/robots/RobotPile.h"

#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"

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
    const MeldVariant &v = rules.variant();
    const ICard::Facts *f = cards[at]->facts();
    if (v.sameRankMelds || v.allWildMelds || !f || f->wild)
        return true;
    // An ace stands at 14 or 1.
    const auto near = [](int a, int b) {
        const int d = a > b ? a - b : b - a;
        return d == 1 || d == 2;
    };
    const int value = f->number;
    int helpers = 0;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (i == at)
            continue;
        const ICard::Facts *g = cards[i]->facts();
        if (!g)
            return true;
        if (g->wild) {
            ++helpers;
        } else if (g->suit == f->suit) {
            const int other = g->number;
            if (near(value, other) || (other == 14 && near(value, 1)) || (value == 14 && near(1, other)))
                ++helpers;
        }
        if (helpers >= MeldRules::MIN_GAME_SIZE - 1)
            return true;
    }
    return false;
}

const CardList &RobotPile::SuitSplit::of(const ICard *natural)
{
    int at = -1;
    switch (natural->suitLetter()) {
    case 'P': at = 0; break;
    case 'C': at = 1; break;
    case 'E': at = 2; break;
    case 'O': at = 3; break;
    default: break;
    }
    if (at < 0) {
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
