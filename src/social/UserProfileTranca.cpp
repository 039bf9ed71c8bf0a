/*
 * Adapts the profile popup to the single game type "T" by overriding the hooks that choose the
 * games, the panel size and the arrangement of the statistics. One tile stands at the left, with
 * the two counts beside it.
 */
#include "social/UserProfileTranca.h"

#include "core/Global.h"
#include "social/UserProfileGamesTrancaHolder.h"

UserProfileTranca::UserProfileTranca(const QVariant &data, std::shared_ptr<Player> player)
    : UserProfile(data, std::move(player))
{
    setName(QStringLiteral("UserProfileTranca"));
}

QStringList UserProfileTranca::gameTypes() const
{
    return {QStringLiteral("T")};
}

QSizeF UserProfileTranca::panelDesignSize() const
{
    return {265, 180};
}

QString UserProfileTranca::countsGameType() const
{
    return QStringLiteral("T");
}

void UserProfileTranca::buildStatistics(qreal panelW, qreal panelH)
{
    const qreal SF = Global::SCALEFACTOR;
    const qreal top = 50 * SF;
    // Without an entry for "T" the lookup yields a default UserProfileTO, so the tile is still
    // built.
    auto *tile = new UserProfileGamesTrancaHolder(statisticsOf(QStringLiteral("T")));
    tile->setPos(12 * SF, top + 10 * SF);
    panel()->addChild(tile);
    m_tiles << tile;
    // The counts in a box at the right.
    const qreal x = 12 * SF + UserProfileGamesHolder::TILE_WIDTH * SF + 12 * SF;
    // In design units x is 12 + 88 + 12 = 112, so a panel 265 wide leaves 265 - 112 - 12 = 141 for
    // the counts.
    const qreal w = panelW - x - 12 * SF;
    addCount(QStringLiteral("Partidas jogadas"), playedText(), x, top + 12 * SF, w, false);
    addCount(QStringLiteral("Partidas ganhas"), wonText(), x, top + 52 * SF, w, false);
    Q_UNUSED(panelH);
}
