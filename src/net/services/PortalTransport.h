#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "net/services/PortalForm.h"
#include "net/services/PortalReply.h"

class QNetworkAccessManager;
class QNetworkReply;

// One request in flight. Its completion runs at most once; abandon() drops the
// request so that whatever comes back later reaches nobody.
class PortalCall : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const PortalReply &)>;

    // A request still without its answer after this long fails as a network failure,
    // so no busy popup waits for ever on a portal that went silent.
    static constexpr qint64 TIME_LIMIT_MS = 30000;

    // Aborts the request; the completion will not run.
    void abandon();
    bool isDone() const { return m_done; }

private:
    friend class PortalTransport;
    PortalCall(QNetworkReply *reply, Completion done, QObject *parent);
    void finish();
    std::function<void(QNetworkReply *)> m_raw; // downloads read the reply themselves

    QPointer<QNetworkReply> m_reply;
    Completion m_completion;
    bool m_done = false;
    bool m_redirectRefused = false;
    bool m_timedOut = false;
};

// Sends the portal's requests: form-encoded POSTs and GET queries, with the token
// header only when a token is given. Every request carries its own completion, so
// replies never reach the caller of another request. Certificate problems are not
// ignored: a TLS error fails the request like any other I/O error.
class PortalTransport : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *TOKEN_HEADER = "x-mobileportal-token";

    explicit PortalTransport(QObject *parent = nullptr);
    ~PortalTransport() override;

    // token: null or empty sends no token header.
    QPointer<PortalCall> post(const QUrl &url, const PortalForm &form, const QString &token, PortalCall::Completion done);
    QPointer<PortalCall> get(const QUrl &url, const PortalForm &form, const QString &token, PortalCall::Completion done);
    // A plain download (pictures): the reply's body is handed over unread, ok() is
    // false only for I/O errors and statuses other than 200.
    QPointer<PortalCall> download(const QUrl &url, std::function<void(bool ok, const QByteArray &body)> done);

    // The address of a GET: url, "?", then the encoded fields.
    static QUrl queryUrl(const QUrl &url, const PortalForm &form);

    QNetworkAccessManager *manager() const { return m_nam; }

private:
    QNetworkAccessManager *m_nam;
};
