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
