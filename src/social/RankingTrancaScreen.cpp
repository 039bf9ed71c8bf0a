/*
 * Selects the "T" ranking block whatever game index is passed.
 */
#include "social/RankingTrancaScreen.h"

RankingTrancaScreen::RankingTrancaScreen(QGraphicsItem *parent) : RankingScreen(parent) {}

QString RankingTrancaScreen::gameLetter(int) const
{
    return QStringLiteral("T");
}
