#include "game/GameBuracoSTBLScreen.h"

#include "core/Global.h"

GameBuracoSTBLScreen::GameBuracoSTBLScreen(QGraphicsItem *parent) : GameBuracoScreen(parent)
{
    Global::gameType = QStringLiteral("S");
}
