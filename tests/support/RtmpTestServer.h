#pragma once

#include "net/rtmp/RtmpCommand.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QVariant>
#include <functional>
#include <memory>

class QTcpSocket;
class RtmpProtocol;

// A scriptable RTMP server on loopback, built on the app's own chunk and AMF0 code,
// that plays the game server and the chat server in tests.
//
// - Every command of every client is recorded (calls()), "connect" included, with
//   undefined values kept as Amf0Undefined.
// - connect is accepted (window, bandwidth and chunk size sent first, then the
//   "_result"), rejected with an application record, answered as an invalid
//   application, ignored, or the socket is dropped, as setConnectAction() says.
// - Calls are answered per method from setReply(); a method without a script gets an
//   "_error" ("NetConnection.Call.Failed"), like a real server; Reply::none() never
//   answers.
// - callClient() calls a method on a client and hands its "_result"/"_error" back;
//   sendStatus(), closePeer(), dropPeer() and sendRaw() play the rest.
// - Hostile peers: setAnswerHandshake(false) takes sockets and never answers the
//   handshake; flood() streams a long run of raw bytes while keeping only a little of
//   it queued in this process; setReading(false) stops reading a client, so that what
//   it sends piles up on its side.
class RtmpTestServer : public QObject
{
    Q_OBJECT
public:
    struct Call {
        int peer = -1;
        QString method;
        double transactionId = 0;
        QVariant commandObject;
        QVariantList args;
        bool amf3Form = false;
    };
    struct Reply {
        enum class Kind { Result, Error, None } kind = Kind::Result;
        QVariantList values;
        static Reply result(const QVariant &value) { return {Kind::Result, {value}}; }
        static Reply results(const QVariantList &values) { return {Kind::Result, values}; }
        static Reply error(const QVariantMap &info) { return {Kind::Error, {info}}; }
        static Reply none() { return {Kind::None, {}}; }
    };
    using Handler = std::function<Reply(int peer, const QVariantList &args)>;
    using Answer = std::function<void(bool ok, const QVariantList &values)>;
    enum class ConnectAction { Accept, Reject, InvalidApp, Ignore, Drop };

    explicit RtmpTestServer(QObject *parent = nullptr);
    ~RtmpTestServer() override;

    bool listen();
    // Listens for TLS ("rtmps") with this certificate and key.
    bool listenTls(const QSslCertificate &certificate, const QSslKey &key);
    quint16 port() const;
    // "rtmp://127.0.0.1:<port>/<app>" ("rtmps://..." after listenTls)
    QString url(const QString &app = QStringLiteral("lumpaveta")) const;

    void setConnectAction(ConnectAction action, const QVariant &application = {});
    void setReply(const QString &method, Handler handler);
    void setReply(const QString &method, const Reply &reply);
    // Chunk size announced to every client after its connect (0: none sent).
    void setChunkSize(quint32 size) { m_chunkSize = size; }
    void setWindowAckSize(quint32 size) { m_window = size; }
    // Send our commands in the AMF3 command form.
    void setAmf3Form(bool on) { m_amf3 = on; }

    // Answers a recorded call now (one scripted with Reply::none(), say).
    void replyTo(const Call &call, const Reply &reply);
    void callClient(int peer, const QString &method, const QVariantList &args, Answer onAnswer = {});
    void sendStatus(int peer, const QString &code, const QString &level = QStringLiteral("status"));
    void sendCommand(int peer, const RtmpCommand &cmd);
    void sendPing(int peer, quint32 timestamp);
    void sendRaw(int peer, const QByteArray &bytes); // bytes straight onto the socket
    // Sends head, then unit again and again, as many whole units as fit in total
    // bytes; floodDone() follows once the last is queued. At most about 256 KiB wait in
    // this process at any time.
    void flood(int peer, const QByteArray &head, const QByteArray &unit, qint64 total);
    qint64 floodSent(int peer) const;
    void setAnswerHandshake(bool on) { m_answerHandshake = on; }
    void setReading(int peer, bool on);
    void closePeer(int peer);                          // orderly TCP close
    void dropPeer(int peer);                           // abort

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsOf(const QString &method) const;
    int peerCount() const { return int(m_peers.size()); }
    bool peerOpen(int peer) const;
    bool peerHandshakeDone(int peer) const;
    const RtmpProtocol *protocol(int peer) const;

signals:
    void callReceived(const RtmpTestServer::Call &call);
    void peerGone(int peer);
    void floodDone(int peer);

private:
    struct Peer {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<RtmpProtocol> protocol;
        QHash<quint64, Answer> answers;
        double nextTransaction = 1;
        bool open = true;
        bool reading = true;
        QByteArray floodBlock;
        qint64 floodLeft = 0;
        qint64 floodSent = 0;
    };
    void readPeer(int peer);
    void feedFlood(int peer);
    void onNewConnection();
    void onCommand(int peer, const RtmpCommand &cmd);
    void answerConnect(int peer, const RtmpCommand &cmd);
    void answer(int peer, const RtmpCommand &cmd, const Reply &reply);
    Peer *peerAt(int peer);

    void startServer(std::unique_ptr<QTcpServer> server);
    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    std::vector<std::unique_ptr<Peer>> m_peers;
    QHash<QString, Handler> m_handlers;
    QList<Call> m_calls;
    ConnectAction m_connectAction = ConnectAction::Accept;
    QVariant m_application;
    quint32 m_chunkSize = 4096;
    quint32 m_window = 2500000;
    bool m_amf3 = false;
    bool m_answerHandshake = true;
};

Q_DECLARE_METATYPE(RtmpTestServer::Call)
