/*
 * Decides whether server values have a usable form, without changing them. Card checks rely on the
 * grammar in CardCode, while record checks test the type first and then the content. A failed
 * check only returns false and leaves the reaction to the caller.
 */
#include "net/WireCheck.h"

#include <QVariantMap>

#include "rules/CardCode.h"
#include <cmath>

bool WireCheck::isCardCode(const QString &code)
{
    return CardCode::isValid(code);
}

bool WireCheck::isCardList(const QString &text, QStringList *codes, bool faceDownAllowed)
{
    QStringList parsed;
    if (text.isEmpty() || !CardCode::parseList(text, &parsed, faceDownAllowed) || parsed.isEmpty())
        return false;
    // Set only after the whole list has passed, so a failed check leaves the caller's list as it
    // was.
    if (codes)
        *codes = parsed;
    return true;
}

bool WireCheck::isSeat(const QString &seat)
{
    return seat == QLatin1String("N") || seat == QLatin1String("S") || seat == QLatin1String("L")
        || seat == QLatin1String("O");
}

bool WireCheck::isTableName(const QString &name)
{
    // The limit counts UTF-16 units. "." and ".." are refused because a path treats them as steps,
    // not as names.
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
        // NaN and the infinities are doubles too, but do not pass as numbers.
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
