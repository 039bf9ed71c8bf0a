/*
 * Checks the RTMP chunk layer in memory, with no sockets. Lists of messages are turned into bytes
 * by writeScript, compared with hand-written hex, then fed back to a reader cut at each offset.
 * Further tests hand the reader broken, aborted or very long streams, and the session tests join
 * RtmpProtocol objects through their onSend callbacks. Writer and reader both remember earlier
 * headers and the current chunk size, so bytes have to be fed in order and each separate stream
 * needs a fresh reader.
 */
#include "core/Debug.h"
#include "net/rtmp/RtmpChunkReader.h"
#include "net/rtmp/RtmpChunkWriter.h"
#include "net/rtmp/RtmpCommand.h"
#include "net/rtmp/RtmpProtocol.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

namespace {
RtmpMessage msg(quint32 cs, quint8 type, quint32 sid, quint32 ts, const QByteArray &payload)
{
    RtmpMessage m;
    m.chunkStream = cs;
    m.type = type;
    m.streamId = sid;
    m.timestamp = ts;
    m.payload = payload;
    return m;
}

// Byte i is (i * 31 + seed) mod 256. Bytes 128 apart differ by 128, so a lost or swapped 128-byte
// chunk shows up in a comparison. Another seed tells messages of equal length apart.
QByteArray pattern(int n, int seed = 0)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A script of messages; a SetChunkSize entry also switches the writer after it.
using Script = QList<RtmpMessage>;

// The Set Chunk Size message itself still goes out at the old size, and the writer switches at the
// same point of the stream as the reader. Its payload needs at least four bytes, since four are
// read from it.
QByteArray writeScript(const Script &script)
{
    RtmpChunkWriter w;
    QByteArray out;
    for (const RtmpMessage &m : script) {
        out += w.write(m);
        if (m.type == RtmpMessage::SetChunkSize)
            w.setChunkSize(qFromBigEndian<quint32>(m.payload.constData()));
    }
    return out;
}

// The reader acts on Set Chunk Size and Abort itself and does not hand them on, so they are not
// expected from it.
Script withoutControl(const Script &script)
{
    Script out;
    for (const RtmpMessage &m : script) {
        if (m.type != RtmpMessage::SetChunkSize && m.type != RtmpMessage::Abort)
            out.append(m);
    }
    return out;
}

bool sameMessages(const std::vector<RtmpMessage> &got, const Script &want, QString *why)
{
    if (got.size() != size_t(want.size())) {
        *why = QStringLiteral("%1 messages instead of %2").arg(got.size()).arg(want.size());
        return false;
    }
    for (qsizetype i = 0; i < want.size(); ++i) {
        const RtmpMessage &a = got[size_t(i)];
        const RtmpMessage &b = want[i];
        if (a.chunkStream != b.chunkStream || a.type != b.type || a.streamId != b.streamId
            || a.timestamp != b.timestamp || a.payload != b.payload) {
            *why = QStringLiteral("message %1 differs (cs %2/%3 ts %4/%5 len %6/%7)")
                       .arg(i).arg(a.chunkStream).arg(b.chunkStream).arg(a.timestamp).arg(b.timestamp)
                       .arg(a.payload.size()).arg(b.payload.size());
            return false;
        }
    }
    return true;
}
}

class tst_RtmpChunk : public QObject
{
    Q_OBJECT
private slots:
    void writerBytes_data();
    void writerBytes();
    void readerAtEverySplit_data();
    void readerAtEverySplit();
    void readerRefuses_data();
    void readerRefuses();
    void interleavingAndAbort();
    void longMessageInTinyChunks();
    void sessionControlMessages();
    void sessionAtEverySplit();
    void randomMutationsNeverCrash();
};

void tst_RtmpChunk::writerBytes_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QByteArray>("hex");
    const QByteArray abc("abc");
    QTest::newRow("full header")
        << Script{msg(3, 20, 0, 0, abc)} << QByteArray("030000000000031400000000616263");
    // The top two bits of the first byte give the header type: 03 is type 0, a full header; c3 is
    // type 3 with nothing after it; 83 is type 2 with a three-byte delta. The third message moves
    // from 0 to 10, hence 00000a.
    QTest::newRow("repeat drops the header, new delta keeps the timestamp only")
        << Script{msg(3, 20, 0, 0, abc), msg(3, 20, 0, 0, abc), msg(3, 20, 0, 10, abc)}
        << QByteArray("030000000000031400000000616263" "c3616263" "8300000a616263");
    // 43 is header type 1: delta 000000 (from 5 to 5), length 000002 and type 12 (18). The full
    // header before it holds stream id 1 with the low byte first, 01000000.
    QTest::newRow("other length keeps the stream id out")
        << Script{msg(3, 20, 1, 5, abc), msg(3, 18, 1, 5, "ab")}
        << QByteArray("030000050000031401000000616263" "430000000000021261 62");
    // Ids from 64 up are stored less 64. A first byte of 00 means one more byte, so 64 gives 00
    // and 319 gives ff; 01 means two more, low byte first, so 320 (256 after the subtraction)
    // gives 00 01 and 65599 gives ff ff.
    QTest::newRow("two-byte and three-byte chunk stream ids")
        << Script{msg(64, 20, 0, 0, "a"), msg(319, 20, 0, 0, "a"), msg(320, 20, 0, 0, "a"), msg(65599, 20, 0, 0, "a")}
        << QByteArray("0000" "00000000000114000000006 1" "00ff" "00000000000114000000006 1"
                      "010001" "00000000000114000000006 1" "01ffff" "00000000000114000000006 1");
    // 0x01000000 does not fit in three bytes, so that field holds ffffff and four more bytes carry
    // the value. Of the 130 payload bytes (0x82), 128 go in the first chunk and two in the c3
    // chunk.
    QTest::newRow("extended timestamp repeated on the continuation chunk")
        << Script{msg(3, 20, 0, 0x01000000, pattern(130))}
        << (QByteArray("03ffffff0000821400000000" "01000000") + pattern(128).toHex() + "c3" "01000000"
            + pattern(130).mid(128).toHex());
}

void tst_RtmpChunk::writerBytes()
{
    QFETCH(Script, script);
    QFETCH(QByteArray, hex);
    QCOMPARE(writeScript(script).toHex(), QByteArray::fromHex(hex).toHex());
}

void tst_RtmpChunk::readerAtEverySplit_data()
{
    QTest::addColumn<Script>("script");
    QTest::newRow("one command")
        << Script{msg(3, 20, 0, 0, RtmpCommand{QStringLiteral("connect"), 1, QVariantMap{{"app", "x"}}, {}}.encode())};
    QTest::newRow("long message in 128-byte chunks, interleaved streams")
        << Script{msg(3, 20, 0, 0, pattern(300)), msg(4, 18, 1, 7, pattern(5, 1)), msg(3, 20, 0, 9, pattern(300, 2)),
                  msg(3, 20, 0, 18, pattern(300, 3)), msg(3, 20, 0, 18, pattern(300, 3)), msg(4, 9, 1, 8, QByteArray())};
    // At size 1 the 40-byte message becomes 40 chunks; at 4096 the last one becomes 4096 and 904
    // bytes. Applying a size one message late would lose the place in the stream.
    QTest::newRow("chunk size changes to 1 and then 4096")
        << Script{msg(3, 20, 0, 0, pattern(40)), msg(2, 1, 0, 0, be32(1)), msg(3, 20, 0, 0, pattern(40, 1)),
                  msg(2, 1, 0, 0, be32(4096)), msg(3, 20, 0, 0, pattern(5000, 2))};
    // 0xFFFFFF is itself the marker for an extended timestamp, so it needs the four extra bytes
    // too. The second message comes 0x1FFFFFF later, too much for three bytes; the third has a
    // delta of 0; the last meets the marker value 0xFFFFFF as a delta.
    QTest::newRow("extended timestamps, absolute and as deltas")
        << Script{msg(5, 20, 0, 0xFFFFFF, pattern(200)), msg(5, 20, 0, 0x2FFFFFE, pattern(200, 1)),
                  msg(5, 20, 0, 0x2FFFFFE, pattern(10)), msg(5, 20, 0, 0x3FFFFFD, pattern(10))};
    QTest::newRow("large chunk stream ids")
        << Script{msg(64, 20, 0, 0, pattern(200)), msg(65599, 20, 0, 1, pattern(200, 1)), msg(320, 20, 0, 2, "x")};
}

void tst_RtmpChunk::readerAtEverySplit()
{
    QFETCH(Script, script);
    const QByteArray stream = writeScript(script);
    const Script want = withoutControl(script);
    QString why;
    // whole, and split in two at every byte offset
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        // At the first and the last cut one half is empty, which has to pass as no input. got
        // collects the messages of both feeds.
        RtmpChunkReader r;
        std::vector<RtmpMessage> got;
        QVERIFY(r.feed(stream.left(cut), got));
        QVERIFY(r.feed(stream.mid(cut), got));
        QVERIFY2(sameMessages(got, want, &why), qPrintable(QStringLiteral("cut %1: %2").arg(cut).arg(why)));
        QCOMPARE(r.buffered(), 0);
    }
    // one byte at a time
    RtmpChunkReader r;
    std::vector<RtmpMessage> got;
    for (char c : stream)
        QVERIFY(r.feed(QByteArray(1, c), got));
    QVERIFY2(sameMessages(got, want, &why), qPrintable(why));
}

void tst_RtmpChunk::readerRefuses_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("errorPart");
    // The header announces four bytes of type 01 on chunk stream 2, and the second literal is the
    // new size. With size 0 a chunk would carry nothing and a message would never end.
    QTest::newRow("chunk size 0") << QByteArray::fromHex("020000000000040100000000" "00000000") << "chunk size 0 refused";
    QTest::newRow("chunk size 2^31") << QByteArray::fromHex("020000000000040100000000" "80000000") << "chunk size 2147483648 refused";
    QTest::newRow("chunk size 0xFFFFFFFF") << QByteArray::fromHex("020000000000040100000000" "ffffffff") << "refused";
    QTest::newRow("Set Chunk Size of 3 bytes") << QByteArray::fromHex("020000000000030100000000" "000080") << "Set Chunk Size of 3 bytes";
    // Type 1 leaves out the stream id and type 3 leaves out everything, so both need an earlier
    // message on their chunk stream to take the values from.
    QTest::newRow("type 1 header before the stream began") << QByteArray::fromHex("4300000000000314616263") << "before it began";
    QTest::newRow("type 3 header before the stream began") << QByteArray::fromHex("c3616263") << "before it began";
    // The first header promises 0x100 (256) bytes and 128 arrive; the second then claims 0x80 for
    // the same chunk stream, where a message is still unfinished.
    QTest::newRow("lengths that disagree across chunks")
        << (QByteArray::fromHex("03000000000100" "1400000000") + pattern(128) + QByteArray::fromHex("43000000000080" "14") + pattern(128))
        << "in the middle of a message";
    QTest::newRow("new full header in the middle of a message")
        << (QByteArray::fromHex("03000000000100" "1400000000") + pattern(128) + QByteArray::fromHex("030000000000031400000000616263"))
        << "in the middle of a message";
    // The stream ends after the header, so the refusal has to come from the announced length
    // alone, before payload arrives.
    QTest::newRow("message length 0xFFFFFF") << QByteArray::fromHex("03000000ffffff1400000000") << "refused";
}

void tst_RtmpChunk::readerRefuses()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, errorPart);
    RtmpChunkReader r;
    std::vector<RtmpMessage> got;
    QVERIFY(!r.feed(stream, got));
    QVERIFY2(r.error().contains(errorPart), qPrintable(r.error()));
    // nothing more is taken once the stream is broken
    QVERIFY(!r.feed(QByteArray::fromHex("030000000000031400000000616263"), got));
    QVERIFY(got.empty());
}

void tst_RtmpChunk::interleavingAndAbort()
{
    // The first header promises 256 bytes and 128 follow. The Abort (type 02) names chunk stream
    // 3, so that half message is dropped and the next full header is accepted. Without the Abort
    // the same sequence is refused, as readerRefuses checks.
    const QByteArray stream = QByteArray::fromHex("03000000000100" "1400000000") + pattern(128)
        + QByteArray::fromHex("020000000000040200000000" "00000003")
        + QByteArray::fromHex("030000000000031400000000616263");
    RtmpChunkReader r;
    std::vector<RtmpMessage> got;
    QVERIFY2(r.feed(stream, got), qPrintable(r.error()));
    QCOMPARE(got.size(), size_t(1));
    QCOMPARE(got[0].payload, QByteArray("abc"));

    // a message of another chunk stream between two chunks of one message
    const QByteArray interleaved = QByteArray::fromHex("03000000000100" "1400000000") + pattern(128)
        + QByteArray::fromHex("040000070000021201000000") + "xy"
        + QByteArray::fromHex("c3") + pattern(256).mid(128);
    got.clear();
    RtmpChunkReader r2;
    QVERIFY2(r2.feed(interleaved, got), qPrintable(r2.error()));
    QCOMPARE(got.size(), size_t(2));
    QCOMPARE(got[0].payload, QByteArray("xy"));
    QCOMPARE(got[0].streamId, 1u);
    QCOMPARE(got[0].timestamp, 7u);
    QCOMPARE(got[1].payload, pattern(256));
}

void tst_RtmpChunk::longMessageInTinyChunks()
{
    // One message of the longest accepted length, cut into one-byte chunks (a million
    // chunk headers), fed in pieces, next to a message of another chunk stream: each
    // chunk adds its byte to the message read so far, in place.
    RtmpChunkWriter w;
    // This changes the writer alone, so the matching Set Chunk Size message is written by hand in
    // setSize and put in front for the reader.
    w.setChunkSize(1);
    RtmpMessage longOne;
    longOne.payload = pattern(1 << 20);
    RtmpMessage small;
    small.chunkStream = 4;
    small.payload = "xy";
    const QByteArray setSize = QByteArray::fromHex("020000000000040100000000" "00000001");
    const QByteArray bytes = setSize + w.write(longOne) + w.write(small);
    RtmpChunkReader r;
    std::vector<RtmpMessage> got;
    // Chunk by chunk at first: the message read so far keeps its storage and only
    // moves when it grows, a few dozen times at most; copied on every chunk (the cost
    // growing with the square of the length) it would move on nearly every one.
    constexpr qsizetype byChunk = 2 * 65536;
    const char *storage = nullptr;
    int moves = 0;
    // A continuation chunk is two bytes, one of header and one of payload, so each piece adds one
    // payload byte once the first header is past. The 131072 bytes cover about 65,500 chunks. A
    // null pointer, as before the message begins, counts as no move.
    for (qsizetype at = 0; at < byChunk; at += 2) {
        QVERIFY2(r.feed(bytes.mid(at, 2), got), qPrintable(r.error()));
        const char *now = r.partialStorage(3);
        if (now && storage && now != storage)
            ++moves;
        if (now)
            storage = now;
    }
    // Without this, a reader that showed no storage at all would pass with zero moves.
    QVERIFY(storage);
    QVERIFY2(moves <= 64, qPrintable(QString::number(moves)));
    for (qsizetype at = byChunk; at < bytes.size(); at += 65536)
        QVERIFY2(r.feed(bytes.mid(at, 65536), got), qPrintable(r.error()));
    QCOMPARE(got.size(), size_t(2));
    QCOMPARE(got[0].payload, longOne.payload);
    QCOMPARE(got[1].payload, small.payload);
    QCOMPARE(r.buffered(), 0);
}

void tst_RtmpChunk::sessionControlMessages()
{
    // A client session and a server session wired back to back in memory; what the
    // client sends is also read by a separate reader to see the control messages.
    RtmpProtocol client(RtmpProtocol::Role::Client);
    RtmpProtocol server(RtmpProtocol::Role::Server);
    QByteArray toServer, toClient;
    client.onSend = [&](const QByteArray &b) { toServer += b; };
    server.onSend = [&](const QByteArray &b) { toClient += b; };
    QList<RtmpCommand> atServer, atClient;
    server.onCommand = [&](const RtmpCommand &c) { atServer.append(c); };
    client.onCommand = [&](const RtmpCommand &c) { atClient.append(c); };
    QByteArray tap;
    // C0 is one byte, C1 and C2 are 1536 each, so the first 3073 bytes of tap are not chunks.
    qsizetype tapSkip = 2 * 1536 + 1; // C0 C1 C2
    // Carries bytes both ways until neither side has more to say. Answers produced by receive land
    // in the other side's buffer and are picked up in the same round or the next.
    auto pump = [&]() {
        while (!toServer.isEmpty() || !toClient.isEmpty()) {
            const QByteArray a = std::exchange(toServer, {});
            tap += a;
            server.receive(a);
            client.receive(std::exchange(toClient, {}));
        }
    };
    client.start();
    pump();
    QVERIFY(client.handshakeDone() && server.handshakeDone());

    // These prompt the client to acknowledge received bytes, to answer the bandwidth with a window
    // of 5000 and to send a pong. The command has 2500 characters, so it crosses the 1000-byte
    // window and needs several chunks of 300.
    server.sendWindowAckSize(1000);
    server.sendPeerBandwidth(5000, 2);
    server.setOutgoingChunkSize(300);
    server.sendPing(0xCAFE);
    RtmpCommand big{QStringLiteral("onBig"), 0, QVariant(), {QString(2500, QLatin1Char('z'))}};
    server.sendCommand(big);
    pump();
    QCOMPARE(client.incomingChunkSize(), 300u);
    QCOMPARE(client.peerWindowAckSize(), 1000u);
    QCOMPARE(atClient.size(), 1);
    QCOMPARE(atClient[0].args, big.args);
    QCOMPARE(client.pongsSent(), 1);
    // more than 1000 bytes came in: acknowledged with the byte count so far
    QVERIFY(client.lastAckSent() >= 1000);
    QCOMPARE(server.lastAckReceived(), client.lastAckSent());

    RtmpChunkReader reader;
    std::vector<RtmpMessage> sent;
    QVERIFY(reader.feed(tap.mid(tapSkip), sent));
    bool sawWindow = false, sawPong = false, sawAck = false;
    // A pong is user control event 7: 0007, then the timestamp of the ping, 0000cafe. For the
    // window and the pong, the last message of that type decides the flag.
    for (const RtmpMessage &m : sent) {
        if (m.type == RtmpMessage::WindowAckSize)
            sawWindow = qFromBigEndian<quint32>(m.payload.constData()) == 5000;
        if (m.type == RtmpMessage::UserControl)
            sawPong = m.payload.toHex() == "00070000cafe";
        if (m.type == RtmpMessage::Acknowledgement)
            sawAck = true;
    }
    QVERIFY2(sawWindow, "Set Peer Bandwidth answered with the Window Acknowledgement Size");
    QVERIFY2(sawPong, "ping answered with a pong carrying its timestamp");
    QVERIFY(sawAck);

    // the client's own chunk size reaches the server too
    client.setOutgoingChunkSize(64);
    client.sendCommand(big);
    pump();
    QCOMPARE(server.incomingChunkSize(), 64u);
    QCOMPARE(atServer.size(), 1);
    QCOMPARE(atServer[0].args, big.args);

    // A peer that keeps sending broken commands: each is dropped, the session goes on,
    // and the log takes only the first few of them.
    const qint64 linesBefore = Debug::lineCount();
    for (int i = 0; i < 1000; ++i) {
        RtmpMessage broken;
        broken.type = RtmpMessage::Amf0Command;
        broken.payload = QByteArray::fromHex("42");
        server.sendMessage(broken);
    }
    server.sendCommand(big);
    pump();
    QCOMPARE(atClient.size(), 2);
    QVERIFY(!client.failed());
    // The count includes lines logged by earlier tests, hence the difference. The 1000 dropped
    // commands leave one line more than the limit.
    QCOMPARE(Debug::lineCount() - linesBefore, qint64(RtmpProtocol::maxDroppedLogged + 1));
}

void tst_RtmpChunk::sessionAtEverySplit()
{
    // What a server sends from S0 on: the handshake answer, then control messages and
    // commands in the same stream. A client must take it cut anywhere.
    RtmpProtocol server(RtmpProtocol::Role::Server);
    QByteArray fromServer;
    server.onSend = [&](const QByteArray &b) { fromServer += b; };
    RtmpProtocol first(RtmpProtocol::Role::Client);
    QByteArray c0c1c2;
    first.onSend = [&](const QByteArray &b) { c0c1c2 += b; };
    first.start();
    // 1537 bytes are C0 and C1, enough for the server to answer. The client needs that answer
    // before it sends C2, so the rest is handed over after first.receive has run.
    server.receive(c0c1c2.left(1537));
    first.receive(fromServer); // first sends C2
    server.receive(c0c1c2.mid(1537));
    QVERIFY(server.handshakeDone());
    server.sendWindowAckSize(2500000);
    server.setOutgoingChunkSize(50);
    const RtmpCommand result{QStringLiteral("_result"), 1, QVariantMap{{"fmsVer", "FMS/3,5,7,7009"}},
                             {QVariantMap{{"code", "NetConnection.Connect.Success"}, {"level", "status"}}}};
    const RtmpCommand call{QStringLiteral("enterGameFila"), 0, QVariant(), {"jogador", QVariantMap{{"name", "RobotGame"}}, "N"}};
    server.sendCommand(result);
    server.sendCommand(call);

    for (qsizetype cut = 0; cut <= fromServer.size(); ++cut) {
        RtmpProtocol client(RtmpProtocol::Role::Client);
        client.onSend = [](const QByteArray &) {};
        QList<RtmpCommand> got;
        client.onCommand = [&](const RtmpCommand &c) { got.append(c); };
        QString error;
        client.onError = [&](const QString &why) { error = why; };
        client.start();
        client.receive(fromServer.left(cut));
        client.receive(fromServer.mid(cut));
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(cut).arg(error)));
        QVERIFY(client.handshakeDone());
        QCOMPARE(client.incomingChunkSize(), 50u);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].name, result.name);
        QCOMPARE(got[0].args, result.args);
        QCOMPARE(got[1].args, call.args);
    }
}

void tst_RtmpChunk::randomMutationsNeverCrash()
{
    const Script script{msg(3, 20, 0, 0, RtmpCommand{QStringLiteral("_result"), 2, QVariant(),
                                                     {QVariantMap{{"a", QVariantList{1.0, "b", true}}}}}.encode()),
                        msg(2, 1, 0, 0, be32(64)), msg(3, 20, 0, 0xFFFFFF, pattern(300)),
                        msg(3, 17, 0, 3, QByteArray(1, '\0') + RtmpCommand{QStringLiteral("x"), 0, QVariant(), {}}.encode())};
    const QByteArray stream = writeScript(script);
    QRandomGenerator rng(7);
    int messages = 0;
    for (int round = 0; round < 5000; ++round) {
        QByteArray b = stream;
        // One to three edits: overwrite a byte or remove 1 to 16. At most 48 bytes go from a
        // stream of more than 300, so b is not empty when a position is drawn.
        for (int e = 0, n = 1 + int(rng.bounded(3)); e < n; ++e) {
            const int pos = int(rng.bounded(quint32(b.size())));
            if (rng.bounded(2))
                b[pos] = char(rng.bounded(256));
            else
                b.remove(pos, 1 + int(rng.bounded(16)));
        }
        RtmpChunkReader r;
        std::vector<RtmpMessage> got;
        const qsizetype cut = qsizetype(rng.bounded(quint32(b.size() + 1)));
        if (r.feed(b.left(cut), got))
            r.feed(b.mid(cut), got);
        for (const RtmpMessage &m : got) {
            RtmpCommand::decode(m.type, m.payload);
            ++messages;
        }
    }
    // Shows that some damaged streams still gave messages; otherwise decode would not have been
    // tried at all.
    QVERIFY(messages > 0);
}

QTEST_GUILESS_MAIN(tst_RtmpChunk)
#include "tst_RtmpChunk.moc"
