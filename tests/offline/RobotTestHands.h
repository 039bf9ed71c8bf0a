#pragma once

// Small helpers of the robot tests: the edition of a game letter, and cards taken by
// their codes out of the offline server's stock or dead piles to set up a hand.
#include "offline/LocalServer.h"

#include <QString>

inline QString editionOf(const QString &game)
{
    return game == u"T" ? QStringLiteral("T") : QStringLiteral("BFS");
}

// Takes a card of that code out of the stock or a dead pile.
inline ICard *takeCard(LocalServer *s, const QString &code)
{
    for (CardList *pile : {&s->mountCards(), &s->deadCards()})
        for (qsizetype i = 0; i < pile->size(); ++i)
            if (pile->at(i)->getAsString() == code)
                return pile->takeAt(i);
    return nullptr;
}

// The cards of these space-separated codes, taken as above.
inline CardList takeCards(LocalServer *s, const QString &codes)
{
    CardList out;
    for (const QString &code : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (ICard *c = takeCard(s, code))
            out.append(c);
    return out;
}
