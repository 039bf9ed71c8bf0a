#include "core/Debug.h"

#include <QDebug>

namespace {
struct LogState {
    QString traces;
    qint64 counter = 0;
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
    const QString line = QString::number(s.counter) + QLatin1Char(' ') + str;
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
