#pragma once

#include "game/GameBuracoScreen.h"

// The table screen of Buraco STBL ("S"), on the shell of the open Buraco table.
class GameBuracoSTBLScreen : public GameBuracoScreen
{
    Q_OBJECT
public:
    explicit GameBuracoSTBLScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("S"); }

protected:
    // Only the open Buraco table keeps its configuration; offline this one uses the defaults.
    bool storesServerConfig() const override { return false; }
};
