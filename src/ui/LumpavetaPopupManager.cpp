/*
 * Finds the sprite that popups and alerts are shown on, and hangs popups there. The layers are
 * kept as functions and called at each request, so the result follows what they return at that
 * moment, with the stage's root as the fallback.
 */
#include "ui/LumpavetaPopupManager.h"

#include "core/Global.h"
#include "engine/Stage.h"

namespace {
std::function<Sprite *()> g_popupLayer;
std::function<Sprite *()> g_alertLayer;

Sprite *stageRoot()
{
    return Stage::current() ? Stage::current()->root() : nullptr;
}
}

void LumpavetaPopupManager::setLayers(std::function<Sprite *()> popupLayer, std::function<Sprite *()> alertLayer)
{
    g_popupLayer = std::move(popupLayer);
    g_alertLayer = std::move(alertLayer);
}

Sprite *LumpavetaPopupManager::popupLayer()
{
    Sprite *s = g_popupLayer ? g_popupLayer() : nullptr;
    return s ? s : stageRoot();
}

Sprite *LumpavetaPopupManager::alertLayer()
{
    Sprite *s = g_alertLayer ? g_alertLayer() : nullptr;
    return s ? s : stageRoot();
}

void LumpavetaPopupManager::addPopup(Sprite *popup, bool isCentered)
{
    if (!popup)
        return;
    if (Sprite *layer = popupLayer())
        layer->addChild(popup);
    if (isCentered) {
        // The popup's size is read once, here, so a popup resized later keeps this position. If
        // WIDTH were 800, a popup 200 wide would get x 300.
        popup->setX(Global::WIDTH / 2.0 - popup->width() / 2);
        popup->setY(Global::HEIGHT / 2.0 - popup->height() / 2);
    }
}

void LumpavetaPopupManager::removePopup(Sprite *popup)
{
    if (popup && popup->parentItem())
        popup->removeFromParent();
}
