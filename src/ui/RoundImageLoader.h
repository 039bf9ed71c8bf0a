#pragma once

#include "engine/Image.h"
#include "engine/Sprite.h"

#include <QPointer>

class ImageDownloader;

// A circular avatar fetched from an address, with "sem_foto" until it arrives.
class RoundImageLoader : public Sprite
{
    Q_OBJECT
public:
    // width and height in design units.
    RoundImageLoader(const QString &url, qreal width, qreal height);
    ~RoundImageLoader() override;

    void loadImage(const QString &url);
    QString url() const { return m_url; }
    int viewWidth() const { return m_w; }
    int viewHeight() const { return m_h; }
    Image *defaultPicture() const { return m_default; }
    Image *photo() const { return m_photo; }
    Sprite *photoLayer() const { return m_layer; }
    void dispose() override;

    // The circular cut of a picture at a view size: the centred square of the
    // picture, masked by a circle, scaled to the view.
    static QImage circularCut(const QImage &picture, int width, int height);

private:
    void onLoaded(const QImage &img);
    QString m_url;
    int m_w = 0, m_h = 0;
    QPointer<Sprite> m_layer;
    QPointer<Image> m_default;
    QPointer<Image> m_photo;
    ImageDownloader *m_loader = nullptr;
};
