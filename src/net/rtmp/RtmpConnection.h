#pragma once

#include <QObject>
#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/Scheduler.h"

class PeerLog;
class QTcpSocket;
class RtmpProtocol;
struct RtmpCommand;

// One client connection to an RTMP application ("rtmp://host[:port]/app[/instance]",
// "rtmps://..." over TLS), speaking AMF0 command messages.
//
// - connect(url, args) opens the socket, does the handshake and sends "connect" with
//   the command object (app, tcUrl, flashVer, objectEncoding 0 ...) and then args, in
//   order. The outcome arrives as one status: ConnectSuccess, or Rejected /
//   InvalidApp (the server's "_error" answer) or Failed (anything else going wrong
//   before success: DNS, refused, TLS, handshake, bad input, the peer closing).
// - Once ConnectSuccess has been reported, the end of the connection (close(), the
//   peer closing, a socket or protocol error) is reported once as Closed. close()
//   while still connecting also reports Closed. Statuses are never reported from
//   inside connect() or close(): they come later from the event loop.
// - call(method, onResult, onStatus, args) sends a command with a fresh transaction id;
//   the server's "_result" runs onResult, its "_error" runs onStatus. Both get the
//   values after the command object (usually exactly one: values.value(0)). Calls
//   made while not connected are dropped (logged); their callbacks never run. A call
//   without callbacks goes out with transaction id 0 and expects no answer. A call
//   too long for one message (more than 16 MiB encoded) is not sent: its onStatus
//   runs later with a "NetConnection.Call.Failed" record.
// - Calls from the server go to the client handler by method name. When the call
//   carries a transaction id, the handler's value is answered with "_result", and
//   std::nullopt (an unknown method), or a value too long for one message, with
//   "_error" ("NetConnection.Call.Failed"); the answer takes the form (AMF0 or AMF3
//   command) of the call.
// - "onStatus" messages of the server (NetworkChange, AppShutdown, ...) are reported
//   as statuses too; a Closed one ends the connection. ConnectSuccess comes only from
//   the answer of connect: an "onStatus" with the success code is logged and dropped.
// - No reconnect, no retry, no keep-alive of its own; it answers the server's pings.
// - Time-outs (tunable, on the Scheduler): the socket opened and the handshake done
//   within handshakeTimeout, the answer of connect within connectTimeout after it was
//   sent; either ends the connection as Failed, with the reason in the description.
// - Back-pressure: input is read in bounded pieces and every message is handled as
//   it completes. While more than maxUnsentBytes of output wait for the server, no
//   input is read (what the server sends then waits in the network); a server that
//   takes nothing for stallTimeout ends the connection (Closed, or Failed while
//   connecting) with a description that says so.
// - Lines the server's input can cause go through a rate-limited log of this
//   connection (the first few, then a count) and carry only a prefix of its texts.
//
// Deleting the connection (delete or deleteLater) from inside any of its own signal
// handlers or callbacks is safe: nothing further runs on the deleted object, pending
// callbacks are dropped, and the socket is closed without a further status.
class RtmpConnection : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        ConnectSuccess,
        Rejected,
        Closed,
        Failed,
        InvalidApp,
        NetworkChange,
        AppShutdown,
        Other, // any other "NetConnection." code sent by the server
    };
    Q_ENUM(Role)

    struct Status {
        Role role = Role::Other;
        QString code;        // "NetConnection.Connect.Success" ...
        QString level;       // "status" or "error"
        QString description; // free text of the server, or our reason for Failed
        QVariant application; // the "application" record of a rejection (none else)
        QVariantMap info;    // the whole info record as it arrived (or as we made it)
    };

    // Values of a "_result" / "_error" answer after its command object.
    using Reply = std::function<void(const QVariantList &values)>;
    // Server-to-client call: returns the value to answer with, or std::nullopt when the
    // method is unknown.
    using ClientHandler = std::function<std::optional<QVariant>(const QString &method, const QVariantList &args)>;

    explicit RtmpConnection(QObject *parent = nullptr);
    ~RtmpConnection() override;

    // QObject::connect stays usable next to connect(url, args).
    using QObject::connect;

    // Opens the connection; see above. A connection is used once: any further
    // connect() is ignored (logged), also after it has ended.
    void connect(const QString &url, const QVariantList &args = {});
    void call(const QString &method, Reply onResult, Reply onStatus, const QVariantList &args = {});
    void call(const QString &method, const QVariantList &args = {});
    // Ends the connection (no further calls, pending callbacks dropped).
    void close();

    // True from ConnectSuccess until the connection ends.
    bool connected() const { return m_state == State::Connected; }
    QString url() const { return m_url; }

    void setClient(ClientHandler handler) { m_client = std::move(handler); }

    static constexpr qint64 defaultHandshakeTimeout = 5000;
    static constexpr qint64 defaultConnectTimeout = 5000;
    static constexpr qint64 defaultStallTimeout = 20000;
    static constexpr qint64 maxUnsentBytes = 1024 * 1024;
    // Bytes the socket keeps read ahead of us at most.
    static constexpr qint64 socketReadBuffer = 64 * 1024;
    // Time-outs in ms, set before connect(); 0 or less: none.
    void setHandshakeTimeout(qint64 ms) { m_handshakeTimeout = ms; }
    void setConnectTimeout(qint64 ms) { m_connectTimeout = ms; }
    void setStallTimeout(qint64 ms) { m_stallTimeout = ms; }

    // Output not yet taken by the server, and whether reading waits for it to drain.
    qint64 unsentBytes() const;
    bool readingPaused() const { return m_paused; }

    // Role of a "NetConnection.*" status code.
    static Role roleForCode(const QString &code);
    static QString codeForRole(Role role);

signals:
    void status(const RtmpConnection::Status &status);

private:
    enum class State { Idle, Connecting, Connected, Closing, Done };
    struct Pending {
        Reply onResult;
        Reply onStatus;
    };

    void onSocketConnected();
    void onSocketReadyRead();
    void onSocketError();
    void onSocketDisconnected();
    void onSocketBytesWritten();
    void readInput();
    void pauseReading();
    void armStallTimer();
    void armTimer(Scheduler::TimerId &timer, qint64 ms, const QString &reason);
    void stopTimers();
    PeerLog *peerLog() const;
    void onCommand(const RtmpCommand &cmd);
    void sendConnect();
    bool sendCommand(const RtmpCommand &cmd);
    void answerServerCall(const RtmpCommand &cmd);
    // Ends the connection (socket closed, pending dropped) and reports `st` later;
    // flush lets what was already sent reach the server first.
    void finish(const Status &st, bool flush = false);
    void finishFailed(const QString &reason);
    void postStatus(const Status &st);

    State m_state = State::Idle;
    QString m_url;
    QUrl m_parsedUrl;
    QVariantList m_connectArgs;
    ClientHandler m_client;
    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<RtmpProtocol> m_protocol;
    QHash<quint64, Pending> m_pending;
    double m_nextTransaction = 2; // 1 is connect
    bool m_statusFinalPosted = false;
    bool m_paused = false;
    bool m_reading = false;
    qint64 m_handshakeTimeout = defaultHandshakeTimeout;
    qint64 m_connectTimeout = defaultConnectTimeout;
    qint64 m_stallTimeout = defaultStallTimeout;
    Scheduler::TimerId m_handshakeTimer = 0;
    Scheduler::TimerId m_connectTimer = 0;
    Scheduler::TimerId m_stallTimer = 0;
};

Q_DECLARE_METATYPE(RtmpConnection::Status)
