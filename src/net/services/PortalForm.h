#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The fields of one portal request, in the order they were added. Values travel as
// text: numbers in decimal, Booleans as "true"/"false". Every value (and name) is
// percent-encoded in full, so a "+" reaches the portal as a plus and never as a
// blank, and "&" or "=" inside a value cannot split it.
class PortalForm
{
public:
    using Field = QPair<QString, QString>;

    PortalForm &add(const QString &name, const QString &value);
    PortalForm &add(const QString &name, const char *value) { return add(name, QString::fromUtf8(value)); }
    PortalForm &add(const QString &name, int value) { return add(name, QString::number(value)); }
    PortalForm &add(const QString &name, qint64 value) { return add(name, QString::number(value)); }
    PortalForm &add(const QString &name, double value);
    PortalForm &add(const QString &name, bool value) { return add(name, QString::fromLatin1(value ? "true" : "false")); }

    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    // The value of the first field of that name (null when absent).
    QString value(const QString &name) const;

    // "a=1&b=x%2By": the body of a form POST, or what follows "?" in a GET.
    QByteArray encoded() const;

    // Percent-encodes everything but the unreserved characters (letters, digits,
    // "-", ".", "_", "~") of the UTF-8 text.
    static QByteArray encode(const QString &text);

private:
    QList<Field> m_fields;
};
