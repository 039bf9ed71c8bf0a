#pragma once

#include "rules/CardTO.h"
#include "rules/ICard.h"

// The face of a display card: its code parsed the way the table's card parses it,
// with no display attached. The table's card derives from it; the rules and the tests
// use it wherever a display card's reading matters (the joker card "JK" reads value
// "J", number value 11; "XX", a face-down card, reads value "X", suit "X", number 0).
class CardFace : public ICard
{
public:
    // Any text makes a face (read with CardCode's split); codes from outside are checked
    // where they are read (CardCode::isValidFace), never here: nothing asserts on a code.
    explicit CardFace(const QString &code);
    ~CardFace() override;

    // Gives the card another code (a face-down card turned up, for one); the parsed
    // record is replaced.
    void changeCode(const QString &code);

    const CardTO &cardTO() const { return _cardTO; }

    QString getSuit() const override { return _cardTO.getSuit(); }
    QString getCardValue() const override { return _cardTO.getCardValue(); }
    int getCardNumberValue() const override { return _cardTO.getCardNumberValue(); }
    // Value text followed by the suit letter: the code.
    QString getAsString() const override { return _cardTO.getCardValue() + _cardTO.getSuit(); }
    // Value "2" or the code "JK".
    bool isJoker() const override;
    bool isAce() const override;
    bool isBlack3() const override;
    bool isRed3() const override;
    QString cardName() const override { return _cardName; }
    // The same text for every display card; nothing relies on it.
    QString id() const override;

private:
    QString _cardName;
    CardTO _cardTO;
};
