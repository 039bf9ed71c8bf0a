#pragma once

#include <QObject>
#include <functional>

class RpcTransport;

// Makes the real-time transport of a new game or chat connection: the app's own (RTMP
// with AMF0 objects) unless a factory was installed in its place (tests).
class RpcTransportFactory
{
public:
    RpcTransportFactory() = delete;

    using Factory = std::function<RpcTransport *(QObject *parent)>;
    // Installs the factory of new transports (an empty one brings back the app's own);
    // returns the previous one.
    static Factory setFactory(Factory f);
    static RpcTransport *create(QObject *parent);
    // The app's own transport.
    static RpcTransport *createDefault(QObject *parent);
};
