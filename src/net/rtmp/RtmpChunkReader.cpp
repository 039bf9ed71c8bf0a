/*
 * Input waits in m_buffer, and m_pos marks how far it has been cut. next() calls takeChunk() until
 * a message is complete, the bytes run out or the stream breaks a rule; feed() wraps that loop for
 * callers who want a whole batch. Each chunk stream keeps its last header and its unfinished
 * payload in m_streams, while m_pending totals the unfinished payload of them together. An error
 * is lasting: fail() records it, and append() and next() check it before they do anything else.
 */
#include "net/rtmp/RtmpChunkReader.h"

#include <QtEndian>

namespace {
quint32 be24(const char *p)
{
    return (quint32(quint8(p[0])) << 16) | (quint32(quint8(p[1])) << 8) | quint32(quint8(p[2]));
}
}

bool RtmpChunkReader::fail(const QString &why)
{
    // The first reason stays. What was buffered is dropped at once, since nothing is parsed after
    // an error.
    if (m_error.isEmpty())
        m_error = why;
    m_buffer.clear();
    m_pos = 0;
    m_streams.clear();
    m_pending = 0;
    return false;
}

int RtmpChunkReader::failChunk(const QString &why)
{
    fail(why);
    return -1;
}

void RtmpChunkReader::compact()
{
    // Drop what has been read; keep only the unfinished chunk.
    if (m_pos == 0)
        return;
    if (m_pos >= m_buffer.size())
        m_buffer.clear();
    else
        m_buffer.remove(0, m_pos);
    m_pos = 0;
}

void RtmpChunkReader::append(const QByteArray &bytes)
{
    if (failed() || bytes.isEmpty())
        return;
    // Compacting first empties a buffer that was read to its end, which is what lets the new bytes
    // be shared below instead of appended.
    compact();
    if (m_buffer.isEmpty())
        m_buffer = bytes;
    else
        m_buffer.append(bytes);
}

int RtmpChunkReader::next(RtmpMessage &out)
{
    if (failed())
        return -1;
    for (;;) {
        const int r = takeChunk(out);
        if (r < 0)
            return -1;
        if (r == 2)
            return 1;
        // The cut-off chunk moves to the front of the buffer. A result of 1 instead goes round
        // again, as the chunk finished no message for the caller.
        if (r == 0) {
            compact();
            return 0;
        }
    }
}

bool RtmpChunkReader::feed(const QByteArray &bytes, std::vector<RtmpMessage> &out)
{
    append(bytes);
    for (;;) {
        RtmpMessage m;
        const int r = next(m);
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        out.push_back(std::move(m));
    }
}

const char *RtmpChunkReader::partialStorage(quint32 chunkStream) const
{
    const auto it = m_streams.constFind(chunkStream);
    if (it == m_streams.cend() || !it->header.inMessage)
        return nullptr;
    return it->partial.constData();
}

bool RtmpChunkReader::applyControl(const RtmpMessage &m)
{
    if (m.type == RtmpMessage::SetChunkSize) {
        if (m.payload.size() != 4)
            return fail(QStringLiteral("Set Chunk Size of %1 bytes").arg(m.payload.size()));
        const quint32 size = qFromBigEndian<quint32>(m.payload.constData());
        if (size == 0 || size >= 0x80000000u)
            return fail(QStringLiteral("chunk size %1 refused").arg(size));
        m_chunkSize = size;
    } else if (m.type == RtmpMessage::Abort) {
        if (m.payload.size() != 4)
            return fail(QStringLiteral("Abort of %1 bytes").arg(m.payload.size()));
        const quint32 cs = qFromBigEndian<quint32>(m.payload.constData());
        auto it = m_streams.find(cs);
        // An Abort for a stream with nothing unfinished is ignored. Otherwise only the payload
        // goes: timestamp, delta, length and type stay, so a later type 3 header can still build
        // on them.
        if (it != m_streams.end() && it->header.inMessage) {
            m_pending -= it->partial.size();
            it->partial.clear();
            it->header.inMessage = false;
        }
    }
    return true;
}

// Nothing in the reader changes before the commit point: the work is done on copies, so a return
// of 0 leaves the chunk to be parsed again from its first byte once more input is there.
int RtmpChunkReader::takeChunk(RtmpMessage &out)
{
    const char *p = m_buffer.constData() + m_pos;
    const qsizetype avail = m_buffer.size() - m_pos;
    qsizetype n = 0;
    if (avail < 1)
        return 0;
    const quint8 b0 = quint8(p[0]);
    const int fmt = b0 >> 6;
    quint32 csid = b0 & 0x3F;
    n = 1;
    // The low six bits hold ids 2 to 63 directly; 0 and 1 announce one or two further bytes. The
    // two-byte form has its low byte first: bytes 5 and 1 give 64 + 5 + 256 = 325.
    if (csid == 0) {
        if (avail < 2)
            return 0;
        csid = 64 + quint8(p[1]);
        n = 2;
    } else if (csid == 1) {
        if (avail < 3)
            return 0;
        csid = 64 + quint8(p[1]) + 256 * quint32(quint8(p[2]));
        n = 3;
    }
    static constexpr int headerSize[4] = {11, 7, 3, 0};
    if (avail < n + headerSize[fmt])
        return 0;

    auto found = m_streams.constFind(csid);
    const Header prev = found != m_streams.cend() ? found->header : Header{};
    const qsizetype have = found != m_streams.cend() && prev.inMessage ? found->partial.size() : 0;
    Header s = prev;
    if (fmt != 0 && !prev.started)
        return failChunk(QStringLiteral("chunk stream %1 continued before it began").arg(csid));
    if (fmt != 3 && prev.inMessage)
        return failChunk(QStringLiteral("new message header on chunk stream %1 in the middle of a message").arg(csid));

    const char *h = p + n;
    quint32 tsField = 0;
    if (fmt <= 2)
        tsField = be24(h);
    if (fmt <= 1) {
        s.length = be24(h + 3);
        s.type = quint8(h[6]);
    }
    if (fmt == 0)
        s.streamId = qFromLittleEndian<quint32>(h + 7);
    n += headerSize[fmt];

    // A type 3 header has no timestamp field of its own, so the last header of the stream tells
    // whether four extended bytes follow. Missing them would shift the payload by four bytes.
    bool extended = fmt <= 2 ? tsField == 0xFFFFFF : prev.extended;
    quint32 ext = 0;
    if (extended) {
        if (avail < n + 4)
            return 0;
        ext = qFromBigEndian<quint32>(p + n);
        n += 4;
    }
    s.extended = extended;

    const bool newMessage = !prev.inMessage;
    // Continuation chunks skip this, so a repeated extended timestamp is read past but not added
    // again. For a new message, type 3 reuses the last delta: after timestamp 1000 with delta 20
    // it gives 1020, and directly after a type 0 header the delta is 0.
    if (newMessage) {
        const quint32 value = extended ? ext : tsField;
        switch (fmt) {
        case 0: s.timestamp = value; s.delta = 0; break;
        case 1:
        case 2: s.delta = value; s.timestamp = prev.timestamp + value; break;
        case 3: s.timestamp = prev.timestamp + prev.delta; break;
        }
        if (s.length > maxMessageLength)
            return failChunk(QStringLiteral("message of %1 bytes on chunk stream %2 refused").arg(s.length).arg(csid));
    }
    // A message of 300 bytes at chunk size 128 arrives as 128, 128 and 44. An empty message takes
    // 0 bytes and is complete with its header.
    const qsizetype take = qMin<qsizetype>(m_chunkSize, qsizetype(s.length) - have);
    if (avail < n + take)
        return 0;
    if (m_pending + take > maxPendingBytes)
        return failChunk(QStringLiteral("more than %1 bytes in unfinished messages").arg(maxPendingBytes));

    // The whole chunk is here: commit.
    s.started = true;
    // This may insert and so invalidate found; from here on only the copies prev, have and s are
    // used.
    Stream &stream = m_streams[csid];
    if (newMessage)
        stream.partial.clear();
    stream.partial.append(p + n, take);
    m_pos += n + take;
    if (stream.partial.size() == qsizetype(s.length)) {
        RtmpMessage &m = out;
        m.chunkStream = csid;
        m.type = s.type;
        m.streamId = s.streamId;
        m.timestamp = s.timestamp;
        m.payload = std::exchange(stream.partial, {});
        // Only the earlier chunks were counted in m_pending, since the completing one is never
        // added.
        m_pending -= have;
        s.inMessage = false;
        // The header is stored before applyControl(), because a failure there clears m_streams and
        // leaves this reference dangling.
        stream.header = s;
        if (m.type == RtmpMessage::SetChunkSize || m.type == RtmpMessage::Abort) {
            if (!applyControl(m))
                return -1;
            m = RtmpMessage();
            return 1;
        }
        return 2;
    } else {
        s.inMessage = true;
        m_pending += take;
        stream.header = s;
    }
    return 1;
}
