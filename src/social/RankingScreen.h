#pragma once

#include "ui/navigation/Screen.h"

#include <QVariant>

class List;
class Quad;
class TabBar;

// The rankings of the edition's games: a friends and a general ranking per game,
// one row per ranked player (position, photo, user name, score). Both rankings are
// kept in Global for the rest of the run, so each is asked for once.
class RankingScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int RANKING_FRIENDS = 0;
    static constexpr int RANKING_ALL = 1;
    static constexpr int BURACO = 0;
    static constexpr int BURACO_FECHADO = 1;
    static constexpr int BURACO_STBL = 2;

    explicit RankingScreen(QGraphicsItem *parent = nullptr);

    void initialize() override;
    void relayout() override;

    void buildRanking(int typeRanking, int game);
    void rankingCallBack(const QVariant &data);
    void friendRankingCallBack(const QVariant &data);

    // The score as shown: at most two decimals, none added, "." between groups of
    // three digits and "," before the decimals.
    static QString numberFormat(double number, int maxDecimals = 2, bool forceDecimals = false, bool siStyle = true);

    TabBar *tabBarRankingType = nullptr;
    TabBar *tabBarGameList = nullptr;
    List *rankingList = nullptr;
    int currentGame = BURACO;

protected:
    // Edition "T" has one game and no game tabs.
    virtual bool hasGameTabs() const { return true; }
    virtual QString gameLetter(int game) const;

private:
    void registerStyles();
    void tabsChanged();
    void fill(const QVariant &data);
    Quad *m_background = nullptr;
};
