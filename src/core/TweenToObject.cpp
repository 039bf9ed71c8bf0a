/*
 * Builds a tween target from a caller's milliseconds: 1500 is stored as 1.5 seconds. An empty
 * transition is kept, since only null is replaced.
 */
#include "core/TweenToObject.h"

#include <cmath>

TweenToObject::TweenToObject(int x_, int y_, double rotation_, double scaleX_, double scaleY_,
                             double timeInMiliseconds, const QString &transition_)
    : x(x_), y(y_), rotation(rotation_), scaleX(scaleX_), scaleY(scaleY_),
      time(std::isnan(timeInMiliseconds) ? 0 : timeInMiliseconds / 1000),
      transition(transition_.isNull() ? QStringLiteral("linear") : transition_)
{
}
