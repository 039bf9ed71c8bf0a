#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// AMF0 decoder into plain objects. Input comes from the network and is checked at
// every step: a failed read leaves an error text and the offset where it happened;
// nothing is preallocated from a count on the wire.
//
//   number -> double, boolean -> bool, string / long string / XML document -> QString,
//   object / ECMA array / typed object -> QVariantMap (a typed object's class name is
//   dropped: nothing is ever created from a name on the wire), strict array ->
//   QVariantList, date -> QDateTime (UTC; out of range -> none), null and the
//   "unsupported" marker -> none (invalid QVariant), undefined -> none, or
//   Amf0Undefined when keepUndefined is set; reference -> the earlier complete value
//   it names (a reference to a value still being read, or out of range, is an error).
// Refused: containers nested deeper than maxDepth, movie clip, record set, AMF3 values,
// an object end where no object ends, more than maxValues values in one reader (a
// reference counts as every value of what it names, and as deep).
class Amf0Reader
{
public:
    static constexpr int maxDepth = 64;
    static constexpr int maxValues = 1 << 20;

    explicit Amf0Reader(const QByteArray &data, qsizetype offset = 0);

    void setKeepUndefined(bool keep) { m_keepUndefined = keep; }

    // Reads the next value; false (with error()) on bad or missing input.
    bool read(QVariant &out);
    // Reads values until the end of the input.
    bool readAll(QVariantList &out);
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype position() const { return m_pos; }
    QString error() const { return m_error; }

    // Every value of data, or nullopt (error text in *error when given).
    static std::optional<QVariantList> decodeAll(const QByteArray &data, QString *error = nullptr);
    static std::optional<QVariant> decode(const QByteArray &data, QString *error = nullptr);

private:
    bool readValue(QVariant &out, int depth);
    // maxHeight: the greatest height (m_height) among the values read.
    bool readProperties(QVariantMap &map, int depth, int &maxHeight);
    bool readUtf8(qsizetype length, QString &out);
    bool readU8(quint8 &v);
    bool readU16(quint16 &v);
    bool readU32(quint32 &v);
    bool readDouble(double &v);
    bool fail(const QString &why);

    QByteArray m_data;
    qsizetype m_pos = 0;
    QString m_error;
    bool m_keepUndefined = false;
    // Values read so far, those a reference stands for included.
    int m_values = 0;
    // Containers nested in the value read last, itself included (0 for a plain value).
    int m_height = 0;
    // Complex values in the order they began; an entry becomes usable once complete.
    // A reference counts as the values it stands for and as deep as it is, so that
    // references to references cannot make a value of a few bytes that is huge or
    // deeper than maxDepth once walked.
    struct Ref {
        std::optional<QVariant> value;
        int values = 0;
        int height = 0;
    };
    QList<Ref> m_refs;
};
