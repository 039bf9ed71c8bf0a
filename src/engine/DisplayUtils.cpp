/*
 * Handles tap bindings, removal of items from the display tree and property tweens. Bindings live
 * in one process-wide table keyed by sprite. Each entry owns its callback while the touch handler
 * holds only a weak pointer, so dropping the entry ends the binding. That happens on rebinding, on
 * clearing, and when the sprite leaves the stage or is destroyed.
 */
#include "engine/DisplayUtils.h"

#include <QGraphicsScene>
#include <QHash>
#include <cmath>
#include <memory>

#include "core/TweenToObject.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"

namespace {

// One tap binding: the callback, the touch handler and the clean-up handlers.
struct TapBinding {
    std::shared_ptr<std::function<void()>> callback;
    QMetaObject::Connection touch;
    QMetaObject::Connection leftStage;
    QMetaObject::Connection destroyed;
};

QHash<const Sprite *, TapBinding> &bindings()
{
    static QHash<const Sprite *, TapBinding> table;
    return table;
}

void bind(Sprite *auxButton, std::function<void()> call)
{
    Q_ASSERT(auxButton);
    if (!auxButton)
        return;
    // Without this, the old signal connections would stay attached to the sprite after its table
    // entry is replaced.
    DisplayUtils::clearDefineButton(auxButton);

    TapBinding b;
    b.callback = std::make_shared<std::function<void()>>(std::move(call));
    std::weak_ptr<std::function<void()>> weak = b.callback;
    b.touch = QObject::connect(auxButton, &Sprite::touched, auxButton, [weak](TouchEvent *e) {
        if (e->phase != TouchEvent::Ended)
            return;
        // Hold the callback: it may rebind or clear this very button.
        if (const auto fn = weak.lock(); fn && *fn) {
            const auto keep = fn;
            (*keep)();
        }
    });
    b.leftStage = QObject::connect(auxButton, &Sprite::removedFromStage, auxButton,
                                   [auxButton] { DisplayUtils::clearDefineButton(auxButton); });
    // By the time destroyed is emitted the Sprite part of the object is gone, so the address
    // serves only as a lookup key.
    const Sprite *key = auxButton;
    b.destroyed = QObject::connect(auxButton, &QObject::destroyed, [key] { bindings().remove(key); });
    bindings().insert(auxButton, std::move(b));
}

} // namespace

void DisplayUtils::defineButton(Sprite *auxButton, std::function<void()> callback)
{
    bind(auxButton, std::move(callback));
}

void DisplayUtils::defineButton(Sprite *auxButton, std::function<void(const QVariant &)> callback, const QVariant &parameter)
{
    // This wrapper is itself a non-empty function, so the touch handler's check cannot notice an
    // empty callback inside it; that is tested here.
    bind(auxButton, [callback = std::move(callback), parameter] {
        if (callback)
            callback(parameter);
    });
}

void DisplayUtils::clearDefineButton(Sprite *auxButton)
{
    if (!auxButton)
        return;
    const auto it = bindings().find(auxButton);
    if (it == bindings().end())
        return;
    // The connection handles are stored in the entry, so they must be used before it is erased.
    QObject::disconnect(it->touch);
    QObject::disconnect(it->leftStage);
    QObject::disconnect(it->destroyed);
    bindings().erase(it);
}

bool DisplayUtils::hasButtonBinding(const Sprite *auxButton)
{
    return auxButton && bindings().contains(auxButton);
}

void DisplayUtils::removeMovieclip(QGraphicsItem *displayObject)
{
    if (!displayObject)
        return;
    QGraphicsItem *parent = displayObject->parentItem();
    if (!parent)
        return;
    if (QGraphicsObject *po = parent->toGraphicsObject()) {
        // A Sprite parent removes the child itself. Under other parents the scene does it, which
        // also detaches the item and leaves its ownership with the caller.
        if (auto *sprite = qobject_cast<Sprite *>(po)) {
            sprite->removeChild(displayObject);
            return;
        }
    }
    if (QGraphicsScene *s = displayObject->scene())
        s->removeItem(displayObject);
    else
        displayObject->setParentItem(nullptr);
}

void DisplayUtils::removeAllChildren(Sprite *sprite)
{
    if (!sprite)
        return;
    while (sprite->numChildren() > 0) {
        const int before = sprite->numChildren();
        sprite->removeChildAt(0);
        if (sprite->numChildren() >= before)
            break; // a child that refuses to leave would loop for ever
    }
}

void DisplayUtils::tweenTo(Sprite *target, const TweenToObject &obj)
{
    if (!target)
        return;
    // Zero stands for a value not given, so rotation and scale cannot be tweened to 0 here: with
    // rotation 0 and scaleX 1.5, only scaleX is animated.
    auto wanted = [](double v) { return v != 0 && !std::isnan(v); };
    auto *tween = new Tween(target, obj.time, obj.transition);
    if (obj.x != 0)
        tween->animate("x", obj.x);
    if (obj.y != 0)
        tween->animate("y", obj.y);
    if (wanted(obj.rotation))
        tween->animate("rotation", obj.rotation);
    if (wanted(obj.scaleX))
        tween->animate("scaleX", obj.scaleX);
    if (wanted(obj.scaleY))
        tween->animate("scaleY", obj.scaleY);
    Juggler::instance()->add(tween);
}
