/*
 * Keeps the handlers of an offline server by operation name and finds the endpoint that belongs to
 * a given server. Construction with a server enters the endpoint in a process-wide registry and
 * destruction takes it out, which is what of() and current() search. Value and void handlers,
 * bound to an endpoint or taking the server as an argument, are all stored as one Op form that
 * invoke() runs.
 */
#include "net/LocalServerEndpoint.h"

#include "core/Global.h"

namespace {
// A function-local static is built on first use, so an endpoint made during static initialisation
// still finds a working table.
QHash<const LocalServer *, LocalServerEndpoint *> &registry()
{
    static QHash<const LocalServer *, LocalServerEndpoint *> r;
    return r;
}
LocalServerEndpoint *g_override = nullptr;
} // namespace

LocalServerEndpoint::LocalServerEndpoint(LocalServer *self) : m_self(self)
{
    if (m_self)
        registry().insert(m_self, this);
}

LocalServerEndpoint::~LocalServerEndpoint()
{
    // Removes the entry only while it still points here; a later endpoint for the same server may
    // have replaced it.
    if (m_self && registry().value(m_self) == this)
        registry().remove(m_self);
    if (g_override == this)
        g_override = nullptr;
}

LocalServerEndpoint::Outcome LocalServerEndpoint::invoke(const QString &operation, const QVariantList &args)
{
    Outcome out;
    auto it = m_ops.constFind(operation);
    if (it == m_ops.constEnd())
        return out;
    // Hold on to the handler: the operation may replace table entries while it runs.
    const std::shared_ptr<const Op> op = it.value();
    // A shared-table handler needs a server to work on. Without one the outcome stays not found,
    // although hasOperation() says true for the name.
    if (op->onServer && !m_self)
        return out;
    out.found = true;
    out.returnsValue = op->returnsValue;
    QVariant v = op->onServer ? op->onServer(*m_self, args) : op->fn(args);
    if (op->returnsValue)
        out.value = std::move(v);
    return out;
}

LocalServerEndpoint *LocalServerEndpoint::of(const LocalServer *server)
{
    return server ? registry().value(server, nullptr) : nullptr;
}

LocalServerEndpoint *LocalServerEndpoint::current()
{
    if (g_override)
        return g_override;
    return of(Global::localServer);
}

// Scopes nest: each remembers the override it replaced and puts it back at its end. A null
// endpoint makes current() fall back to the global server.
LocalServerEndpoint::ScopedEndpoint::ScopedEndpoint(LocalServerEndpoint *ep) : m_previous(g_override)
{
    g_override = ep;
}

LocalServerEndpoint::ScopedEndpoint::~ScopedEndpoint()
{
    g_override = m_previous;
}

void LocalServerEndpoint::addOperation(const QString &name, Handler fn)
{
    m_ops.insert(name, std::make_shared<const Op>(Op{true, std::move(fn), ServerHandler()}));
}

void LocalServerEndpoint::addVoidOperation(const QString &name, VoidHandler fn)
{
    // The wrapper returns an invalid QVariant so that void handlers fit the Handler type.
    m_ops.insert(name, std::make_shared<const Op>(Op{false, [f = std::move(fn)](const QVariantList &a) {
                                                         f(a);
                                                         return QVariant();
                                                     },
                                                     ServerHandler()}));
}

QStringList LocalServerEndpoint::operationNames() const
{
    QStringList out = m_ops.keys();
    out.sort();
    return out;
}

void LocalServerEndpoint::useOperations(const OperationTable &table)
{
    // Replaces the whole table, so entries added earlier are lost; single replacements must be
    // registered after this.
    m_ops = table.m_ops;
}

void LocalServerEndpoint::OperationTable::add(const QString &name, ServerHandler fn)
{
    m_ops.insert(name, std::make_shared<const Op>(Op{true, Handler(), std::move(fn)}));
}

void LocalServerEndpoint::OperationTable::addVoid(const QString &name, ServerVoidHandler fn)
{
    m_ops.insert(name, std::make_shared<const Op>(Op{false, Handler(), [f = std::move(fn)](LocalServer &s, const QVariantList &a) {
                                                         f(s, a);
                                                         return QVariant();
                                                     }}));
}
