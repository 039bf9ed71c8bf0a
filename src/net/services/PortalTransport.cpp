/*
 * Sends requests through one QNetworkAccessManager and wraps each reply in a PortalCall, which
 * delivers the outcome once and then deletes itself. The reply's finished signal leads to
 * finish(), which hands a download to its raw reader and turns other exchanges into a PortalReply.
 * The time limit and a refused redirect both set a flag and abort the reply, so they arrive at
 * finish() by the same road. m_done guards the two ways out, finish() and abandon(): whichever
 * runs first makes the other do nothing.
 */
#include "net/services/PortalTransport.h"

#include "core/Scheduler.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

PortalCall::PortalCall(QNetworkReply *reply, Completion done, QObject *parent)
    : QObject(parent), m_reply(reply), m_completion(std::move(done))
{
    connect(reply, &QNetworkReply::finished, this, &PortalCall::finish);
    Scheduler::after(this, TIME_LIMIT_MS, [this] {
        if (QNetworkReply *r = m_reply) {
            // Set before abort(), which can emit finished at once and so run finish() inside this
            // call.
            m_timedOut = true;
            r->abort(); // finishes the request as a network failure
        }
    });
    // A redirect is followed only to the same host, and never from https to http.
    const QUrl origin = reply->url();
    // With the user-verified policy from makeRequest(), Qt follows a redirect only after
    // redirectAllowed is emitted. Each hop is compared with the first address, not with the hop
    // before it.
    connect(reply, &QNetworkReply::redirected, this, [this, origin](const QUrl &to) {
        QNetworkReply *r = m_reply;
        if (!r)
            return;
        const bool sameHost = to.host().compare(origin.host(), Qt::CaseInsensitive) == 0;
        const bool downgrade = origin.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
        if (sameHost && !downgrade)
            emit r->redirectAllowed();
        else {
            m_redirectRefused = true;
            r->abort(); // finishes the request as a network failure
        }
    });
}

void PortalCall::abandon()
{
    if (m_done)
        return;
    // Marked done and disconnected before abort(), so that the finished signal it causes cannot
    // reach finish(). Dropping the callbacks also frees what they captured.
    m_done = true;
    m_completion = nullptr;
    m_raw = nullptr;
    if (m_reply) {
        QNetworkReply *r = m_reply;
        m_reply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    deleteLater();
}

void PortalCall::finish()
{
    if (m_done || !m_reply)
        return;
    // The call is closed before a callback runs, so a callback that calls abandon() on it finds
    // nothing left to do. Both objects are deleted later, from the event loop, because this runs
    // inside the reply's own signal.
    m_done = true;
    QNetworkReply *r = m_reply;
    m_reply = nullptr;
    r->deleteLater();
    deleteLater();

    if (m_raw) {
        auto raw = std::move(m_raw);
        raw(r);
        return;
    }
    const QVariant statusAttr = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    const QByteArray body = r->readAll();
    QString networkError;
    const QNetworkReply::NetworkError err = r->error();
    // A status line came back: content errors (4xx/5xx) are told by the status; an I/O
    // failure after a 200 still counts as a network failure.
    if (m_redirectRefused) {
        status = 0;
        networkError = QStringLiteral("redirect to another host refused");
    } else if (m_timedOut) {
        status = 0;
        networkError = QStringLiteral("no answer in %1 ms").arg(TIME_LIMIT_MS);
    } else if (err != QNetworkReply::NoError && (status == 0 || status == 200)) {
        networkError = r->errorString();
        if (networkError.isEmpty())
            networkError = QStringLiteral("error %1").arg(int(err));
        // fromExchange() reports Network only for status 0, so a 200 whose body broke off must
        // lose its status.
        status = 0;
    }
    auto done = std::move(m_completion);
    if (done)
        done(PortalReply::fromExchange(status, body, networkError));
}

PortalTransport::PortalTransport(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    // Certificate errors are never ignored: QNetworkReply then fails with an SSL error,
    // which the completion reports as a network failure.
}

PortalTransport::~PortalTransport() = default;

static QNetworkRequest makeRequest(const QUrl &url, const QString &token)
{
    QNetworkRequest req(url);
    // Redirects are checked one by one: the token and
    // the passwords in a form never travel to another host.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (!token.isEmpty())
        req.setRawHeader(PortalTransport::TOKEN_HEADER, token.toUtf8());
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return req;
}

QPointer<PortalCall> PortalTransport::post(const QUrl &url, const PortalForm &form, const QString &token,
                                           PortalCall::Completion done)
{
    QNetworkRequest req = makeRequest(url, token);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_nam->post(req, form.encoded());
    // The transport is the parent, so calls in flight are destroyed with it. The returned QPointer
    // turns null once the call has deleted itself.
    return new PortalCall(reply, std::move(done), this);
}

QUrl PortalTransport::queryUrl(const QUrl &url, const PortalForm &form)
{
    // Built from bytes, so the encoding of the fields is kept: page?old=1#x with a field a of
    // "x+y" becomes page?a=x%2By. An empty form adds no "?".
    QByteArray full = url.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QByteArray query = form.encoded();
    if (!query.isEmpty()) {
        full += '?';
        full += query;
    }
    return QUrl::fromEncoded(full, QUrl::StrictMode);
}

QPointer<PortalCall> PortalTransport::get(const QUrl &url, const PortalForm &form, const QString &token,
                                          PortalCall::Completion done)
{
    QNetworkReply *reply = m_nam->get(makeRequest(queryUrl(url, form), token));
    return new PortalCall(reply, std::move(done), this);
}

QPointer<PortalCall> PortalTransport::download(const QUrl &url, std::function<void(bool, const QByteArray &)> done)
{
    // No token goes with a picture request, and the null completion leaves the answer to m_raw.
    QNetworkReply *reply = m_nam->get(makeRequest(url, QString()));
    auto *call = new PortalCall(reply, nullptr, this);
    call->m_raw = [done = std::move(done)](QNetworkReply *r) {
        const QVariant statusAttr = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool ok = r->error() == QNetworkReply::NoError
            && (!statusAttr.isValid() || statusAttr.toInt() == 200);
        const QByteArray body = ok ? r->readAll() : QByteArray();
        if (done)
            done(ok, body);
    };
    return call;
}
