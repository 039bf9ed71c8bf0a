#pragma once

#include "game/SettingsChoiceRow.h"

// The card animation speed row: "LENTO", "MÉDIO", "RÁPIDO", stored as 0, 1, 2.
class SpeedSettings : public SettingsChoiceRow
{
    Q_OBJECT

public:
    SpeedSettings(int currentWidth, int currentHeight, QGraphicsItem *parent = nullptr);
    void setSpeed(int index) { tap(index); }
    // The animation factor of a stored speed.
    static double factorOf(int speed);

protected:
    void apply(int i) override;
};
