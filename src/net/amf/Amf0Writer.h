#pragma once

#include <QByteArray>
#include <QVariant>
#include <utility>

// AMF0 encoder for plain objects.
//
//   invalid QVariant, nullptr      -> null
//   Amf0Undefined                  -> undefined
//   bool                           -> boolean
//   any integer, float, double     -> number (NaN and infinities kept)
//   QString, QByteArray (UTF-8)    -> string, long string above 65535 bytes
//   QVariantMap, QVariantHash      -> object (keys in sorted order) with its end marker
//   Amf0EcmaArray                  -> ECMA array (count, keys in sorted order, end marker)
//   QVariantList, QStringList      -> strict array
//   QDateTime                      -> date (milliseconds since the epoch, UTC); an
//                                     invalid date -> null
// Any other type is a mistake of the caller: it is logged and written as null.
class Amf0Writer
{
public:
    static QByteArray encode(const QVariant &value);
    static QByteArray encode(const QVariantList &values); // values one after another

    void write(const QVariant &value);
    void writeNumber(double d);
    void writeString(const QString &s);
    // What has been written so far.
    QByteArray data() const;
    QByteArray take();

private:
    void writeValue(const QVariant &value, int depth);
    void writeUtf8(const QByteArray &utf8, bool withMarker);
    void writeObjectKey(const QString &key);
    qsizetype appendUtf8(const QString &s, int lengthBytes);
    void writeObjectEnd();
    void writeU16(quint16 v);
    void writeU32(quint32 v);
    void putByte(char b);
    // Room for n more bytes at the end (to be written by the caller).
    char *grow(qsizetype n);

    // m_out grows ahead of what is written; its first m_len bytes are the output.
    QByteArray m_out;
    qsizetype m_len = 0;
};
