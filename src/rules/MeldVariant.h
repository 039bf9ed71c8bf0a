#pragma once

// What sets the meld rules of one game apart from the others. One validation and
// search engine (MeldRules) reads these flags, so a rule shared by several games is
// written once.
struct MeldVariant
{
    // Most cards of a meld (A low to A high: 14; Tranca 4 to A: 11).
    int maxGameSize = 14;
    // Most wild cards beside natural cards. With 2, one of them must end up as the
    // run suit's own 2 in its natural place.
    int maxWilds = 2;
    // Natural cards of one number, of any suits, with at most one wild card.
    bool sameRankMelds = false;
    // Three or more wild cards, all joker cards or all 2s.
    bool allWildMelds = false;
    // Aces stand low (before the 2) or high (after the K); otherwise only high.
    bool acesLowOrHigh = true;
    // With a low ace, a leading joker card may stand for the 2 before a 3.
    bool jokerStandsForTwo = false;
    // A lone red 3 is a meld of its own, and no other meld takes a natural 3.
    bool loneRedThree = false;
    // A canasta made only of 2s is clean.
    bool cleanWhenAllTwos = false;
    // A canasta with one wild card is clean when that card is the run suit's own 2 in
    // its place; otherwise any wild card makes it dirty.
    bool cleanWithOwnTwo = true;
    // Card points: the Buraco table (joker card 50, 2 10, ace 15, 8 to K 10, 3 to 7 5),
    // or 10 for every card.
    bool flatCardPoints = false;
    // Clean canastas of maxGameSize and maxGameSize - 1 cards earn the real and
    // half-real bonuses.
    bool royalBonuses = true;
};
