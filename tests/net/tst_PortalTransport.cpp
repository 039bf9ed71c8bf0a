/*
 * Each test scripts a loopback portal by method name, sends forms through a real transport, and
 * checks both what arrived on the wire and what the completion received. Requests are
 * asynchronous, so a test must run the event loop until a request has arrived or a completion has
 * set its flag before it checks anything. Held replies let a test choose the order of answers, and
 * the time limit is tested on a virtual clock. The completions write to local variables by
 * reference, so those locals have to outlive the wait.
 */
#include <QtTest>
#include <QSslCertificate>
#include <QSslKey>

#include "FakePortal.h"
#include "core/Scheduler.h"
#include "net/services/PortalForm.h"
#include "net/services/PortalTransport.h"

// The request machinery against a loopback portal: encoding, verbs, the token header,
// the reading of replies and the per-request completions.
class tst_PortalTransport : public QObject
{
    Q_OBJECT

    static QUrl endpoint(const FakePortal &portal) { return QUrl(portal.baseUrl() + "mobileportal.vx"); }

    // Runs the event loop until done is set (a guard against hangs, not a timing check).
    static bool waitFor(const bool &done)
    {
        QDeadlineTimer guard(10000);
        while (!done && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done;
    }

private slots:
    // Each row pairs a value with its exact percent-encoded bytes. A bare plus would be read back
    // as a space in form encoding, hence a%2Bb, and the ã of João becomes the two UTF-8 bytes
    // %C3%A3. Unreserved characters must pass through untouched, and an empty value must still be
    // sent as a field.
    void valuesArriveIntactEncoded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("plus") << "a+b" << QByteArray("a%2Bb");
        QTest::newRow("space and ampersand") << "João & Maria" << QByteArray("Jo%C3%A3o%20%26%20Maria");
        QTest::newRow("equals and percent") << "x=1%" << QByteArray("x%3D1%25");
        QTest::newRow("unreserved stay") << "Az09-._~" << QByteArray("Az09-._~");
        QTest::newRow("empty") << "" << QByteArray("");
    }
    void valuesArriveIntactEncoded()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, wire);
        FakePortal portal;
        portal.script("echo", FakePortal::ok());
        PortalTransport transport;
        PortalForm form;
        // The additions cover text, integer, boolean and double. The double is large enough that
        // default number formatting would switch to an exponent, while the portal has to see
        // 1234567890123 in full.
        form.add("method", "echo").add("v", value).add("n", 7).add("b", false).add("id", 1234567890123.0);
        int done = 0;
        transport.post(endpoint(portal), form, QString(), [&](const PortalReply &) { ++done; });
        transport.get(endpoint(portal), form, QString(), [&](const PortalReply &) { ++done; });
        QVERIFY(portal.waitForRequests(2));
        for (const FakePortal::Request &r : portal.requests()) {
            // Field order is part of the check: the names must arrive in the order they were
            // added, for both verbs.
            QCOMPARE(r.fieldNames(), (QStringList{"method", "v", "n", "b", "id"}));
            QCOMPARE(r.field("v"), value);
            QCOMPARE(r.field("n"), QString("7"));
            QCOMPARE(r.field("b"), QString("false"));
            QCOMPARE(r.field("id"), QString("1234567890123"));
            // The trailing ampersand pins the end of the value, which works because n follows v.
            // For the empty row this looks for "v=&"; without the ampersand "v=" would match any
            // value.
            QVERIFY2(r.rawFields.contains("v=" + wire + "&"), r.rawFields);
            QCOMPARE(r.path, QString("/mobileportal.vx"));
        }
        // The two went out on separate connections: either may arrive first.
        QStringList verbs;
        for (const FakePortal::Request &r : portal.requests()) {
            verbs << QString::fromLatin1(r.verb);
            // A POST is recognised by its form content type, while for a GET the same encoded
            // fields must be found starting with the method.
            if (r.verb == "POST")
                QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
            else
                QVERIFY(r.rawFields.startsWith("method=echo&"));
        }
        verbs.sort();
        QCOMPARE(verbs, (QStringList{"GET", "POST"}));
    }

    // A null and an empty string are different values in Qt, so both have a row: neither may
    // produce a header, not even one with an empty value.
    void tokenHeaderOnlyWhenHeld_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("sent");
        QTest::newRow("token") << "tok-123" << true;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << QString("") << false;
    }
    void tokenHeaderOnlyWhenHeld()
    {
        QFETCH(QString, token);
        QFETCH(bool, sent);
        FakePortal portal;
        portal.script("m", FakePortal::ok());
        PortalTransport transport;
        // These calls pass no completion at all, so the transport has to accept a null one. The
        // test waits for the requests to arrive rather than for the replies.
        transport.post(endpoint(portal), PortalForm().add("method", "m"), token, nullptr);
        transport.get(endpoint(portal), PortalForm().add("method", "m"), token, nullptr);
        QVERIFY(portal.waitForRequests(2));
        for (const FakePortal::Request &r : portal.requests()) {
            QCOMPARE(r.hasHeader("x-mobileportal-token"), sent);
            if (sent)
                QCOMPARE(r.header("x-mobileportal-token"), token.toUtf8());
        }
    }

    // The rows separate a refusal from a failure. A well-formed reply with success false has
    // failure None, because the exchange itself worked. Valid JSON that is not an object counts as
    // NotJson, and a success field of the wrong type counts as missing. Status 500 wins even over
    // a body that says success.
    void repliesAreRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The enum travels as an int so that the data table needs no metatype for it; the test
        // casts the actual failure the same way before comparing.
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("success");
        using F = PortalReply::Failure;
        QTest::newRow("success") << 200 << QByteArray(R"({"success":true,"data":{"a":1}})") << int(F::None) << true;
        QTest::newRow("refusal") << 200 << QByteArray(R"({"success":false,"code":-4})") << int(F::None) << false;
        QTest::newRow("html") << 200 << QByteArray("<html>oops</html>") << int(F::NotJson) << false;
        QTest::newRow("array") << 200 << QByteArray("[1,2]") << int(F::NotJson) << false;
        QTest::newRow("fieldless") << 200 << QByteArray(R"({"data":{}})") << int(F::MissingFields) << false;
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true"})") << int(F::MissingFields) << false;
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})") << int(F::HttpStatus) << false;
    }
    void repliesAreRead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failure);
        QFETCH(bool, success);
        FakePortal portal;
        // Each row is served as application/json, even the HTML one, so NotJson has to come from
        // parsing the body and not from the content type.
        portal.script("m", FakePortal::raw(body, status, "application/json"));
        PortalTransport transport;
        bool done = false;
        PortalReply got;
        transport.post(endpoint(portal), PortalForm().add("method", "m"), QString(), [&](const PortalReply &r) {
            got = r;
            done = true;
        });
        QVERIFY(waitFor(done));
        QCOMPARE(int(got.failure()), failure);
        QCOMPARE(got.success(), success);
        // The raw text is compared for status 200 only, which includes bodies that failed to
        // parse: the HTML row must still give back its text.
        if (status == 200)
            QCOMPARE(got.text(), QString::fromUtf8(body));
        // Only the first row gets here, where data {"a":1} must yield 1. The refusal row carries
        // no data to look at.
        if (got.ok() && success)
            QCOMPARE(got.dataMap().value("a").toInt(), 1);
    }

    // Nothing is expected to accept the connection on this port, so the failure comes before any
    // HTTP status exists. The completion must still run, or the wait would end on its guard.
    void unreachablePortalIsANetworkFailure()
    {
        PortalTransport transport;
        bool done = false;
        PortalReply got;
        const QUrl url(QString("http://127.0.0.1:%1/mobileportal.vx").arg(FakePortal::refusedPort()));
        transport.get(url, PortalForm().add("method", "m"), QString(), [&](const PortalReply &r) {
            got = r;
            done = true;
        });
        QVERIFY(waitFor(done));
        QCOMPARE(got.failure(), PortalReply::Failure::Network);
    }

    // Here the portal takes the request and then drops it without an answer, which must be
    // reported as the same kind of failure as a refused connection.
    void droppedConnectionIsANetworkFailure()
    {
        FakePortal portal;
        portal.script("m", FakePortal::dropped());
        PortalTransport transport;
        bool done = false;
        PortalReply got;
        transport.post(endpoint(portal), PortalForm().add("method", "m"), QString(), [&](const PortalReply &r) {
            got = r;
            done = true;
        });
        QVERIFY(waitFor(done));
        QCOMPARE(got.failure(), PortalReply::Failure::Network);
    }

    void everyRequestGetsItsOwnReply()
    {
        // Two requests in flight, answered in the opposite order: each completion
        // receives the reply to its own request.
        FakePortal portal;
        portal.script("first", FakePortal::held(FakePortal::ok(QVariantMap{{"who", "first"}})));
        portal.script("second", FakePortal::ok(QVariantMap{{"who", "second"}}));
        PortalTransport transport;
        QString a, b;
        bool aDone = false, bDone = false;
        transport.get(endpoint(portal), PortalForm().add("method", "first"), QString(), [&](const PortalReply &r) {
            a = r.dataMap().value("who").toString();
            aDone = true;
        });
        // The first request has to be at the portal before the second is sent; otherwise the order
        // of arrival, and so which one is held, would not be certain.
        QVERIFY(portal.waitForRequests(1));
        transport.get(endpoint(portal), PortalForm().add("method", "second"), QString(), [&](const PortalReply &r) {
            b = r.dataMap().value("who").toString();
            bDone = true;
        });
        QVERIFY(waitFor(bDone));
        // The first is still held at this point, which proves the answers really came in reverse
        // order. Releasing it then completes a with "first", while b keeps "second".
        QVERIFY(!aDone);
        QVERIFY(portal.releaseOne());
        QVERIFY(waitFor(aDone));
        QCOMPARE(a, QString("first"));
        QCOMPARE(b, QString("second"));
    }

    void abandonedRequestReachesNobody()
    {
        FakePortal portal;
        portal.script("slow", FakePortal::held(FakePortal::ok()));
        portal.script("probe", FakePortal::ok());
        PortalTransport transport;
        bool called = false;
        // The call is watched through a QPointer, which turns null if the object is destroyed,
        // rather than through a raw pointer that would dangle.
        QPointer<PortalCall> call = transport.get(endpoint(portal), PortalForm().add("method", "slow"), QString(),
                                                  [&](const PortalReply &) { called = true; });
        // Abandoning only after arrival makes this a request that is truly in flight, with an
        // answer waiting at the portal to be released.
        QVERIFY(portal.waitForRequests(1));
        call->abandon();
        portal.releaseAll();
        // A later request round-trips, so the late answer had every chance to arrive.
        bool probed = false;
        transport.get(endpoint(portal), PortalForm().add("method", "probe"), QString(),
                      [&](const PortalReply &) { probed = true; });
        QVERIFY(waitFor(probed));
        QVERIFY(!called);
    }

    void silentPortalFailsAfterTheTimeLimit()
    {
        // Created before the transport so that the time limit runs on virtual time, and the test
        // need not wait the real 30 seconds.
        ScopedVirtualScheduler vs;
        FakePortal portal;
        portal.script("slow", FakePortal::held(FakePortal::ok()));
        PortalTransport transport;
        std::optional<PortalReply> got;
        transport.get(endpoint(portal), PortalForm().add("method", "slow"), QString(),
                      [&](const PortalReply &r) { got = r; });
        QVERIFY(portal.waitForRequests(1));
        // The limit is checked on both sides: at 29999 ms there must be no reply, and one more
        // millisecond must bring the failure. The failure text spells out 30000, so a change to
        // TIME_LIMIT_MS has to be made in the expected text too.
        vs->advance(PortalCall::TIME_LIMIT_MS - 1);
        QCoreApplication::processEvents();
        QVERIFY(!got);
        vs->advance(1);
        // This guard measures real time, since advancing the virtual clock does not move it. The
        // loop gives the failure a chance to be delivered through the event loop.
        QDeadlineTimer guard(10000);
        while (!got && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QVERIFY(got);
        QVERIFY(!got->ok());
        QVERIFY2(got->failureText().contains("no answer in 30000 ms"), qPrintable(got->failureText()));
        portal.releaseAll();
    }

    void redirectsStayOnTheHost()
    {
        // Followed to another path of the same host; refused to another host, so the
        // token and the form never reach it.
        FakePortal portal, elsewhere;
        // The redirect target carries its own method in the query, so following it selects the
        // "moved" script and the reply shows which path was taken.
        portal.script("old", FakePortal::redirect(portal.baseUrl() + "mobileportal.vx?method=moved"));
        portal.script("moved", FakePortal::ok(QVariantMap{{"where", "moved"}}));
        portal.script("away", FakePortal::redirect(QString("http://localhost:%1/mobileportal.vx?method=away").arg(elsewhere.port())));
        // The other portal would answer properly if it were reached, so a failure can only come
        // from the redirect being refused, and its request count of zero confirms that.
        elsewhere.script("away", FakePortal::ok());
        PortalTransport transport;
        PortalReply followed, refused;
        bool doneA = false, doneB = false;
        transport.get(endpoint(portal), PortalForm().add("method", "old"), "TOKEN", [&](const PortalReply &r) {
            followed = r;
            doneA = true;
        });
        transport.post(endpoint(portal), PortalForm().add("method", "away").add("password", "pw"), "TOKEN",
                       [&](const PortalReply &r) {
                           refused = r;
                           doneB = true;
                       });
        QVERIFY(waitFor(doneA));
        QVERIFY(waitFor(doneB));
        QCOMPARE(followed.dataMap().value("where").toString(), QString("moved"));
        QCOMPARE(refused.failure(), PortalReply::Failure::Network);
        QVERIFY2(refused.failureText().contains("redirect"), qPrintable(refused.failureText()));
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void certificateErrorsAreFailures()
    {
        // A TLS server with a self-signed certificate: the request fails.
        const QString dir = QDir::tempPath() + "/lp-portal-cert-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        QProcess openssl;
        // The key is written without a passphrase, because QSslKey is given none below. If the
        // tool is absent, fails or takes over a minute, the test is skipped rather than failed.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/key.pem", "-out",
                                  dir + "/cert.pem", "-days", "1", "-subj", "/CN=127.0.0.1"});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            QSKIP("openssl is not available to make a test certificate");
        QFile certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem");
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate cert(certFile.readAll());
        const QSslKey key(keyFile.readAll(), QSsl::Rsa);
        // The certificate and key are already in memory, so the files can go before the first
        // check that might end the test early.
        QDir(dir).removeRecursively();

        FakePortal portal;
        portal.sslSetup(cert, key);
        portal.script("m", FakePortal::ok());
        PortalTransport transport;
        bool done = false;
        PortalReply got;
        const QUrl url(QString("https://127.0.0.1:%1/mobileportal.vx").arg(portal.port()));
        transport.post(url, PortalForm().add("method", "m"), QString(), [&](const PortalReply &r) {
            got = r;
            done = true;
        });
        QVERIFY(waitFor(done));
        QCOMPARE(got.failure(), PortalReply::Failure::Network);
        // The count shows that the handshake failed before the form was sent; a failure reported
        // after delivery would leave a count of 1.
        QCOMPARE(portal.count("m"), 0);
    }

    // The secrets sit in a JSON reply while the username beside them must remain readable, so
    // blanking the whole text would not pass. The last check uses a body that is not JSON, which
    // must be masked as well.
    void logTextHidesSecrets()
    {
        const PortalReply r = PortalReply::fromExchange(
            200,
            R"({"success":true,"data":{"accessToken":"T0K","password":"s3cr3t","user":{"username":"ana","password":"x"}}})",
            QString());
        const QString log = r.textForLog();
        QVERIFY(!log.contains("T0K"));
        QVERIFY(!log.contains("s3cr3t"));
        QVERIFY(log.contains("ana"));
        QVERIFY(!PortalReply::fromExchange(200, "password=abc", QString()).textForLog().contains("abc"));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_PortalTransport)
#include "tst_PortalTransport.moc"
