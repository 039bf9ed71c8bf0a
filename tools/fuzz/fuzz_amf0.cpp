// libFuzzer target: the AMF0 decoder on arbitrary bytes, and whatever it accepts
// encoded again and decoded once more (the second decode must succeed).
#include "net/amf/Amf0Reader.h"
#include "net/amf/Amf0Writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Amf0Reader r(bytes);
    r.setKeepUndefined(size > 0 && (data[0] & 1));
    QVariantList values;
    if (r.readAll(values)) {
        if (!Amf0Reader::decodeAll(Amf0Writer::encode(values)))
            std::abort();
    }
    return 0;
}
