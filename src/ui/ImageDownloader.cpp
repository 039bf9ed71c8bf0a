/*
 * Downloads a picture over http or https, decodes it and reports through completed() or failed().
 * load() starts the request, the size checks may end it early, and finish() decodes what arrived.
 * m_reply marks the request that counts and is cleared before that request is dropped or handled,
 * so a replaced one reports nothing. cancel() emits no signal.
 */
#include "ui/ImageDownloader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

QNetworkAccessManager *ImageDownloader::network()
{
    // Created on first use and shared from then on.
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    return nam;
}

ImageDownloader::ImageDownloader(QObject *parent) : QObject(parent) {}

ImageDownloader::~ImageDownloader()
{
    cancel();
}

void ImageDownloader::cancel()
{
    if (QNetworkReply *r = m_reply) {
        m_reply = nullptr;
        // abort() emits finished() itself, so the connections have to go first.
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void ImageDownloader::load(const QString &url)
{
    cancel();
    const QUrl u(url);
    // This failure is emitted before load() returns, so receivers must be connected by then.
    if (!u.isValid() || !(u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"))) {
        emit failed();
        return;
    }
    QNetworkRequest req(u);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *r = network()->get(req);
    m_reply = r;
    // Ends the download once the announced or received size passes MAX_BYTES; exactly 4194304
    // bytes still pass. A missing length header reads as 0 and leaves the check to
    // downloadProgress.
    auto tooBig = [this, r](qint64 size) {
        if (size <= MAX_BYTES || m_reply != r)
            return;
        m_reply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
        emit failed();
    };
    connect(r, &QNetworkReply::metaDataChanged, this, [r, tooBig] {
        tooBig(r->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(r, &QNetworkReply::downloadProgress, this, [tooBig](qint64 received, qint64) { tooBig(received); });
    connect(r, &QNetworkReply::finished, this, [this] { finish(); });
}

void ImageDownloader::finish()
{
    QNetworkReply *r = m_reply;
    if (!r)
        return;
    m_reply = nullptr;
    r->deleteLater();
    if (r->error() != QNetworkReply::NoError) {
        emit failed();
        return;
    }
    QByteArray data = r->readAll();
    if (data.size() > MAX_BYTES) {
        emit failed();
        return;
    }
    QBuffer buf(&data);
    QImageReader reader(&buf);
    const QSize sz = reader.size();
    // Checked before decoding to spare the memory of a huge picture; a format that gives no size
    // up front is checked after it.
    if (sz.isValid() && (sz.width() > MAX_SIDE || sz.height() > MAX_SIDE)) {
        emit failed();
        return;
    }
    const QImage img = reader.read();
    if (img.isNull() || img.width() > MAX_SIDE || img.height() > MAX_SIDE) {
        emit failed();
        return;
    }
    emit completed(img);
}
