/*
 * Turns a finished HTTP exchange into a PortalReply and reads values out of it. fromExchange()
 * makes its tests in a fixed order (network, status, JSON, "success") and stops at the first one
 * that fails, so a reply holds only what was read up to that point. code() and textForLog() work
 * on the parsed object, which stays empty unless a JSON object came with status 200. Text for the
 * log passes through redacted(), which changes a copy and leaves the reply as it was.
 */
#include "net/services/PortalReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace {

bool isSecretKey(const QString &key)
{
    // A part of the key is enough and case is ignored, so "accessToken" and "tempPassword" both
    // match.
    const QString k = key.toLower();
    return k.contains(QLatin1String("token")) || k.contains(QLatin1String("password"))
        || k.contains(QLatin1String("secret"));
}

QVariant redacted(const QVariant &v, int depth)
{
    // The depth starts at 0 in textForLog() and grows by one per map or list. Beyond level 32 a
    // value is replaced by dots, which bounds the recursion.
    if (depth > 32)
        return QStringLiteral("...");
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap m = v.toMap();
        // A matching key hides its whole value, even a map or a list, without looking inside.
        for (auto it = m.begin(); it != m.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QVariant(QStringLiteral("***")) : redacted(it.value(), depth + 1);
        return m;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList l = v.toList();
        for (QVariant &e : l)
            e = redacted(e, depth + 1);
        return l;
    }
    return v;
}

} // namespace

bool PortalReply::isJsonObject(const QByteArray &body)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    return err.error == QJsonParseError::NoError && doc.isObject();
}

PortalReply PortalReply::failed(Failure why, const QString &detail)
{
    PortalReply r;
    r.m_failure = why;
    r.m_detail = detail;
    return r;
}

PortalReply PortalReply::fromExchange(int status, const QByteArray &body, const QString &networkError)
{
    PortalReply r;
    r.m_status = status;
    r.m_text = QString::fromUtf8(body);
    if (!networkError.isEmpty() && status == 0) {
        r.m_failure = Failure::Network;
        r.m_detail = networkError;
        return r;
    }
    if (status != 200) {
        r.m_failure = Failure::HttpStatus;
        r.m_detail = QString::number(status);
        return r;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        r.m_failure = Failure::NotJson;
        r.m_detail = err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not an object");
        return r;
    }
    // Stored before the test for "success", so a MissingFields reply still offers object();
    // serverConfigRequest() relies on that.
    r.m_object = doc.object().toVariantMap();
    // The type is compared and not converted: a "success" of 1, or "true" as text, counts as
    // missing.
    if (r.m_object.value(QStringLiteral("success")).typeId() != QMetaType::Bool) {
        r.m_failure = Failure::MissingFields;
        r.m_detail = QStringLiteral("no Boolean \"success\"");
    }
    return r;
}

PortalReply PortalReply::lackingFields(const QString &detail) const
{
    PortalReply r = *this;
    r.m_failure = Failure::MissingFields;
    r.m_detail = detail;
    return r;
}

int PortalReply::wholeNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::LongLong: {
        const qlonglong n = v.toLongLong();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
    }
    case QMetaType::ULongLong: {
        const qulonglong n = v.toULongLong();
        return n <= qulonglong(std::numeric_limits<int>::max()) ? int(n) : 0;
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        // The open bounds lie one beyond the int range because the fraction is cut off afterwards:
        // 2147483647.9 passes and gives 2147483647, while 2147483648.0 gives 0.
        return std::isfinite(d) && d > -2147483649.0 && d < 2147483648.0 ? int(std::trunc(d)) : 0;
    }
    case QMetaType::QString: {
        bool ok = false;
        const int n = v.toString().toInt(&ok); // refuses what does not fit
        return ok ? n : 0;
    }
    default:
        return 0;
    }
}

int PortalReply::code() const
{
    return wholeNumber(m_object.value(QStringLiteral("code")));
}

QString PortalReply::failureText() const
{
    switch (m_failure) {
    case Failure::None: return QStringLiteral("none");
    case Failure::Network: return QStringLiteral("network error: ") + m_detail;
    case Failure::HttpStatus: return QStringLiteral("status ") + m_detail;
    case Failure::NotJson: return QStringLiteral("reply is not JSON (") + m_detail + QLatin1Char(')');
    case Failure::MissingFields: return QStringLiteral("reply lacks its fields (") + m_detail + QLatin1Char(')');
    case Failure::TimedOut: return QStringLiteral("no answer in time");
    }
    return QString();
}

QString PortalReply::textForLog() const
{
    if (m_object.isEmpty()) // not readable, so not known to be free of secrets
        return QStringLiteral("(%1 bytes)").arg(m_text.toUtf8().size());
    const QVariant safe = redacted(m_object, 0);
    return QString::fromUtf8(QJsonDocument::fromVariant(safe).toJson(QJsonDocument::Compact));
}
