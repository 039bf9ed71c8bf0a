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

void ImageLoader::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    QRectF r = drawnRect();
    if (snapToPixels)
        r = QRectF(r.toRect());
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    m_picture.paint(p, r);
}
