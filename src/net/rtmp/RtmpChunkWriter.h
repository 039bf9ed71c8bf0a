#pragma once

#include "net/rtmp/RtmpMessage.h"

#include <QByteArray>
#include <QHash>

// Cuts messages into chunks of the current outgoing chunk size. The first message on
// a chunk stream gets a full header (type 0); later ones drop what repeats (types 1
// to 3); continuation chunks use type 3. Timestamps of 0xFFFFFF and above go into the
// extended field, which every chunk of that message then repeats.
class RtmpChunkWriter
{
public:
    // The size takes effect for the next message; the caller announces it to the
    // peer (Set Chunk Size) before that message.
    void setChunkSize(quint32 size);
    quint32 chunkSize() const { return m_chunkSize; }

    QByteArray write(const RtmpMessage &m);

private:
    struct Last {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
        bool extended = false;
    };
    static void appendBasicHeader(QByteArray &out, int fmt, quint32 csid);
    quint32 m_chunkSize = 128;
    QHash<quint32, Last> m_last;
};
