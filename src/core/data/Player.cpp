/*
 * Turns a player record between keyed values and typed members, and works out where that player
 * sits as seen from the local player. The constructor passes its data through the table in
 * fields(), while getAsObject() builds the outgoing map straight from the members. itsMe() and
 * getGameLocaleRotate() also read Global::player, so their results can change without this record
 * changing.
 */
#include "core/data/Player.h"

#include "core/Global.h"

#include <limits>

Player::Player(const QVariant &data)
{
    fields().fill(*this, data);
}

// The lambda runs once, on the first call, and all players share the finished table. A new field
// needs its set and get entry here and, if it is to be written, a line in both WRITTEN_KEYS() and
// getAsObject().
const EntityFields<Player> &Player::fields()
{
    static const EntityFields<Player> table = [] {
        EntityFields<Player> t;
        t.set(QStringLiteral("name"), &Player::setName);
        t.set(QStringLiteral("status"), &Player::setStatus);
        t.set(QStringLiteral("gameStatus"), &Player::setGameStatus);
        t.set(QStringLiteral("room"), &Player::setRoom);
        t.set(QStringLiteral("avatarId"), &Player::setAvatarId);
        t.set(QStringLiteral("userObj"), &Player::setUserObj);
        t.set(QStringLiteral("gameLocale"), &Player::setGameLocale);
        t.get(QStringLiteral("name"), &Player::getName);
        t.get(QStringLiteral("status"), &Player::getStatus);
        t.get(QStringLiteral("gameStatus"), &Player::getGameStatus);
        t.get(QStringLiteral("room"), &Player::getRoom);
        t.get(QStringLiteral("avatarId"), &Player::getAvatarId);
        t.get(QStringLiteral("userObj"), &Player::getUserObj);
        t.get(QStringLiteral("gameLocale"), &Player::getGameLocale);
        return t;
    }();
    return table;
}

const QStringList &Player::WRITTEN_KEYS()
{
    static const QStringList keys = {
        QStringLiteral("name"),
        QStringLiteral("status"),
        QStringLiteral("gameStatus"),
        QStringLiteral("room"),
        QStringLiteral("avatarId"),
        QStringLiteral("userObj"),
        QStringLiteral("gameLocale")};
    return keys;
}

QVariantMap Player::getAsObject() const
{
    QVariantMap o;
    o.insert(QStringLiteral("name"), plainText(_name));
    o.insert(QStringLiteral("status"), QVariant(_status));
    o.insert(QStringLiteral("gameStatus"), QVariant(_gameStatus));
    o.insert(QStringLiteral("room"), plainText(_room));
    o.insert(QStringLiteral("avatarId"), plainText(_avatarId));
    // Without an account the key stays in the map with an invalid QVariant.
    o.insert(QStringLiteral("userObj"), _userObj ? QVariant(_userObj->getAsObject()) : QVariant());
    o.insert(QStringLiteral("gameLocale"), plainText(_gameLocale));
    return o;
}

QString Player::getUserObjName() const
{
    Q_ASSERT_X(_userObj, "Player::getUserObjName", "the player has no account");
    return _userObj ? _userObj->getName() : QString();
}

bool Player::itsMe() const
{
    // Two players without accounts do not match: a missing account on either side gives false.
    if (!_userObj || !Global::player || !Global::player->getUserObj())
        return false;
    return _userObj->getName() == Global::player->getUserObj()->getName();
}

QString Player::rotateSeat(const QString &seat, const QString &localSeat)
{
    static const QStringList order = {QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O")};
    // indexOf() gives -1 for an unknown or empty seat, which qMax raises to 0, the index of "S".
    const int mine = qMax(0, int(order.indexOf(seat)));
    const int local = qMax(0, int(order.indexOf(localSeat)));
    // Adding 4 keeps the left side of % from going negative. Seat "S" seen from local seat "O" is
    // (0 - 3 + 4) % 4 = 1, so "L".
    return order.at((mine - local + 4) % 4);
}

QString Player::getGameLocaleRotate() const
{
    return rotateSeat(_gameLocale, Global::player ? Global::player->getGameLocale() : QString());
}
