#pragma once

#include "engine/Sprite.h"

class BackgroundCardsSettings;
class BackgroundTableSettings;
class Quad;

// The "Personalizar Mesa" block: the card-back picker above the table picker.
class PersonalizeTableSettings : public Sprite
{
    Q_OBJECT

public:
    PersonalizeTableSettings(int currentWidth, int currentHeight, QGraphicsItem *parent = nullptr);
    BackgroundCardsSettings *backgroundCardsSettings = nullptr;
    BackgroundTableSettings *backgroundTableSettings = nullptr;
    // Lays the block out across width; returns its height.
    qreal layout(qreal width);

private:
    Quad *background = nullptr;
};
