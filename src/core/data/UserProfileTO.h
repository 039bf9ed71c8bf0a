/*
 * Holds the values as plain fields with accessors; filling and describing both go through the
 * static fields() table, so a new value needs a field, an accessor pair and its table entries.
 */
#pragma once

#include "core/data/Entity.h"

// The statistics of one game type in a player profile.
class UserProfileTO : public Entity
{
public:
    explicit UserProfileTO(const QVariant &data = QVariant());

    QString getGameType() const { return _gameType; }
    void setGameType(const QString &value) { _gameType = value; }
    qint32 getPlayedGames() const { return _playedGames; }
    void setPlayedGames(qint32 value) { _playedGames = value; }
    qint32 getRank() const { return _rank; }
    void setRank(qint32 value) { _rank = value; }
    qint32 getScore() const { return _score; }
    void setScore(qint32 value) { _score = value; }
    qint32 getWonGames() const { return _wonGames; }
    void setWonGames(qint32 value) { _wonGames = value; }

    QString className() const override { return QStringLiteral("UserProfileTO"); }
    static const EntityFields<UserProfileTO> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _gameType;
    // Zeroed before the constructor body runs, so a number that filling does not set reads as 0.
    qint32 _playedGames = 0;
    qint32 _rank = 0;
    qint32 _score = 0;
    qint32 _wonGames = 0;
};
