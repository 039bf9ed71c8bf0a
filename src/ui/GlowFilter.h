#pragma once

#include "ui/ShapeShadowEffect.h"

// A soft halo of a colour around a sprite's shape (the display engine's glow filter):
// colour, strength (the halo's opacity, more solid above 1), blur and the resolution
// the halo is computed at.
class GlowFilter : public ShapeShadowEffect
{
    Q_OBJECT
public:
    explicit GlowFilter(const QColor &color = QColor(0xFF, 0xFF, 0x00), qreal alpha = 1, qreal blur = 1, qreal resolution = 0.5,
                        QObject *parent = nullptr);
};
