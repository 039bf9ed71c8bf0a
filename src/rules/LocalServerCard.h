#pragma once

#include "rules/ICard.h"

#include <memory>

// The card object of the offline server and the robots. Immutable after
// construction. Each object takes the next serial of a counter that lives as long as
// the app, so two cards of one code never share an id().
//
// The joker card "JK" reads suit "K", value "X" and number value 1 (the display card
// reads it as "J", 11).
class LocalServerCard final : public ICard
{
public:
    // Any text makes a card, read with the display card's split (the value before the
    // last character, the suit letter last); the deck and the robots build cards from
    // their own codes. Codes from outside are refused where they are read (fromCode(),
    // CardCode), never here: nothing asserts on a code.
    explicit LocalServerCard(const QString &code);

    // A new card, or null (and a log line) when code is not a face-up card code.
    static std::unique_ptr<LocalServerCard> fromCode(const QString &code);

    // Offline number value of a value text: "A" 14, "K" 13, "Q" 12, "J" 11, "X" 1,
    // a whole number its value, any other text 0.
    static int getCardNumber(const QString &value);

    // The serial the next card will take (starts at 1; 64 bits, so it never wraps
    // however many decks a long session deals).
    static quint64 nextSerial() { return IDS; }

    // "[" + code + "]", the card's form in the debug log.
    QString toString() const;

    QString getSuit() const override { return _suit; }
    QString getCardValue() const override { return _cardValue; }
    int getCardNumberValue() const override { return ownFacts().number; }
    QString getAsString() const override { return _cardName; }
    bool isJoker() const override { return ownFacts().wild; }
    bool isAce() const override { return ownFacts().ace; }
    bool isBlack3() const override { return ownFacts().black3; }
    bool isRed3() const override { return ownFacts().red3; }
    char suitLetter() const override { return ownFacts().suit; }
    bool isJokerCard() const override { return ownFacts().jokerCard; }
    QString cardName() const override { return _cardName; }
    // code + ":" + serial.
    QString id() const override;

private:
    static inline quint64 IDS = 1;

    quint64 _serial;
    // The texts of a code of the grammar are shared static texts, so the copies the
    // accessors hand out never touch a reference count.
    QString _cardName;
    QString _suit;
    QString _cardValue;
};
