#pragma once

#include "game/ThumbnailPicker.h"

// The card-back picker: ten backs; the choice reaches every card on the table at once.
class BackgroundCardsSettings : public ThumbnailPicker
{
    Q_OBJECT

public:
    BackgroundCardsSettings(int currentWidth, int currentHeight, QGraphicsItem *parent = nullptr);
    void clickCard(int cardClicked, bool playSound = true);

protected:
    void clicked(int n) override { clickCard(n, true); }
};
