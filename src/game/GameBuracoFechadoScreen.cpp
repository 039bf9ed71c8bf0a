#include "game/GameBuracoFechadoScreen.h"

#include "core/Global.h"

GameBuracoFechadoScreen::GameBuracoFechadoScreen(QGraphicsItem *parent) : GameBuracoScreen(parent)
{
    Global::gameType = QStringLiteral("F");
}
