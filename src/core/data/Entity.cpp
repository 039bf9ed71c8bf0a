/*
 * Converts loosely typed QVariant values into the types that record setters take, and renders
 * records as debug text. During a fill, isSkipped() first decides whether a value leaves the
 * field's default in place; for a kept value, convert() picks the conversion by the setter's
 * argument type. No state is held between calls, and a failed conversion gives 0, not-a-number or
 * an invalid date instead of an error.
 */
#include "core/data/Entity.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {
// Matches part of the name in any letter case, so "accessToken" is masked as well as "token".
bool isSecretName(const QString &name)
{
    const QString n = name.toLower();
    return n.contains(QLatin1String("password")) || n.contains(QLatin1String("token"))
        || n.contains(QLatin1String("secret"));
}

// Bool is not listed because the callers test for it before they ask this.
bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A number read from text as the wire's runtime does: surrounding blanks ignored, the
// empty text is 0, "0x" hexadecimal accepted, anything else not-a-number.
double numberFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // "0x1F" gives 31. A value too large for 64 bits clears ok and ends up as not-a-number.
        const qulonglong v = t.mid(2).toULongLong(&ok, 16);
        return ok ? double(v) : std::numeric_limits<double>::quiet_NaN();
    }
    if (t == QLatin1String("Infinity") || t == QLatin1String("+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    // Qt also reads "inf" and "nan", which the wire's runtime does not.
    if (t.contains(QLatin1String("inf"), Qt::CaseInsensitive) || t.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        return std::numeric_limits<double>::quiet_NaN();
    // The C locale reads a dot as the decimal point whatever the user's settings. A failed read
    // returns 0.0, so ok is what tells it from a real zero.
    const double d = QLocale::c().toDouble(t, &ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

double numberOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isNumberType(t))
        return v.toDouble();
    if (t == QMetaType::QString)
        return numberFromText(v.toString());
    if (t == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? double(d.toMSecsSinceEpoch()) : std::numeric_limits<double>::quiet_NaN();
    }
    // Lists, maps and other types hold no number; int32Of() later turns this result into 0.
    return std::numeric_limits<double>::quiet_NaN();
}
} // namespace

QString Entity::toString() const
{
    QStringList pairs;
    for (const auto &[name, value] : describe()) {
        // A null or empty secret stays visible, so the debug text still shows whether one was set.
        const bool hide = isSecretName(name) && value != QLatin1String("null") && !value.isEmpty();
        pairs << name + QLatin1Char('=') + (hide ? QStringLiteral("***") : value);
    }
    return className() + QStringLiteral(" [") + pairs.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool Entity::isSkipped(const QVariant &v)
{
    // Texts, flags, whole numbers and records, most of what records hold, read in place
    // (a null value of these types holds the empty, false or 0 of its type).
    switch (v.typeId()) {
    case QMetaType::QString:
        // The direct cast is valid only because typeId() has just matched this exact type.
        return static_cast<const QString *>(v.constData())->isEmpty();
    case QMetaType::Bool:
        return !*static_cast<const bool *>(v.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData()) == 0;
    case QMetaType::QVariantMap:
        // An empty map is not null, so it is kept and a record setter still builds a record of
        // defaults from it.
        return v.isNull();
    default:
        break;
    }
    if (!v.isValid() || v.isNull())
        return true;
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return !v.toBool();
    if (isNumberType(t)) {
        const double d = v.toDouble();
        // Not-a-number needs its own test, since it compares unequal to everything.
        return d == 0.0 || std::isnan(d);
    }
    if (t == QMetaType::QString)
        return v.toString().isEmpty();
    // Lists and dates end here and count as values, even an empty list.
    return false;
}

QString Entity::numberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Below this bound the cast to qint64 loses nothing: 1234567.0 prints as "1234567".
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) // whole and exact
        return QString::number(qint64(d));
    // Gives the fewest digits that read back as the same double, and the 'f' format keeps
    // exponents out.
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

qint32 Entity::toInt32(double d)
{
    if (!std::isfinite(d))
        return 0;
    // The remainder keeps the sign of d. For -1.5 it is -1, which the next step raises to
    // 4294967295 and the final cast reads as -1; 4294967301.7 gives 5.
    double w = std::fmod(std::trunc(d), 4294967296.0);
    if (w < 0)
        w += 4294967296.0;
    const quint32 u = quint32(w);
    return qint32(u); // two's complement wrap
}

QString Entity::textOf(const QVariant &v)
{
    // A text, most of what records hold, read in place (a null one holds the null text).
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    if (!v.isValid() || v.isNull())
        return QString();
    const int t = v.typeId();
    if (t == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isNumberType(t)) {
        // 64-bit integers are printed directly because a double would lose digits in large ones.
        if (t == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        if (t == QMetaType::ULongLong)
            return QString::number(v.toULongLong());
        return numberText(v.toDouble());
    }
    if (t == QMetaType::QString)
        return v.toString();
    if (t == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    if (t == QMetaType::QVariantList || t == QMetaType::QStringList) {
        QStringList parts;
        // Each element is converted by this same method, and a null one gives an empty part: 1,
        // null, 2 becomes "1,,2".
        for (const QVariant &e : v.toList())
            parts << textOf(e);
        return parts.join(QLatin1Char(','));
    }
    if (t == QMetaType::QVariantMap)
        return QStringLiteral("[object Object]");
    return v.toString();
}

qint32 Entity::int32Of(const QVariant &v)
{
    const int t = v.typeId();
    if (t == QMetaType::Int)
        return v.toInt();
    // Keeps the low 32 bits without passing through a double, which could round a large value
    // first: 4294967297 gives 1.
    if (t == QMetaType::LongLong)
        return qint32(quint32(quint64(v.toLongLong())));
    if (t == QMetaType::ULongLong)
        return qint32(quint32(v.toULongLong()));
    return toInt32(numberOf(v));
}

double Entity::realOf(const QVariant &v)
{
    return numberOf(v);
}

QDateTime Entity::dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date without a time becomes the start of that day in local time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString text = textOf(v).trimmed();
    // Each format is tried only if the one before failed, so the result is invalid when none of
    // the three fits.
    QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::TextDate);
    return d;
}
