/*
 * Checks the RTMP client and the test server against other implementations of the protocol, so
 * that a mistake shared by both of our own ends can't hide. One test writes a throwaway nginx
 * configuration, starts nginx as a child process and drives RtmpConnection through connect, calls
 * and close. The other turns it round: RtmpTestServer runs in this process while a Python script
 * using librtmp connects to it and is called back. Either test is skipped when its outside program
 * or module is not installed.
 */
#include "RtmpTestServer.h"

#include "net/rtmp/RtmpConnection.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using Role = RtmpConnection::Role;

namespace {
constexpr int kWait = 15000;

// Listening on port 0 lets the system pick an unused port. The probe closes on return, which frees
// the number for nginx to bind. Returns 0 if listening fails.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// A variable that is set but empty counts as unset.
QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// librtmp through its Python binding, as a client of our server. It connects with
// arguments, makes one call and prints its result, offers "enterGameFila" to the
// server and reports what it was called with.
const char *kPythonClient = R"PY(
import sys, librtmp
conn = librtmp.RTMP(sys.argv[1], connect_data=["jogador", True, 7, {"version": "1.3.3"}], live=True, timeout=10)
invoked = []
@conn.invoke_handler
def enterGameFila(user, table, seat):
    invoked.append((user, table, seat))
    return "ok:%s:%s" % (user, seat)
conn.connect()
print("RESULT", repr(conn.call("getUserObject", "jogador").result(timeout=10)), flush=True)
conn.call("ready").result(timeout=10)
print("INVOKED", repr(invoked), flush=True)
conn.close()
)PY";
}

class tst_RtmpInterop : public QObject
{
    Q_OBJECT
private slots:
    void againstNginx();
    void librtmpClientAgainstOurServer();
};

void tst_RtmpInterop::againstNginx()
{
    const QString nginx = envOr("LUMPAVETA_NGINX", QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/usr/bin"}));
    const QString module = envOr("LUMPAVETA_NGINX_RTMP_MODULE", "/usr/lib/nginx/modules/ngx_rtmp_module.so");
    if (nginx.isEmpty() || !QFile::exists(nginx))
        QSKIP("nginx is not installed");
    if (!QFile::exists(module))
        QSKIP("the nginx RTMP module is not installed");

    // Declared before the process and its scope guard, so it is destroyed after them: nginx has
    // been told to stop before its directory is removed.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    const QString conf = prefix.filePath("nginx.conf");
    {
        // The inner block closes the file, so the whole configuration is on disk before nginx
        // reads it.
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // With daemon and master process off, nginx stays the very process QProcess started, so
        // its state can be watched and terminate() reaches it.
        f.write(QStringLiteral(
                    "load_module %1;\n"
                    "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                    "pid %2/nginx.pid;\nerror_log %2/error.log info;\n"
                    "events { worker_connections 32; }\n"
                    "rtmp { server { listen 127.0.0.1:%3; chunk_size 4096; ping 0;\n"
                    "  application lumpaveta { live on; } } }\n")
                    .arg(module, prefix.path())
                    .arg(port)
                    .toUtf8());
    }
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(nginx, {"-p", prefix.path(), "-c", conf, "-e", prefix.filePath("error.log")});
    QVERIFY2(proc.waitForStarted(), qPrintable(proc.errorString()));
    // Runs on every way out, including the early return of a failed QVERIFY, so no nginx outlives
    // the test.
    auto stop = qScopeGuard([&]() {
        proc.terminate();
        if (!proc.waitForFinished(5000)) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    });
    // wait until it listens
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            // A process that has already died ends the wait too; the check below tells the two
            // cases apart and prints what nginx wrote.
            return s.waitForConnected(200) || proc.state() != QProcess::Running;
        }(),
        kWait);
    QVERIFY2(proc.state() == QProcess::Running, proc.readAll().constData());

    RtmpConnection conn;
    QList<RtmpConnection::Status> statuses;
    QObject::connect(&conn, &RtmpConnection::status, &conn, [&](const RtmpConnection::Status &s) { statuses.append(s); });
    // a connect argument longer than nginx's default chunk size: it only arrives
    // whole when nginx followed our Set Chunk Size
    const QString longArg(3000, QLatin1Char('p'));
    conn.connect(QStringLiteral("rtmp://127.0.0.1:%1/lumpaveta").arg(port),
                 {"jogador", false, QVariantMap{{"version", "1.3.3"}}, longArg});
    QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 1, kWait);
    QCOMPARE(statuses[0].role, Role::ConnectSuccess);
    QCOMPARE(statuses[0].code, QStringLiteral("NetConnection.Connect.Success"));
    QVERIFY(conn.connected());

    // nginx never answers a method it does not know; it does answer createStream
    bool unknownAnswered = false;
    QVariantList created;
    // Both callbacks set the same flag, so an error answer counts as much as a result. This call
    // goes out before createStream, whose answer then marks the point by which nginx has passed
    // it.
    conn.call("room.getMyLocaleAndPlayers", [&](const QVariantList &) { unknownAnswered = true; },
              [&](const QVariantList &) { unknownAnswered = true; }, {});
    conn.call("createStream", [&](const QVariantList &v) { created = v; }, {}, {});
    QTRY_VERIFY_WITH_TIMEOUT(!created.isEmpty(), kWait);
    QVERIFY(created.value(0).toDouble() >= 1);
    QVERIFY(!unknownAnswered);

    conn.close();
    QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 2, kWait);
    QCOMPARE(statuses[1].role, Role::Closed);
    QVERIFY(!conn.connected());
    // nginx saw the session end
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            // Opened afresh on each try, so lines added since the last one are seen.
            QFile log(prefix.filePath("error.log"));
            return log.open(QIODevice::ReadOnly) && log.readAll().contains("disconnect");
        }(),
        kWait);
    QVERIFY(proc.state() == QProcess::Running);
}

void tst_RtmpInterop::librtmpClientAgainstOurServer()
{
    const QString python = envOr("LUMPAVETA_PYTHON_LIBRTMP", "/usr/bin/python3");
    if (!QFile::exists(python))
        QSKIP("python3 is not installed");
    QProcess check;
    check.start(python, {"-c", "import librtmp"});
    // A failed import only gives a non-zero exit code and skips the test; a Python that can't
    // start or hangs fails it here.
    QVERIFY(check.waitForFinished(kWait));
    if (check.exitCode() != 0)
        QSKIP("python3-librtmp is not installed");

    RtmpTestServer server;
    QVERIFY(server.listen());
    server.setReply("getUserObject", RtmpTestServer::Reply::result(QVariantMap{{"name", "jogador"}, {"points", 1200.0}}));
    server.setReply("createStream", RtmpTestServer::Reply::result(1.0));
    server.setReply("ready", RtmpTestServer::Reply::result(true));
    QList<QPair<bool, QVariantList>> answers;
    // The script's "ready" call triggers the call in the other direction. The script prints its
    // invocations once "ready" is answered, so enterGameFila must have been handled by then.
    QObject::connect(&server, &RtmpTestServer::callReceived, &server, [&](const RtmpTestServer::Call &c) {
        if (c.method == QLatin1String("ready"))
            server.callClient(c.peer, "enterGameFila", {"jogador", "RobotGame", "N"},
                              [&](bool ok, const QVariantList &v) { answers.append({ok, v}); });
    });

    QProcess py;
    py.setProcessChannelMode(QProcess::MergedChannels);
    py.start(python, {"-c", kPythonClient, server.url("lumpaveta")});
    QVERIFY(py.waitForStarted());
    // Waits with the event loop running, because the server answers from this same thread; a
    // blocking waitForFinished would starve the script of replies.
    QTRY_VERIFY_WITH_TIMEOUT(py.state() == QProcess::NotRunning, kWait);
    const QString out = QString::fromUtf8(py.readAll());
    QVERIFY2(py.exitCode() == 0, qPrintable(out));

    const auto connects = server.callsOf("connect");
    QCOMPARE(connects.size(), 1);
    QCOMPARE(connects[0].commandObject.toMap().value("app").toString(), QStringLiteral("lumpaveta"));
    // The script passes the integer 7, but AMF0 numbers are doubles, hence 7.0.
    QCOMPARE(connects[0].args, (QVariantList{"jogador", true, 7.0, QVariantMap{{"version", "1.3.3"}}}));
    // value(0) of an empty list gives a default Call, so a missing call fails the comparison
    // instead of reading out of range.
    QCOMPARE(server.callsOf("getUserObject").value(0).args, QVariantList{"jogador"});
    QVERIFY2(out.contains("RESULT {'name': 'jogador', 'points': 1200.0}"), qPrintable(out));
    QVERIFY2(out.contains("INVOKED [('jogador', 'RobotGame', 'N')]"), qPrintable(out));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].first, true);
    // The Python handler joins user and seat but leaves out the table: "jogador", "RobotGame", "N"
    // gives "ok:jogador:N".
    QCOMPARE(answers[0].second, QVariantList{"ok:jogador:N"});
}

QTEST_GUILESS_MAIN(tst_RtmpInterop)
#include "tst_RtmpInterop.moc"
