/*
 * Keeps a shadow's offset as distance and angle and converts it to x and y for ShapeShadowEffect;
 * NaN or infinite values become 0.
 */
#include "ui/DropShadowFilter.h"

#include <cmath>

DropShadowFilter::DropShadowFilter(qreal distance, qreal angle, const QColor &color, qreal alpha, qreal blur, qreal resolution,
                                   QObject *parent)
    : ShapeShadowEffect(parent), m_distance(std::isfinite(distance) ? distance : 0), m_angle(std::isfinite(angle) ? angle : 0)
{
    setColor(color);
    setStrength(alpha);
    setBlur(blur);
    setResolution(resolution);
    place();
}

void DropShadowFilter::setDistance(qreal d)
{
    m_distance = std::isfinite(d) ? d : 0;
    place();
}

void DropShadowFilter::setAngle(qreal radians)
{
    m_angle = std::isfinite(radians) ? radians : 0;
    place();
}

// Has to run after each change of distance or angle: 4 at 0.785 radians gives about 2.83 right and
// 2.83 down.
void DropShadowFilter::place()
{
    setShadowOffset(QPointF(m_distance * std::cos(m_angle), m_distance * std::sin(m_angle)));
}
