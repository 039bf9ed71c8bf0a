/*
 * Maps the server's account data to typed members and back, and derives two display values: the
 * chip count and the full photo address. Reading and writing use separate key lists, so they do
 * not mirror each other: the constructor goes through the table in fields(), while getAsObject()
 * names its own keys and reads the members directly. Only the photo address depends on outside
 * state, the web root in Global::webServer.
 */
#include "core/data/UserAccount.h"

#include "core/Global.h"

#include <cmath>
#include <limits>

UserAccount::UserAccount(const QVariant &data)
{
    fields().fill(*this, data);
}

// The lambda fills the table on the first call, and later calls return the same object. Each set
// entry ties an incoming key to a setter, whose parameter type fixes the field's type: qint32 for
// the counters, double for poolChips, QDateTime for lastLogin.
const EntityFields<UserAccount> &UserAccount::fields()
{
    static const EntityFields<UserAccount> table = [] {
        EntityFields<UserAccount> t;
        t.set(QStringLiteral("id"), &UserAccount::setId);
        t.set(QStringLiteral("name"), &UserAccount::setName);
        t.set(QStringLiteral("nickname"), &UserAccount::setNickname);
        t.set(QStringLiteral("password"), &UserAccount::setPassword);
        t.set(QStringLiteral("email"), &UserAccount::setEmail);
        t.set(QStringLiteral("status"), &UserAccount::setStatus);
        // This field and firstTimePlayingGame have a set entry but no get entry below. Their
        // getters are isActive() and isFirstTimePlayingGame().
        t.set(QStringLiteral("active"), &UserAccount::setActive);
        t.set(QStringLiteral("lastLogin"), &UserAccount::setLastLogin);
        t.set(QStringLiteral("accountCreated"), &UserAccount::setAccountCreated);
        t.set(QStringLiteral("passwordTip"), &UserAccount::setPasswordTip);
        t.set(QStringLiteral("avatarString"), &UserAccount::setAvatarString);
        t.set(QStringLiteral("runtimeVersion"), &UserAccount::setRuntimeVersion);
        t.set(QStringLiteral("clientInformation"), &UserAccount::setClientInformation);
        t.set(QStringLiteral("profilePhoto"), &UserAccount::setProfilePhoto);
        // The next three keys are the incoming names of the counters. The map from getAsObject()
        // carries them under other names that have no entry here, so code that copies an account
        // through that map must carry the counters over itself.
        t.set(QStringLiteral("playedGamesSueca"), &UserAccount::setPlayedGamesSueca);
        t.set(QStringLiteral("wonGamesSueca"), &UserAccount::setWonGamesSueca);
        t.set(QStringLiteral("scoreSueca"), &UserAccount::setScoreSueca);
        t.set(QStringLiteral("displayName"), &UserAccount::setDisplayName);
        t.set(QStringLiteral("firstTimePlayingGame"), &UserAccount::setFirstTimePlayingGame);
        t.set(QStringLiteral("poolChips"), &UserAccount::setPoolChips);
        t.set(QStringLiteral("firstTimeRewardGame"), &UserAccount::setFirstTimeRewardGame);
        t.set(QStringLiteral("city"), &UserAccount::setCity);
        t.set(QStringLiteral("country"), &UserAccount::setCountry);
        t.set(QStringLiteral("originID"), &UserAccount::setOriginID);
        t.set(QStringLiteral("originType"), &UserAccount::setOriginType);
        t.set(QStringLiteral("localPhoto"), &UserAccount::setLocalPhoto);
        t.set(QStringLiteral("poolTournamentTrophyCount"), &UserAccount::setPoolTournamentTrophyCount);
        t.set(QStringLiteral("poolTournamentMedalCount"), &UserAccount::setPoolTournamentMedalCount);
        // The get entries call the public getters, so poolChips is read here through
        // getPoolChips() and shows 0 where the member holds not-a-number.
        t.get(QStringLiteral("id"), &UserAccount::getId);
        t.get(QStringLiteral("name"), &UserAccount::getName);
        t.get(QStringLiteral("nickname"), &UserAccount::getNickname);
        t.get(QStringLiteral("password"), &UserAccount::getPassword);
        t.get(QStringLiteral("email"), &UserAccount::getEmail);
        t.get(QStringLiteral("status"), &UserAccount::getStatus);
        t.get(QStringLiteral("lastLogin"), &UserAccount::getLastLogin);
        t.get(QStringLiteral("accountCreated"), &UserAccount::getAccountCreated);
        t.get(QStringLiteral("passwordTip"), &UserAccount::getPasswordTip);
        t.get(QStringLiteral("avatarString"), &UserAccount::getAvatarString);
        t.get(QStringLiteral("runtimeVersion"), &UserAccount::getRuntimeVersion);
        t.get(QStringLiteral("clientInformation"), &UserAccount::getClientInformation);
        t.get(QStringLiteral("profilePhoto"), &UserAccount::getProfilePhoto);
        t.get(QStringLiteral("playedGamesSueca"), &UserAccount::getPlayedGamesSueca);
        t.get(QStringLiteral("wonGamesSueca"), &UserAccount::getWonGamesSueca);
        t.get(QStringLiteral("scoreSueca"), &UserAccount::getScoreSueca);
        t.get(QStringLiteral("displayName"), &UserAccount::getDisplayName);
        t.get(QStringLiteral("poolChips"), &UserAccount::getPoolChips);
        t.get(QStringLiteral("firstTimeRewardGame"), &UserAccount::getFirstTimeRewardGame);
        t.get(QStringLiteral("city"), &UserAccount::getCity);
        t.get(QStringLiteral("country"), &UserAccount::getCountry);
        t.get(QStringLiteral("originID"), &UserAccount::getOriginID);
        t.get(QStringLiteral("originType"), &UserAccount::getOriginType);
        t.get(QStringLiteral("localPhoto"), &UserAccount::getLocalPhoto);
        t.get(QStringLiteral("poolTournamentTrophyCount"), &UserAccount::getPoolTournamentTrophyCount);
        t.get(QStringLiteral("poolTournamentMedalCount"), &UserAccount::getPoolTournamentMedalCount);
        return t;
    }();
    return table;
}

// Lists 20 keys, against 28 set entries in fields(). Left out are the client information, city,
// country, both origin fields, the local photo and the two tournament counts. A key added here
// also needs its insert in getAsObject().
const QStringList &UserAccount::WRITTEN_KEYS()
{
    static const QStringList keys = {
        QStringLiteral("id"),
        QStringLiteral("name"),
        QStringLiteral("nickname"),
        QStringLiteral("password"),
        QStringLiteral("email"),
        QStringLiteral("status"),
        QStringLiteral("active"),
        QStringLiteral("lastLogin"),
        QStringLiteral("accountCreated"),
        QStringLiteral("passwordTip"),
        QStringLiteral("avatarString"),
        QStringLiteral("runtimeVersion"),
        QStringLiteral("profilePhoto"),
        QStringLiteral("gamesPlayedSueca"),
        QStringLiteral("wonGames"),
        QStringLiteral("score"),
        QStringLiteral("displayName"),
        QStringLiteral("firstTimePlayingGame"),
        QStringLiteral("poolChips"),
        QStringLiteral("firstTimeRewardGame")};
    return keys;
}

QVariantMap UserAccount::getAsObject() const
{
    // QVariantMap sorts by key, so the order of these inserts does not affect iteration. Code that
    // needs the order of WRITTEN_KEYS() has to walk that list and look each key up.
    QVariantMap o;
    o.insert(QStringLiteral("id"), QVariant(_id));
    o.insert(QStringLiteral("name"), plainText(_name));
    o.insert(QStringLiteral("nickname"), plainText(_nickname));
    o.insert(QStringLiteral("password"), plainText(_password));
    o.insert(QStringLiteral("email"), plainText(_email));
    o.insert(QStringLiteral("status"), QVariant(_status));
    o.insert(QStringLiteral("active"), QVariant(_active));
    // An invalid date, as in an account whose last login was never set, becomes an empty QVariant;
    // the key itself is still present.
    o.insert(QStringLiteral("lastLogin"), _lastLogin.isValid() ? QVariant(_lastLogin) : QVariant());
    o.insert(QStringLiteral("accountCreated"), plainText(_accountCreated));
    o.insert(QStringLiteral("passwordTip"), plainText(_passwordTip));
    o.insert(QStringLiteral("avatarString"), plainText(_avatarString));
    o.insert(QStringLiteral("runtimeVersion"), plainText(_runtimeVersion));
    o.insert(QStringLiteral("profilePhoto"), plainText(_profilePhoto));
    // From here the three counters take their written names, which match the member names and not
    // the accessor names.
    o.insert(QStringLiteral("gamesPlayedSueca"), QVariant(_gamesPlayedSueca));
    o.insert(QStringLiteral("wonGames"), QVariant(_wonGames));
    o.insert(QStringLiteral("score"), QVariant(_score));
    o.insert(QStringLiteral("displayName"), plainText(_displayName));
    o.insert(QStringLiteral("firstTimePlayingGame"), QVariant(_firstTimePlayingGame));
    // Writes the raw member, not getPoolChips(), so a count that was never set goes out as
    // not-a-number and stays distinct from a real 0.
    o.insert(QStringLiteral("poolChips"), QVariant(_poolChips));
    o.insert(QStringLiteral("firstTimeRewardGame"), QVariant(_firstTimeRewardGame));
    return o;
}

double UserAccount::getPoolChips() const
{
    // Not-a-number compares unequal to everything, itself included, so it needs std::isnan(). The
    // test against 0 also turns negative zero into plain 0. Other values pass unchanged: 250 stays
    // 250, and a negative count stays negative.
    return (std::isnan(_poolChips) || _poolChips == 0) ? 0.0 : _poolChips;
}

QString UserAccount::getProfilePhotoWithPrefix() const
{
    if (_profilePhoto.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || _profilePhoto.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return _profilePhoto;
    // The two parts are joined as they stand, with no slash added, so one of them must supply it.
    // An empty photo gives the web root alone.
    return Global::webServer + _profilePhoto;
}
