#include "net/WireCheck.h"

#include <QVariantMap>
#include <cmath>

bool WireCheck::isCardCode(const QString &code)
{
    if (code == QLatin1String("JK") || code == QLatin1String("XX"))
        return true;
    if (code.size() < 2 || code.size() > 3)
        return false;
    const QChar suit = code.back();
    if (suit != QLatin1Char('P') && suit != QLatin1Char('C') && suit != QLatin1Char('E') && suit != QLatin1Char('O'))
        return false;
    const QString value = code.left(code.size() - 1);
    static const QStringList values{QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                    QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                    QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("J"), QStringLiteral("Q"),
                                    QStringLiteral("K")};
    return values.contains(value);
}

bool WireCheck::isCardList(const QString &text, QStringList *codes)
{
    if (text.isEmpty())
        return false;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &p : parts)
        if (!isCardCode(p))
            return false;
    if (codes)
        *codes = parts;
    return true;
}

bool WireCheck::isSeat(const QString &seat)
{
    return seat == QLatin1String("N") || seat == QLatin1String("S") || seat == QLatin1String("L")
        || seat == QLatin1String("O");
}

bool WireCheck::isTableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 256 || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?') || c == QLatin1Char('#')
            || c == QLatin1Char('%'))
            return false;
    }
    return true;
}

bool WireCheck::isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return std::isfinite(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool WireCheck::isAccountRecord(const QVariant &v)
{
    if (!isRecord(v))
        return false;
    const QVariant name = v.toMap().value(QStringLiteral("name"));
    return isText(name) && !name.toString().isEmpty();
}

bool WireCheck::isPlayerRecord(const QVariant &v)
{
    return isRecord(v) && isAccountRecord(v.toMap().value(QStringLiteral("userObj")));
}
