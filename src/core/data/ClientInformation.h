/*
 * Holds a client's environment as plain texts. The table returned by fields() drives both
 * directions: the constructor fills the members through it, and describe() reads them back for the
 * debug text.
 */
#pragma once

#include "core/data/Entity.h"

// The client environment record nested in UserAccount under "clientInformation".
// Every field defaults to the text "undefined" (ip to the empty text).
class ClientInformation : public Entity
{
public:
    explicit ClientInformation(const QVariant &data = QVariant());

    QString getOs() const { return _os; }
    void setOs(const QString &value) { _os = value; }
    QString getRuntimeVersion() const { return _runtimeVersion; }
    void setRuntimeVersion(const QString &value) { _runtimeVersion = value; }
    // Stays text even when the wire sends a number: 1920 passes through textOf() and is stored as
    // "1920", while 0 is skipped and leaves the default.
    QString getResolutionX() const { return _resolutionX; }
    void setResolutionX(const QString &value) { _resolutionX = value; }
    QString getResolutionY() const { return _resolutionY; }
    void setResolutionY(const QString &value) { _resolutionY = value; }
    QString getGameVersion() const { return _gameVersion; }
    void setGameVersion(const QString &value) { _gameVersion = value; }
    QString getIp() const { return _ip; }
    void setIp(const QString &value) { _ip = value; }
    QString getUserNavigator() const { return _userNavigator; }
    void setUserNavigator(const QString &value) { _userNavigator = value; }
    QString getUserNavigatorAgent() const { return _userNavigatorAgent; }
    void setUserNavigatorAgent(const QString &value) { _userNavigatorAgent = value; }

    QString className() const override { return QStringLiteral("ClientInformation"); }
    static const EntityFields<ClientInformation> &fields();

protected:
    // Entity::toString() calls this and adds the class name; the pairs come in the order the
    // getters were registered.
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    // Only the fill protects this default; a direct setOs() call stores whatever it is given, a
    // null text included.
    QString _os = QStringLiteral("undefined");
    QString _runtimeVersion = QStringLiteral("undefined");
    QString _resolutionX = QStringLiteral("undefined");
    QString _resolutionY = QStringLiteral("undefined");
    QString _gameVersion = QStringLiteral("undefined");
    QString _ip = QStringLiteral("");
    QString _userNavigator = QStringLiteral("undefined");
    QString _userNavigatorAgent = QStringLiteral("undefined");
};
