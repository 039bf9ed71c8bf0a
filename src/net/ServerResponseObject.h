#pragma once

#include "core/data/Entity.h"

// A generic reply record of the game server: a code, an error text and a user status,
// with the raw reply kept as `object`.
class ServerResponseObject : public Entity
{
public:
    static constexpr qint32 SUCCESS = 0;
    static constexpr qint32 ERROR = 1;

    // Built from a reply: keeps it as `object` and copies "responseCode", "errorMsg" and
    // "userStatus" from it where they hold a number / a text.
    explicit ServerResponseObject(const QVariant &reply = QVariant());

    qint32 getResponseCode() const { return _responseCode; }
    void setResponseCode(qint32 value) { _responseCode = value; }
    QString getErrorMsg() const { return _errorMsg; }
    void setErrorMsg(const QString &value) { _errorMsg = value; }
    qint32 getUserStatus() const { return _userStatus; }
    void setUserStatus(qint32 value) { _userStatus = value; }
    QVariant getObject() const { return _object; }

    QString className() const override { return QStringLiteral("ServerResponseObject"); }

protected:
    QList<QPair<QString, QString>> describe() const override;

private:
    qint32 _responseCode = 0;
    QString _errorMsg = QStringLiteral("");
    qint32 _userStatus = 1;
    QVariant _object;
};
