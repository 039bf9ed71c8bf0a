#pragma once

#include "social/RankingScreen.h"

// The rankings of the Tranca edition: the friends and the general ranking of Tranca
// alone, without game tabs.
class RankingTrancaScreen : public RankingScreen
{
    Q_OBJECT
public:
    explicit RankingTrancaScreen(QGraphicsItem *parent = nullptr);

protected:
    bool hasGameTabs() const override { return false; }
    QString gameLetter(int game) const override;
};
