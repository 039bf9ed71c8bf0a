#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QNetworkReply>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches and decodes one picture at a time; a new load replaces a running one.
// Pictures larger than MAX_BYTES, or that decode to more than MAX_SIDE pixels on a
// side, are refused as failures.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MAX_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_SIDE = 4096;

    explicit ImageDownloader(QObject *parent = nullptr);
    ~ImageDownloader() override;
    void load(const QString &url);
    void cancel();
    bool isLoading() const { return m_reply != nullptr; }

    // The network access the downloaders share (tests may put their own in place).
    static QNetworkAccessManager *network();

signals:
    void completed(const QImage &image);
    void failed();

private:
    void finish();
    QPointer<QNetworkReply> m_reply;
};
