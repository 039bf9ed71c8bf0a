#pragma once

#include <QString>
#include <QStringList>

// The card code grammar: a value ("A", "2" to "10", "J", "Q", "K") followed by one
// suit letter ("P" clubs, "C" hearts, "E" spades, "O" diamonds), with no separator.
// "JK" is the joker card and "XX" a face-down card. A card list travels as codes
// joined by "," with no spaces; the empty list is the empty text.
//
// Codes from the wire or any other outside source are checked here before a card is
// made from them: a code outside the grammar is refused, never turned into a card.
class CardCode
{
public:
    CardCode() = delete;

    static inline const QString JOKER = QStringLiteral("JK");
    static inline const QString FACE_DOWN = QStringLiteral("XX");

    // A face-up card code: value and suit of the grammar, or "JK".
    static bool isValid(const QString &code);
    // isValid(), or "XX".
    static bool isValidFace(const QString &code);

    // The text before the last character and the last character: the display card's
    // split ("10O" -> "10", "O"; "JK" -> "J", "K"; "XX" -> "X", "X").
    static QString valueOf(const QString &code);
    static QString suitOf(const QString &code);

    // Number value of a value text as the display card reads it: "A" 14, "K" 13,
    // "Q" 12, "J" 11, a whole number its value, any other text 0.
    static int numberOf(const QString &value);

    // Splits a card list text. Answers false, leaving codes untouched, when an
    // element is not a code (faceDownAllowed lets "XX" through). "" is the empty list.
    static bool parseList(const QString &text, QStringList *codes, bool faceDownAllowed = false);
    static QString joinList(const QStringList &codes);
};
