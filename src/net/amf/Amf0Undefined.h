#pragma once

#include <QMetaType>
#include <QVariant>

// The AMF0 "undefined" value. A plain object has one "none" (an invalid QVariant),
// which the encoder writes as null; a value that must go out as undefined is
// QVariant::fromValue(Amf0Undefined{}) (or Amf0Undefined::value()).
struct Amf0Undefined
{
    static QVariant value();
    static bool is(const QVariant &v);
    bool operator==(const Amf0Undefined &) const { return true; }
};

Q_DECLARE_METATYPE(Amf0Undefined)

inline QVariant Amf0Undefined::value()
{
    return QVariant::fromValue(Amf0Undefined{});
}

inline bool Amf0Undefined::is(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Amf0Undefined>();
}
