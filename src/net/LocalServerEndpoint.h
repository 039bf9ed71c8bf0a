#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class LocalServer;

// The face the offline server shows to the game connection: a table from operation
// name to handler. While the app is offline, LumpavetaNetConnection hands every call to
// the operation named by its method ("room.cardToGarbage" -> "cardToGarbage") and gives
// the handler's result to the caller's responder at once.
//
// How the offline server plugs in: LocalServer derives from LocalServerEndpoint and
// passes itself to the constructor, `LocalServer::LocalServer() : LocalServerEndpoint(this)`,
// then registers its operations with addOperation()/addVoidOperation(), or takes those of
// a table built once for every server (OperationTable, useOperations()). A derived server
// (TrancaLocalServer) inherits the base's table and may replace single entries by
// registering the same name again. The connection finds the endpoint of
// Global::localServer through of(); this layer never needs LocalServer's definition.
//
// Handlers receive the call's arguments as they came; a parameter the caller left out
// is simply missing from the list and the handler applies its default.
class LocalServerEndpoint
{
public:
    using Handler = std::function<QVariant(const QVariantList &args)>;
    using VoidHandler = std::function<void(const QVariantList &args)>;
    // A handler of a shared table (OperationTable): the server comes with each call.
    using ServerHandler = std::function<QVariant(LocalServer &server, const QVariantList &args)>;
    using ServerVoidHandler = std::function<void(LocalServer &server, const QVariantList &args)>;

    struct Outcome {
        bool found = false;        // an operation of that name exists
        bool returnsValue = false; // the operation declares a result
        QVariant value;            // its result (invalid for a void operation)
    };

    virtual ~LocalServerEndpoint();

    LocalServerEndpoint(const LocalServerEndpoint &) = delete;
    LocalServerEndpoint &operator=(const LocalServerEndpoint &) = delete;

    // Runs the operation of that exact name; found is false when there is none.
    virtual Outcome invoke(const QString &operation, const QVariantList &args);
    bool hasOperation(const QString &operation) const { return m_ops.contains(operation); }
    // Every registered operation name, sorted.
    QStringList operationNames() const;

    // The endpoint of an offline server, or nullptr.
    static LocalServerEndpoint *of(const LocalServer *server);
    // The endpoint calls are routed to right now: the one installed with
    // ScopedEndpoint (tests), else the endpoint of Global::localServer, else nullptr
    // (online).
    static LocalServerEndpoint *current();

    // Installs an endpoint in place of Global::localServer's for a scope (tests that
    // play the offline server with a small stand-in).
    class ScopedEndpoint
    {
    public:
        explicit ScopedEndpoint(LocalServerEndpoint *ep);
        ~ScopedEndpoint();
        ScopedEndpoint(const ScopedEndpoint &) = delete;
        ScopedEndpoint &operator=(const ScopedEndpoint &) = delete;
    private:
        LocalServerEndpoint *m_previous;
    };

protected:
    // self: the offline server this endpoint belongs to (nullptr for a stand-in).
    explicit LocalServerEndpoint(LocalServer *self = nullptr);

    void addOperation(const QString &name, Handler fn);
    void addVoidOperation(const QString &name, VoidHandler fn);

private:
    struct Op {
        bool returnsValue = false;
        Handler fn;             // bound to its endpoint by a capture, or
        ServerHandler onServer; // given the endpoint's server on each call
    };
    using Ops = QHash<QString, std::shared_ptr<const Op>>;

public:
    // Operations that reach their server through the handler's first argument rather
    // than a capture: built once and shared by every server of one kind (a server is
    // made for every table, its operations never change).
    class OperationTable
    {
    public:
        void add(const QString &name, ServerHandler fn);
        void addVoid(const QString &name, ServerVoidHandler fn);

    private:
        friend class LocalServerEndpoint;
        Ops m_ops;
    };

protected:
    // Takes the shared table's operations as this endpoint's (no copy until an entry is
    // added or replaced here). Only for an endpoint that belongs to a server.
    void useOperations(const OperationTable &table);

private:
    // Shared, so a call holds on to its handler without copying it.
    Ops m_ops;
    LocalServer *m_self = nullptr;
};
