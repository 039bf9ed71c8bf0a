#pragma once

#include "net/PeerLog.h"
#include "net/rtmp/RtmpChunkReader.h"
#include "net/rtmp/RtmpChunkWriter.h"
#include "net/rtmp/RtmpCommand.h"
#include "net/rtmp/RtmpHandshake.h"

#include <QByteArray>
#include <functional>
#include <memory>

// The RTMP session shared by our client and the test server: handshake, both chunk
// directions and the protocol control messages, with command messages handed up.
//
// It answers on its own: Set Peer Bandwidth with a Window Acknowledgement Size,
// a User Control ping with its pong, and sends an Acknowledgement whenever the
// peer's window of received bytes is full. A chunk-layer error is fatal (onError, and
// nothing more is read); a command that does not decode is logged and dropped (only
// the first few such lines of a session are logged, see peerLog()).
// Every message is handled as soon as it is complete, before the next one is read,
// and input is taken in pieces of at most readPiece bytes, so the memory held for
// input stays within the chunk reader's limits whatever one receive() brings.
// Callbacks may destroy the protocol object; it then stops at once.
class RtmpProtocol
{
public:
    using Role = RtmpHandshake::Role;

    explicit RtmpProtocol(Role role);
    ~RtmpProtocol();

    std::function<void(const QByteArray &bytes)> onSend;
    std::function<void()> onHandshakeDone;
    std::function<void(const RtmpCommand &cmd)> onCommand;
    std::function<void(const RtmpMessage &m)> onOtherMessage; // audio, video, data ...
    std::function<void(const QString &why)> onError;

    // Decode undefined as Amf0Undefined instead of none (the test server records it).
    void setKeepUndefined(bool keep) { m_keepUndefined = keep; }

    void start();                        // client: sends C0 C1
    void receive(const QByteArray &bytes);
    bool handshakeDone() const { return m_handshake.done(); }
    bool failed() const { return m_failed; }

    // Broken messages of one session that are logged (one more line says that the
    // rest are only counted).
    static constexpr int maxDroppedLogged = PeerLog::defaultLimit;
    static constexpr qsizetype readPiece = 16 * 1024;
    // The longest payload a message header can announce (24-bit length).
    static constexpr qsizetype maxOutgoingLength = 0xFFFFFF;

    // False, with nothing sent, when the message is longer than maxOutgoingLength (it
    // is logged) or the session cannot send (handshake not done, failed).
    bool sendCommand(const RtmpCommand &cmd, quint32 chunkStream = 3);
    bool sendMessage(const RtmpMessage &m);
    // Announces and applies our outgoing chunk size.
    void setOutgoingChunkSize(quint32 size);
    void sendWindowAckSize(quint32 size);
    void sendPeerBandwidth(quint32 size, quint8 limitType);
    void sendPing(quint32 timestamp);

    quint32 incomingChunkSize() const { return m_reader.chunkSize(); }
    quint32 outgoingChunkSize() const { return m_writer.chunkSize(); }
    quint64 bytesReceived() const { return m_received; }
    quint32 peerWindowAckSize() const { return m_peerWindow; }
    quint32 lastAckSent() const { return m_lastAck; }
    quint32 lastAckReceived() const { return m_ackReceived; }
    int pongsSent() const { return m_pongs; }

    // The rate-limited log of the lines this session's peer can cause; the owner of
    // the session writes its own such lines there too.
    PeerLog &peerLog() { return m_peerLog; }

private:
    // False when the session failed or was destroyed meanwhile.
    bool receivePiece(const QByteArray &piece);
    void handleMessage(const RtmpMessage &m);
    void handleUserControl(const RtmpMessage &m);
    void fatal(const QString &why);
    // Logs a message dropped as broken, through peerLog().
    void logDropped(const QString &what);
    void send(const QByteArray &bytes);

    RtmpHandshake m_handshake;
    RtmpChunkReader m_reader;
    RtmpChunkWriter m_writer;
    QByteArray m_handshakeBuffer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_failed = false;
    bool m_keepUndefined = false;
    quint64 m_received = 0;
    quint32 m_peerWindow = 0;       // the peer's Window Acknowledgement Size
    quint64 m_receivedAtAck = 0;
    quint32 m_lastAck = 0;
    quint32 m_ackReceived = 0;
    quint32 m_ownWindowSent = 0;    // what we last announced
    int m_pongs = 0;
    PeerLog m_peerLog{QStringLiteral("RTMP")};
};
