#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Log output of the network clients. Every line goes to the app's numbered log; tests
// can watch the lines with a Capture.
class NetLog
{
public:
    NetLog() = delete;

    // A line longer than maxLineLength is cut there (texts of a peer can be long).
    static constexpr int maxLineLength = 4000;
    static void print(const QString &line);

    // Text form of a value for a log line. Records are written as JSON-like text with
    // every "password" entry left out, so no log line carries an account's password.
    static QString describe(const QVariant &value);
    static QString describeList(const QVariantList &values, const QString &separator = QStringLiteral(","));
    // The value with every "password" entry of its records removed.
    static QVariant withoutSecrets(const QVariant &value);
    // Compact JSON text of a record or list, secrets removed.
    static QString json(const QVariant &value);

    // Records every line printed while it lives (nested captures all record).
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture &) = delete;
        Capture &operator=(const Capture &) = delete;

        const QStringList &lines() const { return m_lines; }
        bool contains(const QString &fragment) const;
        int count(const QString &fragment) const;
        void clear() { m_lines.clear(); }

    private:
        friend class NetLog;
        QStringList m_lines;
    };
};
