#include "core/Debug.h"

#include <QDebug>

#include <algorithm>

namespace {
struct LogState {
    QString traces;
    qint64 counter = 0;
    QStringList secrets;  // in the order they came
    QStringList byLength; // longest first, so a secret inside another one goes too
};
LogState &logState()
{
    static LogState s;
    return s;
}
} // namespace

void Debug::print(const QString &str, const QString &sender)
{
    Q_UNUSED(sender);
    LogState &s = logState();
    QString text = str;
    for (const QString &secret : std::as_const(s.byLength))
        text.replace(secret, QStringLiteral("***"));
    const QString line = QString::number(s.counter) + QLatin1Char(' ') + text;
    ++s.counter;
    qDebug().noquote() << line;
    s.traces += line;
    s.traces += QLatin1Char('\n');
}

void Debug::printCards(const QStringList &cardCodes)
{
    QString text = QStringLiteral("Card = ");
    for (const QString &code : cardCodes) {
        text += code;
        text += QStringLiteral(", ");
    }
    print(text);
}

const QString &Debug::traces()
{
    return logState().traces;
}

qint64 Debug::lineCount()
{
    return logState().counter;
}

void Debug::addSecret(const QString &secret)
{
    if (secret.size() < MIN_SECRET_LENGTH)
        return;
    LogState &s = logState();
    if (s.secrets.contains(secret))
        return;
    if (s.secrets.size() >= MAX_SECRETS)
        s.secrets.removeFirst();
    s.secrets.append(secret);
    s.byLength = s.secrets;
    std::stable_sort(s.byLength.begin(), s.byLength.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

void Debug::clearSecrets()
{
    logState().secrets.clear();
    logState().byLength.clear();
}
