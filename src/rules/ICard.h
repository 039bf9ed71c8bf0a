#pragma once

#include <QList>
#include <QString>

// A playing card as the rule sets, the score tables, the robots and the offline server
// see it. Two kinds implement it: LocalServerCard (the offline server's card) and the
// table's display card (which parses its code through CardFace).
//
// Ownership: card lists hold plain, non-owning pointers (CardList). A card object is
// owned by whoever made it (the offline server's deck and hands, a robot's trial
// cards, the scene for display cards) and must outlive every list that points at it.
// Rule operations never delete, copy or create cards; they only reorder the pointers
// of lists they are given, and the lists they answer hold the same card objects.
//
// Identity: the decks hold every code twice, so lists are searched and cleaned by
// pointer identity, never by code.
class ICard
{
public:
    virtual ~ICard();

    // Suit letter: "P" clubs, "C" hearts, "E" spades, "O" diamonds; "K" for the joker
    // card "JK"; "X" for a face-down display card.
    virtual QString getSuit() const = 0;
    // Value text: "A", "2" to "10", "J", "Q", "K"; the joker card reads "X" on the
    // offline card and "J" on the display card.
    virtual QString getCardValue() const = 0;
    // A 14, K 13, Q 12, J 11, the digit cards their number; the joker card 1 on the
    // offline card and 11 on the display card; anything else 0.
    virtual int getCardNumberValue() const = 0;
    // The card code.
    virtual QString getAsString() const = 0;
    // A wild card: any 2, or the joker card.
    virtual bool isJoker() const = 0;
    virtual bool isAce() const = 0;
    // "3P" or "3E".
    virtual bool isBlack3() const = 0;
    // "3C" or "3O".
    virtual bool isRed3() const = 0;
    // The code the card was made from (or, on a display card, last changed to).
    virtual QString cardName() const = 0;
    // Identity text of the card object.
    virtual QString id() const = 0;

    // Quick reads for the meld engine and the robots, which ask them of every card of
    // every list they weigh. The defaults read the texts above; a card that never
    // changes answers from what it decoded once.
    // The suit letter as one Latin-1 character (0 when the suit is not one letter).
    virtual char suitLetter() const;
    // The code is the joker card "JK".
    virtual bool isJokerCard() const;

    // Everything above that the meld engine and the robots read, decoded once by a card
    // that never changes. Each field answers exactly what its accessor answers.
    struct Facts
    {
        int number = 0;      // getCardNumberValue()
        char suit = 0;       // suitLetter()
        quint8 valueKey = 0; // valueKeyOf(getCardValue())
        bool wild = false;   // isJoker()
        bool ace = false;    // isAce()
        bool black3 = false; // isBlack3()
        bool red3 = false;   // isRed3()
        bool jokerCard = false; // isJokerCard()
        // Read from the fields above by completeFacts():
        quint8 suitRank = 4; // "P" 0, "C" 1, "E" 2, "O" 3, any other suit 4
        quint8 points = 0;   // Buraco table points: a 2 10, another wild card 50, an
                             // ace 15, 8 to K 10, any other card 5
        // Number, suit letter and the wild, ace (not wild), joker-card and red-3 flags
        // in one word: two cards with the same word read the same to the meld engine.
        // NO_PACKED when the number is outside 0 to 15 or the suit is not one of "P",
        // "C", "E", "O", "K" and "X".
        quint16 packed = NO_PACKED;
    };
    static constexpr quint16 NO_PACKED = 0xffff;
    // Sets the fields of facts that follow from the others.
    static void completeFacts(Facts &facts);
    // The facts of any card, read through its accessors.
    static Facts readFacts(const ICard &card);
    // The decoded facts, or null for a card whose reading can change (a display card):
    // read them through the accessors then.
    const Facts *facts() const { return _hasFacts ? &_facts : nullptr; }
    // Facts::packed of the decoded facts in one read: NO_PACKED for a card without them.
    quint16 packedFacts() const { return _facts.packed; }

    // A value text of the grammar as a number of its own: "A" 1, "2" to "10" their
    // number, "J" 11, "Q" 12, "K" 13, "X" 14; 0 for any other text. Two value texts
    // are equal exactly when their keys are equal and not 0.
    static quint8 valueKeyOf(QStringView value);

protected:
    // For a card that never changes: its facts, set once while it is made.
    void setFacts(const Facts &facts)
    {
        _facts = facts;
        _hasFacts = true;
    }
    const Facts &ownFacts() const { return _facts; }

private:
    Facts _facts; // written only with _hasFacts (so its packed word is NO_PACKED without)
    bool _hasFacts = false;
};

// An ordered list of cards; see ICard for ownership.
using CardList = QList<ICard *>;
