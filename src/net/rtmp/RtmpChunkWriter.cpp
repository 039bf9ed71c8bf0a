/*
 * write() compares a message with the last one sent on the same chunk stream, picks the shortest
 * header that still describes it, and then cuts the payload into chunks. Because a header leans on
 * the one before it, the returned blocks have to reach the peer in the order of the calls. m_last
 * holds that shared knowledge and must match what the receiving side remembers.
 */
#include "net/rtmp/RtmpChunkWriter.h"

#include <QtEndian>

namespace {
void put24(QByteArray &out, quint32 v)
{
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}
void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
}

void RtmpChunkWriter::setChunkSize(quint32 size)
{
    Q_ASSERT(size >= 1 && size < 0x80000000u);
    m_chunkSize = size;
}

void RtmpChunkWriter::appendBasicHeader(QByteArray &out, int fmt, quint32 csid)
{
    Q_ASSERT(csid >= 2 && csid <= 65599);
    // Ids up to 63 fit into the first byte, up to 319 take one more, and the rest two with the low
    // byte first. For 325, 325 - 64 = 261 is written as bytes 5 and 1.
    if (csid < 64) {
        out.append(char((fmt << 6) | csid));
    } else if (csid < 320) {
        out.append(char(fmt << 6));
        out.append(char(csid - 64));
    } else {
        out.append(char((fmt << 6) | 1));
        out.append(char((csid - 64) & 0xFF));
        out.append(char((csid - 64) >> 8));
    }
}

QByteArray RtmpChunkWriter::write(const RtmpMessage &m)
{
    Q_ASSERT(quint64(m.payload.size()) <= 0xFFFFFFu);
    const quint32 length = quint32(m.payload.size());
    auto found = m_last.constFind(m.chunkStream);
    int fmt = 0;
    quint32 delta = 0;
    // A delta is unsigned, so time running backwards needs a full header, as does a change of
    // message stream.
    if (found != m_last.cend() && m.streamId == found->streamId && m.timestamp >= found->timestamp) {
        delta = m.timestamp - found->timestamp;
        fmt = 1;
        if (length == found->length && m.type == found->type) {
            fmt = 2;
            // Three equal messages at times 0, 20 and 40 go out as type 0, type 2 with delta 20,
            // and type 3.
            if (delta == found->delta)
                fmt = 3;
        }
    }
    const quint32 tsValue = fmt == 0 ? m.timestamp : delta;
    const bool extended = tsValue >= 0xFFFFFF;
    // A type 3 header carries the extended field exactly when the last header did.
    if (fmt == 3 && extended != found->extended)
        fmt = 2;

    QByteArray out;
    // 18 is the largest first header: 3 basic, 11 message and 4 extended bytes. A continuation
    // adds at most 7.
    out.reserve(length + 18 + (length / m_chunkSize) * 8);
    appendBasicHeader(out, fmt, m.chunkStream);
    if (fmt <= 2)
        put24(out, extended ? 0xFFFFFF : tsValue);
    if (fmt <= 1) {
        put24(out, length);
        out.append(char(m.type));
    }
    if (fmt == 0) {
        char b[4];
        qToLittleEndian(m.streamId, b);
        out.append(b, 4);
    }
    if (extended)
        put32(out, tsValue);

    qsizetype pos = 0;
    // The body runs once even for an empty payload. Leaving before the next header keeps a payload
    // that ends on a chunk boundary from gaining an empty chunk.
    for (;;) {
        const qsizetype take = qMin<qsizetype>(m_chunkSize, length - pos);
        out.append(m.payload.constData() + pos, take);
        pos += take;
        if (pos >= length)
            break;
        appendBasicHeader(out, 3, m.chunkStream);
        if (extended)
            put32(out, tsValue);
    }
    Last &l = m_last[m.chunkStream];
    l.timestamp = m.timestamp;
    l.delta = fmt == 0 ? 0 : delta;
    l.length = length;
    l.type = m.type;
    l.streamId = m.streamId;
    l.extended = extended;
    return out;
}
