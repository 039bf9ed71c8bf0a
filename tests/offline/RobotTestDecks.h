#pragma once

// Small helpers of the robots' card-read tests: a deck of card objects made from
// codes, the meld rules of a game by number (0 Buraco, 1 Buraco Fechado, 2 Buraco
// STBL, 3 Tranca) and the table rows of the four games.
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QStringList>
#include <QtTest>
#include <memory>
#include <vector>

using TestDeck = std::vector<std::unique_ptr<LocalServerCard>>;

inline TestDeck deckOf(const QStringList &codes)
{
    TestDeck deck;
    for (const QString &code : codes)
        deck.push_back(std::make_unique<LocalServerCard>(code));
    return deck;
}

// The deck's cards as a list, in its order.
inline CardList cardsOf(const TestDeck &deck)
{
    CardList cards;
    for (const auto &c : deck)
        cards.append(c.get());
    return cards;
}

// The deck's natural cards of a suit (by its letter) and its wild cards, in its order.
inline void splitDeck(const TestDeck &deck, char suit, CardList &ofSuit, CardList &wild)
{
    for (const auto &c : deck) {
        if (c->isJoker())
            wild.append(c.get());
        else if (c->suitLetter() == suit)
            ofSuit.append(c.get());
    }
}

inline const MeldRules &rulesOfGame(int game)
{
    const MeldRules *games[] = {&MeldRules::buraco(), &MeldRules::buracoFechado(), &MeldRules::buracoSTBL(),
                                &MeldRules::tranca()};
    return *games[game];
}

// The "game" column with a row for each game.
inline void addGameRows()
{
    QTest::addColumn<int>("game");
    QTest::newRow("Buraco") << 0;
    QTest::newRow("Buraco Fechado") << 1;
    QTest::newRow("Buraco STBL") << 2;
    QTest::newRow("Tranca") << 3;
}
