/*
 * Tells each registered facade that its table is dying.
 */
#include "net/ServerClient.h"

#include "net/Server.h"

ServerClient::~ServerClient()
{
    // Emptied first, so changes to m_servers cannot disturb the loop.
    const QList<Server *> servers = std::exchange(m_servers, {});
    for (Server *server : servers)
        server->tableDestroyed(this);
}
