#pragma once

#include "core/Global.h"

// Scales a display object's size by the screen's scale factor.
class AssetResize
{
public:
    AssetResize() = delete;

    // Multiplies the object's width and height by Global::SCALEFACTOR and returns the
    // object. Works with anything that has width()/setWidth() and height()/setHeight()
    // (the engine's sprites); null is returned as it is.
    template <typename T>
    static T *resize(T *object)
    {
        if (!object)
            return object;
        const double w = object->width() * Global::SCALEFACTOR;
        const double h = object->height() * Global::SCALEFACTOR;
        object->setWidth(w);
        object->setHeight(h);
        return object;
    }
};
