#pragma once

#include "ui/ShapeShadowEffect.h"

// A soft shadow of a sprite's shape under it, moved by distance along angle (radians,
// 0 to the right, growing clockwise): the display engine's drop shadow. The defaults
// are the engine's default shadow (4 pixels down and to the right, black at half
// opacity, blur 1, half resolution).
class DropShadowFilter : public ShapeShadowEffect
{
    Q_OBJECT
public:
    explicit DropShadowFilter(qreal distance = 4, qreal angle = 0.785, const QColor &color = Qt::black, qreal alpha = 0.5,
                              qreal blur = 1, qreal resolution = 0.5, QObject *parent = nullptr);
    qreal distance() const { return m_distance; }
    qreal angle() const { return m_angle; }
    void setDistance(qreal d);
    void setAngle(qreal radians);

private:
    void place();
    qreal m_distance, m_angle;
};
