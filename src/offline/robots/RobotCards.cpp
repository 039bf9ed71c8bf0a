/*
 * Picks the cards of one suit out of a list by letters and numbers. The bySuit functions lead to
 * filterInto, which makes one pass and keeps the list's order. What letters and numbers cannot
 * tell goes to the MeldRules filter of the same kind: a natural card without a suit letter, or,
 * where values are compared, a number outside 1 to 14.
 */
#include "offline/robots/RobotCards.h"

#include "rules/MeldRules.h"

namespace {

// What the filters read of a card: from its decoded facts when it has them (no call
// through the card interface), else through its accessors.
struct Read
{
    char suit;
    int number;
    bool wild;
};

inline Read readOf(const ICard *c)
{
    if (const ICard::Facts *f = c->facts())
        return {f->suit, f->number, f->wild};
    return {c->suitLetter(), c->getCardNumberValue(), c->isJoker()};
}

} // namespace

char RobotCards::faceRead(const ICard *c)
{
    // The code lies between 1 and 1 + 4 * 16 + 15 = 80, so it fits a signed char; suit E with
    // number 12 gives 1 + 32 + 12 = 45. faceOf must keep the same formula, or equal faces would
    // get different codes.
    return char(1 + suitPlace(c->suitLetter()) * 16 + (c->getCardNumberValue() & 15));
}

void RobotCards::filterInto(const CardList &cards, char suit, Keep keep, CardList &out)
{
    if (suit == 0) {
        out.clear();
        return;
    }
    // Written in place: room for every card, the size set once filled.
    out.resize(cards.size());
    ICard **to = out.data();
    qsizetype n = 0;
    quint32 taken = 0;
    int wildsTaken = 0;
    for (ICard *c : cards) {
        const Read r = readOf(c);
        if (r.suit != suit)
            continue;
        if (keep == Keep::All) {
            to[n++] = c;
            continue;
        }
        // Tested only for cards of the suit, once values matter. The engine's answer for the whole
        // list replaces what was written so far.
        if (r.number < 1 || r.number > 14) {
            // Not a value of a deck: its number may not stand for its value text.
            const QString text = QString(QLatin1Char(suit));
            out = keep == Keep::SecondWild ? MeldRules::cardsByNipeWithSecondWild(cards, text)
                                           : MeldRules::cardsByNipeFirstOfValue(cards, text);
            return;
        }
        const quint32 bit = quint32(1) << r.number;
        // With SecondWild, 2 5 2 5 2 of the suit becomes 2 5 2: the second 2 passes while
        // wildsTaken is 1, the third fails at 2.
        if (!(taken & bit) || (keep == Keep::SecondWild && r.wild && wildsTaken <= 1)) {
            to[n++] = c;
            taken |= bit;
            wildsTaken += r.wild ? 1 : 0;
        }
    }
    out.resize(n);
}

CardList RobotCards::filter(const CardList &cards, char suit, Keep keep)
{
    CardList out;
    filterInto(cards, suit, keep, out);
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
    // natural is read without a check, so it must not be null; the same holds for the other
    // overloads that take it.
    const char suit = natural->suitLetter();
    return suit ? bySuitFirstOfValue(cards, suit) : MeldRules::cardsByNipeFirstOfValue(cards, natural->getSuit());
}
