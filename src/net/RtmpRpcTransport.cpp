#include "net/RpcTransport.h"

RpcTransport *RpcTransport::createDefault(QObject *)
{
    return nullptr;
}
