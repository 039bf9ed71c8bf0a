/*
 * Passes a table screen's wishes on to the offline server: robot and timer requests go by name
 * through the current endpoint's call table, while starting and leaving act on the LocalServer
 * instance itself. A request that finds no endpoint, or one without that operation, is printed and
 * dropped, so the caller gets no sign of it.
 */
#include "game/OfflineServerAccess.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "net/LocalServerEndpoint.h"
#include "offline/LocalServer.h"

#include <QVariantList>

namespace {
OfflineServerAccess g_default;
OfflineServerAccess *g_current = nullptr;

void invoke(const QString &operation, const QVariantList &args)
{
    LocalServerEndpoint *ep = LocalServerEndpoint::current();
    if (!ep || !ep->hasOperation(operation)) {
        Debug::print(QStringLiteral("offline server: no operation ") + operation);
        return;
    }
    ep->invoke(operation, args);
}
} // namespace

bool OfflineServerAccess::isOffline() const
{
    return Global::localServer != nullptr;
}

void OfflineServerAccess::addRobot()
{
    invoke(QStringLiteral("addRobot"), {QVariant(), QVariant(), false});
}

void OfflineServerAccess::killAllTimers()
{
    invoke(QStringLiteral("killAllTimers"), {});
}

void OfflineServerAccess::startOffline()
{
    LocalServer::getInstance();
}

void OfflineServerAccess::leaveTable(bool keepOffline)
{
    if (!Global::localServer)
        return;
    // Must come before the instance is replaced or cleared, because the request goes to whichever
    // endpoint is current at that moment.
    killAllTimers();
    // A fresh server for the next table, or none when the app goes back online.
    if (keepOffline)
        LocalServer::getInstance();
    else
        LocalServer::clearInstance();
}

OfflineServerAccess *OfflineServerAccess::instance()
{
    return g_current ? g_current : &g_default;
}

void OfflineServerAccess::setInstance(OfflineServerAccess *a)
{
    // Only the pointer is kept, so the object must stay alive until another one or nullptr is set.
    g_current = a;
}
