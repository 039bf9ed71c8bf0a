#include "net/amf/Amf0Writer.h"

#include "net/amf/Amf0EcmaArray.h"
#include "net/amf/Amf0Undefined.h"

#include <QDateTime>
#include "core/Debug.h"
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaxWriteDepth = 64;
}

QByteArray Amf0Writer::encode(const QVariant &value)
{
    Amf0Writer w;
    w.m_out.reserve(512);
    w.write(value);
    return w.take();
}

QByteArray Amf0Writer::encode(const QVariantList &values)
{
    Amf0Writer w;
    w.m_out.reserve(512);
    for (const QVariant &v : values)
        w.write(v);
    return w.take();
}

void Amf0Writer::write(const QVariant &value)
{
    writeValue(value, 0);
}

void Amf0Writer::writeU16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_out.append(b, 2);
}

void Amf0Writer::writeU32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_out.append(b, 4);
}

void Amf0Writer::writeNumber(double d)
{
    m_out.append(char(0x00));
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    char b[8];
    qToBigEndian(bits, b);
    m_out.append(b, 8);
}

void Amf0Writer::writeUtf8(const QByteArray &utf8, bool withMarker)
{
    if (utf8.size() <= 0xFFFF) {
        if (withMarker)
            m_out.append(char(0x02));
        writeU16(quint16(utf8.size()));
    } else {
        Q_ASSERT(withMarker);
        m_out.append(char(0x0C));
        writeU32(quint32(std::min<qsizetype>(utf8.size(), 0xFFFFFFFFLL)));
    }
    m_out.append(utf8);
}

// Appends the UTF-8 form of s after a length field of lengthBytes (2 or 4) and
// returns the number of bytes written; lone surrogates become U+FFFD, as in toUtf8().
qsizetype Amf0Writer::appendUtf8(const QString &s, int lengthBytes)
{
    const qsizetype start = m_out.size();
    m_out.resize(start + lengthBytes + s.size() * 3);
    char *out = m_out.data() + start + lengthBytes;
    char *const begin = out;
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
    m_out.resize(start + lengthBytes + n);
    return n;
}

void Amf0Writer::writeString(const QString &s)
{
    if (s.size() * 3 <= 0xFFFF) {
        m_out.append(char(0x02));
        const qsizetype at = m_out.size();
        const qsizetype n = appendUtf8(s, 2);
        qToBigEndian(quint16(n), m_out.data() + at);
        return;
    }
    writeUtf8(s.toUtf8(), true);
}

void Amf0Writer::writeObjectKey(const QString &key)
{
    if (key.size() * 3 <= 0xFFFF) {
        const qsizetype at = m_out.size();
        const qsizetype n = appendUtf8(key, 2);
        qToBigEndian(quint16(n), m_out.data() + at);
        return;
    }
    QByteArray utf8 = key.toUtf8();
    if (utf8.size() > 0xFFFF) {
        Debug::print(QStringLiteral("Amf0Writer: object key longer than 65535 bytes cut"));
        utf8.truncate(0xFFFF);
    }
    writeUtf8(utf8, false);
}

void Amf0Writer::writeValue(const QVariant &value, int depth)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        m_out.append(char(0x05));
        return;
    }
    if (Amf0Undefined::is(value)) {
        m_out.append(char(0x06));
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        m_out.append(char(0x01));
        m_out.append(char(value.toBool() ? 1 : 0));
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
    case QMetaType::Double:
        writeNumber(value.toDouble());
        return;
    case QMetaType::QString:
        writeString(*static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::QByteArray:
        writeUtf8(value.toByteArray(), true);
        return;
    case QMetaType::QChar:
        writeString(QString(value.toChar()));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            m_out.append(char(0x05));
            return;
        }
        writeNumber(double(dt.toMSecsSinceEpoch()));
        m_out[m_out.size() - 9] = char(0x0B); // same layout as a number, other marker
        writeU16(0);
        return;
    }
    default:
        break;
    }

    if (depth >= kMaxWriteDepth) {
        Debug::print(QStringLiteral("Amf0Writer: value nested deeper than %1 written as null").arg(kMaxWriteDepth));
        m_out.append(char(0x05));
        return;
    }
    if (Amf0EcmaArray::is(value)) {
        const QVariantMap &map = static_cast<const Amf0EcmaArray *>(value.constData())->entries;
        m_out.append(char(0x08));
        writeU32(quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeObjectKey(it.key());
            writeValue(it.value(), depth + 1);
        }
        m_out.append("\x00\x00\x09", 3);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        m_out.append(char(0x03));
        const QVariantMap &map = *static_cast<const QVariantMap *>(value.constData());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeObjectKey(it.key());
            writeValue(it.value(), depth + 1);
        }
        m_out.append("\x00\x00\x09", 3);
        return;
    }
    case QMetaType::QVariantHash: {
        m_out.append(char(0x03));
        const QVariantHash hash = value.toHash();
        QStringList keys = hash.keys();
        keys.sort();
        for (const QString &k : keys) {
            writeObjectKey(k);
            writeValue(hash.value(k), depth + 1);
        }
        m_out.append("\x00\x00\x09", 3);
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList &list = *static_cast<const QVariantList *>(value.constData());
        m_out.append(char(0x0A));
        writeU32(quint32(list.size()));
        for (const QVariant &v : list)
            writeValue(v, depth + 1);
        return;
    }
    case QMetaType::QStringList: {
        const QStringList &list = *static_cast<const QStringList *>(value.constData());
        m_out.append(char(0x0A));
        writeU32(quint32(list.size()));
        for (const QString &v : list)
            writeString(v);
        return;
    }
    default:
        Debug::print(QStringLiteral("Amf0Writer: no AMF0 form for %1 - written as null").arg(QLatin1String(value.metaType().name())));
        m_out.append(char(0x05));
        return;
    }
}
