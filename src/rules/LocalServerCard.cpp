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
    _suitLetter = ICard::suitLetter();
    _joker = _cardValue == u"2" || _suit == u"K";
    _ace = _cardValue == u"A";
    _black3 = _cardValue == u"3" && (_suit == u"P" || _suit == u"E");
    _red3 = _cardValue == u"3" && (_suit == u"C" || _suit == u"O");
    _jokerCard = _cardName == u"JK";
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
