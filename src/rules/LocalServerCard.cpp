#include "rules/LocalServerCard.h"

#include "core/Debug.h"
#include "rules/CardCode.h"

namespace {

// The texts of the grammar as static literals (copies of them share the literal, with
// no reference count), by value key (ICard::valueKeyOf) and suit.
#define LSC_CODES(v) QStringLiteral(v "P"), QStringLiteral(v "C"), QStringLiteral(v "E"), QStringLiteral(v "O")

const QString &valueText(quint8 key)
{
    static const QString texts[] = {QString(),           QStringLiteral("A"),  QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"),  QStringLiteral("5"),
                                    QStringLiteral("6"), QStringLiteral("7"),  QStringLiteral("8"),
                                    QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("J"),
                                    QStringLiteral("Q"), QStringLiteral("K"),  QStringLiteral("X")};
    return texts[key];
}

// Index of a suit letter: "P" 0, "C" 1, "E" 2, "O" 3, "K" 4, "X" 5; -1 for any other.
int suitIndex(QChar suit)
{
    switch (suit.unicode()) {
    case u'P': return 0;
    case u'C': return 1;
    case u'E': return 2;
    case u'O': return 3;
    case u'K': return 4;
    case u'X': return 5;
    default: return -1;
    }
}

const QString &suitText(int index)
{
    static const QString texts[] = {QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("E"),
                                    QStringLiteral("O"), QStringLiteral("K"), QStringLiteral("X")};
    return texts[index];
}

// A code of one of the four suits, by value key 1 to 13 and suit index 0 to 3.
const QString &codeText(quint8 key, int suit)
{
    static const QString texts[] = {LSC_CODES("A"), LSC_CODES("2"),  LSC_CODES("3"), LSC_CODES("4"), LSC_CODES("5"),
                                    LSC_CODES("6"), LSC_CODES("7"),  LSC_CODES("8"), LSC_CODES("9"), LSC_CODES("10"),
                                    LSC_CODES("J"), LSC_CODES("Q"),  LSC_CODES("K")};
    return texts[(key - 1) * 4 + suit];
}

#undef LSC_CODES

} // namespace

LocalServerCard::LocalServerCard(const QString &code)
    : _serial(IDS++)
{
    Facts f;
    // A code of the grammar is read straight from its characters (the deck and the
    // robots make thousands of cards a hand); any other text by the display card's split.
    const qsizetype n = code.size();
    const int suit = n >= 2 && n <= 3 ? suitIndex(code.back()) : -1;
    const quint8 key = suit >= 0 && suit <= 3 ? valueKeyOf(QStringView(code).chopped(1)) : quint8(0);
    if (key >= 1 && key <= 13) {
        _cardName = codeText(key, suit);
        _suit = suitText(suit);
        _cardValue = valueText(key);
        f.number = key == 1 ? 14 : key;
        f.suit = _suit.at(0).toLatin1();
        f.valueKey = key;
        f.wild = key == 2;
        f.ace = key == 1;
        f.black3 = key == 3 && (suit == 0 || suit == 2);
        f.red3 = key == 3 && (suit == 1 || suit == 3);
        f.jokerCard = false;
    } else {
        _cardName = code == CardCode::JOKER ? CardCode::JOKER : code;
        if (code == CardCode::JOKER) {
            _suit = QStringLiteral("K");
            _cardValue = QStringLiteral("X");
        } else {
            _suit = CardCode::suitOf(code);
            _cardValue = CardCode::valueOf(code);
        }
        // The same texts, shared, where they are texts of the grammar.
        const quint8 valueKey = valueKeyOf(_cardValue);
        if (valueKey != 0)
            _cardValue = valueText(valueKey);
        if (const int s = _suit.size() == 1 ? suitIndex(_suit.at(0)) : -1; s >= 0)
            _suit = suitText(s);
        f.number = getCardNumber(_cardValue);
        f.suit = ICard::suitLetter();
        f.valueKey = valueKey;
        f.wild = _cardValue == u"2" || _suit == u"K";
        f.ace = _cardValue == u"A";
        f.black3 = _cardValue == u"3" && (_suit == u"P" || _suit == u"E");
        f.red3 = _cardValue == u"3" && (_suit == u"C" || _suit == u"O");
        f.jokerCard = _cardName == u"JK";
    }
    completeFacts(f);
    setFacts(f);
}

QString LocalServerCard::id() const
{
    return _cardName + QLatin1Char(':') + QString::number(_serial);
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
