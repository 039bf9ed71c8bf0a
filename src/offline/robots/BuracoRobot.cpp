#include "offline/robots/BuracoRobot.h"

#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotHandTake.h"
#include "offline/robots/RobotPile.h"
#include "rules/MeldRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <vector>

bool BuracoRobot::verifyToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    // A big pile is worth taking whatever it holds.
    if (pile.size() > 10)
        return true;
    // A short hand whose every card would feed an opposing meld: better the pile.
    const CardList &hand = *myCards();
    if (hand.size() <= 4 && pile.size() >= 2) {
        const auto theirs = getOpponentCardGames();
        // Each opposing meld's run neighbours, gathered once for every hand card (the
        // list's memory kept from one turn to the next).
        thread_local std::vector<RobotPile::RunNeighbours> ofMeld;
        ofMeld.clear();
        if (theirs) {
            ofMeld.reserve(size_t(theirs->size()));
            for (const auto &m : std::as_const(*theirs)) {
                ofMeld.emplace_back(rules());
                for (const ICard *c : std::as_const(m->cards()))
                    ofMeld.back().add(c);
            }
        }
        bool all = true;
        thread_local CardList one(1, nullptr);
        for (qsizetype i = 0; i < hand.size() && all; ++i) {
            one.first() = hand[i];
            bool fits = false;
            if (theirs)
                for (qsizetype k = 0; k < theirs->size() && !fits; ++k) {
                    // A card that cannot be in a run with the meld's cards adds nothing.
                    RobotPile::RunNeighbours around = ofMeld[size_t(k)];
                    around.add(hand[i]);
                    fits = around.mayJoin(hand[i]) && !bestGame2(theirs->at(k)->cards(), one).isEmpty();
                }
            all = fits;
        }
        if (all)
            return true;
    }
    // The pile alone holds a meld.
    return !pile.isEmpty() && RobotPile::holdsMeld(rules(), pile);
}

bool BuracoRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    const auto melds = getMyCardGames();
    if (pile.isEmpty() || !melds || melds->isEmpty())
        return false;
    ICard *pileWild = nullptr;
    for (ICard *c : pile)
        if (RobotCards::isWild(c)) {
            pileWild = c;
            break;
        }
    // The pile's cards of each suit (a second 2 kept), split once for every meld: in
    // place for plain cards, else through the suit filter.
    const RobotPile::SuitLists lists(pile);
    RobotPile::SuitSplit bySuit(pile);
    // Rules with melds other than runs: any candidate may be in one.
    const bool anyMeld = rules().variant().sameRankMelds || rules().variant().allWildMelds;
    // The candidates of each meld, written in place (the list's memory kept from one
    // turn to the next).
    thread_local CardList candidates;
    for (const auto &m : std::as_const(*melds)) {
        const CardList &meld = m->cards();
        // The meld's first natural card names its suit.
        const ICard *natural = nullptr;
        for (const ICard *c : meld)
            if (!RobotCards::isWild(c)) {
                natural = c;
                break;
            }
        std::span<ICard *const> suitCards;
        const ICard::Facts *f = natural ? natural->facts() : nullptr;
        if (lists.plain() && f && f->suitRank < 4) {
            suitCards = lists.of(f->suitRank);
        } else {
            const CardList &list = natural ? bySuit.of(natural) : bySuit.noSuit();
            suitCards = std::span<ICard *const>(list.constData(), size_t(list.size()));
        }
        if (suitCards.empty() && !pileWild)
            continue;
        // A card the meld holds already adds nothing (but an ace or a wild card may);
        // the pile's wild card joins a list and meld short of wild cards.
        // (The meld's wild cards counted in the same pass.)
        // (And the run neighbours of meld and candidates: each suit's natural values
        // and the wild cards; a card without decoded facts may be in any meld.)
        RobotCards::FaceSet own;
        int meldWilds = 0;
        std::array<quint32, 4> values{};
        bool unread = anyMeld;
        for (const ICard *c : meld) {
            own.insert(c);
            const ICard::Facts *f = c->facts();
            if (!f) [[unlikely]] {
                unread = true;
                meldWilds += c->isJoker() ? 1 : 0;
            } else if (f->wild) {
                ++meldWilds;
            } else if (f->suitRank < 4 && f->number >= 1 && f->number <= 14) {
                values[f->suitRank] |= RobotPile::valueBits(f->number);
            }
        }
        candidates.resize(qsizetype(suitCards.size()) + 1);
        ICard **const found = candidates.data();
        qsizetype n = 0;
        bool hasWild = false;
        int wilds = 0;
        for (ICard *c : suitCards) {
            const bool wild = RobotCards::isWild(c);
            if (wild) {
                ++wilds;
                hasWild = hasWild || c == pileWild;
            }
            if (wild || RobotCards::isAce(c) || !own.contains(c))
                found[n++] = c;
        }
        if (pileWild && wilds + meldWilds <= 1 && !hasWild)
            found[n++] = pileWild;
        if (n == 0)
            continue;
        // An extension is made of candidates: none when none of them can be in a
        // meld with the meld's cards.
        int wildsAround = meldWilds;
        for (qsizetype i = 0; i < n && !unread; ++i) {
            const ICard::Facts *f = found[i]->facts();
            if (!f)
                unread = true;
            else if (f->wild)
                ++wildsAround;
            else if (f->suitRank < 4 && f->number >= 1 && f->number <= 14)
                values[f->suitRank] |= RobotPile::valueBits(f->number);
        }
        bool joins = unread;
        for (qsizetype i = 0; i < n && !joins; ++i) {
            const ICard::Facts *f = found[i]->facts();
            joins = f->wild || f->suitRank >= 4 || f->number < 1 || f->number > 14
                    || RobotPile::hasRunHelpers(values[f->suitRank], wildsAround, f->number);
        }
        if (!joins)
            continue;
        candidates.resize(n);
        if (!bestGame2(meld, candidates).isEmpty())
            return true;
    }
    return false;
}

bool BuracoRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    if (pile.isEmpty())
        return false;
    const CardList &hand = *myCards();
    const qsizetype maxSize = rules().variant().maxGameSize;
    // Each suit's cards of hand and pile (hand first), as the suit filter keeps them:
    // the first card of each value and a second 2; a suit's list is made only when a
    // pile card is in it, since the engine's meld is made of the list's cards. (A card
    // is in one place only: a pile card is none of the hand's.)
    struct Suit
    {
        std::array<ICard *, 16> cards; // 14 values and two repeated wild cards at most
        int size = 0;
        quint32 values = 0;
        quint32 naturals = 0; // the natural cards' values as run places
        quint32 fromPile = 0; // the places of pile cards
        int wilds = 0;
    };
    std::array<Suit, 4> suits;
    ICard *firstWild = nullptr;
    bool firstWildFromPile = false;
    // Only the lists of the suits of pile cards are asked (of every suit where the pile
    // holds a wild card, which a list of any suit may take): the hand's cards of the
    // other suits are not kept.
    unsigned asked = 0;
    for (const ICard *c : pile) {
        const ICard::Facts *f = c->facts();
        if (!f) [[unlikely]] {
            asked = 15; // (the whole question goes to the suit filters)
            break;
        }
        asked |= f->wild ? 15u : f->suitRank < 4 ? 1u << f->suitRank : 0u;
    }
    // Hand cards first, then the pile's: a card without decoded facts (one that may
    // change) or of no deck value sends the whole question to the suit filters.
    const auto take = [&](ICard *c, bool inPile) {
        const ICard::Facts *f = c->facts();
        if (!f) [[unlikely]]
            return false;
        const bool wild = f->wild;
        if (wild && !firstWild) {
            firstWild = c;
            firstWildFromPile = inPile;
        }
        const unsigned rank = f->suitRank;
        if (rank >= 4)
            return true;
        const int number = f->number;
        if (number < 1 || number > 14) [[unlikely]]
            return false;
        if (!((asked >> rank) & 1))
            return true;
        Suit &s = suits[rank];
        const quint32 bit = quint32(1) << number;
        if (!(s.values & bit) || (wild && s.wilds <= 1)) {
            s.fromPile |= quint32(inPile) << s.size;
            s.cards[size_t(s.size++)] = c;
            s.values |= bit;
            s.wilds += wild ? 1 : 0;
            s.naturals |= wild ? 0u : RobotPile::valueBits(number);
        }
        return true;
    };
    bool plain = true;
    for (qsizetype i = 0, n = hand.size(); i < n && plain; ++i)
        plain = take(hand[i], false);
    for (qsizetype i = 0, n = pile.size(); i < n && plain; ++i)
        plain = take(pile[i], true);
    if (!plain)
        return handCardsTakeGarbage(pile, maxSize);
    // Rules with melds other than runs: any pile card may be in one.
    const MeldVariant &variant = rules().variant();
    const bool anyMeld = variant.sameRankMelds || variant.allWildMelds;
    // Only runs, and no 3 a meld of its own: the list's melds read from its values.
    const bool runsOnly = !anyMeld && !variant.loneRedThree;
    // Written in place (the list's memory kept from one turn to the next).
    thread_local CardList candidates;
    for (Suit &s : suits) {
        const auto end = s.cards.begin() + s.size;
        const bool addWild = s.size < maxSize && s.wilds <= 1 && firstWild && std::find(s.cards.begin(), end, firstWild) == end;
        if (!s.fromPile && !(addWild && firstWildFromPile))
            continue;
        // Nor when no pile card of the list can be in any meld of it: a wild card may
        // be, a natural card only with two run neighbours among the list's natural
        // values and wild cards (the list's cards are all of the suit but the wild card
        // added).
        bool joins = anyMeld || (addWild && firstWildFromPile);
        const int wilds = s.wilds + (addWild ? 1 : 0);
        for (quint32 from = s.fromPile; from && !joins; from &= from - 1) {
            const ICard::Facts *f = s.cards[size_t(std::countr_zero(from))]->facts();
            joins = f->wild || RobotPile::hasRunHelpers(s.naturals, wilds, f->number);
        }
        if (!joins)
            continue;
        candidates.resize(s.size + (addWild ? 1 : 0));
        std::copy(s.cards.begin(), end, candidates.begin());
        if (addWild)
            candidates.last() = firstWild;
        // Where the list's values tell it, no search.
        const quint32 fromPile = s.fromPile | (addWild && firstWildFromPile ? quint32(1) << s.size : 0u);
        if (runsOnly && RobotHandTake::surelyUsesPile(candidates, fromPile))
            return true;
        const CardList best = bestGame(candidates);
        for (ICard *c : best)
            if (pile.contains(c))
                return true;
    }
    return false;
}

bool BuracoRobot::handCardsTakeGarbage(const CardList &pile, qsizetype maxSize)
{
    const CardList all = *myCards() + pile;
    ICard *firstWild = nullptr;
    for (ICard *c : all)
        if (c->isJoker()) {
            firstWild = c;
            break;
        }
    for (const char suit : {'P', 'C', 'E', 'O'}) {
        CardList candidates = RobotCards::bySuitSecondWild(all, suit);
        if (candidates.size() < maxSize && RobotCards::wildCount(candidates) <= 1 && firstWild && !candidates.contains(firstWild))
            candidates.append(firstWild);
        const CardList best = bestGame(candidates);
        for (ICard *c : best)
            if (pile.contains(c))
                return true;
    }
    return false;
}

bool BuracoRobot::verifyToTakeGarbageOneCard()
{
    // No take once the stock is empty: the hand ends before the pile could be used.
    if (server()->mountCards().isEmpty())
        return false;
    // The last card and a one-card pile, the dead pile taken and no clean canasta: only
    // for a clean canasta made of the two.
    const CardList &pile = server()->getGarbageCards();
    const CardList &hand = *myCards();
    if (hand.size() != 1 || pile.size() != 1 || !_hasDeadBought || _hasCleanCanastra)
        return true;
    if (const auto melds = getMyCardGames())
        for (const auto &m : std::as_const(*melds)) {
            CardList base = m->cards();
            QList<CardList> better = rules().getBestPossibilities2(base, CardList{hand.first(), pile.first()});
            if (!better.isEmpty() && rules().isCleanCanasta(better.first()))
                return true;
        }
    return false;
}
