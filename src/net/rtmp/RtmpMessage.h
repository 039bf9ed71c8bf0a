#pragma once

#include <QByteArray>
#include <QtGlobal>

// One whole RTMP message as the chunk layer delivers or sends it.
struct RtmpMessage
{
    enum Type : quint8 {
        SetChunkSize = 1,
        Abort = 2,
        Acknowledgement = 3,
        UserControl = 4,
        WindowAckSize = 5,
        SetPeerBandwidth = 6,
        Audio = 8,
        Video = 9,
        Amf3Data = 15,
        Amf3Command = 17,
        Amf0Data = 18,
        Amf0Command = 20,
    };

    quint32 chunkStream = 3;
    quint8 type = Amf0Command;
    quint32 streamId = 0;
    quint32 timestamp = 0;
    QByteArray payload;
};
