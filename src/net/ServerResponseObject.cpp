/*
 * Turns a loosely typed reply into fixed fields, taking each one only when its wire type fits, and
 * lists those fields as pairs of name and text.
 */
#include "net/ServerResponseObject.h"

#include "net/WireCheck.h"

ServerResponseObject::ServerResponseObject(const QVariant &reply) : _object(reply)
{
    // A reply that is no record leaves the defaults: code 0 (SUCCESS), an empty text and user
    // status 1.
    if (!WireCheck::isRecord(reply))
        return;
    const QVariantMap m = reply.toMap();
    const QVariant code = m.value(QStringLiteral("responseCode"));
    // A missing key gives an invalid QVariant, which fails this check just as a wrong type does.
    if (WireCheck::isNumber(code))
        _responseCode = Entity::int32Of(code);
    const QVariant msg = m.value(QStringLiteral("errorMsg"));
    if (WireCheck::isText(msg))
        _errorMsg = msg.toString();
    const QVariant status = m.value(QStringLiteral("userStatus"));
    if (WireCheck::isNumber(status))
        _userStatus = Entity::int32Of(status);
}

QList<QPair<QString, QString>> ServerResponseObject::describe() const
{
    return {{QStringLiteral("responseCode"), Entity::describeValue(_responseCode)},
            {QStringLiteral("errorMsg"), Entity::describeValue(_errorMsg)},
            {QStringLiteral("userStatus"), Entity::describeValue(_userStatus)}};
}
