/*
 * Turns named textures into display items at the size they appear on screen. image converts design
 * units to pixels and takes a ready-scaled copy from baked, while nineSlice uses the original
 * texture because its parts stretch differently. The cache inside baked is shared by all callers
 * and has no lock, so calls must not overlap across threads.
 */
#include "table/TableImages.h"

#include "core/Global.h"
#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Scale9Image.h"

#include <QHash>
#include <QPainter>
#include <cmath>

Texture TableImages::baked(const QString &name, int w, int h)
{
    const Texture t = Global::assetManager ? Global::assetManager->getTexture(name) : Texture();
    // Outside 1 to 4096 pixels no copy is made; the original goes back unscaled.
    if (t.isNull() || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return t;
    if (t.width() == w && t.height() == h)
        return t;
    struct Entry {
        qint64 source;
        Texture texture;
    };
    static QHash<QString, Entry> cache;
    const QString key = name + QLatin1Char('@') + QString::number(w) + QLatin1Char('x') + QString::number(h);
    // The key changes with the source image, so a copy made from an earlier atlas is not reused
    // but overwritten under the same name and size.
    const qint64 source = t.source().cacheKey();
    auto it = cache.constFind(key);
    if (it != cache.constEnd() && it->source == source)
        return it->texture;
    // Bounds the memory; a dropped copy is simply drawn again on its next request.
    if (cache.size() > 512)
        cache.clear();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    t.draw(&p, QRectF(0, 0, w, h));
    p.end();
    const Texture made = Texture::fromImage(img, name);
    cache.insert(key, {source, made});
    return made;
}

Image *TableImages::image(const QString &name, double w, double h, Sprite *parent)
{
    const int pw = int(std::lround(w * Global::SCALEFACTOR));
    const int ph = int(std::lround(h * Global::SCALEFACTOR));
    auto *img = new Image(baked(name, pw, ph), parent);
    // Drawn once as the screen shows it (turned, faded), then copied at every frame.
    img->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // The exact size may differ from the rounded copy: 22.5 units at factor 1.5 are 33.75, drawn
    // from a 34-pixel copy.
    img->setWidth(w * Global::SCALEFACTOR);
    img->setHeight(h * Global::SCALEFACTOR);
    return img;
}

Scale9Image *TableImages::nineSlice(const QString &name, const QRect &grid, double w, double h, Sprite *parent)
{
    const Texture t = Global::assetManager ? Global::assetManager->getTexture(name) : Texture();
    const int tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    // At texture factor 2 a grid of (16, 6, 10, 4) becomes (32, 12, 20, 8).
    const QRect g(grid.x() * tf, grid.y() * tf, grid.width() * tf, grid.height() * tf);
    auto *img = new Scale9Image(t, g, 1, parent);
    img->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    img->setSize(w * Global::SCALEFACTOR, h * Global::SCALEFACTOR);
    return img;
}
