/*
 * Shows a picture in a box of fixed pixel size, over a placeholder that is taken off when the
 * photo reports completion. A local picture given at construction is used instead of the address;
 * otherwise loadImage drops the former photo and starts a new image loader.
 */
#include "ui/PhotoImageLoader.h"

#include "core/Global.h"
#include "ui/UiAssets.h"

namespace {
Image *imageAt(const QString &name, int w, int h)
{
    auto *img = new Image(Texture::fromPixmap(UiAssets::texture(name), name));
    // A picture without a size is left as it is; the others are stretched to the box.
    if (img->width() > 0 && img->height() > 0) {
        img->setWidth(w);
        img->setHeight(h);
    }
    return img;
}
}

PhotoImageLoader::PhotoImageLoader(const QString &url, qreal width, qreal height, const QString &localPhoto)
    : m_w(int(width * Global::SCALEFACTOR)), m_h(int(height * Global::SCALEFACTOR))
{
    m_layer = new Sprite;
    addChild(m_layer);
    m_default = imageAt(QStringLiteral("square_without_photo"), m_w, m_h);
    m_layer->addChild(m_default);
    setHitArea(QRectF(0, 0, m_w, m_h));
    if (!localPhoto.isEmpty()) {
        m_local = imageAt(localPhoto, m_w, m_h);
        m_layer->addChild(m_local);
        return;
    }
    if (!url.isEmpty())
        loadImage(url);
}

PhotoImageLoader::~PhotoImageLoader()
{
    // The placeholder is taken off once the photo shows; it is still ours.
    if (m_default && !m_default->parentItem())
        delete m_default.data();
}

void PhotoImageLoader::loadImage(const QString &url)
{
    // Asking again for the current address neither removes the photo nor restarts its loading.
    if (url == m_url)
        return;
    m_url = url;
    if (m_photo) {
        m_photo->removeFromParent(true);
        m_photo = nullptr;
    }
    if (url.isEmpty())
        return;
    m_photo = new ImageLoader;
    m_photo->setSize(m_w, m_h);
    // Connected before setSource, so that a completion emitted during that call is handled too.
    connect(m_photo, &ImageLoader::complete, this, [this] {
        if (m_default && m_default->parentItem())
            m_default->removeFromParent();
    });
    m_layer->addChild(m_photo);
    m_photo->setSource(url);
}
