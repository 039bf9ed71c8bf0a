/*
 * Runs a loopback server that keeps each client as a Peer, addressed by its index in m_peers.
 * Bytes go from readyRead through readPeer() into the peer's RtmpProtocol, which calls
 * onCommand(). That hands a "_result" or "_error" to the waiting callClient() callback, and
 * records and answers everything else from the script. Replies leave through sendCommand() and the
 * protocol's onSend. Peers are marked closed but not removed, so an index keeps its meaning.
 * Signals, handlers and callbacks may close a peer half way through, so it is looked up again with
 * peerAt() after they run.
 */
#include "RtmpTestServer.h"

#include "net/rtmp/RtmpProtocol.h"

#include <QDebug>
#include <QSslServer>
#include <QTcpSocket>

namespace {
QVariantMap statusInfo(const QString &level, const QString &code, const QString &description)
{
    return {{QStringLiteral("level"), level},
            {QStringLiteral("code"), code},
            {QStringLiteral("description"), description}};
}
}

RtmpTestServer::RtmpTestServer(QObject *parent)
    : QObject(parent)
{
    // Lets a Call be carried by queued signal connections and kept by a QSignalSpy.
    qRegisterMetaType<RtmpTestServer::Call>();
}

RtmpTestServer::~RtmpTestServer()
{
    for (auto &p : m_peers) {
        // The protocol goes first because its onSend holds a bare pointer to the socket deleted
        // below.
        p->protocol.reset();
        if (p->socket) {
            // abort() emits disconnected at once; without this the lambda would emit peerGone()
            // from a server that is being destroyed.
            p->socket->disconnect(this);
            p->socket->abort();
            delete p->socket;
        }
    }
}

void RtmpTestServer::startServer(std::unique_ptr<QTcpServer> server)
{
    m_server = std::move(server);
    // Connected before listen(), so no client is missed. pendingConnectionAvailable is emitted
    // once a socket is in the queue that nextPendingConnection() reads, which for a TLS server is
    // after encryption is set up.
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &RtmpTestServer::onNewConnection);
}

bool RtmpTestServer::listen()
{
    startServer(std::make_unique<QTcpServer>());
    m_tls = false;
    // Port 0 lets the system pick a free port, so tests can run side by side; port() tells which
    // one it was.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool RtmpTestServer::listenTls(const QSslCertificate &certificate, const QSslKey &key)
{
    auto ssl = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    // The server asks the client for no certificate; only its own is presented.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    ssl->setSslConfiguration(config);
    startServer(std::move(ssl));
    m_tls = true;
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 RtmpTestServer::port() const
{
    // 0 until one of the listen methods has made a server.
    return m_server ? m_server->serverPort() : 0;
}

QString RtmpTestServer::url(const QString &app) const
{
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(m_tls ? "rtmps" : "rtmp").arg(port()).arg(app);
}

void RtmpTestServer::setConnectAction(ConnectAction action, const QVariant &application)
{
    // Read when a "connect" command arrives, so a change also applies to sockets that are already
    // open but have not sent theirs yet.
    m_connectAction = action;
    m_application = application;
}

void RtmpTestServer::setReply(const QString &method, Handler handler)
{
    // A later script for the same method replaces the earlier one. One for "connect" is not
    // consulted, since onCommand() sends that to answerConnect().
    m_handlers.insert(method, std::move(handler));
}

void RtmpTestServer::setReply(const QString &method, const Reply &reply)
{
    m_handlers.insert(method, [reply](int, const QVariantList &) { return reply; });
}

// Gives null for an index out of range and for a closed peer alike, so callers need one check
// before sending or reading.
RtmpTestServer::Peer *RtmpTestServer::peerAt(int peer)
{
    if (peer < 0 || peer >= int(m_peers.size()) || !m_peers[size_t(peer)]->open)
        return nullptr;
    return m_peers[size_t(peer)].get();
}

bool RtmpTestServer::peerOpen(int peer) const
{
    return peer >= 0 && peer < int(m_peers.size()) && m_peers[size_t(peer)]->open;
}

bool RtmpTestServer::peerHandshakeDone(int peer) const
{
    return peerOpen(peer) && m_peers[size_t(peer)]->protocol->handshakeDone();
}

// Unlike peerAt() this also serves closed peers, so a test can still inspect the protocol state
// after the connection has ended.
const RtmpProtocol *RtmpTestServer::protocol(int peer) const
{
    if (peer < 0 || peer >= int(m_peers.size()))
        return nullptr;
    return m_peers[size_t(peer)]->protocol.get();
}

QList<RtmpTestServer::Call> RtmpTestServer::callsOf(const QString &method) const
{
    QList<Call> out;
    for (const Call &c : m_calls) {
        if (c.method == method)
            out.append(c);
    }
    return out;
}

void RtmpTestServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The index the new peer will get from push_back() below. The callbacks capture this
        // number, not the Peer, and look it up each time they run.
        const int id = int(m_peers.size());
        auto peer = std::make_unique<Peer>();
        peer->socket = socket;
        peer->protocol = std::make_unique<RtmpProtocol>(RtmpProtocol::Role::Server);
        peer->protocol->setKeepUndefined(true);
        peer->protocol->onSend = [socket](const QByteArray &bytes) { socket->write(bytes); };
        peer->protocol->onCommand = [this, id](const RtmpCommand &cmd) { onCommand(id, cmd); };
        peer->protocol->onError = [this, id](const QString &why) {
            qWarning().noquote() << "RtmpTestServer: peer" << id << "protocol error:" << why;
            dropPeer(id);
        };
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, id]() { readPeer(id); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, id]() { feedFlood(id); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, id]() {
            // dropPeer() clears open before it aborts, so peerGone() is emitted once per peer
            // whichever way the connection ends.
            if (Peer *p = peerAt(id)) {
                p->open = false;
                emit peerGone(id);
            }
        });
        m_peers.push_back(std::move(peer));
    }
}

void RtmpTestServer::readPeer(int peer)
{
    Peer *p = peerAt(peer);
    if (!p || !p->socket || !p->reading)
        return;
    // With handshake answers off the bytes are taken and thrown away: the client sees its data
    // accepted but hears nothing. A peer whose handshake is already done is read as usual.
    if (!m_answerHandshake && !p->protocol->handshakeDone()) {
        p->socket->readAll();
        return;
    }
    while (p->socket && p->socket->bytesAvailable() > 0) {
        p->protocol->receive(p->socket->read(64 * 1024));
        // receive() runs the command and error callbacks, which may drop this peer or stop its
        // reading. Any bytes not read yet then stay in the socket.
        p = peerAt(peer);
        if (!p || !p->reading)
            return;
    }
}

void RtmpTestServer::setReading(int peer, bool on)
{
    Peer *p = peerAt(peer);
    if (!p || !p->socket)
        return;
    p->reading = on;
    // A small read buffer makes the socket stop taking bytes from the network too.
    p->socket->setReadBufferSize(on ? 0 : 1);
    // Bytes that arrived during the pause may not raise readyRead again, so they are read now.
    if (on)
        readPeer(peer);
}

// Prepares one block of repeated units of at most 64 KiB, sends head, and leaves the rest to
// feedFlood(). A call with an empty unit does nothing, as the divisions below need a size above
// zero.
void RtmpTestServer::flood(int peer, const QByteArray &head, const QByteArray &unit, qint64 total)
{
    Peer *p = peerAt(peer);
    if (!p || !p->socket || unit.isEmpty())
        return;
    p->floodBlock.clear();
    while (p->floodBlock.size() < 64 * 1024)
        p->floodBlock.append(unit);
    // The block is cut back to whole units too. A unit of 10 bytes gives 65536 / 10 = 6553 units,
    // a block of 65530 bytes.
    p->floodBlock.truncate((64 * 1024 / unit.size()) * unit.size());
    p->socket->write(head);
    p->floodSent = head.size();
    // Whole units only: a cut one would swallow whatever comes after the flood.
    p->floodLeft = qMax<qint64>(0, total - head.size()) / unit.size() * unit.size();
    feedFlood(peer);
}

// Counts bytes handed to the socket, head included, not bytes the client has received. It stays
// readable after the peer has closed and starts again with each flood().
qint64 RtmpTestServer::floodSent(int peer) const
{
    return peer >= 0 && peer < int(m_peers.size()) ? m_peers[size_t(peer)]->floodSent : 0;
}

// Called once by flood() and then each time the socket reports written bytes, so the stream moves
// at the pace of the client's reading.
void RtmpTestServer::feedFlood(int peer)
{
    Peer *p = peerAt(peer);
    // An empty block means no flood is running. Without this test, the bytesWritten of ordinary
    // replies would emit floodDone() again and again.
    if (!p || !p->socket || p->floodBlock.isEmpty())
        return;
    while (p->floodLeft > 0 && p->socket->bytesToWrite() < 256 * 1024) {
        // Both values are multiples of the unit size, so the last, shorter write also ends on a
        // unit boundary.
        const qint64 n = qMin<qint64>(p->floodLeft, p->floodBlock.size());
        p->socket->write(p->floodBlock.constData(), n);
        p->floodLeft -= n;
        p->floodSent += n;
    }
    if (p->floodLeft == 0) {
        p->floodBlock.clear();
        emit floodDone(peer);
    }
}

void RtmpTestServer::onCommand(int peer, const RtmpCommand &cmd)
{
    Peer *p = peerAt(peer);
    if (!p)
        return;
    if (cmd.name == QLatin1String("_result") || cmd.name == QLatin1String("_error")) {
        // Taken out before it is called, so an answer runs at most once and may itself start new
        // calls. An unknown transaction yields an empty function and is ignored; answers are not
        // added to calls().
        const Answer fn = p->answers.take(quint64(cmd.transactionId));
        if (fn)
            fn(cmd.name == QLatin1String("_result"), cmd.args);
        return;
    }
    Call call{peer, cmd.name, cmd.transactionId, cmd.commandObject, cmd.args, cmd.amf3Form};
    m_calls.append(call);
    emit callReceived(call);
    // A slot on callReceived() may have dropped the peer, in which case no script runs.
    if (!peerAt(peer))
        return;
    if (cmd.name == QLatin1String("connect")) {
        answerConnect(peer, cmd);
        return;
    }
    const auto it = m_handlers.constFind(cmd.name);
    if (it == m_handlers.cend()) {
        answer(peer, cmd, Reply::error(statusInfo(QStringLiteral("error"), QStringLiteral("NetConnection.Call.Failed"),
                                                  QStringLiteral("Method not found (%1).").arg(cmd.name))));
        return;
    }
    // Copied, because the handler may call setReply() and change the hash it was found in.
    const Handler handler = *it;
    answer(peer, cmd, handler(peer, cmd.args));
}

// Acts on the connect action set at this moment. Only Accept leaves the switch; the other cases
// finish inside it.
void RtmpTestServer::answerConnect(int peer, const RtmpCommand &cmd)
{
    Peer *p = peerAt(peer);
    switch (m_connectAction) {
    case ConnectAction::Ignore:
        return;
    case ConnectAction::Drop:
        dropPeer(peer);
        return;
    case ConnectAction::Reject: {
        QVariantMap info = statusInfo(QStringLiteral("error"), QStringLiteral("NetConnection.Connect.Rejected"),
                                      QStringLiteral("Connection rejected."));
        info.insert(QStringLiteral("application"), m_application);
        answer(peer, cmd, Reply::error(info));
        // The close is orderly, so the "_error" queued just before still goes out; dropPeer()
        // would throw it away.
        closePeer(peer);
        return;
    }
    case ConnectAction::InvalidApp:
        answer(peer, cmd, Reply::error(statusInfo(QStringLiteral("error"), QStringLiteral("NetConnection.Connect.InvalidApp"),
                                                  QStringLiteral("No such application."))));
        closePeer(peer);
        return;
    case ConnectAction::Accept:
        break;
    }
    // These go ahead of the "_result", so the client has the limits before it learns that it is
    // connected. A window of 0 leaves out both window messages, a chunk size of 0 leaves the
    // protocol's own.
    if (m_window)
        p->protocol->sendWindowAckSize(m_window);
    if (m_window)
        p->protocol->sendPeerBandwidth(m_window, 2);
    if (m_chunkSize)
        p->protocol->setOutgoingChunkSize(m_chunkSize);
    RtmpCommand r;
    r.name = QStringLiteral("_result");
    r.transactionId = cmd.transactionId;
    r.commandObject = QVariantMap{{QStringLiteral("fmsVer"), QStringLiteral("FMS/3,5,7,7009")},
                                  {QStringLiteral("capabilities"), 31.0}};
    QVariantMap info = statusInfo(QStringLiteral("status"), QStringLiteral("NetConnection.Connect.Success"),
                                  QStringLiteral("Connection succeeded."));
    info.insert(QStringLiteral("objectEncoding"), 0.0);
    r.args = {info};
    sendCommand(peer, r);
}

void RtmpTestServer::answer(int peer, const RtmpCommand &cmd, const Reply &reply)
{
    // Transaction 0 marks a command whose sender expects no answer, so even a scripted reply is
    // withheld.
    if (reply.kind == Reply::Kind::None || cmd.transactionId == 0)
        return;
    RtmpCommand r;
    r.name = reply.kind == Reply::Kind::Result ? QStringLiteral("_result") : QStringLiteral("_error");
    r.transactionId = cmd.transactionId;
    r.args = reply.values;
    sendCommand(peer, r);
}

// Rebuilds just enough of the command for answer() to match the transaction. A call with
// transaction 0 or from a peer that has gone is passed over silently.
void RtmpTestServer::replyTo(const Call &call, const Reply &reply)
{
    RtmpCommand cmd;
    cmd.name = call.method;
    cmd.transactionId = call.transactionId;
    answer(call.peer, cmd, reply);
}

// Works on a copy because the AMF3 setting of the server overrides whatever form the caller put in
// the command.
void RtmpTestServer::sendCommand(int peer, const RtmpCommand &cmd)
{
    Peer *p = peerAt(peer);
    if (!p)
        return;
    RtmpCommand c = cmd;
    c.amf3Form = m_amf3;
    p->protocol->sendCommand(c);
}

void RtmpTestServer::callClient(int peer, const QString &method, const QVariantList &args, Answer onAnswer)
{
    Peer *p = peerAt(peer);
    if (!p)
        return;
    RtmpCommand cmd;
    cmd.name = method;
    cmd.args = args;
    if (onAnswer) {
        // Numbers count up per peer, 1 then 2 and so on, and only for calls with a callback. The
        // callback is stored before sending so that the reply finds it.
        cmd.transactionId = p->nextTransaction++;
        p->answers.insert(quint64(cmd.transactionId), std::move(onAnswer));
    }
    sendCommand(peer, cmd);
}

void RtmpTestServer::sendStatus(int peer, const QString &code, const QString &level)
{
    RtmpCommand cmd;
    cmd.name = QStringLiteral("onStatus");
    cmd.args = {statusInfo(level, code, QString())};
    sendCommand(peer, cmd);
}

void RtmpTestServer::sendPing(int peer, quint32 timestamp)
{
    if (Peer *p = peerAt(peer))
        p->protocol->sendPing(timestamp);
}

void RtmpTestServer::sendRaw(int peer, const QByteArray &bytes)
{
    // Goes around the protocol object, which keeps no account of these bytes; a test can break the
    // chunk stream this way.
    if (Peer *p = peerAt(peer); p && p->socket)
        p->socket->write(bytes);
}

// The peer still counts as open until the socket reports disconnected, and peerGone() comes then,
// not from this call.
void RtmpTestServer::closePeer(int peer)
{
    if (Peer *p = peerAt(peer); p && p->socket)
        p->socket->disconnectFromHost();
}

// Ends the peer at once, with peerGone() emitted before this returns. The Peer and its protocol
// are kept, because this can run inside receive() by way of onError.
void RtmpTestServer::dropPeer(int peer)
{
    Peer *p = peerAt(peer);
    if (!p)
        return;
    p->open = false;
    if (p->socket) {
        p->socket->disconnect(this);
        p->socket->abort();
        // Not deleted directly: the call may come from this socket's own readyRead, which still
        // has to return.
        p->socket->deleteLater();
    }
    emit peerGone(peer);
}
