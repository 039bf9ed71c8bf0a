#pragma once

#include "game/ThumbnailPicker.h"

// The table picker: five felts; the choice redraws the table at once.
class BackgroundTableSettings : public ThumbnailPicker
{
    Q_OBJECT

public:
    BackgroundTableSettings(int currentWidth, int currentHeight, QGraphicsItem *parent = nullptr);
    void clickBG(int index, bool playSound = true);

protected:
    void clicked(int n) override { clickBG(n, true); }
};
