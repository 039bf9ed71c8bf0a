#include "rules/LocalServerCard.h"

#include "core/Debug.h"
#include "rules/CardCode.h"

LocalServerCard::LocalServerCard(const QString &code)
    : _id(QString::number(IDS++))
    , _cardName(code)
{
    if (code == CardCode::JOKER) {
        _suit = QStringLiteral("K");
        _cardValue = QStringLiteral("X");
    } else {
        _suit = CardCode::suitOf(code);
        _cardValue = CardCode::valueOf(code);
    }
    _cardNumberValue = getCardNumber(_cardValue);
}

std::unique_ptr<LocalServerCard> LocalServerCard::fromCode(const QString &code)
{
    if (!CardCode::isValid(code)) {
        Debug::print(QStringLiteral("LocalServerCard: refused card code \"%1\"").arg(code.left(8)));
        return nullptr;
    }
    return std::make_unique<LocalServerCard>(code);
}

int LocalServerCard::getCardNumber(const QString &value)
{
    if (value == u"X")
        return 1;
    return CardCode::numberOf(value);
}

QString LocalServerCard::toString() const
{
    return QLatin1Char('[') + _cardName + QLatin1Char(']');
}

bool LocalServerCard::isJoker() const
{
    return _cardValue == u"2" || _suit == u"K";
}

bool LocalServerCard::isAce() const
{
    return _cardValue == u"A";
}

bool LocalServerCard::isBlack3() const
{
    return _cardValue == u"3" && (_suit == u"P" || _suit == u"E");
}

bool LocalServerCard::isRed3() const
{
    return _cardValue == u"3" && (_suit == u"C" || _suit == u"O");
}
