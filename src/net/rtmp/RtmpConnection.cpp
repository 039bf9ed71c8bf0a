/*
 * Drives one client connection from Idle through Connecting and Connected to Done. A connected
 * socket starts the protocol handshake, its end sends the connect command, and the answer to that
 * opens the connection for calls. Input flows from the socket through readInput() into the
 * protocol object, which calls back into onCommand(); reading pauses while too much output is
 * unsent. Failures and closes meet in finish(), which releases the socket and posts one final
 * status. Signals and reply callbacks may delete the object, so the code after them returns or
 * checks a QPointer first.
 */
#include "net/rtmp/RtmpConnection.h"

#include "core/Scheduler.h"
#include "net/rtmp/RtmpCommand.h"
#include "net/rtmp/RtmpProtocol.h"

#include "core/Debug.h"
#include "net/PeerLog.h"
#include <QSslSocket>
#include <QTcpSocket>
#include <cmath>

namespace {
constexpr quint32 kOutgoingChunkSize = 4096;

struct CodeRole {
    const char *code;
    RtmpConnection::Role role;
};
// Both lookups use this table, so a code and its role stay paired in either direction. Role::Other
// has no entry: unknown codes map to it, and it maps back to an empty string.
constexpr CodeRole kCodes[] = {
    {"NetConnection.Connect.Success", RtmpConnection::Role::ConnectSuccess},
    {"NetConnection.Connect.Rejected", RtmpConnection::Role::Rejected},
    {"NetConnection.Connect.Closed", RtmpConnection::Role::Closed},
    {"NetConnection.Connect.Failed", RtmpConnection::Role::Failed},
    {"NetConnection.Connect.InvalidApp", RtmpConnection::Role::InvalidApp},
    {"NetConnection.Connect.NetworkChange", RtmpConnection::Role::NetworkChange},
    {"NetConnection.Connect.AppShutdown", RtmpConnection::Role::AppShutdown},
};

RtmpConnection::Status statusOf(RtmpConnection::Role role, const QString &description)
{
    RtmpConnection::Status st;
    st.role = role;
    st.code = RtmpConnection::codeForRole(role);
    st.level = role == RtmpConnection::Role::ConnectSuccess || role == RtmpConnection::Role::Closed
                   ? QStringLiteral("status") : QStringLiteral("error");
    st.description = description;
    // The map has the same keys that statusFromInfo() reads, so a listener finds local and server
    // statuses in one form.
    st.info = {{QStringLiteral("code"), st.code},
               {QStringLiteral("level"), st.level},
               {QStringLiteral("description"), st.description}};
    return st;
}

RtmpConnection::Status statusFromInfo(const QVariant &infoValue)
{
    RtmpConnection::Status st;
    // A value that is no map gives an empty one, so the code is empty and the role becomes Other.
    st.info = infoValue.toMap();
    st.code = st.info.value(QStringLiteral("code")).toString();
    st.level = st.info.value(QStringLiteral("level")).toString();
    st.description = st.info.value(QStringLiteral("description")).toString();
    st.application = st.info.value(QStringLiteral("application"));
    st.role = RtmpConnection::roleForCode(st.code);
    return st;
}

// The id must already be known to lie in the range of quint64; converting a double outside it is
// undefined behaviour.
quint64 txKey(double id)
{
    return quint64(id);
}
}

RtmpConnection::RtmpConnection(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RtmpConnection::Status>();
}

RtmpConnection::~RtmpConnection()
{
    // The protocol goes before the socket because its callbacks capture this object and write to
    // m_socket.
    m_protocol.reset();
    if (m_socket) {
        // The socket may be the sender of the signal we are being deleted in.
        m_socket->disconnect(this);
        m_socket->abort();
        // Without a parent the socket is not deleted with this object's children, so it lives
        // until deleteLater() takes effect.
        m_socket->setParent(nullptr);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

RtmpConnection::Role RtmpConnection::roleForCode(const QString &code)
{
    for (const CodeRole &c : kCodes) {
        if (code == QLatin1String(c.code))
            return c.role;
    }
    return Role::Other;
}

QString RtmpConnection::codeForRole(Role role)
{
    for (const CodeRole &c : kCodes) {
        if (c.role == role)
            return QString::fromLatin1(c.code);
    }
    return {};
}

void RtmpConnection::connect(const QString &url, const QVariantList &args)
{
    if (m_state != State::Idle) {
        Debug::print(QStringLiteral("RtmpConnection: connect ignored, the connection is already in use"));
        return;
    }
    m_url = url;
    m_connectArgs = args;
    m_parsedUrl = QUrl(url);
    // The state changes before the address is checked, because finishFailed() does nothing while
    // Idle and a bad address would go unreported.
    m_state = State::Connecting;
    const QString scheme = m_parsedUrl.scheme().toLower();
    if (!m_parsedUrl.isValid() || m_parsedUrl.host().isEmpty() || (scheme != QLatin1String("rtmp") && scheme != QLatin1String("rtmps"))) {
        finishFailed(QStringLiteral("not an rtmp address: %1").arg(url));
        return;
    }
    const bool tls = scheme == QLatin1String("rtmps");
    const quint16 port = quint16(m_parsedUrl.port(tls ? 443 : 1935));

    m_protocol = std::make_unique<RtmpProtocol>(RtmpProtocol::Role::Client);
    // finish() clears m_socket but keeps the protocol, so output produced after the end is dropped
    // here.
    m_protocol->onSend = [this](const QByteArray &bytes) {
        if (m_socket)
            m_socket->write(bytes);
    };
    m_protocol->onHandshakeDone = [this]() {
        if (m_state != State::Connecting)
            return;
        // The first time limit covers everything up to this point; the wait for the answer to
        // connect gets its own. Setting the id to 0 while stopping leaves no stale id behind.
        Scheduler::stop(std::exchange(m_handshakeTimer, 0));
        m_protocol->setOutgoingChunkSize(kOutgoingChunkSize);
        sendConnect();
        armTimer(m_connectTimer, m_connectTimeout,
                 QStringLiteral("no answer to connect within %1 ms").arg(m_connectTimeout));
    };
    m_protocol->onCommand = [this](const RtmpCommand &cmd) { onCommand(cmd); };
    m_protocol->onError = [this](const QString &why) {
        Debug::print(QStringLiteral("RtmpConnection: protocol error: ") + why);
        finishFailed(why);
    };

    if (tls) {
        auto *ssl = new QSslSocket(this);
        m_socket = ssl;
        // With TLS the start signal is encrypted(), not connected(), so no RTMP byte is written
        // before the TLS handshake is done.
        QObject::connect(ssl, &QSslSocket::encrypted, this, &RtmpConnection::onSocketConnected);
        // This just logs. As ignoreSslErrors() is not called, Qt ends the connection itself and
        // onSocketError() reports it.
        QObject::connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            Debug::print(QStringLiteral("RtmpConnection: TLS error: ") + (errors.isEmpty() ? QString() : errors.first().errorString()));
        });
    } else {
        m_socket = new QTcpSocket(this);
        QObject::connect(m_socket, &QTcpSocket::connected, this, &RtmpConnection::onSocketConnected);
    }
    // What the server sends while we wait for it to take our output stays in the
    // network, not in this process.
    m_socket->setReadBufferSize(socketReadBuffer);
    QObject::connect(m_socket, &QTcpSocket::readyRead, this, &RtmpConnection::onSocketReadyRead);
    QObject::connect(m_socket, &QTcpSocket::bytesWritten, this, &RtmpConnection::onSocketBytesWritten);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, &RtmpConnection::onSocketError);
    QObject::connect(m_socket, &QTcpSocket::disconnected, this, &RtmpConnection::onSocketDisconnected);
    // Armed before connecting, so that name lookup, TCP and TLS count towards the limit too.
    armTimer(m_handshakeTimer, m_handshakeTimeout,
             QStringLiteral("no RTMP handshake with the server within %1 ms").arg(m_handshakeTimeout));
    if (tls)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(m_parsedUrl.host(), port);
    else
        m_socket->connectToHost(m_parsedUrl.host(), port);
}

void RtmpConnection::onSocketConnected()
{
    if (m_state != State::Connecting || !m_protocol)
        return;
    m_protocol->start();
}

void RtmpConnection::sendConnect()
{
    // The application name is the path without its leading slashes, with the query kept:
    // "/live/room?k=1" becomes "live/room?k=1".
    QString app = m_parsedUrl.path();
    while (app.startsWith(QLatin1Char('/')))
        app.remove(0, 1);
    if (m_parsedUrl.hasQuery())
        app += QLatin1Char('?') + m_parsedUrl.query(QUrl::FullyEncoded);
    RtmpCommand cmd;
    cmd.name = QStringLiteral("connect");
    // Id 1 belongs to connect: onCommand() looks for exactly this id while Connecting.
    cmd.transactionId = 1;
    cmd.commandObject = QVariantMap{
        {QStringLiteral("app"), app},
        {QStringLiteral("flashVer"), QStringLiteral("LNX 11,2,202,235")},
        {QStringLiteral("tcUrl"), m_url},
        {QStringLiteral("fpad"), false},
        {QStringLiteral("capabilities"), 15.0},
        {QStringLiteral("audioCodecs"), 0.0},
        {QStringLiteral("videoCodecs"), 0.0},
        {QStringLiteral("videoFunction"), 0.0},
        {QStringLiteral("objectEncoding"), 0.0},
    };
    cmd.args = m_connectArgs;
    m_protocol->sendCommand(cmd);
}

void RtmpConnection::onSocketReadyRead()
{
    if (!m_socket || !m_protocol)
        return;
    if (m_state != State::Connecting && m_state != State::Connected) {
        m_socket->readAll();
        return;
    }
    // While paused, the input stays in the socket. While m_reading is set, a loop further up the
    // stack is already feeding the protocol and must not be entered a second time.
    if (!m_paused && !m_reading)
        readInput();
}

void RtmpConnection::readInput()
{
    QPointer<RtmpConnection> self(this);
    m_reading = true;
    while (m_socket && m_socket->bytesAvailable() > 0) {
        // Checked before each piece, because handling input can produce answers. A server that
        // sends but does not read would otherwise make the unsent output grow without bound.
        if (m_socket->bytesToWrite() > maxUnsentBytes) {
            pauseReading();
            break;
        }
        const QByteArray bytes = m_socket->read(RtmpProtocol::readPiece);
        if (bytes.isEmpty())
            break;
        m_protocol->receive(bytes); // may delete this
        // m_reading must not be reset on this path, as the object that held it is gone.
        if (!self)
            return;
        if (m_state != State::Connecting && m_state != State::Connected)
            break;
    }
    m_reading = false;
    // The loop checks before it reads, so the output caused by the last piece is counted here.
    if (m_socket && !m_paused && m_socket->bytesToWrite() > maxUnsentBytes)
        pauseReading();
}

void RtmpConnection::pauseReading()
{
    // An early return keeps a running stall timer going; another request to pause is no sign that
    // the server has read something.
    if (m_paused)
        return;
    m_paused = true;
    armStallTimer();
}

void RtmpConnection::armStallTimer()
{
    // Each call starts the full time again. A limit of 0 or less turns the check off, and the
    // pause then lasts until enough output has been written.
    Scheduler::stop(std::exchange(m_stallTimer, 0));
    if (m_stallTimeout <= 0)
        return;
    m_stallTimer = Scheduler::after(this, m_stallTimeout, [this]() {
        m_stallTimer = 0;
        // The text is built before finishFailed(), since without a socket unsentBytes() would
        // report 0.
        const QString reason = QStringLiteral("the server read nothing for %1 ms while %2 bytes waited for it")
                                   .arg(m_stallTimeout)
                                   .arg(unsentBytes());
        Debug::print(QStringLiteral("RtmpConnection: ") + reason);
        finishFailed(reason);
    });
}

void RtmpConnection::onSocketBytesWritten()
{
    if (!m_socket || !m_paused)
        return;
    // The server is reading: its time-out starts again.
    armStallTimer();
    // Reading stops above the limit but resumes only at half of it, so the connection does not
    // switch back and forth with each small write.
    if (m_socket->bytesToWrite() > maxUnsentBytes / 2)
        return;
    m_paused = false;
    Scheduler::stop(std::exchange(m_stallTimer, 0));
    // Bytes already held by the socket do not raise readyRead() again, so reading has to be
    // restarted by hand.
    if (!m_reading && (m_state == State::Connecting || m_state == State::Connected))
        readInput(); // may delete this
}

qint64 RtmpConnection::unsentBytes() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void RtmpConnection::armTimer(Scheduler::TimerId &timer, qint64 ms, const QString &reason)
{
    Scheduler::stop(std::exchange(timer, 0));
    if (ms <= 0)
        return;
    // The callback keeps a reference to timer, so the argument has to be a member of this object;
    // a local variable would be gone when the callback runs.
    timer = Scheduler::after(this, ms, [this, &timer, reason]() {
        timer = 0;
        Debug::print(QStringLiteral("RtmpConnection: ") + reason);
        finishFailed(reason);
    });
}

void RtmpConnection::stopTimers()
{
    Scheduler::stop(std::exchange(m_handshakeTimer, 0));
    Scheduler::stop(std::exchange(m_connectTimer, 0));
    Scheduler::stop(std::exchange(m_stallTimer, 0));
    // The pause ends together with the stall timer that watches over it.
    m_paused = false;
}

PeerLog *RtmpConnection::peerLog() const
{
    // Null until connect() has created the protocol. onCommand() can use the result unchecked
    // because the protocol is its caller.
    return m_protocol ? &m_protocol->peerLog() : nullptr;
}

void RtmpConnection::onSocketError()
{
    if (!m_socket)
        return;
    // Qt reports a close by the peer as an error and also through disconnected(). Both lead to the
    // same reason, and after the first one finish() has nothing left to do.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        onSocketDisconnected();
        return;
    }
    finishFailed(m_socket->errorString());
}

void RtmpConnection::onSocketDisconnected()
{
    finishFailed(QStringLiteral("the server closed the connection"));
}

bool RtmpConnection::sendCommand(const RtmpCommand &cmd)
{
    return m_protocol && m_protocol->sendCommand(cmd);
}

void RtmpConnection::call(const QString &method, Reply onResult, Reply onStatus, const QVariantList &args)
{
    if (m_state != State::Connected) {
        Debug::print(QStringLiteral("RtmpConnection: call %1 dropped, not connected").arg(method));
        return;
    }
    RtmpCommand cmd;
    cmd.name = method;
    cmd.args = args;
    // A call without callbacks keeps id 0, which asks for no answer, and uses up no number.
    if (onResult || onStatus) {
        cmd.transactionId = m_nextTransaction;
        m_nextTransaction += 1;
        // Stored before sending, so that if sending ends the connection, finish() drops it with
        // the others. onStatus is copied, not moved, because the failure path below still needs
        // it.
        m_pending.insert(txKey(cmd.transactionId), Pending{std::move(onResult), onStatus});
    }
    if (sendCommand(cmd) || m_state != State::Connected)
        return;
    // Not sent (too long for one message): no answer will come, so the caller hears
    // of the failure the way it would hear of a refused call.
    m_pending.remove(txKey(cmd.transactionId));
    if (!onStatus)
        return;
    const QVariantMap info{
        {QStringLiteral("level"), QStringLiteral("error")},
        {QStringLiteral("code"), QStringLiteral("NetConnection.Call.Failed")},
        {QStringLiteral("description"), QStringLiteral("The call %1 is too long to be sent.").arg(method)},
    };
    // Scheduled so that the callback does not run inside call(). The state is checked again
    // because the connection may end in between, and the final status then tells the caller.
    Scheduler::after(this, 0, [this, onStatus, info]() {
        if (m_state == State::Connected)
            onStatus({info});
    });
}

void RtmpConnection::call(const QString &method, const QVariantList &args)
{
    call(method, Reply(), Reply(), args);
}

void RtmpConnection::close()
{
    // Flushing lets commands already written leave before the socket closes. In the other states
    // there is nothing to close.
    if (m_state == State::Connecting || m_state == State::Connected)
        finish(statusOf(Role::Closed, QStringLiteral("closed by the client")), true);
}

// The state decides what a command may do: while Connecting only the answer to connect or a
// refusing status settles the outcome, once Connected answers are matched to pending calls, and in
// Idle or Done commands are ignored.
void RtmpConnection::onCommand(const RtmpCommand &cmd)
{
    const bool isResult = cmd.name == QLatin1String("_result");
    const bool isError = cmd.name == QLatin1String("_error");

    if (m_state == State::Connecting) {
        if ((isResult || isError) && cmd.transactionId == 1) {
            // The info object is normally the first argument; when there are no arguments, the
            // command object is taken in its place.
            const QVariant infoValue = cmd.args.isEmpty() ? cmd.commandObject : cmd.args.first();
            Status st = statusFromInfo(infoValue);
            // A _result without a code counts as success and gets the success code filled in, so
            // listeners need no special case for it.
            if (isResult && (st.role == Role::ConnectSuccess || st.code.isEmpty())) {
                if (st.code.isEmpty()) {
                    st.code = codeForRole(Role::ConnectSuccess);
                    st.role = Role::ConnectSuccess;
                }
                // The state is set before the signal, so a listener can use call() straight from
                // its handler.
                m_state = State::Connected;
                Scheduler::stop(std::exchange(m_connectTimer, 0));
                emit status(st); // may delete this
                return;
            }
            // An answer that is not a success must end in a refusing role. An _error that carries
            // the success code, for instance, is reported as Rejected, though its code text stays
            // as sent.
            if (st.role != Role::Rejected && st.role != Role::InvalidApp && st.role != Role::Failed)
                st.role = Role::Rejected;
            finish(st);
            return;
        }
        if (cmd.name == QLatin1String("onStatus")) {
            Status st = statusFromInfo(cmd.args.isEmpty() ? cmd.commandObject : cmd.args.first());
            if (st.role == Role::ConnectSuccess) {
                // Only the answer of connect makes the connection succeed: reported now,
                // its owner would start calls that a connection still connecting drops.
                peerLog()->print(QStringLiteral("RtmpConnection: success status before the answer of connect dropped"));
                return;
            }
            if (st.role == Role::Rejected || st.role == Role::InvalidApp || st.role == Role::Failed || st.role == Role::Closed) {
                // Nothing was open yet, so a close at this stage is reported as a failure to
                // connect. Only the role changes, not the code.
                if (st.role == Role::Closed)
                    st.role = Role::Failed;
                finish(st);
                return;
            }
            // Other statuses are passed on while the wait for the answer to connect goes on.
            emit status(st);
            return;
        }
        // Servers may call the client before answering connect (bandwidth checks).
        if (!isResult && !isError)
            answerServerCall(cmd);
        return;
    }
    if (m_state != State::Connected)
        return;

    if (isResult || isError) {
        // Only ids we hand out (whole numbers from 2 up, far below 2^53) are looked up:
        // any other number would not even convert to a key.
        const bool ours = cmd.transactionId >= 1 && cmd.transactionId < m_nextTransaction
                          && std::floor(cmd.transactionId) == cmd.transactionId;
        auto it = ours ? m_pending.find(txKey(cmd.transactionId)) : m_pending.end();
        if (it == m_pending.end()) {
            peerLog()->print(QStringLiteral("RtmpConnection: answer to unknown transaction %1 dropped").arg(cmd.transactionId));
            return;
        }
        // The entry is copied and removed before the callback runs: the callback may start new
        // calls, which insert into m_pending, or delete this object. Removal also means that a
        // second answer with the same id finds nothing.
        const Pending p = *it;
        m_pending.erase(it);
        QVariantList values = cmd.args;
        const Reply &fn = isResult ? p.onResult : p.onStatus;
        // Empty when the caller gave just one of the two callbacks and the other kind of answer
        // came.
        if (fn)
            fn(values); // may delete this
        return;
    }
    if (cmd.name == QLatin1String("onStatus")) {
        Status st = statusFromInfo(cmd.args.isEmpty() ? cmd.commandObject : cmd.args.first());
        if (st.role == Role::ConnectSuccess) {
            // Success is reported once: a second one would start its owner's join again.
            peerLog()->print(QStringLiteral("RtmpConnection: success status of a connection already open dropped"));
            return;
        }
        // Closed is the one role that ends an open connection here; other statuses, errors
        // included, are passed on and leave it open.
        if (st.role == Role::Closed) {
            finish(st);
            return;
        }
        emit status(st);
        return;
    }
    if (cmd.name == QLatin1String("close")) {
        finish(statusOf(Role::Closed, QStringLiteral("closed by the server")));
        return;
    }
    answerServerCall(cmd);
}

void RtmpConnection::answerServerCall(const RtmpCommand &cmd)
{
    QPointer<RtmpConnection> self(this);
    std::optional<QVariant> result;
    if (m_client)
        result = m_client(cmd.name, cmd.args); // may delete this
    // The handler may have deleted this object, so no member is touched before this check.
    if (!self)
        return;
    if (!result && m_protocol)
        m_protocol->peerLog().print(QStringLiteral("RtmpConnection: the server called the unknown method ") + PeerLog::excerpt(cmd.name));
    // Id 0 means the server wants no answer. The state is checked after the handler has run
    // because the handler may have closed the connection.
    if (cmd.transactionId == 0 || !m_protocol || (m_state != State::Connected && m_state != State::Connecting))
        return;
    RtmpCommand answer;
    // The answer repeats the id, the stream and the AMF form of the call, so the server can match
    // and read it.
    answer.transactionId = cmd.transactionId;
    answer.streamId = cmd.streamId;
    answer.amf3Form = cmd.amf3Form;
    // Overwrites the name and the arguments, so it also works after a _result has been filled in.
    auto failed = [&](const QString &description) {
        answer.name = QStringLiteral("_error");
        answer.args = {QVariantMap{
            {QStringLiteral("level"), QStringLiteral("error")},
            {QStringLiteral("code"), QStringLiteral("NetConnection.Call.Failed")},
            {QStringLiteral("description"), description},
        }};
        sendCommand(answer);
    };
    if (!result) {
        failed(QStringLiteral("Method not found (%1).").arg(cmd.name));
        return;
    }
    answer.name = QStringLiteral("_result");
    answer.args = {*result};
    // A result too long for one message is replaced by a short _error with the same id, so the
    // server does not wait for an answer in vain.
    if (!sendCommand(answer))
        failed(QStringLiteral("The answer of %1 is too long to be sent.").arg(cmd.name));
}

void RtmpConnection::finishFailed(const QString &reason)
{
    // The same cause is reported by stage: Closed for a connection that was open, Failed for one
    // that never opened. In Idle and Done nothing happens.
    if (m_state == State::Connected)
        finish(statusOf(Role::Closed, reason));
    else if (m_state == State::Connecting)
        finish(statusOf(Role::Failed, reason));
}

void RtmpConnection::finish(const Status &st, bool flush)
{
    if (m_state == State::Done || m_state == State::Idle)
        return;
    // Done is set first, so that a close or an error raised by the steps below returns at the
    // check above instead of ending the connection twice.
    m_state = State::Done;
    // Calls still waiting are dropped without running their callbacks; the final status is what
    // tells the owner.
    m_pending.clear();
    stopTimers();
    if (m_protocol)
        m_protocol->peerLog().flush(); // the count of lines left out, now the input ends
    if (m_socket) {
        // Disconnected before abort(), whose disconnected() signal would otherwise come back into
        // this object.
        m_socket->disconnect(this);
        if (flush && m_socket->state() == QAbstractSocket::ConnectedState) {
            // Calls sent just before close() still go out; the socket goes once
            // closed, or with this connection.
            QObject::connect(m_socket, &QAbstractSocket::disconnected, m_socket, &QObject::deleteLater);
            // Unlike abort(), this lets Qt write out what is buffered before it closes the socket.
            m_socket->disconnectFromHost();
        } else {
            m_socket->abort();
            m_socket->deleteLater();
        }
        m_socket = nullptr;
    }
    // The protocol object stays: it may be the caller, and every callback of it
    // checks the state first.
    postStatus(st);
}

void RtmpConnection::postStatus(const Status &st)
{
    // The flag allows one final status per object.
    if (m_statusFinalPosted)
        return;
    m_statusFinalPosted = true;
    // Scheduled so that listeners do not run inside the code that ended the connection: connect()
    // with a bad address, for example, returns before its failure is signalled.
    Scheduler::after(this, 0, [this, st]() { emit status(st); });
}
