/*
 * Checks, splits and joins card code texts without making any card. The list parser tests each
 * element with the same validators callers can use singly, and hands over the list only once all
 * have passed. The split and number helpers do no such check, so they also take text outside the
 * grammar.
 */
#include "rules/CardCode.h"

namespace {

bool isValueText(QStringView v)
{
    if (v.size() == 1) {
        const char c = v.at(0).toLatin1();
        return c == 'A' || c == 'J' || c == 'Q' || c == 'K' || (c >= '2' && c <= '9');
    }
    return v == u"10";
}

bool isSuitLetter(QChar s)
{
    const char c = s.toLatin1();
    return c == 'P' || c == 'C' || c == 'E' || c == 'O';
}

} // namespace

bool CardCode::isValid(const QString &code)
{
    // Must come first: "K" is no suit letter, so the test below would refuse "JK".
    if (code == JOKER)
        return true;
    if (code.size() < 2 || code.size() > 3)
        return false;
    return isSuitLetter(code.back()) && isValueText(QStringView(code).chopped(1));
}

bool CardCode::isValidFace(const QString &code)
{
    return code == FACE_DOWN || isValid(code);
}

QString CardCode::valueOf(const QString &code)
{
    return code.isEmpty() ? QString() : code.chopped(1);
}

QString CardCode::suitOf(const QString &code)
{
    return code.isEmpty() ? QString() : code.right(1);
}

int CardCode::numberOf(const QString &value)
{
    if (value == u"A")
        return 14;
    if (value == u"K")
        return 13;
    if (value == u"Q")
        return 12;
    if (value == u"J")
        return 11;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : 0;
}

bool CardCode::parseList(const QString &text, QStringList *codes, bool faceDownAllowed)
{
    if (text.isEmpty()) {
        if (codes)
            codes->clear();
        return true;
    }
    // The split keeps empty parts, so "AP,,2C" or a trailing comma yields an empty element, which
    // is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &p : parts) {
        if (!(faceDownAllowed ? isValidFace(p) : isValid(p)))
            return false;
    }
    if (codes)
        *codes = parts;
    return true;
}

QString CardCode::joinList(const QStringList &codes)
{
    return codes.join(QLatin1Char(','));
}
