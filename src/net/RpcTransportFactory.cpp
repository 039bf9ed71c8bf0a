/*
 * Decides which transport a new connection gets: the installed factory's when there is one,
 * otherwise the RTMP one.
 */
#include "net/RpcTransportFactory.h"

#include "net/RtmpRpcTransport.h"

namespace {
RpcTransportFactory::Factory &factory()
{
    static RpcTransportFactory::Factory f;
    return f;
}
} // namespace

// Keep the returned factory and pass it back in later to undo a temporary replacement.
RpcTransportFactory::Factory RpcTransportFactory::setFactory(Factory f)
{
    Factory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

RpcTransport *RpcTransportFactory::create(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return createDefault(parent);
}

RpcTransport *RpcTransportFactory::createDefault(QObject *parent)
{
    return new RtmpRpcTransport(parent);
}
