#pragma once

#include "ui/UiControl.h"

// A stretchable highlight frame ("glow" as a nine-slice) shown around a pile to
// invite the player to draw.
class GlowAnimation : public UiControl
{
    Q_OBJECT
public:
    GlowAnimation(int width, int height);
    // Sets each side given above 0; 0 or less leaves that side alone.
    void updateSize(int width, int height = 0);
};
