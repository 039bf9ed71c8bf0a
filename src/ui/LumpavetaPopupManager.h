#pragma once

#include <functional>

class QGraphicsItem;
class Sprite;

// Puts display objects on the popup layer and takes them off; also tells the
// overlays where the popup and alert layers are. Static only.
class LumpavetaPopupManager
{
public:
    LumpavetaPopupManager() = delete;

    // Adds popup to the popup layer; when centred, places it by its size right after.
    static void addPopup(Sprite *popup, bool isCentered);
    // Removes popup from its parent when it has one; null is accepted.
    static void removePopup(Sprite *popup);

    // The two top layers of the stage container. The app shell sets them when it
    // builds its layers; until then both are the stage's root.
    static void setLayers(std::function<Sprite *()> popupLayer, std::function<Sprite *()> alertLayer);
    static Sprite *popupLayer();
    static Sprite *alertLayer();
};
