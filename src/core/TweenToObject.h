#pragma once

#include <QString>

// The target of DisplayUtils::tweenTo: where a display object should end up and how fast.
// A field left at 0 (or NaN) is not animated.
class TweenToObject
{
public:
    TweenToObject() = default;
    // time becomes timeInMiliseconds / 1000 (seconds). A NaN time counts as 0; a null
    // transition as "linear".
    TweenToObject(int x, int y, double rotation, double scaleX, double scaleY, double timeInMiliseconds,
                  const QString &transition = QStringLiteral("linear"));

    int x = 0;
    int y = 0;
    double rotation = 0;
    double scaleX = 0;
    double scaleY = 0;
    double time = 0;     // seconds
    QString transition = QStringLiteral("linear");
};
