#include "offline/robots/CanastaBaseRobot.h"

#include "offline/LocalServer.h"

CanastaBaseRobot::CanastaBaseRobot(const QString &name, LocalServer *server) : _name(name), _server(server) {}

CanastaBaseRobot::~CanastaBaseRobot() = default;

void CanastaBaseRobot::turnStart(bool simulation)
{
    if (simulation || !_server)
        return;
    _server->simulateServerSort(1, QString(), false, _name);
    if (_myCards && !_myCards->isEmpty())
        _server->cardToGarbage(_myCards->first()->getAsString(), false, _name);
}
