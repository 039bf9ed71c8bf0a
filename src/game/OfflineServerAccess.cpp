#include "game/OfflineServerAccess.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "net/LocalServerEndpoint.h"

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
    Debug::print(QStringLiteral("offline server: none can be made in this build"));
}

void OfflineServerAccess::leaveTable(bool keepOffline)
{
    if (!Global::localServer)
        return;
    killAllTimers();
    if (!keepOffline)
        Global::localServer = nullptr;
}

OfflineServerAccess *OfflineServerAccess::instance()
{
    return g_current ? g_current : &g_default;
}

void OfflineServerAccess::setInstance(OfflineServerAccess *a)
{
    g_current = a;
}
