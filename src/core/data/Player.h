#pragma once

#include "core/data/Entity.h"
#include "core/data/UserAccount.h"

#include <QMetaType>

// A participant at a table as the game protocol sends it, with its account.
class Player : public Entity
{
public:
    explicit Player(const QVariant &data = QVariant());

    static constexpr qint32 STATUS_PENDING = 0;
    static constexpr qint32 STATUS_PENDING_NEW_POSITION = 1;
    static constexpr qint32 STATUS_PENDING_LOBBY = 2;
    static constexpr qint32 STATUS_LOBBY = 3;
    static constexpr qint32 STATUS_ROOM = 4;
    static constexpr qint32 STATUS_JUST_ARRIVED = 5;
    static constexpr qint32 GAME_STATUS_PLAYING = 0;
    static constexpr qint32 GAME_STATUS_ACTIVE = 1;
    static constexpr qint32 GAME_STATUS_PROMOTION = 2;
    static constexpr qint32 GAME_STATUS_KICKING = 3;
    static inline const QString ROOM_LOBBY = QStringLiteral("lobby");

    // The account's user name (the player must have an account).
    QString getUserObjName() const;
    // True when this player's account name equals that of Global::player.
    bool itsMe() const;
    // The seat at which the table draws this player: the local player (Global::player)
    // always sits at "S", the partner at "N", the opponents at "L" and "O". A seat
    // other than the four, or none, counts as "S".
    QString getGameLocaleRotate() const;
    // The rotation itself, for a player at seat of a table whose local player sits at
    // localSeat.
    static QString rotateSeat(const QString &seat, const QString &localSeat);

    QString getName() const { return _name; }
    void setName(const QString &value) { _name = value; }
    qint32 getStatus() const { return _status; }
    void setStatus(qint32 value) { _status = value; }
    qint32 getGameStatus() const { return _gameStatus; }
    void setGameStatus(qint32 value) { _gameStatus = value; }
    QString getRoom() const { return _room; }
    void setRoom(const QString &value) { _room = value; }
    QString getAvatarId() const { return _avatarId; }
    void setAvatarId(const QString &value) { _avatarId = value; }
    std::shared_ptr<UserAccount> getUserObj() const { return _userObj; }
    void setUserObj(const std::shared_ptr<UserAccount> &value) { _userObj = value; }
    QString getGameLocale() const { return _gameLocale; }
    void setGameLocale(const QString &value) { _gameLocale = value; }

    // The record as a plain object, under its written keys in WRITTEN_KEYS order.
    QVariantMap getAsObject() const;
    static const QStringList &WRITTEN_KEYS();

    QString className() const override { return QStringLiteral("Player"); }
    static const EntityFields<Player> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _name = QStringLiteral("");
    qint32 _status = 5;
    qint32 _gameStatus = 0;
    QString _room = QStringLiteral("lobby");
    QString _avatarId = QStringLiteral("");
    std::shared_ptr<UserAccount> _userObj;
    QString _gameLocale;
};
Q_DECLARE_METATYPE(std::shared_ptr<Player>)
