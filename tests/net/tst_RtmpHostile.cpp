// The RTMP client against a hostile or broken server: floods that must not grow the
// process, the log or the unsent output without bound, and servers that never finish
// the handshake, never answer connect or never read.
#include "RtmpTestServer.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/Chat.h"
#include "net/PeerLog.h"
#include "net/amf/Amf0Writer.h"
#include "net/rtmp/RtmpChunkWriter.h"
#include "net/rtmp/RtmpConnection.h"
#include "net/rtmp/RtmpProtocol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using Role = RtmpConnection::Role;

namespace {
constexpr int kWait = 20000;
constexpr qint64 MiB = 1024 * 1024;

// Resident memory of this process from /proc/self/status, in bytes (-1 when unknown).
qint64 procStatus(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Peak of resident memory over a stretch of a test. The kernel's own peak (VmHWM) is
// reset at the start where it can be; samples taken by the test back it up.
class MemoryPeak
{
public:
    MemoryPeak()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        m_kernelPeak = f.open(QIODevice::WriteOnly) && f.write("5") == 1;
        f.close();
        m_base = procStatus("VmRSS");
        m_sampled = m_base;
    }
    void sample() { m_sampled = qMax(m_sampled, procStatus("VmRSS")); }
    qint64 growth() const
    {
        qint64 peak = m_sampled;
        if (m_kernelPeak)
            peak = qMax(peak, procStatus("VmHWM"));
        return peak - m_base;
    }

private:
    bool m_kernelPeak = false;
    qint64 m_base = 0;
    qint64 m_sampled = 0;
};

// Counts the lines of the app's log while it lives and keeps the longest.
class LogWatch
{
public:
    LogWatch() : m_before(Debug::lineCount())
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&LogWatch::handler);
    }
    ~LogWatch()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    qint64 lines() const { return Debug::lineCount() - m_before; }
    qsizetype longest() const { return m_longest; }
    QString sample() const { return m_sample; }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        if (s_self && msg.size() > s_self->m_longest) {
            s_self->m_longest = msg.size();
            s_self->m_sample = msg.left(300);
        }
    }
    static inline LogWatch *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    qint64 m_before = 0;
    qsizetype m_longest = 0;
    QString m_sample;
};

// Runs the event loop until cond holds (false if it never does). Unlike qWaitFor it
// never sleeps between passes, so a flood between two sockets of this process flows
// at full speed; the guard only keeps a broken build from hanging.
bool pump(const std::function<bool()> &cond, int guardMs = 120000)
{
    QElapsedTimer guard;
    guard.start();
    while (!cond()) {
        if (guard.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QByteArray commandPayload(const QString &name, double transactionId, const QVariantList &args = {})
{
    Amf0Writer w;
    w.write(name);
    w.writeNumber(transactionId);
    w.write(QVariant::fromValue(nullptr));
    for (const QVariant &a : args)
        w.write(a);
    return w.take();
}

// The bytes of one message first (full header) and of its repetition (the header
// reduced to one byte), cut in the chunk size the test server announces.
struct Repeated {
    QByteArray head;
    QByteArray unit;
};
Repeated repeated(quint8 type, const QByteArray &payload, quint32 chunkStream = 6)
{
    RtmpChunkWriter w;
    w.setChunkSize(4096);
    RtmpMessage m;
    m.chunkStream = chunkStream;
    m.type = type;
    m.payload = payload;
    Repeated r;
    r.head = w.write(m);
    r.unit = w.write(m);
    return r;
}

struct Session {
    RtmpTestServer server;
    RtmpConnection conn;
    QList<RtmpConnection::Status> statuses;
    Session()
    {
        QObject::connect(&conn, &RtmpConnection::status, &conn,
                         [this](const RtmpConnection::Status &s) { statuses.append(s); });
    }
    QList<Role> roles() const
    {
        QList<Role> out;
        for (const auto &s : statuses)
            out.append(s.role);
        return out;
    }
    bool open()
    {
        if (!server.listen())
            return false;
        conn.connect(server.url());
        return QTest::qWaitFor([this] { return conn.connected(); }, kWait);
    }
    // True once the client has answered a call sent after everything before it, so
    // that all of that has been read and handled.
    bool roundTrip()
    {
        bool answered = false;
        server.callClient(0, "marker", {}, [&](bool, const QVariantList &) { answered = true; });
        return pump([&] { return answered || !conn.connected(); }) && answered;
    }
};
} // namespace

class tst_RtmpHostile : public QObject
{
    Q_OBJECT
private slots:
    void floods_data();
    void floods();
    void backPressure_data();
    void backPressure();
    void timeOuts_data();
    void timeOuts();
    void chatHearsATimeOut();
    void excerpts();
};

// Each flood is 100 MB of one hostile message repeated after a good connect. The
// client reads it to the end and stays connected; its memory, its log and its unsent
// output stay bounded all along.
void tst_RtmpHostile::floods_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<bool>("logs"); // each message would be worth a log line

    // An empty audio message per byte.
    QTest::newRow("empty messages") << QByteArray::fromHex("060000000000000800000000")
                                    << QByteArray::fromHex("c6") << false;
    const Repeated ping = repeated(RtmpMessage::UserControl, QByteArray::fromHex("000600000001"), 7);
    QTest::newRow("pings") << ping.head << ping.unit << false;
    const Repeated unknownAnswer = repeated(RtmpMessage::Amf0Command, commandPayload("_result", 99));
    QTest::newRow("answers to a transaction never sent") << unknownAnswer.head << unknownAnswer.unit << true;
    const Repeated unknownCall = repeated(RtmpMessage::Amf0Command, commandPayload("noSuchMethod", 0, {1.0}));
    QTest::newRow("calls of an unknown method") << unknownCall.head << unknownCall.unit << true;
    const Repeated longName = repeated(RtmpMessage::Amf0Command, commandPayload(QString(60000, QLatin1Char('m')), 0));
    QTest::newRow("unknown methods with 60000-character names") << longName.head << longName.unit << true;
    const Repeated broken = repeated(RtmpMessage::Amf0Command, QByteArray::fromHex("0200") + QByteArray(1, '\x99'));
    QTest::newRow("commands that do not decode") << broken.head << broken.unit << true;
}

void tst_RtmpHostile::floods()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(bool, logs);
    constexpr qint64 total = 100 * 1000 * 1000;

    Session s;
    s.conn.setClient([](const QString &method, const QVariantList &) -> std::optional<QVariant> {
        if (method == QLatin1String("marker"))
            return QVariant(true);
        return std::nullopt;
    });
    QVERIFY(s.open());
    LogWatch log;
    MemoryPeak memory;
    qint64 maxUnsent = 0;
    bool done = false;
    QObject::connect(&s.server, &RtmpTestServer::floodDone, &s.conn, [&] { done = true; });
    s.server.flood(0, head, unit, total);
    pump([&] {
        memory.sample();
        maxUnsent = qMax(maxUnsent, s.conn.unsentBytes());
        return done || !s.conn.connected();
    });
    QVERIFY2(done, qPrintable(s.statuses.isEmpty() ? QString() : s.statuses.last().description));
    QVERIFY(s.roundTrip());
    memory.sample();
    QCOMPARE(s.roles(), QList<Role>{Role::ConnectSuccess});
    QVERIFY2(memory.growth() < 64 * MiB, qPrintable(QStringLiteral("grew by %1 MiB").arg(memory.growth() / MiB)));
    QVERIFY2(maxUnsent <= RtmpConnection::maxUnsentBytes + 256 * 1024, qPrintable(QString::number(maxUnsent)));
    // The first few lines, the line that says the rest are counted: no more.
    QVERIFY2(log.lines() <= (logs ? PeerLog::defaultLimit + 1 : 0), qPrintable(QString::number(log.lines())));
    if (logs)
        QVERIFY(log.lines() > 0);
    QVERIFY2(log.longest() < 600, qPrintable(log.sample()));
    QVERIFY(s.conn.connected());
}

// Calls the client answers, while the server reads nothing or everything: reading
// stops with about maxUnsentBytes waiting, and a server that never reads is left
// after the stall time-out.
void tst_RtmpHostile::backPressure_data()
{
    QTest::addColumn<bool>("serverReads");
    QTest::newRow("the server never reads") << false;
    QTest::newRow("the server reads") << true;
}

void tst_RtmpHostile::backPressure()
{
    QFETCH(bool, serverReads);
    constexpr qint64 total = 40 * 1000 * 1000;
    ScopedVirtualScheduler vs;
    Session s;
    qint64 maxUnsent = 0;
    qint64 answered = 0;
    const QString answer(200, QLatin1Char('a')); // each answer outweighs its call
    s.conn.setClient([&](const QString &method, const QVariantList &) -> std::optional<QVariant> {
        maxUnsent = qMax(maxUnsent, s.conn.unsentBytes());
        if (method != QLatin1String("changeStatus") && method != QLatin1String("marker"))
            return std::nullopt;
        ++answered;
        return QVariant(answer);
    });
    QVERIFY(s.server.listen());
    s.conn.connect(s.server.url());
    QVERIFY(QTest::qWaitFor([&] { vs->advance(0); return s.conn.connected(); }, kWait));
    if (!serverReads)
        s.server.setReading(0, false);
    const Repeated call = repeated(RtmpMessage::Amf0Command, commandPayload("changeStatus", 5, {"BUSY"}));
    s.server.flood(0, call.head, call.unit, total);
    const qint64 calls = 1 + (total - call.head.size()) / call.unit.size();

    if (!serverReads) {
        // The network's buffers fill first; then reading stops for good.
        qint64 seen = -1;
        int still = 0;
        QVERIFY(QTest::qWaitFor([&] {
            still = answered == seen && s.conn.readingPaused() ? still + 1 : 0;
            seen = answered;
            return still >= 50;
        }, 60000));
        QVERIFY2(answered < calls / 10, qPrintable(QString::number(answered)));
        QVERIFY(s.conn.unsentBytes() > RtmpConnection::maxUnsentBytes / 2);
        QVERIFY2(maxUnsent <= RtmpConnection::maxUnsentBytes + 256 * 1024, qPrintable(QString::number(maxUnsent)));
        vs->advance(RtmpConnection::defaultStallTimeout - 1);
        QCOMPARE(s.roles(), QList<Role>{Role::ConnectSuccess});
        vs->advance(1);
        vs->advance(0);
        QCOMPARE(s.roles(), (QList<Role>{Role::ConnectSuccess, Role::Closed}));
        QVERIFY2(s.statuses[1].description.contains(QStringLiteral("read nothing")), qPrintable(s.statuses[1].description));
        return;
    }
    bool done = false;
    QObject::connect(&s.server, &RtmpTestServer::floodDone, &s.conn, [&] { done = true; });
    QVERIFY(pump([&] { return done || !s.conn.connected(); }));
    QVERIFY(s.roundTrip());
    QCOMPARE(answered, calls + 1); // every call answered, the marker too
    QVERIFY2(maxUnsent <= RtmpConnection::maxUnsentBytes + 256 * 1024, qPrintable(QString::number(maxUnsent)));
    QCOMPARE(s.roles(), QList<Role>{Role::ConnectSuccess});
}

enum class Silence { Handshake, ConnectAnswer };
Q_DECLARE_METATYPE(Silence)

void tst_RtmpHostile::timeOuts_data()
{
    QTest::addColumn<Silence>("silence");
    QTest::addColumn<qint64>("timeout"); // 0: the default
    QTest::addColumn<QString>("reason");
    QTest::newRow("no handshake") << Silence::Handshake << qint64(0) << "handshake";
    QTest::newRow("no handshake, shorter time-out") << Silence::Handshake << qint64(1500) << "handshake";
    QTest::newRow("no answer to connect") << Silence::ConnectAnswer << qint64(0) << "answer to connect";
    QTest::newRow("no answer to connect, longer time-out") << Silence::ConnectAnswer << qint64(12000) << "answer to connect";
}

void tst_RtmpHostile::timeOuts()
{
    QFETCH(Silence, silence);
    QFETCH(qint64, timeout);
    QFETCH(QString, reason);
    ScopedVirtualScheduler vs;
    Session s;
    if (silence == Silence::Handshake) {
        s.server.setAnswerHandshake(false);
        if (timeout)
            s.conn.setHandshakeTimeout(timeout);
    } else {
        s.server.setConnectAction(RtmpTestServer::ConnectAction::Ignore);
        if (timeout)
            s.conn.setConnectTimeout(timeout);
    }
    const qint64 due = timeout ? timeout
                               : (silence == Silence::Handshake ? RtmpConnection::defaultHandshakeTimeout
                                                                : RtmpConnection::defaultConnectTimeout);
    QVERIFY(s.server.listen());
    s.conn.connect(s.server.url());
    if (silence == Silence::Handshake)
        QVERIFY(QTest::qWaitFor([&] { return s.server.peerCount() == 1; }, kWait));
    else
        QVERIFY(QTest::qWaitFor([&] { return !s.server.callsOf("connect").isEmpty(); }, kWait));
    QTest::qWait(0);
    vs->advance(due - 1);
    QVERIFY(s.statuses.isEmpty());
    vs->advance(1);
    vs->advance(0);
    QCOMPARE(s.roles(), QList<Role>{Role::Failed});
    QCOMPARE(s.statuses[0].code, QStringLiteral("NetConnection.Connect.Failed"));
    QVERIFY2(s.statuses[0].description.contains(reason), qPrintable(s.statuses[0].description));
    QVERIFY(!s.conn.connected());
    // Nothing more comes, however long.
    vs->advance(10 * due);
    QCOMPARE(s.statuses.size(), 1);
}

// The chat client's transport times out like any connection; whoever watches the
// chat connection hears Failed.
void tst_RtmpHostile::chatHearsATimeOut()
{
    ScopedVirtualScheduler vs;
    RtmpTestServer server;
    QVERIFY(server.listen());
    server.setConnectAction(RtmpTestServer::ConnectAction::Ignore);
    auto user = std::make_shared<SiteUser>();
    user->setUsername("ana");
    user->setPassword("Seg-r3do!");
    Global::siteUser = user;
    Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
    Global::appServerConfig->setChatServer(server.url("lumPavetaChat"));
    {
        Chat chat;
        QList<NetStatus> heard;
        QObject::connect(chat.connection(), &RpcTransport::status, &chat, [&](NetStatus st, const QVariantMap &) { heard << st; });
        QVERIFY(QTest::qWaitFor([&] { return !server.callsOf("connect").isEmpty(); }, kWait));
        vs->advance(RtmpConnection::defaultConnectTimeout);
        vs->advance(0);
        QCOMPARE(heard, QList<NetStatus>{NetStatus::Failed});
        QVERIFY(!chat.isConnected());
    }
    Global::siteUser.reset();
    Global::appServerConfig.reset();
}

void tst_RtmpHostile::excerpts()
{
    QCOMPARE(PeerLog::excerpt(QStringLiteral("short")), QStringLiteral("short"));
    const QString cut = PeerLog::excerpt(QString(5000, QLatin1Char('x')));
    QVERIFY(cut.startsWith(QString(PeerLog::maxPeerText, QLatin1Char('x')) + QStringLiteral("...")));
    QVERIFY(cut.contains(QStringLiteral("5000")));
    QVERIFY(cut.size() < PeerLog::maxPeerText + 40);
    // A pair of surrogates is never split.
    const QString emoji = QString(PeerLog::maxPeerText - 1, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x83\x8F") + QStringLiteral("tail");
    QVERIFY(!PeerLog::excerpt(emoji).at(PeerLog::maxPeerText - 1).isHighSurrogate());

    QStringList lines;
    {
        PeerLog log(QStringLiteral("Test"), 3, [&](const QString &l) { lines << l; });
        for (int i = 0; i < 1000; ++i)
            log.print(QStringLiteral("line %1").arg(i));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(log.suppressed(), qint64(997));
    }
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().contains(QStringLiteral("997")));
}

QTEST_GUILESS_MAIN(tst_RtmpHostile)
#include "tst_RtmpHostile.moc"
