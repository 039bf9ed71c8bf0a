#pragma once

#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

// A record that must go out as an AMF0 ECMA array (marker 0x08: a count of its
// entries, then the entries like an object's, then the object end) instead of a plain
// object. The decoder reads an ECMA array as a plain record (QVariantMap).
struct Amf0EcmaArray
{
    QVariantMap entries;

    static QVariant value(const QVariantMap &entries);
    static bool is(const QVariant &v);
    bool operator==(const Amf0EcmaArray &other) const { return entries == other.entries; }
};

Q_DECLARE_METATYPE(Amf0EcmaArray)

inline QVariant Amf0EcmaArray::value(const QVariantMap &entries)
{
    return QVariant::fromValue(Amf0EcmaArray{entries});
}

inline bool Amf0EcmaArray::is(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Amf0EcmaArray>();
}
