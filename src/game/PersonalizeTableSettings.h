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
    // Lays the block out for a width: in landscape the card backs upright and the table
    // thumbnails turned, in portrait the other way round; at least minHeight high.
    qreal layout(qreal width, bool landscape = false, qreal minHeight = 0);

private:
    Quad *background = nullptr;
};
