/*
 * Reads a card's code into a value and suit record and answers the rule questions from it.
 * Construction and later code changes both go through changeCode(), which replaces the name and
 * the record together, so the two stay in step.
 */
#include "rules/CardFace.h"

#include "rules/CardCode.h"

CardFace::CardFace(const QString &code)
{
    changeCode(code);
}

CardFace::~CardFace() = default;

void CardFace::changeCode(const QString &code)
{
    _cardName = code;
    const QString value = CardCode::valueOf(code);
    const QString suit = CardCode::suitOf(code);
    _cardTO = CardTO(QVariantMap{{QStringLiteral("cardValue"), value},
                                 {QStringLiteral("suit"), suit},
                                 {QStringLiteral("suitValue"), suit},
                                 {QStringLiteral("value"), value}});
}

bool CardFace::isJoker() const
{
    // "JK" splits into value "J", so only the name tells the joker card from a jack.
    return _cardTO.getCardValue() == u"2" || _cardName == CardCode::JOKER;
}

bool CardFace::isAce() const
{
    return _cardTO.getCardValue() == u"A";
}

bool CardFace::isBlack3() const
{
    const QString s = _cardTO.getSuit();
    return getCardNumberValue() == 3 && (s == u"P" || s == u"E");
}

bool CardFace::isRed3() const
{
    const QString s = _cardTO.getSuit();
    return getCardNumberValue() == 3 && (s == u"C" || s == u"O");
}

QString CardFace::id() const
{
    return QStringLiteral("card");
}
