/*
 * Declares the RTMP implementation of RpcTransport, a thin layer that forwards to one
 * RtmpConnection it owns as a child object.
 */
#pragma once

#include <QPointer>

#include "net/RpcTransport.h"
#include "net/rtmp/RtmpConnection.h"

// The app's real-time transport: an RTMP client connection with AMF0 objects.
class RtmpRpcTransport : public RpcTransport
{
    Q_OBJECT
public:
    explicit RtmpRpcTransport(QObject *parent = nullptr);
    ~RtmpRpcTransport() override;

    void connectTo(const QString &url, const QVariantList &args) override;
    void callWithReply(const QString &command, ResultFn onResult, ErrorFn onError, const QVariantList &args) override;
    void callNoReply(const QString &command, const QVariantList &args) override;
    void close() override;
    bool isConnected() const override;
    QString uri() const override;

    // Translates the RTMP layer's own role into the NetStatus that users of the interface see.
    static NetStatus roleOf(RtmpConnection::Role role);

private:
    // Becomes null by itself if the connection object is deleted, which is why the methods test it
    // before use.
    QPointer<RtmpConnection> m_rtmp;
};
