#pragma once

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "ui/ImageLoader.h"

#include <QPointer>

// The square player picture of a seat: fetched from an address, or a built-in
// picture for computer players, with "square_without_photo" until the photo arrives.
class PhotoImageLoader : public Sprite
{
    Q_OBJECT
public:
    // width and height in design units; localPhoto names a built-in picture.
    PhotoImageLoader(const QString &url, qreal width, qreal height, const QString &localPhoto = QString());
    ~PhotoImageLoader() override;
    void loadImage(const QString &url);
    QString url() const { return m_url; }
    int viewWidth() const { return m_w; }
    int viewHeight() const { return m_h; }
    Image *defaultPicture() const { return m_default; }
    Image *localPicture() const { return m_local; }
    ImageLoader *photoView() const { return m_photo; }
    Sprite *photoLayer() const { return m_layer; }

private:
    QString m_url;
    int m_w = 0, m_h = 0;
    QPointer<Sprite> m_layer;
    QPointer<Image> m_default;
    QPointer<Image> m_local;
    QPointer<ImageLoader> m_photo;
};
