/*
 * Gives each connection status the dotted name under which it appears in the log.
 */
#include "net/RpcTransport.h"

#include "net/NetLog.h"

QString netStatusName(NetStatus s)
{
    // Without a default label, compilers can warn when a new NetStatus value has no case here.
    // Other, or a value outside the enum, ends at the general name below.
    switch (s) {
    case NetStatus::ConnectSuccess: return QStringLiteral("NetConnection.Connect.Success");
    case NetStatus::Rejected: return QStringLiteral("NetConnection.Connect.Rejected");
    case NetStatus::Closed: return QStringLiteral("NetConnection.Connect.Closed");
    case NetStatus::Failed: return QStringLiteral("NetConnection.Connect.Failed");
    case NetStatus::InvalidApp: return QStringLiteral("NetConnection.Connect.InvalidApp");
    case NetStatus::NetworkChange: return QStringLiteral("NetConnection.Connect.NetworkChange");
    case NetStatus::AppShutdown: return QStringLiteral("NetConnection.Connect.AppShutdown");
    case NetStatus::Other: break;
    }
    return QStringLiteral("NetConnection.Other");
}
