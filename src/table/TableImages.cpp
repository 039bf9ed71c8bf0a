#include "table/TableImages.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"

Image *TableImages::image(const QString &name, double w, double h, Sprite *parent)
{
    const Texture t = Global::assetManager ? Global::assetManager->getTexture(name) : Texture();
    auto *img = new Image(t, parent);
    img->setWidth(w * Global::SCALEFACTOR);
    img->setHeight(h * Global::SCALEFACTOR);
    return img;
}

Scale9Image *TableImages::nineSlice(const QString &name, const QRect &grid, double w, double h, Sprite *parent)
{
    const Texture t = Global::assetManager ? Global::assetManager->getTexture(name) : Texture();
    const int tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    const QRect g(grid.x() * tf, grid.y() * tf, grid.width() * tf, grid.height() * tf);
    auto *img = new Scale9Image(t, g, 1, parent);
    img->setSize(w * Global::SCALEFACTOR, h * Global::SCALEFACTOR);
    return img;
}
