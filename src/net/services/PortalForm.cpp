/*
 * Collects name and value pairs in the order they are added and encodes them as one
 * "name=value&name=value" body. A repeated name is kept: value() returns the first match, while
 * encoded() writes them all.
 */
#include "net/services/PortalForm.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

PortalForm &PortalForm::add(const QString &name, const QString &value)
{
    m_fields.append({name, value});
    return *this;
}

PortalForm &PortalForm::add(const QString &name, double value)
{
    // Whole numbers go in plain decimal ("0", "1234567890123"), others in their
    // shortest round-trip form.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return add(name, QString::number(qint64(value)));
    return add(name, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QString PortalForm::value(const QString &name) const
{
    for (const Field &f : m_fields)
        if (f.first == name)
            return f.second;
    return QString();
}

QByteArray PortalForm::encode(const QString &text)
{
    // Escapes "&" and "=" inside the text, so they cannot be taken for separators: "a b&c" becomes
    // "a%20b%26c".
    return QUrl::toPercentEncoding(text);
}

QByteArray PortalForm::encoded() const
{
    QByteArray out;
    for (const Field &f : m_fields) {
        if (!out.isEmpty())
            out += '&';
        out += encode(f.first);
        out += '=';
        out += encode(f.second);
    }
    return out;
}
