#include "core/Debug.h"

#include <QDebug>

#include <algorithm>

namespace {
struct LogState {
    QString traces;
    qint64 counter = 0;
    QStringList secrets;  // in the order they came
    QStringList own;      // the user's own, in the order they came
    QStringList byLength; // longest first, so a secret inside another one goes too
    Debug::CopyTracesHook copyHook;
    // The text of the number the next line gets, most significant digit first, counted
    // on from line to line (valid while numberOf is counter).
    char16_t number[20] = {u'0'};
    int numberSize = 1;
    qint64 numberOf = 0;
};
LogState &logState()
{
    static LogState s;
    return s;
}

// Appends line and its line feed to the kept log, dropping whole lines from the front
// when the budget would be passed. A line longer than the budget alone keeps its start.
void keep(QString &traces, const QString &line)
{
    constexpr qsizetype budget = Debug::TRACES_BUDGET;
    const qsizetype length = std::min<qsizetype>(line.size(), budget - 1) + 1;
    if (traces.size() + length > budget) {
        const qsizetype target = budget - budget / 8 - length;
        qsizetype cut = traces.size() - std::max<qsizetype>(target, 0);
        if (cut < traces.size()) {
            // Up to the end of the line the cut falls in.
            const qsizetype end = traces.indexOf(QLatin1Char('\n'), cut > 0 ? cut - 1 : 0);
            cut = end < 0 ? traces.size() : end + 1;
        }
        traces.remove(0, cut);
    }
    // The line and its line feed written at once where the text's memory has room at
    // its end, else appended (the log grows as an appended text does).
    const QString::DataPointer &d = traces.data_ptr();
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= length) {
        const qsizetype at = traces.size();
        traces.resize(at + length);
        QChar *out = traces.data() + at;
        out = std::copy(line.constBegin(), line.constBegin() + (length - 1), out);
        *out = QLatin1Char('\n');
        return;
    }
    traces += QStringView(line).first(length - 1);
    traces += QLatin1Char('\n');
}

// Writes "<n> " and then the text fill writes (at most size characters; fill returns
// the end of what it wrote) into the memory of the last line, hands the line to the
// message handler and keeps it.
template <typename Fill>
void emitLine(LogState &s, qsizetype size, Fill fill)
{
    if (s.numberOf != s.counter) {
        char16_t digits[20];
        int n = 0;
        for (quint64 c = quint64(s.counter); n == 0 || c != 0; c /= 10)
            digits[n++] = char16_t(u'0' + c % 10);
        s.numberSize = n;
        for (int i = 0; i < n; ++i)
            s.number[i] = digits[n - 1 - i];
        s.numberOf = s.counter;
    }
    const int n = s.numberSize;
    // Written into the memory of the last line (a line printed while the handler runs
    // takes its own; a long one is not kept).
    thread_local QString last;
    thread_local int depth = 0;
    QString own;
    QString &line = depth == 0 ? last : own;
    struct Depth
    {
        int &d;
        explicit Depth(int &d) : d(d) { ++d; }
        ~Depth()
        {
            if (--d == 0 && last.capacity() > 4096)
                last = QString();
        }
    } inside(depth);
    line.resize(n + 1 + size);
    QChar *out = line.data();
    for (int i = 0; i < n; ++i)
        *out++ = QChar(s.number[i]);
    *out++ = QLatin1Char(' ');
    const QChar *end = fill(out);
    if (end != line.constData() + line.size())
        line.truncate(end - line.constData());
    ++s.counter;
    // The next number's text: the last digit counted on, nines carried.
    int at = n - 1;
    while (at >= 0 && s.number[at] == u'9')
        s.number[at--] = u'0';
    if (at >= 0) {
        ++s.number[at];
    } else if (n < int(std::size(s.number))) {
        std::copy_backward(s.number, s.number + n, s.number + n + 1);
        s.number[0] = u'1';
        s.numberSize = n + 1;
    }
    s.numberOf = s.counter;
    // What qDebug().noquote() << line hands the message handler, without building a
    // debug stream for it: the same text, type and "default" category (whose filter
    // rules still apply there).
#ifndef QT_NO_DEBUG_OUTPUT
    static const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    qt_message_output(QtDebugMsg, context, line);
#endif
    keep(s.traces, line);
}
} // namespace

void Debug::print(const QString &str, const QString &sender)
{
    Q_UNUSED(sender);
    LogState &s = logState();
    QString text = str;
    for (const QString &secret : std::as_const(s.byLength))
        text.replace(secret, QStringLiteral("***"));
    // "<n> <text>" written at once into a string of its size.
    emitLine(s, text.size(), [&text](QChar *out) { return std::copy(text.constBegin(), text.constEnd(), out); });
}

void Debug::printWritten(qsizetype size, QChar *(*write)(void *, QChar *), void *context)
{
    LogState &s = logState();
    if (!s.byLength.isEmpty()) {
        // Secrets are blanked out of a text: the text is made first.
        QString text(size, Qt::Uninitialized);
        text.truncate(write(context, text.data()) - text.constData());
        print(text);
        return;
    }
    emitLine(s, size, [write, context](QChar *out) { return write(context, out); });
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

void Debug::copyTraces()
{
    // A copy, so a hook that logs (or replaces itself) does not pull the text away.
    const Debug::CopyTracesHook hook = logState().copyHook;
    if (hook)
        hook(traces());
}

Debug::CopyTracesHook Debug::setCopyTracesHook(CopyTracesHook hook)
{
    CopyTracesHook previous = std::move(logState().copyHook);
    logState().copyHook = std::move(hook);
    return previous;
}

qint64 Debug::lineCount()
{
    return logState().counter;
}

namespace {
void remember(QStringList &list, int limit, const QString &secret)
{
    if (secret.size() < Debug::MIN_SECRET_LENGTH)
        return;
    LogState &s = logState();
    if (list.contains(secret))
        return;
    if (list.size() >= limit)
        list.removeFirst();
    list.append(secret);
    s.byLength = s.own + s.secrets;
    s.byLength.removeDuplicates();
    std::stable_sort(s.byLength.begin(), s.byLength.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}
} // namespace

void Debug::addSecret(const QString &secret)
{
    remember(logState().secrets, MAX_SECRETS, secret);
}

void Debug::addOwnSecret(const QString &secret)
{
    remember(logState().own, MAX_OWN_SECRETS, secret);
}

void Debug::clearSecrets()
{
    logState().secrets.clear();
    logState().own.clear();
    logState().byLength.clear();
}
