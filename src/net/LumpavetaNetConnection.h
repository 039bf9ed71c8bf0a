#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "core/Scheduler.h"
#include "net/RpcTransport.h"
#include "net/ServerResponder.h"

// The connection of both game-server connections (lobby and room).
//
// connect() and call() look at the offline server each time they run: while one is set
// nothing goes to the network; connect() reports success 300 ms later and call() runs
// the offline server's operation named by the method ("room.cardToGarbage" ->
// "cardToGarbage") and hands its result to the responder before it returns. Online both
// go to the real-time transport, and the replies of tracked methods are timed: slow or
// missing replies are reported as METHOD_TIMEOUT / METHOD_TIMEOUT_LIMIT. Those timers
// belong to the connection: they stop when it is closed and when its link ends (closed,
// failed, rejected), since no reply can come any more; a failure status on a link that
// stays open stops none.
//
// A connection may be closed while one of its own handlers runs (a status handler, a
// call served offline): owners drop it with deleteLater(), never delete it directly.
class LumpavetaNetConnection : public QObject
{
    Q_OBJECT
public:
    static inline const QString EVENT_METHOD_TIMEOUT = QStringLiteral("METHOD_TIMEOUT");
    static inline const QString EVENT_METHOD_TIMEOUT_LIMIT = QStringLiteral("METHOD_TIMEOUT_LIMIT");
    static constexpr qint64 OFFLINE_CONNECT_DELAY_MS = 300;
    static constexpr int MAX_CONNECT_ARGUMENTS = 10;
    static constexpr int MAX_CALL_ARGUMENTS = 20;

    struct TrackEntry {
        QString method;
        double timeToFail = 0;
        int maxFailTimes = 0;
        int currentFailTimes = 0;
        double timeLimit = 0;
    };

    explicit LumpavetaNetConnection(QObject *parent = nullptr);
    ~LumpavetaNetConnection() override;

    // Receiver of the server's calls on this connection (online only; the offline server
    // calls the facade directly).
    void setClient(RpcTransport::ClientCallFn fn);

    void connect(const QString &address, const QVariantList &args = {});
    // responder: std::nullopt sends the call without a reply handler.
    void call(const QString &command, std::optional<ServerResponder> responder, const QVariantList &args = {});
    void close();

    // True while the runtime connection is open (never after an offline connect).
    bool connected() const;
    bool isClosed() const { return m_closed; }
    QString uri() const { return m_uri; }
    QString toString() const;

    void registerMethodTrack(const QString &method, double timeToFail, int maxFailTimes, double timeLimit);
    // The tracking entry of method, or nullptr.
    const TrackEntry *trackEntry(const QString &method) const;

    // The operation name an offline call of command goes to: the text between the first
    // and the second ".", or the whole command when it holds no ".".
    static QString operationName(const QString &command);

signals:
    // A status of this connection (the offline connect's success included).
    void status(NetStatus role, const QVariantMap &info);
    // METHOD_TIMEOUT or METHOD_TIMEOUT_LIMIT.
    void trackingEvent(const QString &type);

private:
    void callOnline(const QString &command, std::optional<ServerResponder> responder, const QVariantList &args);
    void trackedCall(const QString &command, const std::shared_ptr<TrackEntry> &entry,
                     std::optional<ServerResponder> responder, const QVariantList &args);
    RpcTransport *transport();

    QPointer<RpcTransport> m_transport;
    RpcTransport::ClientCallFn m_client;
    QHash<QString, std::shared_ptr<TrackEntry>> m_trackMethods;
    QString m_uri;
    bool m_closed = false;
};
