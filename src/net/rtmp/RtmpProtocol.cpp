/*
 * Turns a peer's raw bytes into handled messages, and outgoing messages into bytes for onSend.
 * Input passes from receive() to receivePiece(), which gives it first to the handshake and then to
 * the chunk reader; handleMessage() deals with acknowledgements, windows and pings itself and
 * hands commands and remaining types to the callbacks. Sending goes through sendMessage(), which
 * refuses until the handshake is done and after a failure. The first fatal error ends the session
 * for both directions.
 */
#include "net/rtmp/RtmpProtocol.h"

#include "core/Debug.h"
#include <QtEndian>

namespace {
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}
}

RtmpProtocol::RtmpProtocol(Role role)
    : m_handshake(role)
{
}

RtmpProtocol::~RtmpProtocol()
{
    *m_alive = false;
}

void RtmpProtocol::logDropped(const QString &what)
{
    // A peer that keeps sending broken messages does not fill the log.
    m_peerLog.print(PeerLog::excerpt(what, 2 * PeerLog::maxPeerText));
}

void RtmpProtocol::send(const QByteArray &bytes)
{
    // Empty output is normal: the handshake returns none while it waits for more bytes, and none
    // when a server starts.
    if (onSend && !bytes.isEmpty())
        onSend(bytes);
}

void RtmpProtocol::fatal(const QString &why)
{
    if (m_failed)
        return;
    // Set before the callback, so a send or a second error from inside onError does nothing. The
    // callback may destroy this object, so nothing follows it.
    m_failed = true;
    if (onError)
        onError(why);
}

void RtmpProtocol::start()
{
    send(m_handshake.start());
}

void RtmpProtocol::receive(const QByteArray &bytes)
{
    if (bytes.size() <= readPiece) {
        receivePiece(bytes);
        return;
    }
    // An input of 40 KiB goes through as 16, 16 and 8 KiB. A false result may mean that the object
    // is gone, so the loop leaves without touching a member.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype n = qMin(readPiece, bytes.size() - at);
        if (!receivePiece(bytes.mid(at, n)))
            return;
        at += n;
    }
}

bool RtmpProtocol::receivePiece(const QByteArray &piece)
{
    if (m_failed || piece.isEmpty())
        return false;
    // This copy keeps the flag itself alive after the object is destroyed; the destructor sets it
    // to false, and the checks after callbacks read it before any member.
    const auto alive = m_alive;
    m_received += quint64(piece.size());
    if (!m_handshake.done()) {
        m_handshakeBuffer.append(piece);
        QByteArray answer;
        if (!m_handshake.feed(m_handshakeBuffer, answer)) {
            fatal(QStringLiteral("handshake: ") + m_handshake.error());
            return false;
        }
        send(answer);
        if (!*alive)
            return false;
        if (!m_handshake.done())
            return !m_failed;
        // Bytes behind the handshake already belong to the chunk stream. They are held back until
        // onHandshakeDone has run, so the owner can send its first message before any of the
        // peer's is handled.
        const QByteArray rest = std::exchange(m_handshakeBuffer, {});
        if (onHandshakeDone)
            onHandshakeDone();
        if (!*alive || m_failed)
            return false;
        m_reader.append(rest);
    } else {
        m_reader.append(piece);
    }

    // next() gives a negative value for a broken stream, 0 when no further message is complete,
    // and otherwise one message in m. Input that ends in the middle of a message waits in the
    // reader for the next piece.
    for (;;) {
        RtmpMessage m;
        const int r = m_reader.next(m);
        if (r < 0) {
            fatal(m_reader.error());
            return false;
        }
        if (r == 0)
            break;
        handleMessage(m);
        if (!*alive || m_failed)
            return false;
    }
    // No acknowledgement goes out until the peer has announced a window. With a window of 20000
    // and full pieces of 16384 bytes counted from zero, the first piece sends nothing and the
    // second sends 32768; the next is due at 52768. Handshake bytes count too.
    if (m_peerWindow > 0 && m_received - m_receivedAtAck >= m_peerWindow) {
        m_receivedAtAck = m_received;
        // The number on the wire wraps at 32 bits, while the 64-bit counters keep the difference
        // above correct past 4 GiB.
        m_lastAck = quint32(m_received & 0xFFFFFFFF);
        RtmpMessage ack;
        ack.chunkStream = 2;
        ack.type = RtmpMessage::Acknowledgement;
        ack.payload = be32(m_lastAck);
        sendMessage(ack);
    }
    return !m_failed;
}

void RtmpProtocol::handleMessage(const RtmpMessage &m)
{
    switch (m.type) {
    case RtmpMessage::Acknowledgement:
        if (m.payload.size() >= 4)
            m_ackReceived = qFromBigEndian<quint32>(m.payload.constData());
        return;
    case RtmpMessage::WindowAckSize:
        if (m.payload.size() < 4) {
            logDropped(QStringLiteral("RTMP: short Window Acknowledgement Size dropped"));
            return;
        }
        m_peerWindow = qFromBigEndian<quint32>(m.payload.constData());
        return;
    case RtmpMessage::SetPeerBandwidth: {
        if (m.payload.size() < 5) {
            logDropped(QStringLiteral("RTMP: short Set Peer Bandwidth dropped"));
            return;
        }
        const quint32 size = qFromBigEndian<quint32>(m.payload.constData());
        // A size equal to the last one announced gets no answer, so a peer repeating its limit
        // does not cause a repeated reply.
        if (size != m_ownWindowSent)
            sendWindowAckSize(size);
        return;
    }
    case RtmpMessage::UserControl:
        handleUserControl(m);
        return;
    case RtmpMessage::Amf0Command:
    case RtmpMessage::Amf3Command: {
        QString error;
        const auto cmd = RtmpCommand::decode(m.type, m.payload, &error, m_keepUndefined);
        if (!cmd) {
            logDropped(QStringLiteral("RTMP: command dropped: ") + error);
            return;
        }
        RtmpCommand c = *cmd;
        // decode() sees only the type and the payload; the stream id is in the message header and
        // has to be copied over.
        c.streamId = m.streamId;
        if (onCommand)
            onCommand(c);
        return;
    }
    default:
        if (onOtherMessage)
            onOtherMessage(m);
        return;
    }
}

void RtmpProtocol::handleUserControl(const RtmpMessage &m)
{
    if (m.payload.size() < 2) {
        logDropped(QStringLiteral("RTMP: short User Control message dropped"));
        return;
    }
    const quint16 event = qFromBigEndian<quint16>(m.payload.constData());
    if (event == 6) { // ping request
        if (m.payload.size() < 6) {
            logDropped(QStringLiteral("RTMP: short ping dropped"));
            return;
        }
        RtmpMessage pong;
        pong.chunkStream = 2;
        pong.type = RtmpMessage::UserControl;
        // A pong is event 7 followed by the four bytes of the ping, unchanged. The explicit length
        // 2 is needed because the literal begins with a zero byte and would otherwise be taken as
        // empty.
        pong.payload = QByteArray("\x00\x07", 2) + m.payload.mid(2, 4);
        ++m_pongs;
        sendMessage(pong);
    }
}

bool RtmpProtocol::sendMessage(const RtmpMessage &m)
{
    if (m_failed || !m_handshake.done())
        return false;
    if (m.payload.size() > maxOutgoingLength) {
        // Its length does not fit the header: sent anyway it would corrupt the stream.
        Debug::print(QStringLiteral("RTMP: message of %1 bytes not sent, more than %2")
                         .arg(m.payload.size())
                         .arg(maxOutgoingLength));
        return false;
    }
    send(m_writer.write(m));
    return true;
}

bool RtmpProtocol::sendCommand(const RtmpCommand &cmd, quint32 chunkStream)
{
    RtmpMessage m;
    m.chunkStream = chunkStream;
    m.type = cmd.messageType();
    m.streamId = cmd.streamId;
    m.payload = cmd.encode();
    return sendMessage(m);
}

void RtmpProtocol::setOutgoingChunkSize(quint32 size)
{
    RtmpMessage m;
    m.chunkStream = 2;
    m.type = RtmpMessage::SetChunkSize;
    m.payload = be32(size);
    sendMessage(m);
    // Switched only after the announcement is written, so that message still goes out in the old
    // chunk size and the new one applies from the next message on.
    m_writer.setChunkSize(size);
}

void RtmpProtocol::sendWindowAckSize(quint32 size)
{
    RtmpMessage m;
    m.chunkStream = 2;
    m.type = RtmpMessage::WindowAckSize;
    m.payload = be32(size);
    m_ownWindowSent = size;
    sendMessage(m);
}

void RtmpProtocol::sendPeerBandwidth(quint32 size, quint8 limitType)
{
    RtmpMessage m;
    m.chunkStream = 2;
    m.type = RtmpMessage::SetPeerBandwidth;
    // Five bytes: the size in big-endian order, then the limit type.
    m.payload = be32(size) + QByteArray(1, char(limitType));
    sendMessage(m);
}

void RtmpProtocol::sendPing(quint32 timestamp)
{
    RtmpMessage m;
    m.chunkStream = 2;
    m.type = RtmpMessage::UserControl;
    m.payload = QByteArray("\x00\x06", 2) + be32(timestamp);
    sendMessage(m);
}
