#include "offline/robots/RobotCards.h"

#include "rules/MeldRules.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

// Most cards a filter gathers on the stack before it makes its list.
constexpr qsizetype STACK_CARDS = 64;

} // namespace

CardList RobotCards::filter(const CardList &cards, char suit, Keep keep)
{
    const qsizetype n = cards.size();
    ICard *const *in = cards.constData();
    // The kept cards are gathered first, so that the list is made once at its size
    // (with room for the wild card or two the callers often add).
    ICard *stack[STACK_CARDS];
    std::unique_ptr<ICard *[]> heap;
    ICard **kept = stack;
    if (keep == Keep::All && n > STACK_CARDS) {
        heap.reset(new ICard *[size_t(n)]);
        kept = heap.get();
    }
    qsizetype count = 0;
    quint32 taken = 0;
    int wildsTaken = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ICard *c = in[i];
        const Read r = readOf(c);
        if (r.suit != suit)
            continue;
        if (keep == Keep::All) {
            kept[count++] = c;
            continue;
        }
        if (r.number < 1 || r.number > 14) {
            // Not a value of a deck: its number may not stand for its value text.
            const QString text = QString(QLatin1Char(suit));
            return keep == Keep::SecondWild ? MeldRules::cardsByNipeWithSecondWild(cards, text)
                                            : MeldRules::cardsByNipeFirstOfValue(cards, text);
        }
        // At most one card of each of the 14 values and a second wild card: the stack
        // always holds them.
        const quint32 bit = quint32(1) << r.number;
        if (!(taken & bit) || (keep == Keep::SecondWild && r.wild && wildsTaken <= 1)) {
            kept[count++] = c;
            taken |= bit;
            wildsTaken += r.wild ? 1 : 0;
        }
    }
    CardList out;
    if (count == 0)
        return out;
    out.reserve(count + 2);
    out.resize(count);
    std::memcpy(out.data(), kept, size_t(count) * sizeof(ICard *));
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
