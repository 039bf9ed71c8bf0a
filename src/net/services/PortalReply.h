#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// What one portal request came back with.
//
// ok() means the portal answered with status 200 and a JSON object that carries a
// Boolean "success"; the other keys ("code", "message", "data") are read from it.
// Anything else is a failure of its own kind, and callers that are told of failures
// get a reply with ok() false.
class PortalReply
{
public:
    enum class Failure {
        None,          // a well-formed reply (success may still be false)
        Network,       // I/O error, refused connection, certificate error
        HttpStatus,    // the portal answered with a status other than 200
        NotJson,       // the body is not a JSON object
        MissingFields, // a JSON object without its Boolean "success"
        TimedOut,      // no answer in the time allowed
    };

    PortalReply() = default;

    // Reads a finished exchange: status 0 with a network error text means the request
    // never got an answer.
    static PortalReply fromExchange(int status, const QByteArray &body, const QString &networkError);
    static PortalReply failed(Failure why, const QString &detail = QString());
    // This reply, read but short of the payload its operation needs: a failure of kind
    // MissingFields that keeps the body's text for the log.
    PortalReply lackingFields(const QString &detail) const;

    bool ok() const { return m_failure == Failure::None; }
    Failure failure() const { return m_failure; }
    QString failureText() const;       // for the log
    int status() const { return m_status; }

    QString text() const { return m_text; }          // the whole body
    const QVariantMap &object() const { return m_object; } // the parsed body
    QVariant parsed() const { return ok() ? QVariant(m_object) : QVariant(); }

    bool success() const { return ok() && m_object.value(QStringLiteral("success")).toBool(); }
    // The failure code: 0 when the reply has none, or none that is a whole number
    // within 32 bits.
    int code() const;
    // A reply field that should hold an integer: its value when it is a number (or the
    // text of one) within 32 bits, fractions cut off; 0 for anything else.
    static int wholeNumber(const QVariant &v);
    QString message() const { return m_object.value(QStringLiteral("message")).toString(); }
    QVariant data() const { return m_object.value(QStringLiteral("data")); }
    QVariantMap dataMap() const { return data().toMap(); }

    // The body as it may be logged: the values of every key that names a token or a
    // password are replaced, at any depth.
    QString textForLog() const;

    // True when body is a JSON object (a reply may be read even when "success" is
    // missing, for the callers that only hand the text on).
    static bool isJsonObject(const QByteArray &body);

private:
    Failure m_failure = Failure::None;
    QString m_detail;
    int m_status = 0;
    QString m_text;
    QVariantMap m_object;
};

#include <functional>

// The completion of a portal operation: every request has its own.
using PortalCallback = std::function<void(const PortalReply &)>;
