#pragma once

#include <QVariant>
#include <functional>

#include "core/Utils.h"

class QGraphicsItem;
class Sprite;
class TweenToObject;

// The display operations of the app on the engine's sprites: tap binding, removal from
// the display tree and the property tween. It has every operation of Utils as well, so
// display code can name one helper for both.
class DisplayUtils : public Utils
{
public:
    DisplayUtils() = delete;

    // Binds a tap: replaces an earlier binding of the same sprite; then each time a
    // touch that began on the sprite (or one of its children) ends, wherever it ends,
    // calls callback. The binding removes itself when the sprite leaves the stage.
    static void defineButton(Sprite *auxButton, std::function<void()> callback);
    // The same with a parameter: callback(parameter); 0, false and "" are passed as
    // they are, an invalid QVariant (none) too.
    static void defineButton(Sprite *auxButton, std::function<void(const QVariant &)> callback,
                             const QVariant &parameter);
    // Removes the sprite's tap binding; nothing when it has none.
    static void clearDefineButton(Sprite *auxButton);
    // Whether the sprite has a tap binding.
    static bool hasButtonBinding(const Sprite *auxButton);
    // Removes the item from its parent (or its scene, for a top item) when it is not
    // null and has one; it is not disposed.
    static void removeMovieclip(QGraphicsItem *displayObject);
    // Removes the container's children one by one, always the first, until none is
    // left; nothing for null.
    static void removeAllChildren(Sprite *sprite);
    // Starts a tween on the shared clock of target over obj.time seconds with
    // obj.transition, animating x, y, rotation, scaleX and scaleY, each only when its
    // target value in obj is neither 0 nor NaN.
    static void tweenTo(Sprite *target, const TweenToObject &obj);
};
