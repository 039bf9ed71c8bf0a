#include "net/amf/Amf0Writer.h"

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
    w.write(value);
    return w.take();
}

QByteArray Amf0Writer::encode(const QVariantList &values)
{
    Amf0Writer w;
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

void Amf0Writer::writeString(const QString &s)
{
    writeUtf8(s.toUtf8(), true);
}

void Amf0Writer::writeObjectKey(const QString &key)
{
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
        writeString(value.toString());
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
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        m_out.append(char(0x03));
        const QVariantMap map = value.toMap();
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
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        m_out.append(char(0x0A));
        writeU32(quint32(list.size()));
        for (const QVariant &v : list)
            writeValue(v, depth + 1);
        return;
    }
    default:
        Debug::print(QStringLiteral("Amf0Writer: no AMF0 form for %1 - written as null").arg(QLatin1String(value.metaType().name())));
        m_out.append(char(0x05));
        return;
    }
}
