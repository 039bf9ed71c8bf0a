#pragma once

#include <QtGlobal>
#include <string_view>

struct MeldVariant;

// Which cards of a suit list can be in a meld the meld engine lists for it, alone or as
// an extension of a run of its suit. Every other card is in none: its sum in a tally is
// 0, and the list without it has the same melds, so the same sums for every other card
// (the engine's melds of the shorter list are those of the longer one that take none of
// the cards left out).
//
// A run is read by the places (numbers) its cards can stand in: each natural card at its
// number (an ace low or high), the run suit's own 2 in its place, and at most one other
// wild card, in a gap or at an end; so a run's places are one stretch with at most one
// gap, a place that no natural card and no 2 of the suit can fill. A natural card is
// kept wherever such a stretch holds it (with, for an extension, the run's cards): that
// keeps every card a meld takes and, where the stretch is no meld after all, a few
// more; a natural card of a number the run holds already has no place in it (an ace
// but at the run's other end, where the run reaches both ends). A suit list has natural cards of one suit and distinct numbers: no same-rank
// meld takes two of them. Wild cards are kept, except those an extension cannot take
// because of the run's own: a meld holds at most the game's most wild cards, and two
// only where one is the run suit's own 2.
//
// The lists are of at most MOST cards, so that no bound of the engine cuts the answer
// of the longer list or of the shorter one.
//
// The cards are read by their faces (RobotCards::faceOf), as the robots' remembered
// answers read them: a face of a suit and a number from 3 to the ace is a natural card,
// a face of a 2 or of the joker card a wild card; a list or meld with any other face
// keeps every card.
class DiscardReach
{
public:
    // Longest list read: a longer one keeps every card.
    static constexpr int MOST = 20;

    // What is read of a suit list once, for all the questions asked of it.
    struct List
    {
        // Natural cards of one suit, no number twice, and wild cards, at most MOST in
        // all; otherwise every card is kept.
        bool plain = false;
        quint8 suit = 4;    // the natural cards' suit (ICard::Facts::suitRank; 4: none)
        quint8 twos = 0;    // the suits (suitRank bits) of the list's 2s
        quint64 all = 0;    // a bit for each card (bit k: the list's k-th card; every
                            // bit for a list of more than MOST)
        quint64 wild = 0;   // the wild cards
        quint64 twoOf[4] = {}; // the 2s of each suit
        int maxWilds = 2;   // the most wild cards of a meld with natural cards
        bool allWildMelds = false; // melds of wild cards only
        quint16 cover = 0;  // the places the list's natural cards stand in
        quint16 kept = 0;   // the places of natural cards always kept (lone-meld 3s)
        quint8 at[15] = {}; // the card standing in each place of cover
    };
    // By the game's rules (the most wild cards beside natural cards, melds of wild cards
    // only, a red 3 alone as a meld: every 3 is kept then).
    static void read(const MeldVariant &v, std::string_view faces, List &out);

    // The cards (bits as in List::all) that may be in a meld of the list's cards alone
    // (none where no meld holds a natural card of the list and the game has no melds of
    // wild cards only).
    static quint64 alone(const List &list);
    // The cards that may be in an extension of a meld (a meld on the table, by its
    // faces) by the list's cards; every card unless the meld is a run of the list's
    // suit. None: no extension at all.
    static quint64 extending(const List &list, std::string_view meld);

private:
    // The list's cards less the natural cards that stand in none of the places reach.
    static quint64 keptOf(const List &list, quint16 reach);
};
