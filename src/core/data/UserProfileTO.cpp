/*
 * Connects profile statistics to their data keys through one shared table: the constructor hands
 * its data to that table, which holds a setter and a getter for each of the five keys.
 */
#include "core/data/UserProfileTO.h"

#include <limits>

UserProfileTO::UserProfileTO(const QVariant &data)
{
    fields().fill(*this, data);
}

const EntityFields<UserProfileTO> &UserProfileTO::fields()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid and objects do not repeat the set-up.
    static const EntityFields<UserProfileTO> table = [] {
        EntityFields<UserProfileTO> t;
        t.set(QStringLiteral("gameType"), &UserProfileTO::setGameType);
        t.set(QStringLiteral("playedGames"), &UserProfileTO::setPlayedGames);
        t.set(QStringLiteral("rank"), &UserProfileTO::setRank);
        t.set(QStringLiteral("score"), &UserProfileTO::setScore);
        t.set(QStringLiteral("wonGames"), &UserProfileTO::setWonGames);
        t.get(QStringLiteral("gameType"), &UserProfileTO::getGameType);
        t.get(QStringLiteral("playedGames"), &UserProfileTO::getPlayedGames);
        t.get(QStringLiteral("rank"), &UserProfileTO::getRank);
        t.get(QStringLiteral("score"), &UserProfileTO::getScore);
        t.get(QStringLiteral("wonGames"), &UserProfileTO::getWonGames);
        return t;
    }();
    return table;
}
