/*
 * Decodes AMF0 bytes by recursive descent: read() starts readValue() at depth 0, which branches on
 * the marker byte and calls itself, directly or through readProperties(), for the contents of
 * containers. The small read functions check the remaining length before moving m_pos, and the
 * first failure stays in m_error and blocks further reads. The value count and the reference table
 * last as long as the reader, so a reference may name a container of an earlier top-level value.
 * m_height is a side result of readValue() and must be picked up before the next call.
 */
#include "net/amf/Amf0Reader.h"

#include "net/amf/Amf0Undefined.h"

#include <QDateTime>
#include <algorithm>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <map>

namespace {
// Dates beyond what QDateTime can hold (roughly +-292 million years) are refused.
constexpr double kMaxDateMs = 8.64e15;
}

Amf0Reader::Amf0Reader(const QByteArray &data, qsizetype offset)
    : m_data(data), m_pos(offset)
{
}

// Returns false so that callers can report and leave in one statement. Only the first reason is
// kept. A fixed-size read that runs short has not moved m_pos, so the offset given is the start of
// that field.
bool Amf0Reader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 at byte %2").arg(why).arg(m_pos);
    return false;
}

bool Amf0Reader::readU8(quint8 &v)
{
    if (m_data.size() - m_pos < 1)
        return fail(QStringLiteral("input ends early"));
    v = quint8(m_data.constData()[m_pos]);
    m_pos += 1;
    return true;
}

bool Amf0Reader::readU16(quint16 &v)
{
    if (m_data.size() - m_pos < 2)
        return fail(QStringLiteral("input ends early"));
    v = qFromBigEndian<quint16>(m_data.constData() + m_pos);
    m_pos += 2;
    return true;
}

bool Amf0Reader::readU32(quint32 &v)
{
    if (m_data.size() - m_pos < 4)
        return fail(QStringLiteral("input ends early"));
    v = qFromBigEndian<quint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return true;
}

bool Amf0Reader::readDouble(double &v)
{
    if (m_data.size() - m_pos < 8)
        return fail(QStringLiteral("input ends early"));
    const quint64 bits = qFromBigEndian<quint64>(m_data.constData() + m_pos);
    std::memcpy(&v, &bits, 8);
    m_pos += 8;
    return true;
}

bool Amf0Reader::readUtf8(qsizetype length, QString &out)
{
    // Compared with what is left, not added to m_pos, so a huge length from the wire cannot
    // overflow a sum; the check also comes before any text is allocated.
    if (length > m_data.size() - m_pos)
        return fail(QStringLiteral("text length %1 beyond the input").arg(length));
    out = QString::fromUtf8(m_data.constData() + m_pos, length);
    m_pos += length;
    return true;
}

bool Amf0Reader::read(QVariant &out)
{
    if (!m_error.isEmpty())
        return false;
    return readValue(out, 0);
}

bool Amf0Reader::readAll(QVariantList &out)
{
    while (!atEnd()) {
        QVariant v;
        if (!read(v))
            return false;
        out.append(v);
    }
    return true;
}

std::optional<QVariantList> Amf0Reader::decodeAll(const QByteArray &data, QString *error)
{
    Amf0Reader r(data);
    QVariantList out;
    if (!r.readAll(out)) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return out;
}

std::optional<QVariant> Amf0Reader::decode(const QByteArray &data, QString *error)
{
    Amf0Reader r(data);
    QVariant v;
    if (!r.read(v)) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    // Exactly one value is expected, so leftover bytes are an error. Empty input fails in read()
    // above, whereas decodeAll() answers it with an empty list.
    if (!r.atEnd()) {
        if (error)
            *error = QStringLiteral("%1 bytes after the value").arg(data.size() - r.position());
        return std::nullopt;
    }
    return v;
}

bool Amf0Reader::readProperties(QVariantMap &out, int depth, int &maxHeight)
{
    // Built as a std::map and handed over whole; keys mostly come sorted, so the
    // end is the usual place.
    std::map<QString, QVariant> map;
    for (;;) {
        quint16 keyLen;
        if (!readU16(keyLen))
            return false;
        // A zero length alone does not end the object, since a key may be empty: 00 00 09 is the
        // end, while 00 00 05 is an empty key with a null value. No value starts with 0x09, so the
        // two cannot be confused.
        if (keyLen == 0 && m_pos < m_data.size() && quint8(m_data.constData()[m_pos]) == 0x09) {
            ++m_pos;
            out = QVariantMap(std::move(map));
            return true;
        }
        QString key;
        if (!readUtf8(keyLen, key))
            return false;
        // The value is read in place; a repeated key keeps its last value.
        const auto it = map.emplace_hint(map.end(), std::move(key), QVariant());
        if (!readValue(it->second, depth))
            return false;
        maxHeight = std::max(maxHeight, m_height);
    }
}

bool Amf0Reader::readValue(QVariant &out, int depth)
{
    if (++m_values > maxValues)
        return fail(QStringLiteral("more than %1 values").arg(maxValues));
    m_height = 0;
    quint8 marker;
    if (!readU8(marker))
        return false;
    switch (marker) {
    case 0x00: { // number
        double d;
        if (!readDouble(d))
            return false;
        out = d;
        return true;
    }
    case 0x01: { // boolean
        quint8 b;
        if (!readU8(b))
            return false;
        out = b != 0;
        return true;
    }
    case 0x02: { // string
        quint16 len;
        QString s;
        if (!readU16(len) || !readUtf8(len, s))
            return false;
        out = QVariant(std::move(s));
        return true;
    }
    case 0x0C:   // long string
    case 0x0F: { // XML document: a long string
        quint32 len;
        QString s;
        if (!readU32(len) || !readUtf8(qsizetype(len), s))
            return false;
        out = QVariant(std::move(s));
        return true;
    }
    case 0x05: // null
    case 0x0D: // unsupported
        out = QVariant();
        return true;
    case 0x06: // undefined
        out = m_keepUndefined ? Amf0Undefined::value() : QVariant();
        return true;
    case 0x0B: { // date
        double ms;
        quint16 tz;
        // The zone field is read only to get past it; the milliseconds are taken as UTC.
        if (!readDouble(ms) || !readU16(tz))
            return false;
        // Checked before the cast, because converting NaN or a double outside the qint64 range is
        // undefined. A bad date becomes none and does not stop the reading.
        if (std::isfinite(ms) && std::fabs(ms) <= kMaxDateMs)
            out = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
        else
            out = QVariant();
        return true;
    }
    case 0x07: { // reference
        quint16 index;
        if (!readU16(index))
            return false;
        if (index >= m_refs.size())
            return fail(QStringLiteral("reference %1 out of range").arg(index));
        const Ref &ref = m_refs.at(index);
        // A container's entry stays empty until its contents are complete, so a reference to
        // itself or to an enclosing container ends here and no cycle can arise.
        if (!ref.value)
            return fail(QStringLiteral("reference %1 to a value still being read").arg(index));
        // Judges the named value as if it stood here: with height 3 it fits at depth 61 (61 + 3 =
        // 64) but not at depth 62.
        if (depth + ref.height > maxDepth)
            return fail(QStringLiteral("values nested deeper than %1").arg(maxDepth));
        // The reference itself is already counted, hence the minus 1. Comparing with the remaining
        // room keeps the int sum from overflowing.
        if (ref.values - 1 > maxValues - m_values)
            return fail(QStringLiteral("more than %1 values").arg(maxValues));
        m_values += ref.values - 1;
        out = *ref.value;
        m_height = ref.height;
        return true;
    }
    case 0x03:   // object
    case 0x08:   // ECMA array
    case 0x10:   // typed object
    case 0x0A: { // strict array
        if (depth >= maxDepth)
            return fail(QStringLiteral("values nested deeper than %1").arg(maxDepth));
        // References number containers in the order they begin, so this slot is taken before the
        // children take theirs. An index is kept because nested appends may move the list's
        // memory.
        const qsizetype refIndex = m_refs.size();
        m_refs.append(Ref{});
        const int valuesBefore = m_values - 1; // this container is counted already
        int maxChildHeight = 0;
        if (marker == 0x0A) {
            quint32 count;
            if (!readU32(count))
                return false;
            QVariantList list; // grows with what actually arrives
            for (quint32 i = 0; i < count; ++i) {
                QVariant v;
                if (!readValue(v, depth + 1))
                    return false;
                maxChildHeight = std::max(maxChildHeight, m_height);
                list.append(std::move(v));
            }
            out = QVariant(std::move(list));
        } else {
            if (marker == 0x08) {
                quint32 count; // a hint only; the end marker ends it
                if (!readU32(count))
                    return false;
            } else if (marker == 0x10) {
                quint16 len;
                QString className; // read past, never used
                if (!readU16(len) || !readUtf8(len, className))
                    return false;
            }
            QVariantMap map;
            if (!readProperties(map, depth + 1, maxChildHeight))
                return false;
            out = QVariant(std::move(map));
        }
        m_height = maxChildHeight + 1;
        // Example: when the array [1, 2] is the first value, valuesBefore is 0 and m_values is now
        // 3, so the entry holds 3 values and height 1. A later reference to it raises m_values by
        // 3 in all.
        m_refs[refIndex] = Ref{out, m_values - valuesBefore, m_height};
        return true;
    }
    // Reached only where a value is expected, since readProperties() consumes the end marker of an
    // object itself.
    case 0x09:
        return fail(QStringLiteral("object end outside an object"));
    case 0x04:
        return fail(QStringLiteral("movie clip marker refused"));
    case 0x0E:
        return fail(QStringLiteral("record set marker refused"));
    case 0x11:
        return fail(QStringLiteral("AMF3 value refused"));
    default:
        return fail(QStringLiteral("unknown marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}
