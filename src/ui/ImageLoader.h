#pragma once

#include "ui/UiControl.h"

#include <QImage>
#include <QPointer>

class ImageDownloader;

// The toolkit's image loader control: shows a picture given directly or fetched
// from an address, drawn at the control's size (or the picture's size times
// textureScale when it has none).
class ImageLoader : public UiControl
{
    Q_OBJECT
public:
    explicit ImageLoader(QGraphicsItem *parent = nullptr);
    ~ImageLoader() override;
    void setSource(const QString &url);
    void setPicture(const Skin &picture);
    QString source() const { return m_url; }
    bool isLoaded() const { return !m_picture.isNull(); }
    qreal textureScale = 1;
    bool snapToPixels = false;
    // A picture of other proportions than the control is fitted, centred, inside it
    // instead of being stretched.
    bool maintainAspectRatio = true;
    // Where the picture is drawn, in local coordinates.
    QRectF pictureRect() const;

signals:
    void complete();
    void ioError();

protected:
    QSizeF measure() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QString m_url;
    Skin m_picture;
    ImageDownloader *m_loader = nullptr;
};
