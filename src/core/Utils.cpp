/*
 * Turns raw values into display text and does small geometry sums, with no state that changes
 * between calls. Number formatting runs in two steps: numberToText writes a double out in plain
 * decimals, then the text overload of formatNumber groups the digits and sets the decimal comma.
 */
#include "core/Utils.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

QString Utils::stripTags(const QString &p_string)
{
    if (p_string.isNull())
        return QStringLiteral("");
    // At least one character has to stand between the brackets, so "<>" stays, while "a < b > c"
    // loses "< b >".
    static const QRegularExpression tag(QStringLiteral("<\\/?[^>]+>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = p_string;
    out.remove(tag);
    return out;
}

double Utils::degreesToRadians(double degrees)
{
    return degrees * 3.141592653589793 / 180;
}

double Utils::distanceBetween2Points(double x1, double x2, double y1, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

QString Utils::getTime(double value, const QString &separator, bool showHrs, bool showMins, bool showSecs)
{
    qint64 hours = 0, minutes = 0, seconds = 0;
    // Negative and NaN durations show as zero; absurdly large ones stop at the
    // largest whole number of milliseconds.
    if (value > 0) {
        const double clamped = std::min(value, double(std::numeric_limits<qint64>::max() / 2));
        seconds = qint64(std::floor(clamped / 1000));
        // 3723000 ms gives 3723 s, then 62 min and 1 h; the remainders are taken last because each
        // larger unit needs the full count.
        minutes = seconds / 60;
        hours = minutes / 60;
        seconds %= 60;
        minutes %= 60;
    }
    auto part = [](qint64 v) {
        return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
    };
    QString out;
    if (showHrs)
        out += part(hours) + separator;
    if (showMins)
        out += part(minutes) + separator;
    if (showSecs)
        out += part(seconds) + separator;
    // With a one-character separator this takes off the mark left after the last part; when no
    // part is shown, out stays empty.
    out.chop(1);
    return out;
}

QString Utils::formatNumber(const QString &number)
{
    QString digits = number;
    QString sign;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+'))) {
        sign = digits.front();
        digits.remove(0, 1);
    }
    QString fraction;
    const qsizetype point = digits.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    if (point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
    }
    QString result;
    // "1234567" gives ".567", then ".234.567", and stops at "1"; asking for more than 3 digits
    // keeps "123456" from getting a leading point.
    while (digits.size() > 3) {
        result = QLatin1Char('.') + digits.right(3) + result;
        digits.chop(3);
    }
    result = sign + digits + result;
    if (point >= 0)
        result += QLatin1Char(',') + fraction;
    return result;
}

QString Utils::formatNumber(double number)
{
    return formatNumber(numberToText(number));
}

QString Utils::numberToText(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The bound lies just under the qint64 maximum of about 9.22e18, so the cast cannot overflow.
    if (number == std::floor(number) && std::fabs(number) < 9.2e18)
        return QString::number(qint64(number));
    if (number == std::floor(number))
        return QString::number(number, 'f', 0);
    // 1234.5 has a log10 floor of 3, so 15 - 3 - 1 = 11 decimals; 0.05 has -2 and gets 16. Zero is
    // whole and never reaches the logarithm.
    QString text = QString::number(number, 'f', std::max(0, 15 - int(std::floor(std::log10(std::fabs(number)))) - 1));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}
