#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpSocket>
#include <QString>
#include <QVariantMap>
#include <deque>
#include <memory>

class QHttpServerResponder;

// A loopback stand-in for the portal's web server. Requests are answered by a script
// per portal method (the "method" field) or per path (the configuration pages), and
// every request is recorded with its verb, path, headers and decoded fields in order.
//
// A scripted reply can answer at once, be held until release() (an answer that comes
// late), or be dropped (the connection closes without an answer). Unscripted requests
// get status 404.
class FakePortal : public QAbstractHttpServer
{
    Q_OBJECT
public:
    struct Request {
        QByteArray verb;         // "GET" or "POST"
        QString path;            // "/mobileportal.vx"
        QString method;          // the "method" field, or empty
        QList<QPair<QString, QString>> fields; // decoded, in order (query or body)
        QByteArray rawFields;    // the query or body exactly as received
        QList<QPair<QByteArray, QByteArray>> headers;

        QString field(const QString &name) const;
        QStringList fieldNames() const;
        QStringList values(const QString &name) const;
        bool hasHeader(const QByteArray &name) const;
        QByteArray header(const QByteArray &name) const;
    };

    enum class Mode { Answer, Hold, Drop };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        Mode mode = Mode::Answer;
        QByteArray location; // sent as "Location" when set (redirects)
    };

    explicit FakePortal(QObject *parent = nullptr);
    ~FakePortal() override;

    // "http://127.0.0.1:<port>/": the base address to give the client.
    QString baseUrl() const;
    quint16 port() const { return m_port; }

    // Script a portal method ("login") or a path ("/serverConfigMobileBuraco.jsp").
    // Each request takes the next queued reply; the last one stays for later requests.
    void script(const QString &methodOrPath, const Reply &reply);
    void scriptQueue(const QString &methodOrPath, const QList<Reply> &replies);
    void clearScripts();

    static Reply json(const QVariantMap &object, int status = 200);
    static Reply raw(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/html");
    static Reply ok(const QVariant &data = QVariant()); // {"success":true,"data":...}
    static Reply refusal(int code, const QString &message = QString());
    static Reply held(const Reply &r);
    static Reply redirect(const QString &to, int status = 307);
    static Reply dropped();

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &method) const;
    int count(const QString &method) const { return int(requestsFor(method).size()); }
    Request last() const { return m_requests.isEmpty() ? Request() : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }

    int heldCount() const { return int(m_held.size()); }
    // Answers the oldest held request with its scripted reply; false when none held.
    bool releaseOne();
    void releaseAll();

    // Spins the event loop until n requests have been recorded (or 10 s went by in
    // real time: a guard against a hanging test, never a timing assertion).
    bool waitForRequests(int n, int guardMs = 10000);

    // A port on the loopback interface where nothing listens.
    static quint16 refusedPort();

signals:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static void respond(QHttpServerResponder &responder, const Reply &reply);

    quint16 m_port = 0;
    QHash<QString, QList<Reply>> m_scripts;
    QList<Request> m_requests;
    struct Held {
        std::unique_ptr<QHttpServerResponder> responder;
        Reply reply;
        QPointer<QTcpSocket> socket;
    };
    std::deque<Held> m_held;
};
