/*
 * Passes colour, strength, blur and resolution on to ShapeShadowEffect, without setting an offset.
 */
#include "ui/GlowFilter.h"

GlowFilter::GlowFilter(const QColor &color, qreal alpha, qreal blur, qreal resolution, QObject *parent)
    : ShapeShadowEffect(parent)
{
    setColor(color);
    setStrength(alpha);
    setBlur(blur);
    setResolution(resolution);
}
