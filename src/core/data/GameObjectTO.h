/*
 * Holds the state of one table as plain values with a getter and a setter for each, plus the
 * conversions from and to untyped data. The setters store what they are given without range checks
 * or cross-checks, so rules between members are the caller's to keep. Reading in goes through
 * fields(), whose member pointers name these accessors; writing out goes through getAsObject(),
 * which reads the members directly.
 */
#pragma once

#include "core/data/Entity.h"

// A table (room) of the game server: its seats (N, S, L, O; N and S are partners),
// their reservations and display names, the number of seats and the points target.
// The flag _dynamic is read under "dynamic" but written under "_dynamic".
class GameObjectTO : public Entity
{
public:
    // The keyword explicit keeps a QVariant from turning into a GameObjectTO unnoticed; the
    // default argument makes this the default constructor as well.
    explicit GameObjectTO(const QVariant &data = QVariant());

    QString getType() const { return _type; }
    void setType(const QString &value) { _type = value; }
    QString getPlayerN() const { return _playerN; }
    void setPlayerN(const QString &value) { _playerN = value; }
    QString getPlayerS() const { return _playerS; }
    void setPlayerS(const QString &value) { _playerS = value; }
    QString getPlayerL() const { return _playerL; }
    void setPlayerL(const QString &value) { _playerL = value; }
    QString getPlayerO() const { return _playerO; }
    void setPlayerO(const QString &value) { _playerO = value; }
    QString getPlayerNReserved() const { return _playerNReserved; }
    void setPlayerNReserved(const QString &value) { _playerNReserved = value; }
    QString getPlayerSReserved() const { return _playerSReserved; }
    void setPlayerSReserved(const QString &value) { _playerSReserved = value; }
    QString getPlayerLReserved() const { return _playerLReserved; }
    void setPlayerLReserved(const QString &value) { _playerLReserved = value; }
    QString getPlayerOReserved() const { return _playerOReserved; }
    void setPlayerOReserved(const QString &value) { _playerOReserved = value; }
    QString getPlayerNDisplay() const { return _playerNDisplay; }
    void setPlayerNDisplay(const QString &value) { _playerNDisplay = value; }
    QString getPlayerSDisplay() const { return _playerSDisplay; }
    void setPlayerSDisplay(const QString &value) { _playerSDisplay = value; }
    QString getPlayerLDisplay() const { return _playerLDisplay; }
    void setPlayerLDisplay(const QString &value) { _playerLDisplay = value; }
    QString getPlayerODisplay() const { return _playerODisplay; }
    void setPlayerODisplay(const QString &value) { _playerODisplay = value; }
    // Flag getters start with "is" and do not appear in the fields() table, which knows the flags
    // by their setters only.
    bool isHasPlayerPending() const { return _hasPlayerPending; }
    void setHasPlayerPending(bool value) { _hasPlayerPending = value; }
    bool isToBeginner() const { return _toBeginner; }
    void setToBeginner(bool value) { _toBeginner = value; }
    bool isStarted() const { return _started; }
    void setStarted(bool value) { _started = value; }
    bool isFastPlay() const { return _fastPlay; }
    void setFastPlay(bool value) { _fastPlay = value; }
    bool isRobotsOnly() const { return _robotsOnly; }
    void setRobotsOnly(bool value) { _robotsOnly = value; }
    bool isDynamic() const { return _dynamic; }
    void setDynamic(bool value) { _dynamic = value; }
    bool isKickSeamlessRobots() const { return _kickSeamlessRobots; }
    void setKickSeamlessRobots(bool value) { _kickSeamlessRobots = value; }
    // Neither limit is compared with the other, so the setters can be called in either order, and
    // a minimum of 10 with a maximum of 5 is stored as given.
    qint32 getMinCacife() const { return _minCacife; }
    void setMinCacife(qint32 value) { _minCacife = value; }
    qint32 getMaxCacife() const { return _maxCacife; }
    void setMaxCacife(qint32 value) { _maxCacife = value; }
    qint32 getSmallBlind() const { return _smallBlind; }
    void setSmallBlind(qint32 value) { _smallBlind = value; }
    qint32 getBigBlind() const { return _bigBlind; }
    void setBigBlind(qint32 value) { _bigBlind = value; }
    bool isSitAndGo() const { return _sitAndGo; }
    void setSitAndGo(bool value) { _sitAndGo = value; }
    qint32 getSitAndGoCost() const { return _sitAndGoCost; }
    void setSitAndGoCost(qint32 value) { _sitAndGoCost = value; }
    bool isSitAndGoStarted() const { return _sitAndGoStarted; }
    void setSitAndGoStarted(bool value) { _sitAndGoStarted = value; }
    // Returns NaN until a value is set. NaN compares unequal even to itself and is neither above
    // nor below 0, so a plain comparison does not detect it.
    double getTimeToIncreaseBlind() const { return _timeToIncreaseBlind; }
    void setTimeToIncreaseBlind(double value) { _timeToIncreaseBlind = value; }
    QString getName() const { return _name; }
    void setName(const QString &value) { _name = value; }
    qint32 getMaxPlayers() const { return _maxPlayers; }
    void setMaxPlayers(qint32 value) { _maxPlayers = value; }
    // Independent of getMaxPoints(): setting a target does not turn the flag on, and clearing the
    // flag leaves the target in place.
    bool isUseMaxPoints() const { return _useMaxPoints; }
    void setUseMaxPoints(bool value) { _useMaxPoints = value; }
    qint32 getMaxPoints() const { return _maxPoints; }
    void setMaxPoints(qint32 value) { _maxPoints = value; }

    // The record as a plain object, under its written keys in WRITTEN_KEYS order.
    QVariantMap getAsObject() const;
    // The list lives until the program ends, so callers may keep the reference.
    static const QStringList &WRITTEN_KEYS();

    QString className() const override { return QStringLiteral("GameObjectTO"); }
    // Static because the table holds no state of a single object; the instance is passed in with
    // each fill or describe call.
    static const EntityFields<GameObjectTO> &fields();

protected:
    // Passes *this to the static table, so base-class code reaches the members of this class
    // through the virtual call.
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _type;
    // The three groups of four keep the same seat order, N, S, L, O. Nothing keeps them in step:
    // changing a seat's player leaves its reservation and display name as they were.
    QString _playerN;
    QString _playerS;
    QString _playerL;
    QString _playerO;
    QString _playerNReserved;
    QString _playerSReserved;
    QString _playerLReserved;
    QString _playerOReserved;
    QString _playerNDisplay;
    QString _playerSDisplay;
    QString _playerLDisplay;
    QString _playerODisplay;
    // The bool and qint32 members have no value of their own at construction, so without these
    // initialisers an object made from no data would hold indeterminate values.
    bool _hasPlayerPending = false;
    bool _toBeginner = false;
    bool _started = false;
    bool _fastPlay = false;
    bool _robotsOnly = false;
    bool _dynamic = false;
    bool _kickSeamlessRobots = false;
    qint32 _minCacife = 0;
    qint32 _maxCacife = 0;
    qint32 _smallBlind = 0;
    qint32 _bigBlind = 0;
    bool _sitAndGo = false;
    qint32 _sitAndGoCost = 0;
    bool _sitAndGoStarted = false;
    // NaN tells "never set" apart from a real 0, which the integers above cannot do.
    double _timeToIncreaseBlind = std::numeric_limits<double>::quiet_NaN();
    QString _name;
    qint32 _maxPlayers = 0;
    bool _useMaxPoints = false;
    qint32 _maxPoints = 0;
};
