#pragma once

#include "engine/Sprite.h"

// The portal's logo on the felt.
class LumpavetaWatermark : public Sprite
{
    Q_OBJECT
public:
    explicit LumpavetaWatermark(QGraphicsItem *parent = nullptr);
};
