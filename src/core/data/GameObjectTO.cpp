/*
 * Moves one table record between a loosely typed QVariant and typed members. On the way in, the
 * constructor hands the data to a name-to-setter table that is built once and shared by all
 * instances. On the way out, getAsObject writes the members into a map by hand, without that
 * table, and WRITTEN_KEYS lists the same keys in a fixed order. A new member therefore has to be
 * added in three places here: the table, the key list and the map.
 */
#include "core/data/GameObjectTO.h"

#include <limits>

GameObjectTO::GameObjectTO(const QVariant &data)
{
    // The member initialisers have run before this body, so fill starts from empty strings, false,
    // 0 and a NaN _timeToIncreaseBlind.
    fields().fill(*this, data);
}

const EntityFields<GameObjectTO> &GameObjectTO::fields()
{
    // The lambda runs on the first call only, and C++ makes that initialisation thread-safe; later
    // calls hand back the same const table.
    static const EntityFields<GameObjectTO> table = [] {
        EntityFields<GameObjectTO> t;
        // Setters are bound by member pointer, so renaming one breaks the build here, while a
        // mistyped key string still compiles.
        t.set(QStringLiteral("type"), &GameObjectTO::setType);
        t.set(QStringLiteral("playerN"), &GameObjectTO::setPlayerN);
        t.set(QStringLiteral("playerS"), &GameObjectTO::setPlayerS);
        t.set(QStringLiteral("playerL"), &GameObjectTO::setPlayerL);
        t.set(QStringLiteral("playerO"), &GameObjectTO::setPlayerO);
        t.set(QStringLiteral("playerNReserved"), &GameObjectTO::setPlayerNReserved);
        t.set(QStringLiteral("playerSReserved"), &GameObjectTO::setPlayerSReserved);
        t.set(QStringLiteral("playerLReserved"), &GameObjectTO::setPlayerLReserved);
        t.set(QStringLiteral("playerOReserved"), &GameObjectTO::setPlayerOReserved);
        t.set(QStringLiteral("playerNDisplay"), &GameObjectTO::setPlayerNDisplay);
        t.set(QStringLiteral("playerSDisplay"), &GameObjectTO::setPlayerSDisplay);
        t.set(QStringLiteral("playerLDisplay"), &GameObjectTO::setPlayerLDisplay);
        t.set(QStringLiteral("playerODisplay"), &GameObjectTO::setPlayerODisplay);
        t.set(QStringLiteral("hasPlayerPending"), &GameObjectTO::setHasPlayerPending);
        t.set(QStringLiteral("toBeginner"), &GameObjectTO::setToBeginner);
        t.set(QStringLiteral("started"), &GameObjectTO::setStarted);
        t.set(QStringLiteral("fastPlay"), &GameObjectTO::setFastPlay);
        t.set(QStringLiteral("robotsOnly"), &GameObjectTO::setRobotsOnly);
        // A map made by getAsObject carries this flag under a key that has no setter in this
        // table, so the read and written forms are not interchangeable for this member.
        t.set(QStringLiteral("dynamic"), &GameObjectTO::setDynamic);
        t.set(QStringLiteral("kickSeamlessRobots"), &GameObjectTO::setKickSeamlessRobots);
        t.set(QStringLiteral("minCacife"), &GameObjectTO::setMinCacife);
        t.set(QStringLiteral("maxCacife"), &GameObjectTO::setMaxCacife);
        t.set(QStringLiteral("smallBlind"), &GameObjectTO::setSmallBlind);
        t.set(QStringLiteral("bigBlind"), &GameObjectTO::setBigBlind);
        t.set(QStringLiteral("sitAndGo"), &GameObjectTO::setSitAndGo);
        t.set(QStringLiteral("sitAndGoCost"), &GameObjectTO::setSitAndGoCost);
        t.set(QStringLiteral("sitAndGoStarted"), &GameObjectTO::setSitAndGoStarted);
        t.set(QStringLiteral("timeToIncreaseBlind"), &GameObjectTO::setTimeToIncreaseBlind);
        t.set(QStringLiteral("name"), &GameObjectTO::setName);
        t.set(QStringLiteral("maxPlayers"), &GameObjectTO::setMaxPlayers);
        t.set(QStringLiteral("useMaxPoints"), &GameObjectTO::setUseMaxPoints);
        t.set(QStringLiteral("maxPoints"), &GameObjectTO::setMaxPoints);
        // Getters are registered for the 22 string and number members, while the ten flags have
        // setters only. A new string or number follows the pattern with both a set and a get line.
        t.get(QStringLiteral("type"), &GameObjectTO::getType);
        t.get(QStringLiteral("playerN"), &GameObjectTO::getPlayerN);
        t.get(QStringLiteral("playerS"), &GameObjectTO::getPlayerS);
        t.get(QStringLiteral("playerL"), &GameObjectTO::getPlayerL);
        t.get(QStringLiteral("playerO"), &GameObjectTO::getPlayerO);
        t.get(QStringLiteral("playerNReserved"), &GameObjectTO::getPlayerNReserved);
        t.get(QStringLiteral("playerSReserved"), &GameObjectTO::getPlayerSReserved);
        t.get(QStringLiteral("playerLReserved"), &GameObjectTO::getPlayerLReserved);
        t.get(QStringLiteral("playerOReserved"), &GameObjectTO::getPlayerOReserved);
        t.get(QStringLiteral("playerNDisplay"), &GameObjectTO::getPlayerNDisplay);
        t.get(QStringLiteral("playerSDisplay"), &GameObjectTO::getPlayerSDisplay);
        t.get(QStringLiteral("playerLDisplay"), &GameObjectTO::getPlayerLDisplay);
        t.get(QStringLiteral("playerODisplay"), &GameObjectTO::getPlayerODisplay);
        t.get(QStringLiteral("minCacife"), &GameObjectTO::getMinCacife);
        t.get(QStringLiteral("maxCacife"), &GameObjectTO::getMaxCacife);
        t.get(QStringLiteral("smallBlind"), &GameObjectTO::getSmallBlind);
        t.get(QStringLiteral("bigBlind"), &GameObjectTO::getBigBlind);
        t.get(QStringLiteral("sitAndGoCost"), &GameObjectTO::getSitAndGoCost);
        t.get(QStringLiteral("timeToIncreaseBlind"), &GameObjectTO::getTimeToIncreaseBlind);
        t.get(QStringLiteral("name"), &GameObjectTO::getName);
        t.get(QStringLiteral("maxPlayers"), &GameObjectTO::getMaxPlayers);
        t.get(QStringLiteral("maxPoints"), &GameObjectTO::getMaxPoints);
        return t;
    }();
    return table;
}

// Keeps the write order apart from the data: getAsObject returns a QVariantMap, which sorts by
// key, so only this list remembers that type comes first and useMaxPoints last.
const QStringList &GameObjectTO::WRITTEN_KEYS()
{
    // The entries match the keys inserted in getAsObject one for one; a key listed here but not
    // inserted there would look up as an invalid QVariant.
    static const QStringList keys = {
        QStringLiteral("type"),
        QStringLiteral("playerN"),
        QStringLiteral("playerS"),
        QStringLiteral("playerL"),
        QStringLiteral("playerO"),
        QStringLiteral("playerNReserved"),
        QStringLiteral("playerSReserved"),
        QStringLiteral("playerLReserved"),
        QStringLiteral("playerOReserved"),
        QStringLiteral("playerNDisplay"),
        QStringLiteral("playerSDisplay"),
        QStringLiteral("playerLDisplay"),
        QStringLiteral("playerODisplay"),
        QStringLiteral("hasPlayerPending"),
        QStringLiteral("toBeginner"),
        QStringLiteral("started"),
        QStringLiteral("fastPlay"),
        QStringLiteral("robotsOnly"),
        QStringLiteral("_dynamic"),
        QStringLiteral("kickSeamlessRobots"),
        QStringLiteral("minCacife"),
        QStringLiteral("maxCacife"),
        QStringLiteral("smallBlind"),
        QStringLiteral("bigBlind"),
        QStringLiteral("sitAndGo"),
        QStringLiteral("sitAndGoCost"),
        QStringLiteral("sitAndGoStarted"),
        QStringLiteral("timeToIncreaseBlind"),
        QStringLiteral("name"),
        QStringLiteral("maxPlayers"),
        QStringLiteral("maxPoints"),
        QStringLiteral("useMaxPoints")};
    return keys;
}

// Builds a fresh map on each call, so changing the result leaves the object untouched. Iterating
// over it follows key order, not the order of the inserts: "_dynamic" comes first because the
// underscore sorts before lower-case letters, then "bigBlind".
QVariantMap GameObjectTO::getAsObject() const
{
    QVariantMap o;
    // Text members pass through plainText, whereas the flags and numbers below are wrapped as they
    // are; a new string member follows the first form.
    o.insert(QStringLiteral("type"), plainText(_type));
    o.insert(QStringLiteral("playerN"), plainText(_playerN));
    o.insert(QStringLiteral("playerS"), plainText(_playerS));
    o.insert(QStringLiteral("playerL"), plainText(_playerL));
    o.insert(QStringLiteral("playerO"), plainText(_playerO));
    o.insert(QStringLiteral("playerNReserved"), plainText(_playerNReserved));
    o.insert(QStringLiteral("playerSReserved"), plainText(_playerSReserved));
    o.insert(QStringLiteral("playerLReserved"), plainText(_playerLReserved));
    o.insert(QStringLiteral("playerOReserved"), plainText(_playerOReserved));
    o.insert(QStringLiteral("playerNDisplay"), plainText(_playerNDisplay));
    o.insert(QStringLiteral("playerSDisplay"), plainText(_playerSDisplay));
    o.insert(QStringLiteral("playerLDisplay"), plainText(_playerLDisplay));
    o.insert(QStringLiteral("playerODisplay"), plainText(_playerODisplay));
    // QVariant keeps the C++ type, so a bool stays a bool and a qint32 goes in as an int. Defaults
    // are written too: an object with nothing set still gives 32 entries.
    o.insert(QStringLiteral("hasPlayerPending"), QVariant(_hasPlayerPending));
    o.insert(QStringLiteral("toBeginner"), QVariant(_toBeginner));
    o.insert(QStringLiteral("started"), QVariant(_started));
    o.insert(QStringLiteral("fastPlay"), QVariant(_fastPlay));
    o.insert(QStringLiteral("robotsOnly"), QVariant(_robotsOnly));
    o.insert(QStringLiteral("_dynamic"), QVariant(_dynamic));
    o.insert(QStringLiteral("kickSeamlessRobots"), QVariant(_kickSeamlessRobots));
    o.insert(QStringLiteral("minCacife"), QVariant(_minCacife));
    o.insert(QStringLiteral("maxCacife"), QVariant(_maxCacife));
    o.insert(QStringLiteral("smallBlind"), QVariant(_smallBlind));
    o.insert(QStringLiteral("bigBlind"), QVariant(_bigBlind));
    o.insert(QStringLiteral("sitAndGo"), QVariant(_sitAndGo));
    o.insert(QStringLiteral("sitAndGoCost"), QVariant(_sitAndGoCost));
    o.insert(QStringLiteral("sitAndGoStarted"), QVariant(_sitAndGoStarted));
    // An unset value goes out as NaN, not as 0 or a missing key, so a consumer has to test it with
    // qIsNaN before calculating with it.
    o.insert(QStringLiteral("timeToIncreaseBlind"), QVariant(_timeToIncreaseBlind));
    o.insert(QStringLiteral("name"), plainText(_name));
    o.insert(QStringLiteral("maxPlayers"), QVariant(_maxPlayers));
    // Written whatever _useMaxPoints says, so a consumer has to look at both entries.
    o.insert(QStringLiteral("maxPoints"), QVariant(_maxPoints));
    o.insert(QStringLiteral("useMaxPoints"), QVariant(_useMaxPoints));
    return o;
}
