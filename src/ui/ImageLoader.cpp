/*
 * Shows a picture set directly or fetched by an ImageDownloader; both ways end in setPicture(),
 * which measures and repaints. The downloader is made at the first setSource() and reused, and the
 * old picture stays until a new one has arrived. complete() is emitted once the new picture is in
 * place.
 */
#include "ui/ImageLoader.h"

#include "ui/ImageDownloader.h"

#include <QPainter>

ImageLoader::ImageLoader(QGraphicsItem *parent) : UiControl(parent) {}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setPicture(const Skin &picture)
{
    m_picture = picture;
    invalidate();
    validate();
    update();
}

void ImageLoader::setSource(const QString &url)
{
    m_url = url;
    if (!m_loader) {
        m_loader = new ImageDownloader(this);
        connect(m_loader, &ImageDownloader::completed, this, [this](const QImage &img) {
            setPicture(Skin::plain(m_url, QPixmap::fromImage(img), textureScale));
            emit complete();
        });
        connect(m_loader, &ImageDownloader::failed, this, [this] { emit ioError(); });
    }
    m_loader->load(url);
}

QSizeF ImageLoader::measure()
{
    return m_picture.naturalSize();
}

QRectF ImageLoader::pictureRect() const
{
    QRectF r = drawnRect();
    const QSizeF natural = m_picture.naturalSize();
    if (maintainAspectRatio && natural.width() > 0 && natural.height() > 0 && !r.isEmpty()) {
        // A 200 by 100 picture in a 100 by 100 control becomes 100 by 50, drawn 25 below the top.
        const QSizeF fitted = natural.scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.x() + (r.width() - fitted.width()) / 2, r.y() + (r.height() - fitted.height()) / 2, fitted.width(),
                   fitted.height());
    }
    // Rounding comes last, since fitting and centring can give fractions.
    if (snapToPixels)
        r = QRectF(r.toRect());
    return r;
}

void ImageLoader::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    const QRectF r = pictureRect();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    m_picture.paint(p, r);
}
