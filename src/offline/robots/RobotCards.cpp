#include "offline/robots/RobotCards.h"

#include "rules/MeldRules.h"

#include <algorithm>

CardList RobotCards::filter(const CardList &cards, char suit, Keep keep)
{
    CardList out;
    // Room for the whole list at its first card (the callers often add a wild card or
    // two): no growing while filling, and no memory for a list that stays empty.
    const qsizetype most = (keep == Keep::All ? cards.size() : std::min<qsizetype>(cards.size(), 16)) + 2;
    quint32 taken = 0;
    int wildsTaken = 0;
    for (ICard *c : cards) {
        if (c->suitLetter() != suit)
            continue;
        if (out.isEmpty())
            out.reserve(most);
        if (keep == Keep::All) {
            out.append(c);
            continue;
        }
        const int v = c->getCardNumberValue();
        if (v < 1 || v > 14) {
            // Not a value of a deck: its number may not stand for its value text.
            const QString text = QString(QLatin1Char(suit));
            return keep == Keep::SecondWild ? MeldRules::cardsByNipeWithSecondWild(cards, text)
                                            : MeldRules::cardsByNipeFirstOfValue(cards, text);
        }
        const quint32 bit = quint32(1) << v;
        const bool wild = c->isJoker();
        if (!(taken & bit) || (keep == Keep::SecondWild && wild && wildsTaken <= 1)) {
            out.append(c);
            taken |= bit;
            wildsTaken += wild ? 1 : 0;
        }
    }
    return out;
}

CardList RobotCards::bySuit(const CardList &cards, char suit)
{
    if (suit == 0)
        return {};
    return filter(cards, suit, Keep::All);
}

CardList RobotCards::bySuit(const CardList &cards, const ICard *natural)
{
    const char suit = natural->suitLetter();
    return suit ? bySuit(cards, suit) : MeldRules::cardsByNipe(cards, natural->getSuit());
}

CardList RobotCards::bySuitSecondWild(const CardList &cards, char suit)
{
    if (suit == 0)
        return {};
    return filter(cards, suit, Keep::SecondWild);
}

CardList RobotCards::bySuitSecondWild(const CardList &cards, const ICard *natural)
{
    const char suit = natural->suitLetter();
    return suit ? bySuitSecondWild(cards, suit) : MeldRules::cardsByNipeWithSecondWild(cards, natural->getSuit());
}

CardList RobotCards::bySuitFirstOfValue(const CardList &cards, char suit)
{
    if (suit == 0)
        return {};
    return filter(cards, suit, Keep::FirstOfValue);
}

CardList RobotCards::bySuitFirstOfValue(const CardList &cards, const ICard *natural)
{
    const char suit = natural->suitLetter();
    return suit ? bySuitFirstOfValue(cards, suit) : MeldRules::cardsByNipeFirstOfValue(cards, natural->getSuit());
}
