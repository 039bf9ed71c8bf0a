/*
 * Answers HTTP requests on a loopback port from a table of scripted replies. handleRequest decodes
 * and records a request, picks a reply by its method field or else its path, and then answers,
 * parks the connection in m_held or closes it. Parked connections wait there until releaseOne or
 * releaseAll sends their replies, oldest first. The server runs on the caller's event loop, so a
 * test has to spin that loop, for example with waitForRequests, before it can see a request
 * arrive.
 */
#include "FakePortal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QUrl>

namespace {

// The order matters: raw plus signs become spaces before the percent codes are decoded, so an
// encoded plus survives. "a+b%2Bc" gives "a b+c".
QString decodeComponent(QByteArray part)
{
    part.replace('+', ' '); // what a standard form decoder does with a raw plus
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

QList<QPair<QString, QString>> decodeFields(const QByteArray &raw)
{
    QList<QPair<QString, QString>> out;
    // Splitting an empty array yields one empty part, which would be recorded as a field without a
    // name.
    if (raw.isEmpty())
        return out;
    for (const QByteArray &pair : raw.split('&')) {
        // Only the first equals sign separates name from value, so "a=b=c" is the field "a" with
        // the value "b=c". A part without one becomes a name with a null value.
        const int eq = pair.indexOf('=');
        if (eq < 0)
            out.append({decodeComponent(pair), QString()});
        else
            out.append({decodeComponent(pair.left(eq)), decodeComponent(pair.mid(eq + 1))});
    }
    return out;
}

} // namespace

// The first match wins when a name is repeated; values() returns the repeats as well. A missing
// field gives a null string.
QString FakePortal::Request::field(const QString &name) const
{
    for (const auto &f : fields)
        if (f.first == name)
            return f.second;
    return QString();
}

QStringList FakePortal::Request::fieldNames() const
{
    QStringList names;
    for (const auto &f : fields)
        names << f.first;
    return names;
}

QStringList FakePortal::Request::values(const QString &name) const
{
    QStringList v;
    for (const auto &f : fields)
        if (f.first == name)
            v << f.second;
    return v;
}

bool FakePortal::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray FakePortal::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

FakePortal::FakePortal(QObject *parent) : QAbstractHttpServer(parent)
{
    // The portal is on the loopback interface: a proxy from the environment would
    // only stand in the way.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Port 0 lets the system choose a free port, so several portals can run side by side; listen
    // returns the chosen port, or 0 when it fails.
    m_port = listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(m_port != 0);
}

// Runs before m_held is destroyed. Letting go of a responder here keeps its destructor from
// running on a dead socket; the others are destroyed while the base class still exists.
FakePortal::~FakePortal()
{
    for (Held &h : m_held)
        if (!h.socket)
            h.responder.release(); // its socket is gone already
}

QString FakePortal::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// Replaces whatever was queued under this key. A single reply is never used up, so it serves each
// later request too.
void FakePortal::script(const QString &methodOrPath, const Reply &reply)
{
    m_scripts[methodOrPath] = {reply};
}

// The list must hold at least one reply, because handleRequest takes its first element without
// checking.
void FakePortal::scriptQueue(const QString &methodOrPath, const QList<Reply> &replies)
{
    m_scripts[methodOrPath] = replies;
}

void FakePortal::clearScripts()
{
    m_scripts.clear();
}

FakePortal::Reply FakePortal::json(const QVariantMap &object, int status)
{
    Reply r;
    r.status = status;
    r.body = QJsonDocument::fromVariant(object).toJson(QJsonDocument::Compact);
    return r;
}

FakePortal::Reply FakePortal::raw(const QByteArray &body, int status, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

FakePortal::Reply FakePortal::ok(const QVariant &data)
{
    QVariantMap m{{QStringLiteral("success"), true}};
    if (data.isValid())
        m.insert(QStringLiteral("data"), data);
    return json(m);
}

FakePortal::Reply FakePortal::refusal(int code, const QString &message)
{
    QVariantMap m{{QStringLiteral("success"), false}, {QStringLiteral("code"), code}};
    // Only a null message leaves the key out; an empty but non-null one is sent as "".
    if (!message.isNull())
        m.insert(QStringLiteral("message"), message);
    return json(m);
}

FakePortal::Reply FakePortal::held(const Reply &r)
{
    Reply h = r;
    h.mode = Mode::Hold;
    return h;
}

FakePortal::Reply FakePortal::redirect(const QString &to, int status)
{
    Reply r = raw(QByteArray(), status, "text/plain");
    r.location = to.toUtf8();
    return r;
}

FakePortal::Reply FakePortal::dropped()
{
    Reply r;
    r.mode = Mode::Drop;
    return r;
}

QList<FakePortal::Request> FakePortal::requestsFor(const QString &method) const
{
    QList<Request> out;
    // The argument is compared with both the method field and the path, so one name serves for
    // either kind of script. A request that matches on both is still listed once.
    for (const Request &r : m_requests)
        if (r.method == method || r.path == method)
            out << r;
    return out;
}

void FakePortal::respond(QHttpServerResponder &responder, const Reply &reply)
{
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    if (reply.location.isEmpty())
        responder.write(reply.body, reply.contentType, status);
    else
        responder.write(reply.body, {{"Content-Type", reply.contentType}, {"Location", reply.location}}, status);
}

bool FakePortal::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request rec;
    const bool isPost = request.method() == QHttpServerRequest::Method::Post;
    rec.verb = isPost ? QByteArrayLiteral("POST") : request.method() == QHttpServerRequest::Method::Get
                                                        ? QByteArrayLiteral("GET")
                                                        : QByteArrayLiteral("OTHER");
    rec.path = request.url().path();
    // The query is taken in its encoded form, so that decodeFields does the decoding for GET and
    // POST alike.
    rec.rawFields = isPost ? request.body() : request.url().query(QUrl::FullyEncoded).toUtf8();
    rec.fields = decodeFields(rec.rawFields);
    rec.headers = request.headers();
    for (const auto &f : rec.fields)
        if (f.first == QLatin1String("method")) {
            rec.method = f.second;
            break;
        }
    // Recorded before a reply is chosen, so unscripted, held and dropped requests are counted too.
    m_requests.append(rec);

    QString key = rec.method;
    // A script for the method goes before one for the path. A method without a script falls back
    // to the path, and if that has none either the answer is 404.
    if (key.isEmpty() || !m_scripts.contains(key))
        key = rec.path;
    Reply reply;
    if (m_scripts.contains(key)) {
        // A reference, so that takeFirst shortens the stored queue. With replies A and B queued,
        // the first request gets A and leaves B alone in the list; each later request then gets B.
        QList<Reply> &queue = m_scripts[key];
        reply = queue.size() > 1 ? queue.takeFirst() : queue.first();
    } else {
        reply = raw("no script", 404, "text/plain");
    }

    switch (reply.mode) {
    case Mode::Answer: {
        QHttpServerResponder responder = makeResponder(request, socket);
        respond(responder, reply);
        break;
    }
    case Mode::Hold: {
        Held h;
        // Kept on the heap so that the responder outlives this call. The reply is stored with it,
        // so scripting the method again does not change an answer already held.
        h.responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
        h.reply = reply;
        h.socket = socket;
        m_held.push_back(std::move(h));
        break;
    }
    case Mode::Drop: {
        // Closed after the server has finished with the request it is parsing.
        QPointer<QTcpSocket> sock(socket);
        // The guarded pointer covers a socket deleted before the queued call runs, and using this
        // object as context cancels the call if the portal goes first.
        QMetaObject::invokeMethod(this, [sock] { if (sock) sock->abort(); }, Qt::QueuedConnection);
        break;
    }
    }
    emit requestReceived();
    // True tells the base class that the request is dealt with, even when its answer is still held
    // or will not come.
    return true;
}

void FakePortal::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    respond(responder, raw("missing", 404, "text/plain"));
}

bool FakePortal::releaseOne()
{
    if (m_held.empty())
        return false;
    // Taken out of the queue before answering, so each held request is handled once. The result is
    // true even if the client has disconnected and nothing could be sent.
    Held h = std::move(m_held.front());
    m_held.pop_front();
    if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState)
        respond(*h.responder, h.reply);
    else
        h.responder.release(); // its socket is gone: never touch it again (leaks a few bytes)
    return true;
}

void FakePortal::releaseAll()
{
    while (releaseOne()) {
    }
}

// Here n is the total recorded since the last clearRequests, not the number of new ones: with 2
// already recorded, waiting for one more means passing 3.
bool FakePortal::waitForRequests(int n, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (m_requests.size() < n && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return m_requests.size() >= n;
}

quint16 FakePortal::refusedPort()
{
    // Binding and closing again yields a port number that was free a moment ago, so a connection
    // to it should be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
