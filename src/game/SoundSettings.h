#pragma once

#include "game/SettingsChoiceRow.h"

// The sound row: "SOM", "VIBRAR" (only where the device vibrates) and "DESLIGAR".
class SoundSettings : public SettingsChoiceRow
{
    Q_OBJECT

public:
    SoundSettings(qreal currentWidth, qreal currentHeight, QGraphicsItem *parent = nullptr);

protected:
    void apply(int i) override;
};
