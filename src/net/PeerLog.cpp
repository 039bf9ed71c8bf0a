/*
 * Limits how many log lines one connection's peer can cause. print() writes until the limit is
 * reached and counts from then on; flush(), which the destructor also runs, reports the count.
 */
#include "net/PeerLog.h"

#include "core/Debug.h"

PeerLog::PeerLog(const QString &what, int limit, Sink sink)
    : m_what(what)
    , m_limit(limit)
    , m_sink(std::move(sink))
{
}

// The sink is still called here, so whatever it captures has to outlive this object.
PeerLog::~PeerLog()
{
    flush();
}

void PeerLog::write(const QString &line)
{
    if (m_sink)
        m_sink(line);
    else
        Debug::print(line);
}

// With a limit of 32 and 40 lines, 32 are written, the 33rd triggers the notice, and flush() later
// reports 8.
void PeerLog::print(const QString &line)
{
    if (m_written < m_limit) {
        ++m_written;
        write(line);
        return;
    }
    if (m_suppressed == 0)
        write(QStringLiteral("%1: further lines about the input of this connection are only counted").arg(m_what));
    ++m_suppressed;
}

void PeerLog::flush()
{
    if (m_suppressed == 0)
        return;
    write(QStringLiteral("%1: %2 more lines about the input of this connection not logged").arg(m_what).arg(m_suppressed));
    // m_written keeps its value, so lines after a flush are still suppressed and the notice
    // appears once more.
    m_suppressed = 0;
}

QString PeerLog::excerpt(const QString &peerText, int max)
{
    if (peerText.size() <= max)
        return peerText;
    // A negative max counts as 0. With max 120, a text of 130 characters yields its first 120
    // followed by "... (130 characters)", so the result is longer than max.
    qsizetype cut = qMax(0, max);
    // Never split a surrogate pair.
    if (cut > 0 && peerText.at(cut - 1).isHighSurrogate())
        --cut;
    return peerText.left(cut) + QStringLiteral("... (%1 characters)").arg(peerText.size());
}
