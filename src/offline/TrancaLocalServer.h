#pragma once

#include "offline/LocalServer.h"

// The offline server of the Tranca edition: the same table, with the Tranca score
// board (10 a card, red-three melds worth 100 with a canasta on the side and -100
// without, no royal bonuses, hands counted only when asked) and meld events that
// report the side's melds as that board counts them, not the points the players
// declared.
class TrancaLocalServer : public LocalServer
{
    Q_OBJECT
public:
    explicit TrancaLocalServer(Key key);

protected:
    std::shared_ptr<ScoreBoardTO> getPlayerScoreBoard(const QVariantMap &player, bool isBeat, bool boughtDead,
                                                      bool calculateHands = true) override;
    int meldEventPoints(const QVariantMap &player) override;
};
