#pragma once

#include "engine/Sprite.h"

// The root of everything the app draws: four layers, bottom to top. On Android the
// container as a whole is turned by the engine root to follow the device.
class StageContainer : public Sprite
{
    Q_OBJECT
public:
    explicit StageContainer(QGraphicsItem *parent = nullptr);

    Sprite *screenNavigatorContainer = nullptr;
    Sprite *menuFooterContainer = nullptr;
    Sprite *popupContainer = nullptr;
    Sprite *alertContainer = nullptr;
};
