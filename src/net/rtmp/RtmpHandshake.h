#pragma once

#include <QByteArray>
#include <QString>

// The plain RTMP handshake (version 3, no digest): the client sends C0 C1 and, after
// S0 S1 S2, C2 (its echo of S1); the server answers C0 C1 with S0 S1 S2 (S2 the echo
// of C1) and waits for C2.
class RtmpHandshake
{
public:
    enum class Role { Client, Server };
    static constexpr int signatureSize = 1536;

    explicit RtmpHandshake(Role role);

    // What the client sends first (C0 C1); nothing for a server.
    QByteArray start();
    // Takes bytes from the front of `in` as far as the handshake needs them and
    // appends the answer to `out`. False on a bad peer (error()).
    bool feed(QByteArray &in, QByteArray &out);
    bool done() const { return m_stage == Stage::Done; }
    QString error() const { return m_error; }

private:
    enum class Stage { Initial, AwaitS0S1S2, AwaitC0C1, AwaitC2, Done, Failed };
    static QByteArray makeSignature();
    Role m_role;
    Stage m_stage = Stage::Initial;
    QByteArray m_own; // our C1 / S1
    QString m_error;
};
