#pragma once

#include <QRect>
#include <QString>

#include "engine/Texture.h"

class Image;
class Scale9Image;
class Sprite;

// Pictures of the table widgets, sized in design units.
class TableImages
{
public:
    TableImages() = delete;
    // The picture name at w x h design units, in parent.
    static Image *image(const QString &name, double w, double h, Sprite *parent);
    // The picture name drawn once at w x h pixels: painting it is a plain copy, with no
    // scaling at every frame. Copies are kept per name and size while their atlas lives.
    static Texture baked(const QString &name, int w, int h);
    // A nine-slice picture; grid in texture pixels of the 1x atlas (times the texture factor).
    static Scale9Image *nineSlice(const QString &name, const QRect &grid, double w, double h, Sprite *parent);
};
