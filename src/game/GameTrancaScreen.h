#pragma once

#include "game/GameBuracoScreen.h"

// The table screen of Tranca ("T"), on the shell of the open Buraco table.
class GameTrancaScreen : public GameBuracoScreen
{
    Q_OBJECT
public:
    explicit GameTrancaScreen(QGraphicsItem *parent = nullptr);
    QString gameLetter() const override { return QStringLiteral("T"); }

protected:
    // Only the open Buraco table keeps its configuration; offline this one uses the defaults.
    bool storesServerConfig() const override { return false; }
};
