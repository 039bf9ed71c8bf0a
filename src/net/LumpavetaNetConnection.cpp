/*
 * Carries the game's calls either to the offline server's endpoint in the same process or over an
 * RPC transport. connect() and call() ask for the current endpoint each time and use the transport
 * only when there is none. Offline results reach the responder before call() returns, while online
 * ones arrive later through callbacks. Methods registered for tracking also get two timers per
 * online call. All timers are owned by the connection, so closing it, destroying it or losing the
 * link cancels them together.
 */
#include "net/LumpavetaNetConnection.h"

#include "core/Global.h"
#include "net/GameServerOperations.h"
#include "net/LocalServerEndpoint.h"
#include "net/NetLog.h"
#include "net/RpcTransportFactory.h"

namespace {
LocalServerEndpoint *offlineServer()
{
    LocalServerEndpoint *ep = LocalServerEndpoint::current();
    // An offline server that shows no endpoint cannot be reached: that is a fault of
    // the code that built it, not of the connection.
    Q_ASSERT_X(ep || !Global::localServer, "LumpavetaNetConnection", "offline server without endpoint");
    return ep;
}

bool endsConnection(NetStatus role)
{
    return role == NetStatus::Closed || role == NetStatus::Failed || role == NetStatus::Rejected
        || role == NetStatus::InvalidApp;
}
} // namespace

LumpavetaNetConnection::LumpavetaNetConnection(QObject *parent) : QObject(parent) {}

LumpavetaNetConnection::~LumpavetaNetConnection()
{
    // Timer callbacks capture this, so none may outlive the object.
    Scheduler::instance()->cancelAll(this);
    if (m_transport) {
        m_transport->setClient({});
        m_transport->disconnect(this);
        // The transport may be in the middle of one of its own handlers.
        m_transport->deleteLater();
    }
}

void LumpavetaNetConnection::setClient(RpcTransport::ClientCallFn fn)
{
    m_client = std::move(fn);
}

RpcTransport *LumpavetaNetConnection::transport()
{
    // Made on the first online connect and kept for later ones, so the handlers below are hooked
    // up once per transport.
    if (!m_transport) {
        m_transport = RpcTransportFactory::create(this);
        if (m_transport) {
            QPointer<LumpavetaNetConnection> self(this);
            m_transport->setClient([self](const QString &name, const QVariantList &args) {
                // m_client is looked up at each incoming call, so setClient() also takes effect
                // after the transport exists. Without a client the call is reported as not
                // handled.
                return self && self->m_client ? self->m_client(name, args) : false;
            });
            QObject::connect(m_transport, &RpcTransport::status, this, [this](NetStatus role, const QVariantMap &info) {
                // A link that has ended answers nothing more: the reply timers of its
                // calls end with it, whoever closed it. A failure status the server
                // sends on a link it keeps open ends nothing: its calls are still timed.
                if (endsConnection(role) && !(m_transport && m_transport->isConnected()))
                    Scheduler::instance()->cancelAll(this);
                // Emitted after the cancel, so timers a slot starts in answer, for instance by
                // connecting again, are kept.
                emit status(role, info);
            });
        }
    }
    return m_transport;
}

QString LumpavetaNetConnection::operationName(const QString &command)
{
    // The second of the dot-separated parts ("room.cardToGarbage" -> "cardToGarbage").
    const qsizetype first = command.indexOf(QLatin1Char('.'));
    if (first < 0)
        return command;
    // "room.cardToGarbage" has its first dot at 4 and no second, so mid(5, -1) takes the rest.
    // "a.b.c" has dots at 1 and 3, so mid(2, 1) gives "b".
    const qsizetype second = command.indexOf(QLatin1Char('.'), first + 1);
    return command.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

void LumpavetaNetConnection::connect(const QString &address, const QVariantList &args)
{
    Q_ASSERT(args.size() <= MAX_CONNECT_ARGUMENTS);
    m_uri = address;
    // Lets a connection that was closed be used again.
    m_closed = false;
    if (LocalServerEndpoint *ep = offlineServer()) {
        // Scheduled before the connect operation runs, so if that operation closes this
        // connection, close() cancels the success as well.
        Scheduler::after(this, OFFLINE_CONNECT_DELAY_MS, [this] {
            // The same information record as a runtime connection's success.
            emit status(NetStatus::ConnectSuccess, {{QStringLiteral("code"), netStatusName(NetStatus::ConnectSuccess)},
                                                    {QStringLiteral("level"), QStringLiteral("status")}});
        });
        if (ep->hasOperation(GameServerOperations::CONNECT))
            ep->invoke(GameServerOperations::CONNECT, args);
        return;
    }
    if (RpcTransport *t = transport()) {
        t->connectTo(address, args);
        return;
    }
    NetLog::print(QStringLiteral("NetConnectionLumpaveta.connect - no transport for ") + address);
    // The failure is reported through a timer like the offline success, so close() can still
    // cancel it.
    Scheduler::after(this, 0, [this] { emit status(NetStatus::Failed, {}); });
}

void LumpavetaNetConnection::call(const QString &command, std::optional<ServerResponder> responder, const QVariantList &args)
{
    Q_ASSERT(args.size() <= MAX_CALL_ARGUMENTS);
    NetLog::print(QStringLiteral("NetConnectionLumpaveta.call - command = ") + command
                  + QStringLiteral(", arguments = ") + NetLog::describeList(args));

    if (LocalServerEndpoint *ep = offlineServer()) {
        const QString name = operationName(command);
        // An unknown operation is logged and dropped; the responder hears nothing.
        if (!ep->hasOperation(name)) {
            NetLog::print(QStringLiteral("NetConnectionLumpaveta.call, METODO NÃO ENCONTRADO = ") + name);
            return;
        }
        // The operation may call back into the facade, which may close and drop this
        // connection; nothing of this object is touched after it returns.
        const LocalServerEndpoint::Outcome out = ep->invoke(name, args);
        if (out.returnsValue && responder && responder->hasResult())
            responder->callResult(out.value);
        return;
    }
    callOnline(command, std::move(responder), args);
}

void LumpavetaNetConnection::callOnline(const QString &command, std::optional<ServerResponder> responder, const QVariantList &args)
{
    // Reads the member instead of calling transport(), so a call never creates a link; only
    // connect() does.
    RpcTransport *t = m_transport;
    if (!t || m_closed) {
        NetLog::print(QStringLiteral("NetConnectionLumpaveta.call - not connected, dropped: ") + command);
        return;
    }
    // Looked up by the full command, prefix included; an unregistered one gives a null entry and
    // goes out untimed.
    if (auto entry = m_trackMethods.value(command)) {
        // The link would drop the call unsent; timing a call that never left would
        // report a slow server that was never asked.
        if (!t->isConnected()) {
            NetLog::print(QStringLiteral("NetConnectionLumpaveta.call - not connected, dropped: ") + command);
            return;
        }
        trackedCall(command, entry, std::move(responder), args);
        return;
    }
    if (!responder) {
        t->callNoReply(command, args);
        return;
    }
    const ServerResponder r = *responder;
    // The responder is copied into both callbacks because the answer comes after this method has
    // returned. A reply without values becomes an invalid QVariant.
    t->callWithReply(
        command,
        [r](const QVariantList &values) { r.callResult(values.isEmpty() ? QVariant() : values.first()); },
        [r](const QVariant &info) { r.callStatus(info); }, args);
}

void LumpavetaNetConnection::trackedCall(const QString &command, const std::shared_ptr<TrackEntry> &entry,
                                         std::optional<ServerResponder> responder, const QVariantList &args)
{
    QPointer<LumpavetaNetConnection> self(this);
    // Shared by the two timers and the reply, since the ids are known only once the timers are
    // started. Zero means that timer is no longer pending.
    auto timers = std::make_shared<std::pair<Scheduler::TimerId, Scheduler::TimerId>>(0, 0);

    timers->first = Scheduler::after(this, qint64(entry->timeToFail), [this, entry, timers] {
        timers->first = 0;
        // The count sits in the shared entry and adds up over calls of the method. With
        // maxFailTimes 3 and a count starting at 0, the first two late replies are only logged;
        // the third and later ones emit the event.
        ++entry->currentFailTimes;
        NetLog::print(QStringLiteral("Connection verifier [%1] - fail timeout: %2/%3")
                          .arg(entry->method).arg(entry->currentFailTimes).arg(entry->maxFailTimes));
        if (entry->currentFailTimes >= entry->maxFailTimes)
            emit trackingEvent(EVENT_METHOD_TIMEOUT);
    });
    // Independent of the fail count: one call that stays unanswered this long is enough to emit
    // the event.
    timers->second = Scheduler::after(this, qint64(entry->timeLimit), [this, entry, timers] {
        timers->second = 0;
        NetLog::print(QStringLiteral("Connection verifier [%1] - limit timeout.").arg(entry->method));
        emit trackingEvent(EVENT_METHOD_TIMEOUT_LIMIT);
    });

    // An empty responder stands in when the caller gave none, as a tracked call still needs the
    // reply to stop its timers.
    const ServerResponder caller = responder.value_or(ServerResponder());
    const QString method = entry->method;
    m_transport->callWithReply(
        command,
        [self, timers, caller, method](const QVariantList &values) {
            NetLog::print(QStringLiteral("Connection verifier [%1] - success.").arg(method));
            // When the connection is gone, its destructor has already cancelled both timers.
            if (self) {
                Scheduler::stop(timers->first);
                Scheduler::stop(timers->second);
            }
            timers->first = timers->second = 0;
            // The responder gets the whole list here, while an untracked call passes on the first
            // value alone: a reply of [7] arrives as a list holding 7, not as 7.
            if (caller.hasResult())
                caller.callResult(QVariant(values));
        },
        [caller](const QVariant &info) { caller.callStatus(info); }, args);
}

void LumpavetaNetConnection::close()
{
    if (m_closed)
        return;
    NetLog::print(QStringLiteral("NetConnectionLumpaveta.close, this") + toString());
    // Set before the transport closes, so a slot reacting to that already sees connected() as
    // false and a nested close() returns at once.
    m_closed = true;
    // Timers of this connection (the offline connect, the reply tracking) end with it.
    Scheduler::instance()->cancelAll(this);
    if (m_transport)
        m_transport->close();
}

bool LumpavetaNetConnection::connected() const
{
    // Speaks of the transport only: a connection that has only ever connected offline has none and
    // gives false, even after its ConnectSuccess.
    return m_transport && !m_closed && m_transport->isConnected();
}

QString LumpavetaNetConnection::toString() const
{
    return QStringLiteral(" [LumpavetaNetConnection uri=%1 connected=%2]")
        .arg(m_uri, connected() ? QStringLiteral("true") : QStringLiteral("false"));
}

void LumpavetaNetConnection::registerMethodTrack(const QString &method, double timeToFail, int maxFailTimes, double timeLimit)
{
    // Registering a method again swaps in a fresh entry; calls already under way keep counting on
    // the old one they captured.
    auto e = std::make_shared<TrackEntry>();
    e->method = method;
    e->timeToFail = timeToFail;
    e->maxFailTimes = maxFailTimes;
    e->timeLimit = timeLimit;
    m_trackMethods.insert(method, e);
}

const LumpavetaNetConnection::TrackEntry *LumpavetaNetConnection::trackEntry(const QString &method) const
{
    auto e = m_trackMethods.value(method);
    // The table keeps ownership: the pointer is borrowed, should not be kept past a new
    // registration of the method, and is null for an untracked one.
    return e.get();
}
