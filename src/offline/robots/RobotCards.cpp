#include "offline/robots/RobotCards.h"

#include "rules/MeldRules.h"

namespace {

// Whether every card of the suit has a value of a deck, so that its number value
// stands for its value text.
bool deckValues(const CardList &cards, char suit)
{
    for (const ICard *c : cards)
        if (c->suitLetter() == suit) {
            const int v = c->getCardNumberValue();
            if (v < 1 || v > 14)
                return false;
        }
    return true;
}

} // namespace

CardList RobotCards::filter(const CardList &cards, char suit, Keep keep)
{
    CardList out;
    quint32 taken = 0;
    int wildsTaken = 0;
    for (ICard *c : cards) {
        if (c->suitLetter() != suit)
            continue;
        if (keep == Keep::All) {
            out.append(c);
            continue;
        }
        const quint32 bit = quint32(1) << c->getCardNumberValue();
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
    if (!deckValues(cards, suit))
        return MeldRules::cardsByNipeWithSecondWild(cards, QString(QLatin1Char(suit)));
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
    if (!deckValues(cards, suit))
        return MeldRules::cardsByNipeFirstOfValue(cards, QString(QLatin1Char(suit)));
    return filter(cards, suit, Keep::FirstOfValue);
}

CardList RobotCards::bySuitFirstOfValue(const CardList &cards, const ICard *natural)
{
    const char suit = natural->suitLetter();
    return suit ? bySuitFirstOfValue(cards, suit) : MeldRules::cardsByNipeFirstOfValue(cards, natural->getSuit());
}
