#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// Status of a real-time connection, told apart by role.
enum class NetStatus {
    ConnectSuccess,
    Rejected,
    Closed,
    Failed,
    InvalidApp,
    NetworkChange,
    AppShutdown,
    Other,
};

QString netStatusName(NetStatus s);

// The real-time RPC link under a game or chat connection: connect with arguments, calls
// with or without a reply handler, calls of the server on the client, status by role.
// RtmpRpcTransport is the one the app uses; RpcTransportFactory makes them, and tests
// may put their own in its place.
class RpcTransport : public QObject
{
    Q_OBJECT
public:
    // All values of a reply, in order (the command object left out).
    using ResultFn = std::function<void(const QVariantList &values)>;
    // The error answer of the server (its information record).
    using ErrorFn = std::function<void(const QVariant &info)>;
    // A call of the server on the client: method name and arguments; false when the
    // client offers no operation of that name.
    using ClientCallFn = std::function<bool(const QString &name, const QVariantList &args)>;

    explicit RpcTransport(QObject *parent = nullptr) : QObject(parent) {}
    ~RpcTransport() override = default;

    virtual void connectTo(const QString &url, const QVariantList &args) = 0;
    // A call that expects a reply: onResult or onError runs once, later.
    virtual void callWithReply(const QString &command, ResultFn onResult, ErrorFn onError, const QVariantList &args) = 0;
    // A call sent without a reply handler (the server sends no answer).
    virtual void callNoReply(const QString &command, const QVariantList &args) = 0;
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    virtual QString uri() const = 0;

    void setClient(ClientCallFn fn) { m_client = std::move(fn); }

signals:
    void status(NetStatus role, const QVariantMap &info);

protected:
    bool deliverClientCall(const QString &name, const QVariantList &args)
    {
        return m_client ? m_client(name, args) : false;
    }

private:
    ClientCallFn m_client;
};
