/*
 * Checks Amf0Writer and Amf0Reader against fixed byte vectors, against each other and against
 * damaged input. The helpers at the top supply the vectors, the values they stand for, and
 * generated inputs that sit just inside or just outside the reader's limits on depth and number of
 * values. Valid values go through the writer, are compared as hex where the bytes are known, and
 * are read back; malformed bytes must give an empty result with an error text that names the
 * cause. The last two tests cut and mutate valid messages to show that the reader stops cleanly
 * wherever the input breaks off.
 */
#include "net/amf/Amf0EcmaArray.h"
#include "net/amf/Amf0Reader.h"
#include "net/amf/Amf0Undefined.h"
#include "net/amf/Amf0Writer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {
// Vectors written by an independent AMF0 encoder (librtmp), object keys in sorted order.
const char *kConnectHex =
    "020007636f6e6e656374003ff00000000000000300036170700200096c756d706176657461000e6f626a65"
    "6374456e636f64696e670000000000000000000005746355726c02001a72746d703a2f2f3132372e302e30"
    "2e312f6c756d7061766574610000090200076a6f6761646f72010003000776657273696f6e020005312e33"
    "2e3300000902000142";
// Each value starts with a marker byte. Here 02 is a string, 0007 its length and the next seven
// bytes spell _result; then 00 is a number with the eight bytes of the double 1.0, and 03 opens an
// object that ends with 000009.
const char *kResultHex =
    "0200075f726573756c74003ff000000000000003000c6361706162696c697469657300403f000000000000"
    "0006666d7356657202000e464d532f332c352c372c37303039000009030004636f646502001d4e6574436f"
    "6e6e656374696f6e2e436f6e6e6563742e53756363657373000b6465736372697074696f6e020015436f6e"
    "6e656374696f6e207375636365656465642e00056c6576656c020006737461747573000e6f626a65637445"
    "6e636f64696e67000000000000000000000009";
// The strict array reads 0a, then the count 00000003, then its entries without keys: an object,
// the number 2.0 and true. The lone 05 after the second value is null, which callValues() gives as
// an invalid QVariant.
const char *kCallHex =
    "02000d656e74657247616d6546696c61000000000000000000050200076a6f6761646f720300046e616d65"
    "020009526f626f7447616d650007706c61796572730a000000030300046e616d65020003616e6100047365"
    "61740200014e00000900400000000000000001010000090200014e";

// QVariantMap iterates its keys in sorted order, which matches the key order of the vectors. This
// is what allows the encoded bytes to be compared exactly, whatever order the entries are written
// in here.
QVariantList connectValues()
{
    return {QStringLiteral("connect"), 1.0,
            QVariantMap{{"app", "lumpaveta"}, {"objectEncoding", 0.0}, {"tcUrl", "rtmp://127.0.0.1/lumpaveta"}},
            QStringLiteral("jogador"), false, QVariantMap{{"version", "1.3.3"}}, QStringLiteral("B")};
}
QVariantList resultValues()
{
    return {QStringLiteral("_result"), 1.0,
            QVariantMap{{"capabilities", 31.0}, {"fmsVer", "FMS/3,5,7,7009"}},
            QVariantMap{{"code", "NetConnection.Connect.Success"}, {"description", "Connection succeeded."},
                        {"level", "status"}, {"objectEncoding", 0.0}}};
}
QVariantList callValues()
{
    return {QStringLiteral("enterGameFila"), 0.0, QVariant(), QStringLiteral("jogador"),
            QVariantMap{{"name", "RobotGame"},
                        {"players", QVariantList{QVariantMap{{"name", "ana"}, {"seat", "N"}}, 2.0, true}}},
            QStringLiteral("N")};
}

// Builds a value with exactly the given nesting. For depth 2, arrays give 0a00000001 0a00000001
// 05, while depth 1 with objects gives 03 0001 6b 05 000009. Only 0x0A and 0x03 may be passed: any
// other marker would open objects that are never closed.
QByteArray nested(int depth, char marker)
{
    // depth strict arrays (0x0A) or objects (0x03), innermost holds null
    QByteArray out;
    for (int i = 0; i < depth; ++i) {
        if (marker == 0x0A)
            out += QByteArray::fromHex("0a00000001");
        else
            out += QByteArray::fromHex("030001") + "k";
    }
    out += char(0x05);
    // Arrays end by their count, but every object needs its own empty key and end marker, so one
    // is added per level.
    if (marker == 0x03) {
        for (int i = 0; i < depth; ++i)
            out += QByteArray::fromHex("000009");
    }
    return out;
}

// A strict array of n arrays, each but the first made of references to the one before
// it: one reference each (a chain n + 1 levels deep once walked), or two (twice as many
// values at every step).
QByteArray referenceChain(int n, bool doubling)
{
    // The count is written big-endian over the four zero bytes after the marker. For n = 3 without
    // doubling the result is 0a00000003, 0a0000000105, 0a00000001 070001, 0a00000001 070002.
    QByteArray out = QByteArray::fromHex("0a") + QByteArray(4, '\0');
    qToBigEndian(quint32(n), out.data() + 1);
    // The first inner array holds plain nulls, because no finished array exists yet that it could
    // refer to.
    out += QByteArray::fromHex(doubling ? "0a000000020505" : "0a0000000105");
    for (int k = 1; k < n; ++k) {
        // A reference is 07 and a 16-bit index. Arrays are numbered in the order they begin and
        // references take no number, so inner array k has index k and the one after it points
        // there. The index field limits n to 65536.
        QByteArray ref = QByteArray::fromHex("07") + QByteArray(2, '\0');
        qToBigEndian(quint16(k), ref.data() + 1); // index 0 is the outer array
        out += QByteArray::fromHex(doubling ? "0a00000002" : "0a00000001") + ref + (doubling ? ref : QByteArray());
    }
    return out;
}
}

class tst_Amf0 : public QObject
{
    Q_OBJECT
private slots:
    void commandVectors_data();
    void commandVectors();
    void roundTrip_data();
    void roundTrip();
    void decodeOnlyForms_data();
    void decodeOnlyForms();
    void nullAndUndefined();
    void ecmaArray();
    void badInput_data();
    void badInput();
    void everyCutOfValidInputFails();
    void randomMutationsNeverCrash();
};

void tst_Amf0::commandVectors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("connect") << QByteArray::fromHex(kConnectHex) << connectValues();
    QTest::newRow("_result") << QByteArray::fromHex(kResultHex) << resultValues();
    QTest::newRow("call with nested record and strict array") << QByteArray::fromHex(kCallHex) << callValues();
}

void tst_Amf0::commandVectors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariantList, values);
    // Both sides are compared as hex so that a failure prints readable bytes.
    QCOMPARE(Amf0Writer::encode(values).toHex(), bytes.toHex());
    QString error;
    const auto decoded = Amf0Reader::decodeAll(bytes, &error);
    // QVERIFY2 leaves the function on failure, so the optional is dereferenced below only when it
    // holds a value.
    QVERIFY2(decoded, qPrintable(error));
    QCOMPARE(*decoded, values);
}

void tst_Amf0::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expectedHex"); // empty: only round trip
    QTest::newRow("number") << QVariant(-2.5) << QByteArray("00c004000000000000");
    // AMF0 has one number type, a double, so the int goes out as 7.0 and comes back as a double;
    // the comparison of the two variants still has to hold.
    QTest::newRow("int as number") << QVariant(7) << QByteArray("00401c000000000000");
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QByteArray("007ff0000000000000");
    QTest::newRow("true") << QVariant(true) << QByteArray("0101");
    QTest::newRow("empty string") << QVariant(QString()) << QByteArray("020000");
    // The length counts UTF-8 bytes, not characters: four characters make six bytes, hence 0006.
    QTest::newRow("utf-8 string") << QVariant(QStringLiteral("ação")) << QByteArray("02000661c3a7c3a36f");
    // A plain string has a 16-bit length, at most 65535, so 70000 bytes need the long form with a
    // 32-bit length. The next row is the longest that still fits the short form. Neither pins the
    // bytes, only that the text survives.
    QTest::newRow("long string") << QVariant(QString(70000, QLatin1Char('x'))) << QByteArray();
    QTest::newRow("string of 65535 bytes") << QVariant(QString(65535, QLatin1Char('y'))) << QByteArray();
    QTest::newRow("empty object") << QVariant(QVariantMap()) << QByteArray("03000009");
    QTest::newRow("empty strict array") << QVariant(QVariantList()) << QByteArray("0a00000000");
    // After the marker 0b come the milliseconds since the epoch as a double and then two bytes of
    // time zone, here zero.
    QTest::newRow("date") << QVariant(QDateTime::fromMSecsSinceEpoch(1700000000123LL, Qt::UTC))
                          << QByteArray("0b4278bcfe5687b0000000");
    QTest::newRow("none") << QVariant() << QByteArray("05");
    QTest::newRow("deep record")
        << QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantList{QVariantMap{{"c", QVariant()}}, QStringLiteral("d")}}}}})
        << QByteArray();
}

void tst_Amf0::roundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expectedHex);
    const QByteArray bytes = Amf0Writer::encode(value);
    if (!expectedHex.isEmpty())
        QCOMPARE(bytes.toHex(), expectedHex);
    QString error;
    const auto back = Amf0Reader::decode(bytes, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(*back, value);
}

void tst_Amf0::decodeOnlyForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");
    // The count says five but a single entry follows. The reader has to go by the end marker
    // 000009, not by the count.
    QTest::newRow("ECMA array, count ignored")
        << QByteArray::fromHex("08000000050001610101000009") << QVariant(QVariantMap{{"a", true}});
    QTest::newRow("typed object read as a record, class name dropped")
        << QByteArray::fromHex("1000094576696c436c617373000178003ff0000000000000000009")
        << QVariant(QVariantMap{{"x", 1.0}});
    // The array itself is index 0 and the record index 1, so 07 0001 repeats the record. fromHex()
    // skips the blank inside the text.
    QTest::newRow("reference to an earlier record")
        << QByteArray::fromHex("0a000000020300016101010000090700 01")
        << QVariant(QVariantList{QVariantMap{{"a", true}}, QVariantMap{{"a", true}}});
    QTest::newRow("XML document as text") << QByteArray::fromHex("0f000000043c612f3e") << QVariant(QStringLiteral("<a/>"));
    QTest::newRow("unsupported marker is none") << QByteArray::fromHex("0d") << QVariant();
    // A date of NaN has no point in time to stand for, so it is read as none, while the plain
    // number NaN in the next row keeps its value.
    QTest::newRow("NaN date is none") << QByteArray::fromHex("0b7ff80000000000000000") << QVariant();
    QTest::newRow("number NaN is kept") << QByteArray::fromHex("007ff8000000000000") << QVariant(std::nan(""));
}

void tst_Amf0::decodeOnlyForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    QString error;
    const auto v = Amf0Reader::decode(bytes, &error);
    QVERIFY2(v, qPrintable(error));
    // NaN is not equal to itself, so the general comparison at the end would fail for a correct
    // result. This row is checked with isnan instead and returns early.
    if (value.metaType().id() == QMetaType::Double && std::isnan(value.toDouble())) {
        QVERIFY(std::isnan(v->toDouble()));
        // and NaN goes out again as NaN
        QVERIFY(std::isnan(Amf0Reader::decode(Amf0Writer::encode(*v))->toDouble()));
        return;
    }
    QCOMPARE(*v, value);
}

void tst_Amf0::nullAndUndefined()
{
    // none is written as null; undefined only when asked for by the marker type
    QCOMPARE(Amf0Writer::encode(QVariant()).toHex(), QByteArray("05"));
    QCOMPARE(Amf0Writer::encode(QVariant::fromValue(nullptr)).toHex(), QByteArray("05"));
    QCOMPARE(Amf0Writer::encode(Amf0Undefined::value()).toHex(), QByteArray("06"));
    // both read as none by default; a reader asked to keep undefined tells them apart
    QCOMPARE(*Amf0Reader::decode(QByteArray::fromHex("06")), QVariant());
    // Two values in one input, undefined and then null. With the option on, only the first may
    // come back as undefined; the null still reads as an invalid variant.
    Amf0Reader r(QByteArray::fromHex("0605"));
    r.setKeepUndefined(true);
    QVariant a, b;
    QVERIFY(r.read(a) && r.read(b));
    QVERIFY(Amf0Undefined::is(a));
    QVERIFY(!b.isValid());
}

void tst_Amf0::ecmaArray()
{
    // Written with its entry count, keys sorted, and the object end; read back as a
    // plain record, nested ones too.
    const QVariant inner = Amf0EcmaArray::value({{QStringLiteral("x"), 1.0}});
    // The entries are given as b, then a, and the expected bytes have a first, which shows the
    // sorting. The count 00000002 covers the outer entries only; the nested array has its own
    // count and its own end marker.
    const QVariant outer = Amf0EcmaArray::value({{QStringLiteral("b"), true}, {QStringLiteral("a"), inner}});
    const QByteArray bytes = Amf0Writer::encode(outer);
    QCOMPARE(bytes.toHex(), QByteArray("0800000002"
                                       "000161" "0800000001" "000178" "003ff0000000000000" "000009"
                                       "000162" "0101"
                                       "000009"));
    QCOMPARE(*Amf0Reader::decode(bytes),
             QVariant(QVariantMap{{"a", QVariantMap{{"x", 1.0}}}, {"b", true}}));
    QCOMPARE(Amf0Writer::encode(Amf0EcmaArray::value({})).toHex(), QByteArray("0800000000000009"));
}

void tst_Amf0::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("empty") << QByteArray() << "ends early";
    QTest::newRow("unknown marker") << QByteArray::fromHex("42") << "unknown marker 0x42";
    QTest::newRow("movie clip") << QByteArray::fromHex("04") << "movie clip";
    QTest::newRow("record set") << QByteArray::fromHex("0e") << "record set";
    QTest::newRow("AMF3 value") << QByteArray::fromHex("1104") << "AMF3";
    QTest::newRow("object end alone") << QByteArray::fromHex("09") << "object end";
    QTest::newRow("string longer than input") << QByteArray::fromHex("02ffff6162") << "beyond the input";
    QTest::newRow("long string of 4 GiB") << QByteArray::fromHex("0cffffffff61") << "beyond the input";
    QTest::newRow("key longer than input") << QByteArray::fromHex("03ff00") << "beyond the input";
    // The count promises over four billion entries, yet the input holds two nulls. The reader has
    // to fail when the third is missing, so the count cannot be relied on for reserving memory.
    QTest::newRow("strict array count 0xFFFFFFFF, two entries")
        << QByteArray::fromHex("0affffffff0505") << "ends early";
    QTest::newRow("missing object end") << QByteArray::fromHex("030001610101") << "ends early";
    // Without the empty key the bytes 0009 are taken as the length of another key. Nothing is left
    // to fill nine bytes, so the error is about the length and not about a missing end.
    QTest::newRow("object end without its empty key") << QByteArray::fromHex("0300016101010009") << "beyond the input";
    // Only indexes 0, the array, and 1, the empty object, exist when index 5 is asked for.
    QTest::newRow("reference out of range") << QByteArray::fromHex("0a000000020300000907 0005") << "out of range";
    // Index 0 is the array that contains the reference. Expanding it would never come to an end,
    // so an unfinished array may not be referred to.
    QTest::newRow("reference to the array being read") << QByteArray::fromHex("0a000000010700 00") << "still being read";
    QTest::newRow("objects 65 deep") << nested(65, 0x03) << "nested deeper than 64";
    QTest::newRow("arrays 65 deep") << nested(65, 0x0A) << "nested deeper than 64";
    // The depth limit has to take effect on the way down; a reader that recursed through all 70000
    // levels first could exhaust the stack.
    QTest::newRow("arrays 70000 deep") << nested(70000, 0x0A) << "nested deeper than 64";
    // These 221 bytes would expand enormously: inner array k stands for 2 to the power k nulls, so
    // the twentieth alone has 1048576, and the arrays around them push the total over the limit.
    QTest::newRow("references doubling 20 times") << referenceChain(20, true) << "more than 1048576 values";
    // Written out, the input is only two levels deep. Following the references gives 64 inner
    // arrays plus the outer one, 65 levels, so depth has to be counted through references too.
    QTest::newRow("references 65 deep") << referenceChain(64, false) << "nested deeper than 64";
    QTest::newRow("truncated number") << QByteArray::fromHex("003ff0") << "ends early";
    QTest::newRow("truncated date") << QByteArray::fromHex("0b3ff000000000000000") << "ends early";
}

void tst_Amf0::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, errorPart);
    QString error;
    // The empty row is exempt here, because it holds no broken value. decode() needs one value and
    // must refuse it as well, and the text checked at the end is the one decode() leaves in error.
    QVERIFY(!Amf0Reader::decodeAll(bytes.isEmpty() ? QByteArray() : bytes, &error) || bytes.isEmpty());
    const auto one = Amf0Reader::decode(bytes, &error);
    QVERIFY(!one);
    QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void tst_Amf0::everyCutOfValidInputFails()
{
    // 64 levels are still fine, also through references; the cut rule below holds
    // for them too
    QVERIFY(Amf0Reader::decode(nested(64, 0x03)));
    // A chain of 63 is 64 levels with the outer array, the deepest allowed. Doubling 17 times
    // expands to roughly half a million values and so stays below the limit of 1048576.
    QVERIFY(Amf0Reader::decode(referenceChain(63, false)));
    QVERIFY(Amf0Reader::decode(referenceChain(17, true)));
    const QList<QByteArray> inputs = {QByteArray::fromHex(kConnectHex), QByteArray::fromHex(kResultHex),
                                      QByteArray::fromHex(kCallHex), nested(64, 0x03),
                                      Amf0Writer::encode(QVariant(QDateTime::currentDateTimeUtc()))};
    for (const QByteArray &full : inputs) {
        // The connect message, for example, has seven values. A cut after its first ten bytes
        // leaves exactly the string "connect", a valid list of one; a cut at 9 falls inside that
        // string and must fail.
        const qsizetype values = Amf0Reader::decodeAll(full)->size();
        for (qsizetype cut = 0; cut < full.size(); ++cut) {
            const auto part = Amf0Reader::decodeAll(full.left(cut));
            // a cut either fails or lands between two values
            QVERIFY2(!part || part->size() < values, qPrintable(QStringLiteral("cut at %1").arg(cut)));
            // When a cut does decode, its last value has to equal the one at the same place in the
            // full message, so a shortened value cannot pass as a complete one.
            if (part && !part->isEmpty())
                QCOMPARE(part->last(), Amf0Reader::decodeAll(full)->at(part->size() - 1));
        }
    }
}

void tst_Amf0::randomMutationsNeverCrash()
{
    // A fixed seed keeps it reproducible; the decoder must stay within its input.
    QRandomGenerator rng(20261226);
    const QList<QByteArray> seeds = {QByteArray::fromHex(kConnectHex), QByteArray::fromHex(kResultHex),
                                     QByteArray::fromHex(kCallHex)};
    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
        // The rounds take the three messages in turn, and each starts from a fresh copy, so edits
        // do not pile up from one round to the next.
        QByteArray b = seeds[round % seeds.size()];
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int pos = int(rng.bounded(quint32(b.size())));
            // The four edits overwrite a byte, flip one bit, remove up to eight bytes, or insert
            // one to four equal bytes. A removal that runs past the end just cuts the array off
            // there.
            switch (rng.bounded(4)) {
            case 0: b[pos] = char(rng.bounded(256)); break;
            case 1: b[pos] = char(quint8(b[pos]) ^ (1u << rng.bounded(8))); break;
            case 2: b.remove(pos, 1 + int(rng.bounded(8))); break;
            default: b.insert(pos, QByteArray(1 + int(rng.bounded(4)), char(rng.bounded(256)))); break;
            }
            // A removal can take everything. The single null byte keeps the array non-empty, so
            // that the next edit has a position to work on.
            if (b.isEmpty())
                b = QByteArray(1, '\x05');
        }
        if (Amf0Reader::decodeAll(b))
            ++decoded;
    }
    QVERIFY(decoded > 0); // some mutations stay valid: the loop really decoded
}

QTEST_GUILESS_MAIN(tst_Amf0)
#include "tst_Amf0.moc"
