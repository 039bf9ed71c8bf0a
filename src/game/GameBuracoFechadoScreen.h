#pragma once

#include "game/GameBuracoScreen.h"

// The table screen of Buraco Fechado ("F"), on the shell of the open Buraco table.
class GameBuracoFechadoScreen : public GameBuracoScreen
{
    Q_OBJECT
public:
    explicit GameBuracoFechadoScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("F"); }

protected:
    // Only the open Buraco table keeps its configuration; offline this one uses the defaults.
    bool storesServerConfig() const override { return false; }
};
