/*
 * Turns values into text for the network log and hands each finished line to the app's log and to
 * the live captures. print() shortens a line once, then the captures and Debug::print() receive
 * that same text. There are two ways to leave passwords out: describe() and describeList() skip
 * secret entries while they write, and json() first builds a stripped value with withoutSecrets().
 * Both rely on isSecretKey(). The list of live captures is plain shared state without a lock, so
 * printing and creating captures belong on one thread.
 */
#include "net/NetLog.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QList>

#include "core/Debug.h"
#include "net/PeerLog.h"

namespace {
// A function-local static is built on first use, so a Capture created during static initialization
// elsewhere still finds a list.
QList<NetLog::Capture *> &captures()
{
    static QList<NetLog::Capture *> c;
    return c;
}

// The whole key has to match, ignoring case: "PASSWORD" is secret, "passwordHint" is not. A new
// secret key added here takes effect in both describeAt() and withoutSecrets().
bool isSecretKey(const QString &key)
{
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("userPass"), Qt::CaseInsensitive) == 0;
}

// Recursive worker of describe(). A record {name: Ana, password: x} becomes {"name":"Ana"}, and a
// list of 1 and true becomes [1,true].
QString describeAt(const QVariant &v, int depth)
{
    // Bounds the recursion: the outermost value has depth 0, so whatever is nested 17 levels down
    // is written as dots.
    if (depth > 16)
        return QStringLiteral("...");
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("undefined");
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::QVariantMap: {
        const QVariantMap m = v.toMap();
        QStringList parts;
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            if (isSecretKey(it.key()))
                continue;
            parts << QStringLiteral("\"%1\":%2").arg(it.key(), describeAt(it.value(), depth + 1));
        }
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts << describeAt(e, depth + 1);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // Text that is itself the logged value stays bare; inside a record or list it gets quotes.
    // Quotes within the text are not escaped, so the result is for reading, not for parsing.
    case QMetaType::QString:
        return depth == 0 ? v.toString() : QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        if (v.canConvert<QString>())
            return v.toString();
        // A value without a text form shows up as its type name.
        return QString::fromLatin1(v.typeName());
    }
}
} // namespace

void NetLog::print(const QString &text)
{
    const QString line = PeerLog::excerpt(text, maxLineLength);
    for (Capture *c : std::as_const(captures()))
        c->m_lines << line;
    Debug::print(line);
}

QString NetLog::describe(const QVariant &value)
{
    return describeAt(value, 0);
}

QString NetLog::describeList(const QVariantList &values, const QString &separator)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << describeAt(v, 0);
    return parts.join(separator);
}

// Works on copies, so the caller's value keeps its entries. Records and lists are walked
// recursively; another kind of value comes back unchanged.
QVariant NetLog::withoutSecrets(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap m = value.toMap();
        for (auto it = m.begin(); it != m.end();) {
            if (isSecretKey(it.key())) {
                // erase() returns the entry after the removed one, so the iterator advances by
                // hand in the other branch alone.
                it = m.erase(it);
            } else {
                it.value() = withoutSecrets(it.value());
                ++it;
            }
        }
        return m;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList l = value.toList();
        for (QVariant &e : l)
            e = withoutSecrets(e);
        return l;
    }
    return value;
}

QString NetLog::json(const QVariant &value)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(withoutSecrets(value)).toJson(QJsonDocument::Compact));
}

NetLog::Capture::Capture()
{
    captures().append(this);
}

// Unregistering here keeps print() from writing through a dangling pointer.
NetLog::Capture::~Capture()
{
    captures().removeOne(this);
}

bool NetLog::Capture::contains(const QString &fragment) const
{
    return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int NetLog::Capture::count(const QString &fragment) const
{
    int n = 0;
    for (const QString &l : m_lines)
        if (l.contains(fragment))
            ++n;
    return n;
}
