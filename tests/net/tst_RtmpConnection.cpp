/*
 * Runs RtmpConnection against an RtmpTestServer over local sockets and checks what its owner sees:
 * the sequence of statuses, the answers to its calls and the calls the server makes on it. The
 * connection lives on the test's thread, so it makes no progress until a QTRY macro or settle()
 * runs the event loop. Where something must not happen, a test first waits for a later event on
 * the same ordered stream, or calls settle(), and then looks.
 */
#include "RtmpTestServer.h"

#include "net/amf/Amf0Undefined.h"
#include "net/amf/Amf0Writer.h"
#include "net/rtmp/RtmpChunkWriter.h"
#include "net/rtmp/RtmpConnection.h"
#include "net/rtmp/RtmpProtocol.h"

#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using Role = RtmpConnection::Role;
Q_DECLARE_METATYPE(RtmpConnection::Role)

namespace {
constexpr int kWait = 10000;

// Keeps the statuses in order of arrival. The slot holds a plain pointer to the recorder and is
// disconnected along with c, so the recorder has to stay at its address while c can still report.
struct Recorder {
    QList<RtmpConnection::Status> statuses;
    QList<Role> roles() const
    {
        QList<Role> out;
        for (const auto &s : statuses)
            out.append(s.role);
        return out;
    }
    void attach(RtmpConnection *c)
    {
        QObject::connect(c, &RtmpConnection::status, c, [this](const RtmpConnection::Status &s) { statuses.append(s); });
    }
};

// Lets queued events and 0 ms timers run, so a status that should not come has had
// every chance to.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A new writer has no earlier message to refer to, so the result begins with a full header and can
// follow whatever complete message was sent before. It is cut at the writer's starting chunk size,
// which the receiver must still be using.
QByteArray chunk(quint8 type, const QByteArray &payload, quint32 cs = 3)
{
    RtmpMessage m;
    m.chunkStream = cs;
    m.type = type;
    m.payload = payload;
    return RtmpChunkWriter().write(m);
}
}

class tst_RtmpConnection : public QObject
{
    Q_OBJECT
private slots:
    void connectArgumentsAndCalls();
    void serverCallsTheClient();
    void statusMapping_data();
    void statusMapping();
    void deleteFromInsideCallbacks_data();
    void deleteFromInsideCallbacks();
    void amf3CommandsAndTinyChunks();
    void tooLongForOneMessage();
    void successOnlyFromTheConnectAnswer();
    void badInputFromTheServer_data();
    void badInputFromTheServer();
    void badHandshake();
    void rtmpsVerifiesTheServer();
};

void tst_RtmpConnection::connectArgumentsAndCalls()
{
    RtmpTestServer server;
    QVERIFY(server.listen());
    const QVariantMap account{{"name", "jogador"}, {"points", 1200.0}, {"friends", QVariantList{"ana", "bia"}}};
    server.setReply("getUserObject", RtmpTestServer::Reply::result(account));
    server.setReply("room.silent", RtmpTestServer::Reply::none());
    server.setReply("room.simulateServerSort", RtmpTestServer::Reply::results({"a", "b", 3.0}));

    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.call("early", {1.0}); // not connected yet: dropped
    const QVariantList args{"jogador", QString(), false, QVariantMap{{"version", "1.3.3"}}, "B", Amf0Undefined::value()};
    conn.connect(server.url("lumpaveta/RobotGame"), args);
    QVERIFY(!conn.connected());
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);
    QVERIFY(conn.connected());
    QCOMPARE(rec.statuses[0].code, QStringLiteral("NetConnection.Connect.Success"));

    QCOMPARE(server.calls().size(), 1);
    const auto c = server.calls().first();
    QCOMPARE(c.method, QStringLiteral("connect"));
    QCOMPARE(c.transactionId, 1.0);
    const QVariantMap cmdObj = c.commandObject.toMap();
    QCOMPARE(cmdObj.value("app").toString(), QStringLiteral("lumpaveta/RobotGame"));
    QCOMPARE(cmdObj.value("tcUrl").toString(), server.url("lumpaveta/RobotGame"));
    QCOMPARE(cmdObj.value("objectEncoding").toDouble(), 0.0);
    QCOMPARE(c.args.size(), args.size());
    // The first five arguments compare by value; the undefined one is a special marker and is
    // recognised with is() instead.
    QCOMPARE(c.args.mid(0, 5), args.mid(0, 5));
    QVERIFY(Amf0Undefined::is(c.args[5]));

    QList<QVariantList> results, errors;
    auto onResult = [&](const QVariantList &v) { results.append(v); };
    auto onStatus = [&](const QVariantList &v) { errors.append(v); };
    // The call that gets no answer goes first, so the answers to the later ones show that they are
    // matched by transaction id and not by order.
    conn.call("room.silent", onResult, onStatus, {});
    conn.call("getUserObject", onResult, onStatus, {});
    conn.call("room.simulateServerSort", onResult, onStatus, {11.0, "all", false});
    conn.call("noSuchMethod", onResult, onStatus, {});
    conn.call("room.cardToGarbage", {"5H", false});
    // The failing call is sent after the two that succeed, so once its error is here both results
    // are too and need no wait of their own.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, kWait);
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0], QVariantList{account});
    QCOMPARE(results[1], (QVariantList{"a", "b", 3.0}));
    QCOMPARE(errors[0].value(0).toMap().value("code").toString(), QStringLiteral("NetConnection.Call.Failed"));
    // These are connect and five calls. The last call brings no answer, so its arrival needs a
    // separate wait; the one made before connecting adds nothing.
    QTRY_COMPARE_WITH_TIMEOUT(server.calls().size(), 6, kWait);
    QVERIFY(server.callsOf("early").isEmpty());
    const auto noResponder = server.callsOf("room.cardToGarbage");
    QCOMPARE(noResponder.size(), 1);
    QCOMPARE(noResponder[0].transactionId, 0.0);
    QCOMPARE(noResponder[0].args, (QVariantList{"5H", false}));
    // each call with a responder has its own transaction id
    QSet<double> ids;
    for (const auto &call : server.calls())
        ids.insert(call.transactionId);
    QCOMPARE(ids.size(), 6); // connect, four calls with a responder, 0 for the one without
    settle();
    QCOMPARE(results.size(), 2); // "room.silent" not answered yet
    QCOMPARE(rec.roles(), QList<Role>{Role::ConnectSuccess});
    // a late answer still finds its responder
    server.replyTo(server.callsOf("room.silent").first(), RtmpTestServer::Reply::result("late"));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, kWait);
    QCOMPARE(results[2], QVariantList{"late"});
}

void tst_RtmpConnection::serverCallsTheClient()
{
    RtmpTestServer server;
    QVERIFY(server.listen());
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    QList<QPair<QString, QVariantList>> seen;
    // The return value picks the answer: a value goes back as a result, an empty QVariant as a
    // null result, and nullopt, for a method not offered, as an error with the code
    // NetConnection.Call.Failed.
    conn.setClient([&](const QString &method, const QVariantList &args) -> std::optional<QVariant> {
        seen.append({method, args});
        if (method == QLatin1String("enterGameFila"))
            return QVariant(true);
        if (method == QLatin1String("distributeCards"))
            return QVariant();
        return std::nullopt;
    });
    conn.connect(server.url(), {});
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);

    QList<QPair<bool, QVariantList>> answers;
    auto keep = [&](bool ok, const QVariantList &v) { answers.append({ok, v}); };
    server.callClient(0, "enterGameFila", {"jogador", QVariantMap{{"name", "RobotGame"}}, "N"}, keep);
    server.callClient(0, "distributeCards", {"AH,10S,JK"}, keep);
    server.callClient(0, "notOffered", {}, keep);
    server.callClient(0, "notOfferedEither", {}); // no transaction id: no answer either way
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, kWait);
    QCOMPARE(answers[0].first, true);
    QCOMPARE(answers[0].second, QVariantList{true});
    QCOMPARE(answers[1].first, true);
    QCOMPARE(answers[1].second, QVariantList{QVariant()});
    QCOMPARE(answers[2].first, false);
    QCOMPARE(answers[2].second.value(0).toMap().value("code").toString(), QStringLiteral("NetConnection.Call.Failed"));
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 4, kWait);
    QCOMPARE(seen[0].second, (QVariantList{"jogador", QVariantMap{{"name", "RobotGame"}}, "N"}));
    settle();
    QCOMPARE(answers.size(), 3);
}

enum class Scenario {
    ClientClose, ServerClose, ServerDrop, Reject, InvalidApp, DropDuringConnect, RefusedPort,
    NetworkChange, AppShutdown, StatusClosed, CloseWhileConnecting, BadAddress
};
Q_DECLARE_METATYPE(Scenario)

void tst_RtmpConnection::statusMapping_data()
{
    // The roles are the full sequence expected. The first entry also steers the test: with
    // ConnectSuccess the scenario's event is triggered once the connection is up, while the other
    // rows end before that.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QList<Role>>("roles");
    QTest::newRow("client closes") << Scenario::ClientClose << QList<Role>{Role::ConnectSuccess, Role::Closed};
    QTest::newRow("server closes") << Scenario::ServerClose << QList<Role>{Role::ConnectSuccess, Role::Closed};
    QTest::newRow("server drops") << Scenario::ServerDrop << QList<Role>{Role::ConnectSuccess, Role::Closed};
    QTest::newRow("rejected") << Scenario::Reject << QList<Role>{Role::Rejected};
    QTest::newRow("invalid application") << Scenario::InvalidApp << QList<Role>{Role::InvalidApp};
    QTest::newRow("dropped before the answer") << Scenario::DropDuringConnect << QList<Role>{Role::Failed};
    QTest::newRow("nobody listening") << Scenario::RefusedPort << QList<Role>{Role::Failed};
    QTest::newRow("not an rtmp address") << Scenario::BadAddress << QList<Role>{Role::Failed};
    // Network change and shutdown are reported but leave the connection open; Closed follows when
    // the server closes afterwards. A Closed status sent by the server, in a later row, ends the
    // connection by itself.
    QTest::newRow("network change, then close")
        << Scenario::NetworkChange << QList<Role>{Role::ConnectSuccess, Role::NetworkChange, Role::Closed};
    QTest::newRow("application shutdown") << Scenario::AppShutdown
                                          << QList<Role>{Role::ConnectSuccess, Role::AppShutdown, Role::Closed};
    QTest::newRow("server sends Closed") << Scenario::StatusClosed << QList<Role>{Role::ConnectSuccess, Role::Closed};
    // A close by the owner before the answer gives Closed, whereas a server that drops the
    // connection at the same stage gives Failed.
    QTest::newRow("closed while connecting") << Scenario::CloseWhileConnecting << QList<Role>{Role::Closed};
}

void tst_RtmpConnection::statusMapping()
{
    QFETCH(Scenario, scenario);
    QFETCH(QList<Role>, roles);
    RtmpTestServer server;
    QVERIFY(server.listen());
    const QVariantMap application{{"reason", "full"}, {"code", 3.0}};
    if (scenario == Scenario::Reject)
        server.setConnectAction(RtmpTestServer::ConnectAction::Reject, application);
    if (scenario == Scenario::InvalidApp)
        server.setConnectAction(RtmpTestServer::ConnectAction::InvalidApp);
    if (scenario == Scenario::DropDuringConnect)
        server.setConnectAction(RtmpTestServer::ConnectAction::Drop);
    if (scenario == Scenario::CloseWhileConnecting)
        server.setConnectAction(RtmpTestServer::ConnectAction::Ignore);

    QString url = server.url();
    if (scenario == Scenario::RefusedPort) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("rtmp://127.0.0.1:%1/app").arg(probe.serverPort());
    } // probe closed here: nothing listens on that port
    if (scenario == Scenario::BadAddress)
        url = QStringLiteral("http://127.0.0.1/app");

    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.connect(url, {"jogador"});
    QVERIFY(rec.statuses.isEmpty()); // never from inside connect()
    if (scenario == Scenario::CloseWhileConnecting) {
        // Waits until the server has the connect command, so that close() falls between the
        // request and an answer that does not come.
        QTRY_COMPARE_WITH_TIMEOUT(server.callsOf("connect").size(), 1, kWait);
        conn.close();
        QVERIFY(rec.statuses.isEmpty()); // never from inside close()
    }
    const bool reachesSuccess = roles.first() == Role::ConnectSuccess;
    if (reachesSuccess) {
        QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), 1, kWait);
        QVERIFY(conn.connected());
        switch (scenario) {
        case Scenario::ClientClose:
            conn.call("lastWords", {"tchau"}); // sent right before close: still delivered
            conn.close();
            // connected() turns false at once, while the bytes of the last call may still be on
            // their way out.
            QVERIFY(!conn.connected());
            QTRY_COMPARE_WITH_TIMEOUT(server.callsOf("lastWords").size(), 1, kWait);
            break;
        case Scenario::ServerClose: server.closePeer(0); break;
        case Scenario::ServerDrop: server.dropPeer(0); break;
        case Scenario::NetworkChange: server.sendStatus(0, "NetConnection.Connect.NetworkChange"); break;
        case Scenario::AppShutdown: server.sendStatus(0, "NetConnection.Connect.AppShutdown", "error"); break;
        case Scenario::StatusClosed: server.sendStatus(0, "NetConnection.Connect.Closed"); break;
        default: break;
        }
        // The connection is still up after the second status, so the server has to close it to
        // bring the last expected role.
        if (scenario == Scenario::NetworkChange || scenario == Scenario::AppShutdown) {
            QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), 2, kWait);
            QVERIFY(conn.connected());
            server.closePeer(0);
        }
    }
    // Waiting for the count and then settling catches both a missing status and one too many.
    QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), roles.size(), kWait);
    settle();
    QCOMPARE(rec.roles(), roles);
    QVERIFY(!conn.connected());
    const auto &last = rec.statuses.last();
    // This holds for ends found locally as well, such as a bad address: the code is the one
    // codeForRole gives for the role.
    QCOMPARE(last.code, RtmpConnection::codeForRole(last.role));
    if (scenario == Scenario::Reject)
        QCOMPARE(last.application, QVariant(application));
    // a finished connection stays finished: no reconnect, calls dropped
    conn.call("afterwards", {});
    conn.close();
    settle();
    QCOMPARE(rec.statuses.size(), roles.size());
    QVERIFY(server.callsOf("afterwards").isEmpty());
}

void tst_RtmpConnection::deleteFromInsideCallbacks_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("connect success handler") << "success";
    QTest::newRow("closed handler, deleteLater") << "closed";
    QTest::newRow("result callback") << "result";
    QTest::newRow("client handler") << "client";
}

void tst_RtmpConnection::deleteFromInsideCallbacks()
{
    QFETCH(QString, where);
    RtmpTestServer server;
    QVERIFY(server.listen());
    server.setReply("ask", RtmpTestServer::Reply::result(1.0));
    // QPointer turns null when the object is deleted, so the callbacks can reach the connection
    // through it and the test can see that it is gone.
    QPointer<RtmpConnection> conn = new RtmpConnection;
    int statuses = 0;
    // Each row deletes the connection from a different place in its own code. In the success row
    // this happens inside the signal, so the connection may not touch its members once the emit
    // returns. The closed row closes on success first and then uses deleteLater, which waits for
    // the event loop.
    QObject::connect(conn, &RtmpConnection::status, conn, [&](const RtmpConnection::Status &s) {
        ++statuses;
        if (where == QLatin1String("success") && s.role == Role::ConnectSuccess)
            delete conn.data();
        else if (where == QLatin1String("closed") && s.role == Role::Closed)
            conn->deleteLater();
        else if (s.role == Role::ConnectSuccess && where == QLatin1String("result"))
            conn->call("ask", [&](const QVariantList &) { delete conn.data(); }, {}, {});
        else if (s.role == Role::ConnectSuccess && where == QLatin1String("closed"))
            conn->close();
    });
    // The return value goes back to a connection that no longer exists, which has to notice that
    // before it tries to send the answer.
    conn->setClient([&](const QString &, const QVariantList &) -> std::optional<QVariant> {
        delete conn.data();
        return QVariant(true);
    });
    conn->connect(server.url(), {});
    if (where == QLatin1String("client")) {
        QTRY_COMPARE_WITH_TIMEOUT(statuses, 1, kWait);
        server.callClient(0, "anything", {}, [](bool, const QVariantList &) {});
    }
    QTRY_VERIFY_WITH_TIMEOUT(conn.isNull(), kWait);
    // the server still serves; nothing of the deleted connection runs any more
    settle();
    QVERIFY(statuses <= 2);
}

void tst_RtmpConnection::amf3CommandsAndTinyChunks()
{
    RtmpTestServer server;
    QVERIFY(server.listen());
    server.setAmf3Form(true);
    // Each payload byte of an answer now arrives behind its own chunk header. The 500-byte window
    // is small enough for one answer to cross: 40 values of 30 characters are 1200 bytes before
    // keys and headers.
    server.setChunkSize(1);
    server.setWindowAckSize(500);
    QVariantMap big;
    for (int i = 0; i < 40; ++i)
        big.insert(QStringLiteral("key%1").arg(i), QString(30, QLatin1Char('a' + i % 26)));
    server.setReply("room.getMyLocaleAndPlayers", RtmpTestServer::Reply::result(big));
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.connect(server.url(), {});
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);
    QVariantList got;
    conn.call("room.getMyLocaleAndPlayers", [&](const QVariantList &v) { got = v; }, {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(got, QVariantList{big}, kWait);
    server.sendPing(0, 42);
    // the client acknowledged the bytes of the window the server asked for
    QTRY_VERIFY_WITH_TIMEOUT(server.protocol(0)->lastAckReceived() >= 500, kWait);
    QVERIFY(conn.connected());
}

// Only the answer of connect makes the connection succeed: a success status the
// server sends besides (before that answer, or once connected) is not reported, so an
// owner never starts its calls on a connection that drops them, nor starts twice.
void tst_RtmpConnection::successOnlyFromTheConnectAnswer()
{
    RtmpTestServer server;
    QVERIFY(server.listen());
    // The connect command stays unanswered, so the test decides when the real answer comes
    // relative to the other statuses.
    server.setConnectAction(RtmpTestServer::ConnectAction::Ignore);
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.connect(server.url(), {"jogador"});
    QTRY_COMPARE_WITH_TIMEOUT(server.callsOf("connect").size(), 1, kWait);

    server.sendStatus(0, "NetConnection.Connect.Success");
    bool answered = false; // sent after the status: once answered, the status has been read
    server.callClient(0, "bandwidthCheck", {}, [&](bool, const QVariantList &) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, kWait);
    settle();
    QVERIFY(rec.statuses.isEmpty());
    QVERIFY(!conn.connected());

    server.replyTo(server.callsOf("connect").first(),
                   RtmpTestServer::Reply::result(QVariantMap{{"level", "status"}, {"code", "NetConnection.Connect.Success"}}));
    QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), 1, kWait);
    QCOMPARE(rec.statuses.first().role, Role::ConnectSuccess);
    QVERIFY(conn.connected());

    server.sendStatus(0, "NetConnection.Connect.Success");
    server.setReply("echo", RtmpTestServer::Reply::result("ok"));
    bool echoed = false;
    // This call goes out after the second success status was sent, so its answer arrives behind
    // that status: once echoed is set, the status has been read.
    conn.call("echo", [&](const QVariantList &) { echoed = true; }, {});
    QTRY_VERIFY_WITH_TIMEOUT(echoed, kWait);
    settle();
    QCOMPARE(rec.roles(), QList<Role>{Role::ConnectSuccess});
    QVERIFY(conn.connected());
}

void tst_RtmpConnection::tooLongForOneMessage()
{
    // A message header holds 24 bits of length: what is longer is never sent (it would
    // corrupt the stream); the caller hears of it and the connection goes on.
    RtmpTestServer server;
    QVERIFY(server.listen());
    server.setReply("small", RtmpTestServer::Reply::result("ok"));
    // 17 MiB is 17,825,792 characters, more than the 16,777,215 bytes that 24 bits of length can
    // state.
    const QString huge(17 * 1024 * 1024, QLatin1Char('x'));
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.setClient([&](const QString &method, const QVariantList &) -> std::optional<QVariant> {
        return method == QLatin1String("giveHuge") ? QVariant(huge) : QVariant(true);
    });
    conn.connect(server.url(), {});
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);

    QList<QVariantList> results, errors;
    conn.call("huge", [&](const QVariantList &v) { results.append(v); },
              [&](const QVariantList &v) { errors.append(v); }, {huge});
    QVERIFY(errors.isEmpty()); // never from inside call()
    conn.call("huge", {huge});  // no callbacks: only dropped
    // This uses the same stream after the two calls that were too long; its answer shows that they
    // left the stream intact.
    conn.call("small", [&](const QVariantList &v) { results.append(v); }, {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kWait);
    QCOMPARE(results[0], QVariantList{"ok"});
    // Checked without a wait: the error was due before the small call had made its round trip. The
    // second long call had no callback and adds nothing.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].value(0).toMap().value("code").toString(), QStringLiteral("NetConnection.Call.Failed"));
    QVERIFY(server.callsOf("huge").isEmpty());

    QList<QPair<bool, QVariantList>> answers;
    // An answer that is too long is replaced by an error, so the caller is told and not left
    // waiting.
    server.callClient(0, "giveHuge", {}, [&](bool ok, const QVariantList &v) { answers.append({ok, v}); });
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, kWait);
    QCOMPARE(answers[0].first, false);
    QCOMPARE(answers[0].second.value(0).toMap().value("code").toString(), QStringLiteral("NetConnection.Call.Failed"));
    QVERIFY(conn.connected());
    QCOMPARE(rec.roles(), QList<Role>{Role::ConnectSuccess});
}

void tst_RtmpConnection::badInputFromTheServer_data()
{
    // Tells whether the bytes go out once the connection is up or while connect is still
    // unanswered. The rows that do not survive break the chunk stream or cut it off. The rows that
    // survive are whole messages as far as chunks go, so the reader can pass on to the next one
    // whatever they contain.
    QTest::addColumn<bool>("afterConnect");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("survives"); // dropped message, the connection goes on
    // A full header for a four-byte Set Chunk Size on chunk stream 2; the rows add the value.
    const QByteArray setChunk = QByteArray::fromHex("020000000000040100000000");
    QTest::newRow("chunk size 0") << false << setChunk + QByteArray::fromHex("00000000") << false;
    QTest::newRow("chunk size 2^31 when connected") << true << setChunk + QByteArray::fromHex("80000000") << false;
    // c5 is a type 3 header on chunk stream 5, which has no earlier message to continue.
    QTest::newRow("stream continued before it began") << true << QByteArray::fromHex("c5616263") << false;
    QTest::newRow("message of 16 MiB announced") << false << QByteArray::fromHex("03000000ffffff1400000000") << false;
    // The name "k", then an array (0a) that claims 4,294,967,295 entries with a single null behind
    // it. The count cannot be relied on before the entries are there.
    QTest::newRow("broken AMF in a command") << true << chunk(20, QByteArray::fromHex("0200016b0affffffff05")) << true;
    QTest::newRow("command without a name") << true << chunk(20, QByteArray::fromHex("003ff0000000000000")) << true;
    QTest::newRow("AMF3 command without its format byte") << true << chunk(17, QByteArray::fromHex("0200016b")) << true;
    QTest::newRow("answer to an unknown transaction")
        << true << chunk(20, Amf0Writer::encode(QVariantList{"_result", 99.0, QVariant(), 1.0})) << true;
    // 1e300 is beyond the range of the integer types, and 2.5 in the next row would become 2 if
    // cut, possibly the id of a real call. Neither may be taken for the answer to a call.
    QTest::newRow("answer to transaction 1e300")
        << true << chunk(20, Amf0Writer::encode(QVariantList{"_error", 1e300, QVariant(), 1.0})) << true;
    QTest::newRow("answer to transaction 2.5")
        << true << chunk(20, Amf0Writer::encode(QVariantList{"_result", 2.5, QVariant(), 1.0})) << true;
    // The name, a 0 and a null, then 70000 arrays each holding the next, at five bytes apiece. The
    // 350,000 bytes are within the accepted message length, so the depth is left to the decoder;
    // following it by recursion could exhaust the stack.
    QTest::newRow("nesting 70000 deep")
        << true << chunk(20, QByteArray::fromHex("0200016b00000000000000000005") + QByteArray(70000 * 5, '\0').replace(QByteArray(5, '\0'), QByteArray::fromHex("0a00000001"))) << true;
    // Event 6 is a ping, here without the four timestamp bytes that a pong would have to repeat.
    QTest::newRow("short user control and ping") << true << chunk(4, QByteArray::fromHex("0006"), 2) << true;
    // The string alone is 600 bytes, so the first 300 bytes leave the message unfinished when the
    // server closes.
    QTest::newRow("peer closes in the middle of a message")
        << true << chunk(20, Amf0Writer::encode(QVariantList{"x", 0.0, QVariant(), QString(600, 'q')})).left(300) << false;
}

void tst_RtmpConnection::badInputFromTheServer()
{
    QFETCH(bool, afterConnect);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, survives);
    RtmpTestServer server;
    QVERIFY(server.listen());
    // The raw bytes from chunk() are cut at a new writer's chunk size, so the client has to be
    // still reading at that size.
    server.setChunkSize(0);
    server.setReply("ping", RtmpTestServer::Reply::result("pong"));
    if (!afterConnect)
        server.setConnectAction(RtmpTestServer::ConnectAction::Ignore);
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    int clientCalls = 0;
    // The count has to stay 0 in each row: none of these inputs is a command the handler should
    // see.
    conn.setClient([&](const QString &, const QVariantList &) -> std::optional<QVariant> { ++clientCalls; return std::nullopt; });
    conn.connect(server.url(), {});
    if (afterConnect)
        QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);
    else
        QTRY_COMPARE_WITH_TIMEOUT(server.callsOf("connect").size(), 1, kWait);
    server.sendRaw(0, bytes);
    if (survives) {
        QVariantList got;
        // The answer travels behind the raw bytes, so receiving it shows that the client has read
        // past them.
        conn.call("ping", [&](const QVariantList &v) { got = v; }, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(got, QVariantList{"pong"}, kWait);
        QCOMPARE(rec.roles(), QList<Role>{Role::ConnectSuccess});
        QCOMPARE(clientCalls, 0);
        return;
    }
    if (QTest::currentDataTag() == QLatin1String("peer closes in the middle of a message"))
        server.closePeer(0);
    // The same broken input gives Closed on a connection that was up and Failed on one that was
    // not. In the first case ConnectSuccess came before, hence two statuses.
    const Role end = afterConnect ? Role::Closed : Role::Failed;
    QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), afterConnect ? 2 : 1, kWait);
    settle();
    QCOMPARE(rec.roles().last(), end);
    QVERIFY(!conn.connected());
    QCOMPARE(clientCalls, 0);
}

void tst_RtmpConnection::badHandshake()
{
    // A server that answers with another RTMP version, and one that closes mid-handshake.
    for (const QByteArray &reply : {QByteArray("\x06") + QByteArray(3072, 'x'), QByteArray("\x03") + QByteArray(100, 'x')}) {
        // The first reply is long enough for a whole handshake, one byte and two blocks of 1536,
        // but states version 6. The second has the right version and stops 100 bytes into the
        // first block. Both have to lead to a single Failed.
        QTcpServer raw;
        QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&raw, &QTcpServer::newConnection, &raw, [&]() {
            QTcpSocket *s = raw.nextPendingConnection();
            s->write(reply);
            // The socket closes after the written bytes have gone out. It belongs to raw and is
            // deleted with it.
            s->disconnectFromHost();
        });
        RtmpConnection conn;
        Recorder rec;
        rec.attach(&conn);
        conn.connect(QStringLiteral("rtmp://127.0.0.1:%1/app").arg(raw.serverPort()), {});
        QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), 1, kWait);
        settle();
        QCOMPARE(rec.roles(), QList<Role>{Role::Failed});
    }
}

void tst_RtmpConnection::rtmpsVerifiesTheServer()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        QSKIP("openssl is not installed");
    QTemporaryDir dir;
    QProcess gen;
    // Makes a self-signed certificate for this run. The client connects to an IP address, so that
    // address has to be in subjectAltName for the host check to pass once the certificate is
    // trusted.
    gen.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    QVERIFY(gen.waitForFinished(kWait));
    QCOMPARE(gen.exitCode(), 0);
    const auto certs = QSslCertificate::fromPath(dir.filePath("cert.pem"));
    QCOMPARE(certs.size(), 1);
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QSslKey key(&keyFile, QSsl::Ec);
    QVERIFY(!key.isNull());

    RtmpTestServer server;
    QVERIFY(server.listenTls(certs.first(), key));
    server.setReply("getUserObject", RtmpTestServer::Reply::result(QVariantMap{{"name", "jogador"}}));
    QVERIFY(server.url().startsWith("rtmps://"));

    // a certificate nobody vouches for: the connection fails before anything is sent
    {
        RtmpConnection conn;
        Recorder rec;
        rec.attach(&conn);
        conn.connect(server.url(), {"jogador"});
        QTRY_COMPARE_WITH_TIMEOUT(rec.statuses.size(), 1, kWait);
        settle();
        QCOMPARE(rec.roles(), QList<Role>{Role::Failed});
        QVERIFY(server.callsOf("connect").isEmpty());
    }
    // once trusted, the same server is reached over TLS
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    // The default configuration belongs to the whole process. The guard puts it back even when a
    // failed check leaves the function early, so that later connections do not inherit the added
    // certificate.
    auto restore = qScopeGuard([&]() { QSslConfiguration::setDefaultConfiguration(saved); });
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(certs.first());
    QSslConfiguration::setDefaultConfiguration(trusting);
    // Created after the default was changed, because a QSslSocket takes its configuration when it
    // is constructed.
    RtmpConnection conn;
    Recorder rec;
    rec.attach(&conn);
    conn.connect(server.url(), {"jogador"});
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), QList<Role>{Role::ConnectSuccess}, kWait);
    QVariantList got;
    conn.call("getUserObject", [&](const QVariantList &v) { got = v; }, {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(got, (QVariantList{QVariantMap{{"name", "jogador"}}}), kWait);
    conn.close();
    QTRY_COMPARE_WITH_TIMEOUT(rec.roles(), (QList<Role>{Role::ConnectSuccess, Role::Closed}), kWait);
}

QTEST_GUILESS_MAIN(tst_RtmpConnection)
#include "tst_RtmpConnection.moc"
