// libFuzzer target: the chunk reader fed arbitrary bytes in two pieces (the first
// byte picks the split), every message it completes decoded as a command.
#include "net/rtmp/RtmpChunkReader.h"
#include "net/rtmp/RtmpCommand.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    RtmpChunkReader reader;
    std::vector<RtmpMessage> messages;
    if (reader.feed(bytes.left(cut), messages))
        reader.feed(bytes.mid(cut), messages);
    for (const RtmpMessage &m : messages)
        RtmpCommand::decode(m.type, m.payload);
    return 0;
}
