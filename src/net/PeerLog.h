#pragma once

#include <QString>
#include <functional>

// The log lines that the input of one peer can cause, on one connection.
//
// A peer decides how often these lines come and what text they carry, so the first
// `limit` are written, one more line says that the rest are only counted, and the
// count is written once the connection's log ends (flush() or destruction). A text of
// the peer goes into a line only through excerpt(), which keeps a bounded prefix.
class PeerLog
{
public:
    using Sink = std::function<void(const QString &line)>;
    static constexpr int defaultLimit = 32;
    // Characters of a peer's text that a line carries at most.
    static constexpr int maxPeerText = 120;

    // `what` names the connection in the summary lines ("RTMP", "Chat" ...); lines go
    // to sink (the app's log when none).
    explicit PeerLog(const QString &what, int limit = defaultLimit, Sink sink = {});
    ~PeerLog();
    PeerLog(const PeerLog &) = delete;
    PeerLog &operator=(const PeerLog &) = delete;

    void print(const QString &line);
    // Writes the count of lines not written (if any) and starts counting again.
    void flush();

    int written() const { return m_written; }
    qint64 suppressed() const { return m_suppressed; }

    // At most max characters of a peer's text, and how long it was when cut.
    static QString excerpt(const QString &peerText, int max = maxPeerText);

private:
    void write(const QString &line);

    QString m_what;
    int m_limit;
    Sink m_sink;
    int m_written = 0;
    qint64 m_suppressed = 0;
};
