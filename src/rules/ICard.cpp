/*
 * Turns a card's texts and flags into small comparable facts. readFacts() collects the basic
 * fields through the virtual accessors, then completeFacts() derives the suit rank, points and
 * packed word from them, so those fields must be set before it runs.
 */
#include "rules/ICard.h"

ICard::~ICard() = default;

char ICard::suitLetter() const
{
    const QString s = getSuit();
    return s.size() == 1 ? s.at(0).toLatin1() : char(0);
}

bool ICard::isJokerCard() const
{
    return cardName() == u"JK";
}

quint8 ICard::valueKeyOf(QStringView value)
{
    if (value.size() == 1) {
        switch (value.at(0).unicode()) {
        case u'A': return 1;
        case u'J': return 11;
        case u'Q': return 12;
        case u'K': return 13;
        case u'X': return 14;
        default: break;
        }
        const char16_t d = value.at(0).unicode();
        return d >= u'2' && d <= u'9' ? quint8(d - u'0') : quint8(0);
    }
    return value == u"10" ? quint8(10) : quint8(0);
}

void ICard::completeFacts(Facts &f)
{
    switch (f.suit) {
    case 'P': f.suitRank = 0; break;
    case 'C': f.suitRank = 1; break;
    case 'E': f.suitRank = 2; break;
    case 'O': f.suitRank = 3; break;
    default: f.suitRank = 4; break;
    }
    // Wild is tested before the number, so a joker card scores 50 whether its number reads 1 or
    // 11.
    if (f.wild)
        f.points = f.number == 2 ? 10 : 50;
    else if (f.ace)
        f.points = 15;
    else
        f.points = f.number >= 8 ? 10 : 5;
    const int suit = f.suitRank < 4 ? f.suitRank : f.suit == 'K' ? 4 : f.suit == 'X' ? 5 : -1;
    // The number fills bits 0 to 3 and the suit bits 4 to 6; a number above 15 would spill into
    // the suit. A 7C packs as 7 | 1 << 4 = 23.
    if (suit < 0 || f.number < 0 || f.number > 15)
        f.packed = NO_PACKED;
    else
        f.packed = quint16(f.number | suit << 4 | (f.wild ? 1 << 7 : 0) | (!f.wild && f.ace ? 1 << 8 : 0)
                           | (f.jokerCard ? 1 << 9 : 0) | (f.red3 ? 1 << 10 : 0));
}

ICard::Facts ICard::readFacts(const ICard &card)
{
    Facts f;
    f.number = card.getCardNumberValue();
    f.suit = card.suitLetter();
    f.valueKey = valueKeyOf(card.getCardValue());
    f.wild = card.isJoker();
    f.ace = card.isAce();
    f.black3 = card.isBlack3();
    f.red3 = card.isRed3();
    f.jokerCard = card.isJokerCard();
    completeFacts(f);
    return f;
}
