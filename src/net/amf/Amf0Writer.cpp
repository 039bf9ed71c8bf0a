/*
 * Encodes QVariant trees as AMF0 bytes: write() starts writeValue() at depth 0, which picks the
 * marker from the exact stored type and calls itself for the contents of maps and lists. Output
 * goes through grow(), which keeps m_out larger than needed while m_len marks how much of it is
 * real; data() and take() cut off the rest. A value without an AMF0 form becomes null instead of
 * an error. No references are emitted, so a container that occurs twice is written twice.
 */
#include "net/amf/Amf0Writer.h"

#include "net/amf/Amf0EcmaArray.h"
#include "net/amf/Amf0Undefined.h"

#include "core/Debug.h"
#include <QDateTime>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaxWriteDepth = 64;
constexpr qsizetype kInitialSize = 512;

inline void putU16(char *p, quint16 v)
{
    qToBigEndian(v, p);
}

inline void putU32(char *p, quint32 v)
{
    qToBigEndian(v, p);
}

inline void putDouble(char *p, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    qToBigEndian(bits, p);
}
}

QByteArray Amf0Writer::encode(const QVariant &value)
{
    Amf0Writer w;
    w.write(value);
    return w.take();
}

// Writes the values one after another with no array around them, unlike a QVariant that holds a
// list: {1, "a"} gives 9 + 4 = 13 bytes here, but 18 as a strict array, whose marker and count add
// 5.
QByteArray Amf0Writer::encode(const QVariantList &values)
{
    Amf0Writer w;
    for (const QVariant &v : values)
        w.write(v);
    return w.take();
}

QByteArray Amf0Writer::data() const
{
    return m_out.left(m_len);
}

QByteArray Amf0Writer::take()
{
    // The spare room has to go while m_len still tells the real length. Afterwards the writer is
    // empty and can be used again.
    m_out.truncate(m_len);
    m_len = 0;
    return std::exchange(m_out, {});
}

// Reserves n bytes at the end, which the caller has to fill, and returns their start. The pointer
// holds only until the next grow(), which may move the buffer. Doubling keeps such moves rare:
// with 510 of 512 bytes used, grow(9) resizes to 1024.
char *Amf0Writer::grow(qsizetype n)
{
    if (m_out.size() - m_len < n)
        m_out.resize(std::max({m_out.size() * 2, m_len + n, kInitialSize}));
    char *p = m_out.data() + m_len;
    m_len += n;
    return p;
}

void Amf0Writer::putByte(char b)
{
    *grow(1) = b;
}

void Amf0Writer::write(const QVariant &value)
{
    writeValue(value, 0);
}

void Amf0Writer::writeU16(quint16 v)
{
    putU16(grow(2), v);
}

void Amf0Writer::writeU32(quint32 v)
{
    putU32(grow(4), v);
}

void Amf0Writer::writeNumber(double d)
{
    char *p = grow(9);
    p[0] = char(0x00);
    putDouble(p + 1, d);
}

void Amf0Writer::writeUtf8(const QByteArray &utf8, bool withMarker)
{
    if (utf8.size() <= 0xFFFF) {
        if (withMarker)
            putByte(char(0x02));
        writeU16(quint16(utf8.size()));
    } else {
        Q_ASSERT(withMarker);
        putByte(char(0x0C));
        writeU32(quint32(std::min<qsizetype>(utf8.size(), 0xFFFFFFFFLL)));
    }
    std::memcpy(grow(utf8.size()), utf8.constData(), size_t(utf8.size()));
}

// Appends a length field of lengthBytes (2 or 4, left for the caller to fill) and the
// UTF-8 form of s, and returns the number of text bytes written; lone surrogates
// become U+FFFD, as in toUtf8().
qsizetype Amf0Writer::appendUtf8(const QString &s, int lengthBytes)
{
    // Three bytes per UTF-16 unit is the worst case, as a surrogate pair needs 4 bytes for two
    // units, so one reservation covers the whole loop.
    char *const begin = grow(lengthBytes + s.size() * 3) + lengthBytes;
    char *out = begin;
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const char16_t *const end = p + s.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c < 0xDC00 && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98
                // 80.
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                *out++ = char(0xF0 | (c >> 18));
                *out++ = char(0x80 | ((c >> 12) & 0x3F));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    const qsizetype n = out - begin;
    m_len -= s.size() * 3 - n; // give back what the text did not take
    return n;
}

void Amf0Writer::writeString(const QString &s)
{
    // Up to 21845 units the text is sure to fit a 16-bit length and is converted straight into the
    // buffer. Beyond that the real byte count decides in writeUtf8(): 30000 ASCII letters still go
    // out as a short string.
    if (s.size() * 3 <= 0xFFFF) {
        putByte(char(0x02));
        // An offset and not a pointer, because appendUtf8() may move the buffer; the length is
        // filled in once it is known.
        const qsizetype at = m_len;
        const qsizetype n = appendUtf8(s, 2);
        putU16(m_out.data() + at, quint16(n));
        return;
    }
    writeUtf8(s.toUtf8(), true);
}

void Amf0Writer::writeObjectKey(const QString &key)
{
    if (key.size() * 3 <= 0xFFFF) {
        const qsizetype at = m_len;
        const qsizetype n = appendUtf8(key, 2);
        putU16(m_out.data() + at, quint16(n));
        return;
    }
    QByteArray utf8 = key.toUtf8();
    // Keys have no long form as strings do, so the cut must happen before writeUtf8(), which
    // asserts that a longer text has a marker.
    if (utf8.size() > 0xFFFF) {
        Debug::print(QStringLiteral("Amf0Writer: object key longer than 65535 bytes cut"));
        utf8.truncate(0xFFFF);
    }
    writeUtf8(utf8, false);
}

// An empty key followed by the end byte. It cannot be taken for an entry with an empty key, since
// writeValue() emits no marker 0x09.
void Amf0Writer::writeObjectEnd()
{
    char *p = grow(3);
    p[0] = 0;
    p[1] = 0;
    p[2] = char(0x09);
}

void Amf0Writer::writeValue(const QVariant &value, int depth)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        putByte(char(0x05));
        return;
    case QMetaType::Bool: {
        char *p = grow(2);
        p[0] = char(0x01);
        p[1] = char(*static_cast<const bool *>(value.constData()) ? 1 : 0);
        return;
    }
    case QMetaType::Double:
        writeNumber(*static_cast<const double *>(value.constData()));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
        // An AMF0 number is a double, so integers beyond 2^53 may be rounded: 9007199254740993
        // goes out as 9007199254740992.
        writeNumber(value.toDouble());
        return;
    case QMetaType::QString:
        writeString(*static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::QByteArray:
        writeUtf8(*static_cast<const QByteArray *>(value.constData()), true);
        return;
    case QMetaType::QChar:
        writeString(QString(value.toChar()));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            putByte(char(0x05));
            return;
        }
        char *p = grow(11);
        p[0] = char(0x0B);
        putDouble(p + 1, double(dt.toMSecsSinceEpoch()));
        // Zone 0 fits, as toMSecsSinceEpoch() counts from the UTC epoch whatever zone the
        // QDateTime has.
        putU16(p + 9, 0);
        return;
    }
    default:
        break;
    }
    // Ids of declared types are assigned at run time, so they cannot be case labels and are
    // compared here.
    if (type == QMetaType::fromType<Amf0Undefined>()) {
        putByte(char(0x06));
        return;
    }

    // Plain values have returned above and are still written at depth 64. A container there
    // becomes null, which keeps its key or list place filled; the limit equals the reader's
    // maxDepth.
    if (depth >= kMaxWriteDepth) {
        Debug::print(QStringLiteral("Amf0Writer: value nested deeper than %1 written as null").arg(kMaxWriteDepth));
        putByte(char(0x05));
        return;
    }
    if (type == QMetaType::fromType<Amf0EcmaArray>()) {
        const QVariantMap &map = static_cast<const Amf0EcmaArray *>(value.constData())->entries;
        putByte(char(0x08));
        writeU32(quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeObjectKey(it.key());
            writeValue(it.value(), depth + 1);
        }
        writeObjectEnd();
        return;
    }
    switch (type.id()) {
    case QMetaType::QVariantMap: {
        putByte(char(0x03));
        const QVariantMap &map = *static_cast<const QVariantMap *>(value.constData());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeObjectKey(it.key());
            writeValue(it.value(), depth + 1);
        }
        writeObjectEnd();
        return;
    }
    case QMetaType::QVariantHash: {
        putByte(char(0x03));
        const QVariantHash &hash = *static_cast<const QVariantHash *>(value.constData());
        // QHash has no fixed order; sorting the keys makes equal contents give equal bytes.
        QStringList keys = hash.keys();
        keys.sort();
        for (const QString &k : keys) {
            writeObjectKey(k);
            writeValue(hash.value(k), depth + 1);
        }
        writeObjectEnd();
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList &list = *static_cast<const QVariantList *>(value.constData());
        putByte(char(0x0A));
        writeU32(quint32(list.size()));
        for (const QVariant &v : list)
            writeValue(v, depth + 1);
        return;
    }
    case QMetaType::QStringList: {
        const QStringList &list = *static_cast<const QStringList *>(value.constData());
        putByte(char(0x0A));
        writeU32(quint32(list.size()));
        for (const QString &v : list)
            writeString(v);
        return;
    }
    default:
        // Null instead of nothing, because leaving the value out would make a reader take the next
        // key or element for it.
        Debug::print(QStringLiteral("Amf0Writer: no AMF0 form for %1 - written as null").arg(QLatin1String(type.name())));
        putByte(char(0x05));
        return;
    }
}
