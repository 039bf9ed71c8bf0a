#pragma once

#include <QList>
#include <memory>
#include <span>
#include <vector>
#include <string>

#include "offline/robots/RobotCards.h"
#include "rules/ICard.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

// Quick reads of the robots' melding steps over a hand's cards, each answering what the
// longer reading of the step would answer.
class RobotMeldCards
{
public:
    // A set of faces (RobotCards::faceOf).
    using FaceSet = RobotCards::FaceSet;

    // RobotCards::bySuit, bySuitFirstOfValue and bySuitSecondWild of the suit letter,
    // written into out (its memory kept from one list to the next).
    using Keep = RobotCards::Keep;
    static void suitCards(const CardList &cards, char suit, Keep keep, CardList &out);
    // The same for the suit of natural's.
    static void suitCards(const CardList &cards, const ICard *natural, Keep keep, CardList &out);
    // The lists of the four suits at once, "PCEO" in that order, in one pass over the
    // cards, read in place (no list written): of(i) is suitCards of "PCEO"[i]; splitSuits()
    // writes them into a split kept by the caller (its memory kept from one hand to the
    // next).
    class SuitSplit
    {
    public:
        std::span<ICard *const> of(int place) const
        {
            return std::span<ICard *const>(_lists.data() + place * _stride, size_t(_n[place]));
        }

    private:
        friend class RobotMeldCards;
        qsizetype _stride = 0;
        qsizetype _n[4] = {0, 0, 0, 0};
        std::vector<ICard *> _lists; // four lists of _stride places each
    };
    static void splitSuits(const CardList &cards, Keep keep, SuitSplit &out);
    // The places in "PCEO" of the suits of cards (a bit each; none for another suit).
    static quint32 suitsOf(const CardList &cards)
    {
        quint32 bits = 0;
        for (const ICard *c : cards) {
            const ICard::Facts f = RobotCards::factsOf(c);
            bits |= f.suitRank < 4 ? quint32(1) << f.suitRank : 0;
        }
        return bits;
    }

    // MeldRules::jokersFromCardList(cards) written into out (its memory kept): the wild
    // cards, highest number first, ties in the cards' order.
    static void wildCards(const CardList &cards, CardList &out);

    // The faces of cards, read once for a list held since (a side meld's cards, asked
    // turn after turn).
    static const FaceSet &facesOf(const CardList &cards);

    // Whether no candidate can join base, so that every extension of base by the
    // candidates is empty, read from the faces alone (false: it may). Base holds two
    // or more natural cards of one suit and distinct numbers, one ace at most: any meld
    // that holds them is a run of that suit (its ace read low or high). Without a wild
    // card among the candidates, a natural card of the suit joins only at a number the
    // run lacks: a gap between base's natural numbers, or, where base's wild cards fill
    // every gap, one beside them or as many beyond as the wild cards left over fill;
    // where they do not (an ace read at the other end), only candidates that fill the
    // gaps left make the run.
    static bool nothingJoinsRun(const CardList &base, const CardList &candidates);

    // Whether the candidates hold no meld at all, read from the faces alone (false: they
    // may). Without a wild card, a meld takes three natural cards of one number, or
    // three of one suit and following numbers (an ace at either end); with one, two
    // natural cards of a number, or of a suit two numbers apart at most; where a lone
    // red 3 is a meld (loneRedThree), a red 3 too.
    static bool noMeldIn(const CardList &candidates, bool loneRedThree);

    // The candidates that can be in a meld, where that can be read from the faces:
    // natural cards of one suit and distinct numbers (3 to the ace) with at most one
    // wild card (no lone red 3 meld), whose runs take only natural cards in a row of
    // three or more, or, with the wild card, within two numbers of another natural card
    // (an ace at either end). The best meld of the cards kept is the best meld of all of
    // them. Unread: not read so (out untouched); None: no meld at all (as noMeldIn());
    // All: every card kept (out untouched); Some: the cards kept, in their order, in out.
    enum class Meldable { Unread, None, All, Some };
    static Meldable meldableCandidates(const CardList &candidates, bool loneRedThree, CardList &out);

    // The key of an answer about base and candidates by their faces, under tag, in key;
    // false for candidates past the engine's bounds (asked every time: the engine says
    // why it answers nothing).
    static bool additionsKey(std::string &key, char tag, const CardList &base, const CardList &candidates)
    {
        const qsizetype limit = base.size() >= MeldRules::MIN_GAME_SIZE ? MeldRules::MAX_EXTENSION_CANDIDATES
                                                                        : MeldRules::MAX_SEARCH_CANDIDATES;
        if (candidates.size() > limit)
            return false;
        key.resize(size_t(base.size() + candidates.size() + 3));
        char *at = key.data();
        *at++ = '+';
        *at++ = tag;
        for (const ICard *c : base)
            *at++ = RobotCards::faceOf(c);
        *at++ = '|';
        for (const ICard *c : candidates)
            *at++ = RobotCards::faceOf(c);
        return true;
    }

    // The first meld of r.getBestPossibilities(candidates) that accept takes (none when
    // it takes none), remembered by the candidates' faces under tag (one tag for one
    // accept, which reads nothing but the cards' faces). A suit's list is asked with
    // only the cards that can be in a meld: every meld listed holds only those, and
    // the search finds the same melds in the same order without the others.
    template<class Accept>
    static CardList firstMeldOf(const MeldRules &r, char tag, const CardList &candidates, Accept accept)
    {
        CardList answer;
        const CardList *asked = &candidates;
        // (A list past the engine's bounds goes to the engine as it is: it says why it
        // lists nothing.)
        if (candidates.size() <= MeldRules::MAX_SEARCH_CANDIDATES) {
            thread_local CardList meldable;
            const Meldable read = meldableCandidates(candidates, r.variant().loneRedThree, meldable);
            if (read == Meldable::None)
                return answer;
            if (read == Meldable::Some)
                asked = &meldable;
        }
        if (recalled(r, tag, *asked, answer))
            return answer;
        for (const CardList &p : r.getBestPossibilities(*asked))
            if (accept(p)) {
                answer = p;
                break;
            }
        remember(r, tag, *asked, answer);
        return answer;
    }

    // The places of a list (n of them), stably ordered by key[place], highest first.
    static void highestFirst(int *places, int n, const int *key)
    {
        // Insertion: lists of a side's melds are short.
        for (int i = 1; i < n; ++i) {
            const int x = places[i];
            int k = i;
            for (; k > 0 && key[x] > key[places[k - 1]]; --k)
                places[k] = places[k - 1];
            places[k] = x;
        }
    }

    // Whether the side melds' additions could leave at most one of the cards: one
    // addition to each side meld, taking wild cards and, of the other cards, only
    // faces the meld lacks of its suit that its run can reach (a run grows from its
    // natural cards' numbers through following cards of its suit, a gap for each wild
    // card of the meld or of the cards); with sameRank also the cards of the number of
    // a meld's first natural card. A meld of another shape (an ace, mixed suits or
    // numbers) may take any card of its first natural card's suit.
    static bool mayLeaveAtMostOne(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                  bool sameRank);
    // The places of the cards (a bit each) that those additions may take; every bit
    // where the cards are read otherwise or are more than 64.
    static quint64 additionsMayTake(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                    bool sameRank);

    // The same one side meld at a time: each[i] the places of the cards melds[i]'s
    // addition may take (additionsMayTake() is their union; a meld of wild cards alone,
    // which the plan adds nothing to, takes none); false (each unwritten) where
    // additionsMayTake() has no bound.
    static bool additionsMayTakeEach(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                                     bool sameRank, quint64 *each);

private:
    // additionsMayTake(), read only until untakenEnough cards are found that none of
    // the additions may take (the places after them unread).
    static quint64 mayTake(const CardList &cards, const QList<std::shared_ptr<LocalServerCardGame>> &melds,
                           bool sameRank, int untakenEnough);
    // The answer kept for tag and the candidates' faces, if any; remember() keeps one
    // (a list of candidates).
    static bool recalled(const MeldRules &r, char tag, const CardList &candidates, CardList &answer);
    static void remember(const MeldRules &r, char tag, const CardList &candidates, const CardList &answer);
    static bool keyOf(const MeldRules &r, char tag, const CardList &candidates);
};
