/*
 * Adapts an RtmpConnection to the RpcTransport interface. Calls and connects are passed down to
 * it, while its statuses and the server's calls come back up as NetStatus roles and through
 * deliverClientCall(). Requests do nothing once the RtmpConnection object is gone.
 */
#include "net/RtmpRpcTransport.h"

RtmpRpcTransport::RtmpRpcTransport(QObject *parent) : RpcTransport(parent), m_rtmp(new RtmpConnection(this))
{
    // std::nullopt tells the RTMP side that the client has no such operation; an invalid QVariant
    // means it was handled but has no result to give.
    m_rtmp->setClient([this](const QString &method, const QVariantList &args) -> std::optional<QVariant> {
        if (!deliverClientCall(method, args))
            return std::nullopt;
        return QVariant();
    });
    QObject::connect(m_rtmp, &RtmpConnection::status, this, [this](const RtmpConnection::Status &st) {
        emit status(roleOf(st.role), st.info);
    });
}

// m_rtmp is a child object, deleted by ~QObject after this part of the transport is already
// destroyed. Its handlers capture this, so they are taken off first.
RtmpRpcTransport::~RtmpRpcTransport()
{
    if (m_rtmp) {
        m_rtmp->setClient({});
        m_rtmp->disconnect(this);
    }
}

NetStatus RtmpRpcTransport::roleOf(RtmpConnection::Role role)
{
    switch (role) {
    case RtmpConnection::Role::ConnectSuccess: return NetStatus::ConnectSuccess;
    case RtmpConnection::Role::Rejected: return NetStatus::Rejected;
    case RtmpConnection::Role::Closed: return NetStatus::Closed;
    case RtmpConnection::Role::Failed: return NetStatus::Failed;
    case RtmpConnection::Role::InvalidApp: return NetStatus::InvalidApp;
    case RtmpConnection::Role::NetworkChange: return NetStatus::NetworkChange;
    case RtmpConnection::Role::AppShutdown: return NetStatus::AppShutdown;
    case RtmpConnection::Role::Other: break;
    }
    return NetStatus::Other;
}

void RtmpRpcTransport::connectTo(const QString &url, const QVariantList &args)
{
    if (m_rtmp)
        m_rtmp->connect(url, args);
}

void RtmpRpcTransport::callWithReply(const QString &command, ResultFn onResult, ErrorFn onError, const QVariantList &args)
{
    if (!m_rtmp)
        return;
    // The error handler expects one information record, so it gets the first value, or an invalid
    // QVariant when the error came without values.
    m_rtmp->call(
        command, [onResult](const QVariantList &values) { if (onResult) onResult(values); },
        [onError](const QVariantList &values) { if (onError) onError(values.value(0)); }, args);
}

void RtmpRpcTransport::callNoReply(const QString &command, const QVariantList &args)
{
    if (m_rtmp)
        m_rtmp->call(command, args);
}

void RtmpRpcTransport::close()
{
    if (m_rtmp)
        m_rtmp->close();
}

bool RtmpRpcTransport::isConnected() const
{
    return m_rtmp && m_rtmp->connected();
}

QString RtmpRpcTransport::uri() const
{
    return m_rtmp ? m_rtmp->url() : QString();
}
