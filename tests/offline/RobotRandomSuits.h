#pragma once

// One suit's list of a random hand, as the robots' suit filters make it (the first card
// of each value of the suit), and in half the rounds with one of the hand's wild cards
// put in at a random place: the lists the meld-reading tests ask about.
#include "RobotTestDecks.h"
#include "offline/robots/RobotMeldCards.h"

#include <QRandomGenerator>

inline void randomSuitList(const TestDeck &deck, QRandomGenerator &random, CardList &suit)
{
    CardList hand;
    const int size = 4 + int(random.bounded(20));
    for (int i = 0; i < size; ++i)
        hand.append(deck[size_t(random.bounded(int(deck.size())))].get());
    RobotMeldCards::suitCards(hand, "PCEO"[random.bounded(4)], RobotMeldCards::Keep::FirstOfValue, suit);
    if (random.bounded(2))
        for (ICard *c : std::as_const(hand))
            if (c->isJoker() && !suit.contains(c)) {
                suit.insert(random.bounded(int(suit.size()) + 1), c);
                break;
            }
}
