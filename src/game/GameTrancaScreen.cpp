#include "game/GameTrancaScreen.h"

#include "core/Global.h"

GameTrancaScreen::GameTrancaScreen(QGraphicsItem *parent) : GameBuracoScreen(parent)
{
    Global::gameType = QStringLiteral("T");
}
