/*
 * Holds one account in plain private members, with accessors that mostly just store and return. No
 * setter checks a range or rejects a value, so callers see whatever the data held. The members'
 * starting values matter, because they are what a field shows when nothing has set it. The key
 * names are not fixed here but in fields() and getAsObject(), so renaming an accessor or member
 * leaves the data format as it is.
 */
#pragma once

#include "core/Debug.h"
#include "core/data/Entity.h"
#include "core/data/ClientInformation.h"

// The game server's account record of a player. Three counters are read under other
// keys than they are written ("playedGamesSueca"/"gamesPlayedSueca",
// "wonGamesSueca"/"wonGames", "scoreSueca"/"score"), and several fields and the device
// record are not written at all.
class UserAccount : public Entity
{
public:
    // Being explicit, this keeps a QVariant from silently turning into an account where one is
    // passed by mistake. Without an argument, the fill gets an invalid QVariant.
    explicit UserAccount(const QVariant &data = QVariant());

    // An account whose status was never set reads as inactive, because _status starts at 0.
    // setStatus() takes any number, so code that switches on these four constants needs a branch
    // for other values.
    static constexpr qint32 STATUS_INACTIVE = 0;
    static constexpr qint32 STATUS_ACTIVE = 1;
    static constexpr qint32 STATUS_BLOCKED = 2;
    static constexpr qint32 STATUS_BANISHED = 3;

    // 0 while the field is not-a-number or 0.
    double getPoolChips() const;
    // profilePhoto as it is when it is a full web address (it begins with "http://"
    // or "https://"), else the portal's web root followed by it.
    QString getProfilePhotoWithPrefix() const;

    qint32 getId() const { return _id; }
    void setId(qint32 value) { _id = value; }
    QString getName() const { return _name; }
    void setName(const QString &value) { _name = value; }
    QString getNickname() const { return _nickname; }
    void setNickname(const QString &value) { _nickname = value; }
    QString getPassword() const { return _password; }
    // The password is also kept out of the log from now on.
    void setPassword(const QString &value) { _password = value; Debug::addSecret(value); }
    QString getEmail() const { return _email; }
    void setEmail(const QString &value) { _email = value; }
    qint32 getStatus() const { return _status; }
    void setStatus(qint32 value) { _status = value; }
    // Separate from the status: setting one does not change the other, so an account can be active
    // here and still carry STATUS_BLOCKED.
    bool isActive() const { return _active; }
    void setActive(bool value) { _active = value; }
    // Check isValid() before using the date, since it is invalid until set.
    QDateTime getLastLogin() const { return _lastLogin; }
    void setLastLogin(const QDateTime &value) { _lastLogin = value; }
    QString getAccountCreated() const { return _accountCreated; }
    void setAccountCreated(const QString &value) { _accountCreated = value; }
    QString getPasswordTip() const { return _passwordTip; }
    void setPasswordTip(const QString &value) { _passwordTip = value; }
    QString getAvatarString() const { return _avatarString; }
    void setAvatarString(const QString &value) { _avatarString = value; }
    QString getRuntimeVersion() const { return _runtimeVersion; }
    void setRuntimeVersion(const QString &value) { _runtimeVersion = value; }
    // Null until set. The caller shares the object with the account, so a change made through this
    // pointer is seen by every holder of it.
    std::shared_ptr<ClientInformation> getClientInformation() const { return _clientInformation; }
    void setClientInformation(const std::shared_ptr<ClientInformation> &value) { _clientInformation = value; }
    QString getProfilePhoto() const { return _profilePhoto; }
    void setProfilePhoto(const QString &value) { _profilePhoto = value; }
    // These accessors and the two pairs after them follow the incoming key names, while the
    // members behind them follow the written ones.
    qint32 getPlayedGamesSueca() const { return _gamesPlayedSueca; }
    void setPlayedGamesSueca(qint32 value) { _gamesPlayedSueca = value; }
    qint32 getWonGamesSueca() const { return _wonGames; }
    void setWonGamesSueca(qint32 value) { _wonGames = value; }
    qint32 getScoreSueca() const { return _score; }
    void setScoreSueca(qint32 value) { _score = value; }
    QString getDisplayName() const { return _displayName; }
    void setDisplayName(const QString &value) { _displayName = value; }
    bool isFirstTimePlayingGame() const { return _firstTimePlayingGame; }
    void setFirstTimePlayingGame(bool value) { _firstTimePlayingGame = value; }
    // Stores not-a-number as it is, which puts the count back to its unset state. The matching
    // getter is defined in the source file because it does more than return the member.
    void setPoolChips(double value) { _poolChips = value; }
    qint32 getFirstTimeRewardGame() const { return _firstTimeRewardGame; }
    void setFirstTimeRewardGame(qint32 value) { _firstTimeRewardGame = value; }
    QString getCity() const { return _city; }
    void setCity(const QString &value) { _city = value; }
    QString getCountry() const { return _country; }
    void setCountry(const QString &value) { _country = value; }
    // A string, unlike the numeric id of the account itself.
    QString getOriginID() const { return _originID; }
    void setOriginID(const QString &value) { _originID = value; }
    qint32 getOriginType() const { return _originType; }
    void setOriginType(qint32 value) { _originType = value; }
    QString getLocalPhoto() const { return _localPhoto; }
    void setLocalPhoto(const QString &value) { _localPhoto = value; }
    qint32 getPoolTournamentTrophyCount() const { return _poolTournamentTrophyCount; }
    void setPoolTournamentTrophyCount(qint32 value) { _poolTournamentTrophyCount = value; }
    qint32 getPoolTournamentMedalCount() const { return _poolTournamentMedalCount; }
    void setPoolTournamentMedalCount(qint32 value) { _poolTournamentMedalCount = value; }

    // The record as a plain object, under its written keys in WRITTEN_KEYS order.
    QVariantMap getAsObject() const;
    static const QStringList &WRITTEN_KEYS();

    QString className() const override { return QStringLiteral("UserAccount"); }
    // One table serves all accounts and lives until the program ends, so the reference can be
    // kept.
    static const EntityFields<UserAccount> &fields();

protected:
    // Passes this account to the shared table, so what it can list depends on the entries
    // registered in fields().
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    // Shows that no id was set, and keeps such a record apart from an account whose id is 0.
    qint32 _id = -1;
    QString _name = QStringLiteral("");
    QString _nickname = QStringLiteral("");
    // Starts as a null string, unlike the name above, which starts empty but not null. isEmpty()
    // is true for both, and only isNull() tells them apart; the same goes for the other strings
    // without an initial value.
    QString _password;
    QString _email;
    qint32 _status = 0;
    bool _active = false;
    QDateTime _lastLogin;
    QString _accountCreated;
    QString _passwordTip;
    QString _avatarString = QStringLiteral("");
    QString _runtimeVersion = QStringLiteral("");
    std::shared_ptr<ClientInformation> _clientInformation;
    QString _profilePhoto = QStringLiteral("");
    qint32 _gamesPlayedSueca = 0;
    qint32 _wonGames = 0;
    qint32 _score = 0;
    QString _displayName;
    bool _firstTimePlayingGame = false;
    // Not-a-number marks a count that was never set. Comparing the member with == cannot detect
    // this, so code reading it directly must use std::isnan(), as getPoolChips() does.
    double _poolChips = std::numeric_limits<double>::quiet_NaN();
    qint32 _firstTimeRewardGame = 0;
    QString _city;
    QString _country;
    QString _originID;
    qint32 _originType = 0;
    QString _localPhoto;
    qint32 _poolTournamentTrophyCount = 0;
    qint32 _poolTournamentMedalCount = 0;
};
