/*
 * Downloads a picture, cuts it to a circle and shows it in place of a placeholder. loadImage drops
 * the former photo and hands the address to a downloader that is made at first need and then
 * reused; onLoaded cuts the result and puts it on the layer. The placeholder is taken off only
 * after a photo has been added.
 */
#include "ui/RoundImageLoader.h"

#include "core/Global.h"
#include "ui/ImageDownloader.h"
#include "ui/UiAssets.h"

#include <QPainter>
#include <QPainterPath>

namespace {
Image *imageAt(const QPixmap &pm, const QString &name, int w, int h)
{
    auto *img = new Image(Texture::fromPixmap(pm, name));
    if (img->width() > 0 && img->height() > 0) {
        img->setWidth(w);
        img->setHeight(h);
    }
    return img;
}
}

RoundImageLoader::RoundImageLoader(const QString &url, qreal width, qreal height)
    : m_w(int(width * Global::SCALEFACTOR)), m_h(int(height * Global::SCALEFACTOR))
{
    m_layer = new Sprite;
    addChild(m_layer);
    m_default = imageAt(UiAssets::texture(QStringLiteral("sem_foto")), QStringLiteral("sem_foto"), m_w, m_h);
    m_layer->addChild(m_default);
    setHitArea(QRectF(0, 0, m_w, m_h));
    if (!url.isEmpty())
        loadImage(url);
}

RoundImageLoader::~RoundImageLoader()
{
    // The placeholder is taken off once the photo shows; it is still ours.
    if (m_default && !m_default->parentItem())
        delete m_default.data();
}

void RoundImageLoader::dispose()
{
    // Cancelled before the base class disposes, so that no picture comes in for a sprite already
    // taken down.
    if (m_loader)
        m_loader->cancel();
    Sprite::dispose();
}

QImage RoundImageLoader::circularCut(const QImage &picture, int width, int height)
{
    // At least one pixel each way, since an image without a size cannot be painted on. A null
    // picture gives a fully transparent result.
    QImage out(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (picture.isNull())
        return out;
    // The centred square of the picture, so that a portrait or landscape photo keeps
    // its middle instead of being cut at one edge.
    const int side = std::min(picture.width(), picture.height());
    // A picture of 400 by 300 has a side of 300 and is cut from x 50, y 0.
    const QImage square = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scale follows the width alone: a side of 300 and a width of 60 give 0.2, so the circle
    // has radius 30 around (30, 30). The height only sets the size of the output image.
    const qreal k = qreal(width) / side;
    QPainterPath circle;
    circle.addEllipse(QPointF(side * k / 2, side * k / 2), side * k / 2, side * k / 2);
    // Set before drawing, so that the corners outside the circle stay transparent.
    p.setClipPath(circle);
    p.drawImage(QRectF(0, 0, side * k, side * k), square);
    // Ended here so that no painter is active on the image when it is returned.
    p.end();
    return out;
}

void RoundImageLoader::loadImage(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    if (m_photo) {
        m_photo->removeFromParent(true);
        m_photo = nullptr;
    }
    if (url.isEmpty()) {
        // Nothing asked for now: a picture still on its way for the former address
        // must not show up later.
        if (m_loader)
            m_loader->cancel();
        return;
    }
    if (!m_loader) {
        m_loader = new ImageDownloader(this);
        // Connected once, when the downloader is made, so each result is handled once however
        // often loadImage runs.
        connect(m_loader, &ImageDownloader::completed, this, &RoundImageLoader::onLoaded);
    }
    m_loader->load(url);
}

void RoundImageLoader::onLoaded(const QImage &img)
{
    const Texture tex = Texture::fromImage(circularCut(img, m_w, m_h), QStringLiteral("photo"));
    // loadImage clears m_photo, so the first result for an address makes a new image; a further
    // one only swaps the texture.
    if (!m_photo)
        m_photo = new Image(tex);
    else
        m_photo->setTexture(tex);
    if (m_layer) {
        m_layer->addChild(m_photo);
        if (m_default && m_default->parentItem())
            m_default->removeFromParent();
    }
}
