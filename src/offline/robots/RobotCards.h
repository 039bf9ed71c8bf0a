#pragma once

#include <QString>

#include "rules/ICard.h"

// Quick card filters of the robots: the meld engine's suit filters (cardsByNipe and
// its siblings) and a set of card faces, read through the cards' one-letter suits and
// number values instead of their texts. They answer exactly what the engine's filters
// answer for the cards of the decks (where each number value stands for one value
// text, as the robots' remembered answers take it too); a card whose value has no
// number (outside 1 to 14) sends the list through the engine's own filter.
class RobotCards
{
public:
    // A card's facts, decoded once or read through its accessors.
    static ICard::Facts factsOf(const ICard *c)
    {
        if (const ICard::Facts *f = c->facts())
            return *f;
        return ICard::readFacts(*c);
    }
    // isJoker() and isAce(), from the decoded facts where the card has them.
    static bool isWild(const ICard *c)
    {
        const ICard::Facts *f = c->facts();
        return f ? f->wild : c->isJoker();
    }
    // How many of the cards are wild.
    static int wildCount(const CardList &cards)
    {
        int n = 0;
        for (const ICard *c : cards)
            n += isWild(c) ? 1 : 0;
        return n;
    }
    static bool isAce(const ICard *c)
    {
        const ICard::Facts *f = c->facts();
        return f ? f->ace : c->isAce();
    }
    // getCardNumberValue(), the same way.
    static int numberOf(const ICard *c)
    {
        const ICard::Facts *f = c->facts();
        return f ? f->number : c->getCardNumberValue();
    }
    // The place of a suit letter: "P" 0, "C" 1, "E" 2, "O" 3, any other 4 (the
    // facts' suitRank).
    static int suitPlace(char letter)
    {
        switch (letter) {
        case 'P': return 0;
        case 'C': return 1;
        case 'E': return 2;
        case 'O': return 3;
        default: return 4;
        }
    }

    // A card's face in one byte (suit and number; the joker card has a suit of its
    // own): equal faces, equal codes.
    static char faceOf(const ICard *c)
    {
        // A card that never changes answers from its decoded facts (the same suit
        // places, P C E O and any other, and number), read in place; any other card
        // through its accessors, out of line.
        if (const ICard::Facts *f = c->facts()) [[likely]]
            return char(1 + f->suitRank * 16 + (f->number & 15));
        return faceRead(c);
    }

    // A set of faces (the codes of a list, without their texts).
    class FaceSet
    {
    public:
        bool contains(const ICard *c) const { return containsFace(faceOf(c)); }
        void insert(const ICard *c) { insertFace(faceOf(c)); }
        // The same by a face read once.
        bool containsFace(char face) const
        {
            const unsigned f = unsigned(quint8(face));
            return (_bits[f >> 6] >> (f & 63)) & 1;
        }
        void insertFace(char face)
        {
            const unsigned f = unsigned(quint8(face));
            _bits[f >> 6] |= quint64(1) << (f & 63);
        }

    private:
        quint64 _bits[4] = {0, 0, 0, 0};
    };

    // MeldRules::cardsByNipe: the cards of the suit of natural's (a suit letter).
    static CardList bySuit(const CardList &cards, char suit);
    static CardList bySuit(const CardList &cards, const ICard *natural);
    // MeldRules::cardsByNipeWithSecondWild: the first card of each value of the suit,
    // and a second 2 of it.
    static CardList bySuitSecondWild(const CardList &cards, char suit);
    static CardList bySuitSecondWild(const CardList &cards, const ICard *natural);
    // MeldRules::cardsByNipeFirstOfValue: the first card of each value of the suit.
    static CardList bySuitFirstOfValue(const CardList &cards, char suit);
    static CardList bySuitFirstOfValue(const CardList &cards, const ICard *natural);

    // Every card of the suit; the first of each value; that and a second wild card.
    enum class Keep { All, FirstOfValue, SecondWild };
    // The filters written into out (its memory kept from one list to the next).
    static void filterInto(const CardList &cards, char suit, Keep keep, CardList &out);

private:
    // faceOf of a card without decoded facts.
    static char faceRead(const ICard *c);
    static CardList filter(const CardList &cards, char suit, Keep keep);
};
