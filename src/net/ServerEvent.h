/*
 * Pairs the name of a connection outcome with a reply that may be null. Receivers tell events
 * apart by comparing type() with the constants, which keep application and room outcomes separate.
 * There are no setters, and copies of an event share one reply object.
 */
#pragma once

#include <QSharedPointer>
#include <QString>

// Declaring the name is enough here, since this header only stores and hands on the shared
// pointer; code that looks into the reply needs the full type.
class ServerResponseObject;

// An event of a game connection as the facade dispatches it: a type name and an
// optional reply record (the facade itself never attaches one).
class ServerEvent
{
public:
    // The text ends in "Connect" although the constant says CONNECTED, and ROOM_CONNECTED does the
    // same, so compare with the constants and not with retyped text.
    static inline const QString APPLICATION_CONNECTED = QStringLiteral("applicationConnect");
    static inline const QString APPLICATION_REJECTED = QStringLiteral("applicationRejected");
    static inline const QString APPLICATION_FAILED = QStringLiteral("applicationFailed");
    static inline const QString APPLICATION_CLOSED = QStringLiteral("applicationClosed");
    static inline const QString APPLICATION_INVALID_APP = QStringLiteral("applicationInvalidApp");
    static inline const QString APPLICATION_NETWORK_CHANGE = QStringLiteral("applicationNetworkChange");
    static inline const QString ROOM_CONNECTED = QStringLiteral("roomConnect");
    static inline const QString ROOM_REJECTED = QStringLiteral("roomRejected");
    static inline const QString ROOM_FAILED = QStringLiteral("roomFailed");
    static inline const QString ROOM_CLOSED = QStringLiteral("roomClosed");
    static inline const QString ROOM_INVALID_APP = QStringLiteral("roomInvalidApp");
    static inline const QString ROOM_NETWORK_CHANGE = QStringLiteral("roomNetworkChange");

    ServerEvent() = default;
    explicit ServerEvent(QString type, QSharedPointer<ServerResponseObject> response = {})
        : m_type(std::move(type)), m_response(std::move(response)) {}

    const QString &type() const { return m_type; }
    QSharedPointer<ServerResponseObject> getResponse() const { return m_response; }

private:
    QString m_type;
    QSharedPointer<ServerResponseObject> m_response;
};
