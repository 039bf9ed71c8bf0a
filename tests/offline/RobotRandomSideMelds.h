#pragma once

// Random side melds and hand cards for the tests of what the side melds' additions may
// take: one to three melds, each the engine's best meld of a random list (most often one
// suit's cards, so runs, else any cards, so melds of one number), and two to eight cards,
// most of them of a side meld's suit or number (those that may join), the others any.
#include "RobotTestDecks.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

using SideMelds = QList<std::shared_ptr<LocalServerCardGame>>;

// Count cards of the deck, each card object at most once, from the places not used.
inline CardList drawnCards(const TestDeck &deck, QRandomGenerator &random, std::vector<int> &unused, int count)
{
    CardList cards;
    for (int i = 0; i < count && !unused.empty(); ++i) {
        const size_t at = size_t(random.bounded(int(unused.size())));
        cards.append(deck[size_t(unused[at])].get());
        unused[at] = unused.back();
        unused.pop_back();
    }
    return cards;
}

inline std::shared_ptr<LocalServerCardGame> sideMeldOf(const CardList &cards)
{
    auto m = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N"));
    m->setCards(cards);
    return m;
}

// One round's side melds and cards, each deck card used once; false when no meld came.
inline bool randomSideMelds(const MeldRules &r, const TestDeck &deck, QRandomGenerator &random, SideMelds &melds,
                            CardList &cards)
{
    melds.clear();
    cards.clear();
    std::vector<int> unused(deck.size());
    std::iota(unused.begin(), unused.end(), 0);
    for (int tries = 0; tries < 20 && melds.size() < 1 + int(random.bounded(3)); ++tries) {
        CardList from = drawnCards(deck, random, unused, 8 + int(random.bounded(12)));
        CardList list = from;
        if (random.bounded(3) != 0) {
            RobotMeldCards::suitCards(from, "PCEO"[random.bounded(4)], RobotMeldCards::Keep::SecondWild, list);
            for (ICard *c : std::as_const(from))
                if (c->isJoker() && !list.contains(c) && random.bounded(2)) {
                    list.append(c);
                    break;
                }
        }
        const CardList meld = r.createBestGame(list);
        if (!meld.isEmpty())
            melds.append(sideMeldOf(meld));
        // The cards of the list that the meld did not take go back.
        for (int i = 0; i < int(deck.size()); ++i)
            if (from.contains(deck[size_t(i)].get()) && !meld.contains(deck[size_t(i)].get()))
                unused.push_back(i);
    }
    if (melds.isEmpty())
        return false;
    const int count = 2 + int(random.bounded(7));
    while (cards.size() < count && !unused.empty()) {
        const CardList &meld = melds[random.bounded(int(melds.size()))]->cards();
        const ICard *natural = nullptr;
        for (const ICard *c : meld)
            if (!c->isJoker())
                natural = c;
        std::vector<int> near;
        for (const int i : unused) {
            const ICard *c = deck[size_t(i)].get();
            if (natural && (c->getSuit() == natural->getSuit() || c->getCardValue() == natural->getCardValue()))
                near.push_back(i);
        }
        std::vector<int> &pool = random.bounded(4) != 0 && !near.empty() ? near : unused;
        const int i = pool[size_t(random.bounded(int(pool.size())))];
        cards.append(deck[size_t(i)].get());
        unused.erase(std::find(unused.begin(), unused.end(), i));
    }
    return true;
}
