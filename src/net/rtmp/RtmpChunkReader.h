#pragma once

#include "net/rtmp/RtmpMessage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// Reassembles RTMP messages from the chunk stream of a peer.
//
// Bytes may arrive split anywhere; a chunk is taken only once all of it is there.
// next() hands out one message at a time, so a caller that handles each before asking
// for the next holds at most one finished message, however many one read brought.
// The reader applies the peer's Set Chunk Size and Abort itself (they change how the
// following chunks are cut) and hands every other message on. Everything read is
// checked: a chunk size of 0 or 2^31 and above, a stream continued before it began, a
// new message header in the middle of a message, a message longer than
// maxMessageLength or more than maxPendingBytes held in unfinished messages end the
// stream with error(); after an error the reader takes nothing more.
class RtmpChunkReader
{
public:
    static constexpr quint32 defaultChunkSize = 128;
    static constexpr quint32 maxMessageLength = 4u * 1024 * 1024;
    static constexpr qsizetype maxPendingBytes = 8 * 1024 * 1024;

    // Adds bytes to those waiting to be read (ignored after an error); when nothing
    // is waiting they are shared, not copied.
    void append(const QByteArray &bytes);
    // Reads on to the next whole message: 1 with it in out, 0 when more bytes are
    // needed, -1 on a protocol error.
    int next(RtmpMessage &out);
    // Takes bytes; appends each message completed by them to out. False on a
    // protocol error (messages completed before it are still in out).
    bool feed(const QByteArray &bytes, std::vector<RtmpMessage> &out);

    quint32 chunkSize() const { return m_chunkSize; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Bytes waiting for the rest of their chunk.
    qsizetype buffered() const { return m_buffer.size() - m_pos; }
    // Where the unfinished message of a chunk stream is kept (nullptr when there is
    // none): it stays put while chunks are appended, moving only when it grows.
    const char *partialStorage(quint32 chunkStream) const;

private:
    // What the headers of a chunk stream said last.
    struct Header {
        bool started = false;
        bool extended = false; // last header carried an extended timestamp
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
        bool inMessage = false;
    };
    struct Stream {
        Header header;
        // The message read so far; only ever appended to in place, never copied.
        QByteArray partial;
    };
    // 2: one chunk taken that completed the message in out, 1: one chunk taken,
    // 0: need more bytes, -1: error.
    int takeChunk(RtmpMessage &out);
    void compact();
    bool fail(const QString &why);
    int failChunk(const QString &why);
    bool applyControl(const RtmpMessage &m);

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    quint32 m_chunkSize = defaultChunkSize;
    QHash<quint32, Stream> m_streams;
    qsizetype m_pending = 0;
    QString m_error;
};
