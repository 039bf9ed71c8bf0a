/*
 * Runs either side of the handshake as a small state machine over an input buffer that the caller
 * owns. A client calls start() first and then feed() until the server's three parts are in; a
 * server can be fed from the beginning. feed() removes only complete parts, so the caller keeps
 * appending to the same buffer, and bytes that follow the handshake stay there for the next
 * protocol layer.
 */
#include "net/rtmp/RtmpHandshake.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>

RtmpHandshake::RtmpHandshake(Role role)
    : m_role(role)
{
    if (m_role == Role::Server)
        m_stage = Stage::AwaitC0C1;
}

QByteArray RtmpHandshake::makeSignature()
{
    QByteArray sig(signatureSize, '\0');
    qToBigEndian(quint32(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFF), sig.data());
    // bytes 4..7 stay zero: the plain handshake without digest
    auto *words = reinterpret_cast<quint32 *>(sig.data() + 8);
    // Bytes 8 to 1535 are random: (1536 - 8) / 4 = 382 words fill them exactly.
    QRandomGenerator::global()->fillRange(words, (signatureSize - 8) / 4);
    return sig;
}

QByteArray RtmpHandshake::start()
{
    if (m_role != Role::Client || m_stage != Stage::Initial)
        return {};
    m_own = makeSignature();
    m_stage = Stage::AwaitS0S1S2;
    return QByteArray(1, '\x03') + m_own;
}

bool RtmpHandshake::feed(QByteArray &in, QByteArray &out)
{
    switch (m_stage) {
    case Stage::AwaitS0S1S2: {
        if (in.isEmpty())
            return true;
        // The version byte is checked as soon as it arrives, so a wrong peer fails without waiting
        // for the full block.
        if (in[0] != '\x03') {
            m_stage = Stage::Failed;
            m_error = QStringLiteral("server speaks RTMP version %1, not 3").arg(quint8(in[0]));
            return false;
        }
        if (in.size() < 1 + 2 * signatureSize)
            return true;
        const QByteArray s1 = in.mid(1, signatureSize);
        in.remove(0, 1 + 2 * signatureSize);
        out.append(s1); // C2
        m_stage = Stage::Done;
        return true;
    }
    case Stage::AwaitC0C1: {
        if (in.isEmpty())
            return true;
        if (in[0] != '\x03') {
            m_stage = Stage::Failed;
            m_error = QStringLiteral("client speaks RTMP version %1, not 3").arg(quint8(in[0]));
            return false;
        }
        if (in.size() < 1 + signatureSize)
            return true;
        const QByteArray c1 = in.mid(1, signatureSize);
        in.remove(0, 1 + signatureSize);
        m_own = makeSignature();
        out.append('\x03');
        out.append(m_own); // S1
        out.append(c1);    // S2
        m_stage = Stage::AwaitC2;
        // C2 may already be in the buffer behind C1, so it is looked for now and not on the next
        // feed().
        [[fallthrough]];
    }
    case Stage::AwaitC2:
        if (in.size() < signatureSize)
            return true;
        in.remove(0, signatureSize);
        m_stage = Stage::Done;
        return true;
    case Stage::Failed:
        return false;
    default:
        return true;
    }
}
