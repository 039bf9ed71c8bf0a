/*
 * Checks how the client settles its remote settings: parsing the server's reply into
 * BuracoServerConfigParameters, passing CONFIG_ keys on to Config, storing a copy, building the
 * request address and reading the portal's flags. The request tests point Global::webServer at a
 * loopback server that records targets and plays back scripted bodies, and holding its answers
 * lets two requests overlap. Config, Global, Settings and the shared store are process-wide, so
 * init and cleanup reset what they cover and a test undoes the rest itself.
 */
#include "core/Settings.h"
#include "core/Config.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/BuracoServerConfigHandler.h"
#include "core/data/SiteUser.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// A loopback HTTP server: records every request line and answers each with the next
// scripted body. While held, requests are recorded but not answered.
class TinyHttpServer : public QObject
{
public:
    // A request's position in this list is also the index of its scripted body.
    QStringList targets;  // request targets ("/serverConfig.jsp?...")
    // With three bodies, request 0 gets the first and request 4 the third. An empty list gives
    // empty answers.
    QStringList bodies;   // answers, in order; the last one repeats
    // Checked when a request has arrived. Setting it back to false by hand does not answer those
    // already waiting; release() does.
    bool hold = false;
    // Read at the moment of answering, so a change also applies to requests still held.
    int status = 200;

    TinyHttpServer()
    {
        // No port is given, so the system picks a free one and base() reads it back. Parallel runs
        // therefore do not collide.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may cover several connections, so the queue is drained.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    void release()
    {
        // Cleared first, so that requests arriving from now on are answered directly instead of
        // joining a list nobody releases.
        hold = false;
        const auto waiting = m_waiting;
        m_waiting.clear();
        // Each entry keeps the index it had on arrival, so held requests still get their own
        // bodies. A socket deleted in the meantime shows as a null QPointer and is skipped.
        for (const auto &w : waiting)
            if (w.socket)
                answer(w.socket, w.index);
    }

private:
    struct Waiting { QPointer<QTcpSocket> socket; int index; };
    void onRead(QTcpSocket *s)
    {
        // TCP may deliver the header in pieces, so bytes are gathered per socket until the blank
        // line that ends it.
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        // The request line reads "GET /path HTTP/1.1", so the second word is the target. value(1)
        // gives an empty array rather than asserting when the line is malformed.
        const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
        buf.clear();
        // Taken before the target is appended, so the first request gets 0.
        const int index = int(targets.size());
        targets << QString::fromLatin1(line.value(1));
        if (hold)
            m_waiting.append({s, index});
        else
            answer(s, index);
    }
    void answer(QTcpSocket *s, int index)
    {
        const QByteArray body = bodies.isEmpty() ? QByteArray() : bodies.value(qMin(index, int(bodies.size()) - 1)).toUtf8();
        // The length is counted on the UTF-8 bytes, not on the characters, because that is what
        // Content-Length means.
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes once the written bytes have been sent, so the answer is not cut off.
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Waiting> m_waiting;
};
} // namespace

class tst_RemoteConfig : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Config::resetToDefaults();
        SharedObjectManager::setup(m_dir.path());
    }
    void cleanup()
    {
        // Comes before the resets, so that a request still pending is dropped before the settings
        // its reply could write are put back.
        BuracoServerConfigHandler::cancel();
        Config::resetToDefaults();
        Global::siteUser.reset();
        Global::webServer = QStringLiteral("https://www.lumpaveta.com.br/");
        SharedObjectManager::close();
    }

    void gameServerSettingWinsOverTheConfiguredAddress()
    {
        BuracoServerConfigParameters p;
        p.mainServer = QStringLiteral("rtmp://configured.test/buraco");
        // An explicit empty environment keeps a LUMPAVETA_GAME_SERVER set on the machine out of
        // the test.
        Settings::init({QStringLiteral("app")}, QProcessEnvironment());
        QCOMPARE(p.gameServerAddress(), p.mainServer);
        QProcessEnvironment env;
        env.insert(QStringLiteral("LUMPAVETA_GAME_SERVER"), QStringLiteral("rtmp://env.test/b"));
        Settings::init({QStringLiteral("app")}, env);
        QCOMPARE(p.gameServerAddress(), QStringLiteral("rtmp://env.test/b"));
        // The environment still holds its own address here, which shows that the command line
        // beats it.
        Settings::init({QStringLiteral("app"), QStringLiteral("--game-server"), QStringLiteral("rtmp://cli.test/b")}, env);
        QCOMPARE(p.gameServerAddress(), QStringLiteral("rtmp://cli.test/b"));
        // cleanup does not reset Settings, so the command line address would otherwise stay in
        // force for later tests.
        Settings::reset();
    }

    void replyParse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("key");
        // Null has to be told apart from empty text, and a QString comparison treats them as
        // equal; the marker switches the test to isNull.
        QTest::addColumn<QString>("value"); // "<none>" for no value
        QTest::newRow("declared") << "mainServer=rtmp://g1/buraco&automaticPlayLimit=5" << "automaticPlayLimit" << "5";
        QTest::newRow("default stays") << "mainServer=rtmp://g1/buraco" << "automaticPlayLimit" << "3";
        QTest::newRow("undeclared is extra") << "mainServer=a&novaChave=valor" << "novaChave" << "valor";
        QTest::newRow("value cut at =") << "mainServer=rtmp://h/app?x=1&y" << "mainServer" << "rtmp://h/app?x";
        QTest::newRow("piece without =") << "clusterServer" << "clusterServer" << "<none>";
        QTest::newRow("nothing decoded or trimmed") << "chatServer= a%20b " << "chatServer" << " a%20b ";
        QTest::newRow("no pairs") << "" << "mainServer" << "<none>";
        // CONFIG_ keys go to Config and are not kept among the parameters, so looking one up here
        // finds nothing.
        QTest::newRow("config key skipped") << "CONFIG_ROBOT_TIME_STEP=800" << "CONFIG_ROBOT_TIME_STEP" << "<none>";
    }
    void replyParse()
    {
        QFETCH(QString, reply);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const BuracoServerConfigParameters p = BuracoServerConfigHandler::parseReply(reply);
        if (value == QLatin1String("<none>"))
            QVERIFY(p.value(key).isNull());
        else
            QCOMPARE(p.value(key), value);
    }

    void configKeysOverwriteTunables_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tunable");
        QTest::addColumn<QVariant>("reads");
        QTest::newRow("robot step") << "CONFIG_ROBOT_TIME_STEP=800" << "ROBOT_TIME_STEP" << QVariant(800);
        QTest::newRow("false gives 0") << "CONFIG_CONNECTION_TIMEOUT=false" << "CONNECTION_TIMEOUT" << QVariant(0.0);
        // The prefix is removed once: CONFIG_CONFIG_TIME_TO_BUY_CARD sets CONFIG_TIME_TO_BUY_CARD,
        // whose own name starts with CONFIG_.
        QTest::newRow("draw time") << "CONFIG_CONFIG_TIME_TO_BUY_CARD=45" << "CONFIG_TIME_TO_BUY_CARD" << QVariant(45u);
        // An unknown name does not end the parsing; the pair after it still sets 900.
        QTest::newRow("unknown name skipped") << "CONFIG_NOPE=1&CONFIG_ROBOT_TIME_STEP=900" << "ROBOT_TIME_STEP" << QVariant(900);
    }
    void configKeysOverwriteTunables()
    {
        QFETCH(QString, reply);
        QFETCH(QString, tunable);
        QFETCH(QVariant, reads);
        const BuracoServerConfigParameters p = BuracoServerConfigHandler::parseReply(reply);
        QCOMPARE(Config::tunable(tunable), reads);
        // Neither known nor unknown CONFIG_ names end up among the extras.
        QVERIFY(p.extras.isEmpty());
    }

    void refusedConfigValueKeepsTheOldOne()
    {
        // The test also fails if this message does not appear, so a silent refusal would be
        // noticed.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("keeps its value"));
        // The tunable is unsigned, where -5 would wrap to a huge number. It is refused, the
        // default of 30 stays, and the next pair is still read.
        const auto p = BuracoServerConfigHandler::parseReply(QStringLiteral("CONFIG_CONFIG_TIME_TO_BUY_CARD=-5&mainServer=m"));
        QCOMPARE(Config::CONFIG_TIME_TO_BUY_CARD, 30u);
        QCOMPARE(p.mainServer, QStringLiteral("m"));
    }

    void storedCopyRoundTrip()
    {
        const auto p = BuracoServerConfigHandler::parseReply(QStringLiteral("mainServer=rtmp://g1&automaticPlayLimit=4&extra=x"));
        p.store();
        const auto back = BuracoServerConfigParameters::loadStored();
        QCOMPARE(back.mainServer, QStringLiteral("rtmp://g1"));
        // A server the reply did not name stays null through the store, since the JSON holds an
        // explicit null for it.
        QVERIFY(back.clusterServer.isNull());
        QCOMPARE(back.automaticPlayLimit, QStringLiteral("4"));
        QCOMPARE(back.extras.value("extra"), QStringLiteral("x"));
        const QString json = SharedObjectManager::getData(SharedObjectManager::SHARED_SERVER_CONFIG_BURACO).toString();
        QVERIFY(json.contains(QStringLiteral("\"clusterServer\":null")));
        // Nothing stored, or something unreadable: the defaults.
        SharedObjectManager::setData(SharedObjectManager::SHARED_SERVER_CONFIG_BURACO, QStringLiteral("[1,2"));
        // The text is JSON cut short, so it replaces the good copy with one that cannot be parsed.
        QCOMPARE(BuracoServerConfigParameters::loadStored().automaticPlayLimit, QStringLiteral("3"));
    }

    void requestQuery()
    {
        Global::webServer = QStringLiteral("http://portal.test/");
        // The name holds characters that would break the query: a bare & would start a new pair
        // and = would split one. They must go out as %26 and %3D, and ã as its two UTF-8 bytes.
        Global::siteUser = std::make_shared<SiteUser>(QVariantMap{{"username", "joão&maria=1"}});
        // The two fractions take the place of random draws, so the whole address can be compared.
        // The first number comes out whole, the second keeps its decimals, and clientVersion and
        // random each appear twice.
        const QUrl url = BuracoServerConfigHandler::requestUrl(QStringLiteral("F"), 0.5, 0.25);
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("http://portal.test/serverConfig.jsp?clientVersion=1.3.3&userId=jo%C3%A3o%26maria%3D1"
                                "&game=F&random=49999&clientVersion=00r00&random=24999.75"));
    }

    void twoRequestsInFlightOneCallback()
    {
        TinyHttpServer server;
        server.bodies = {QStringLiteral("mainServer=first"), QStringLiteral("mainServer=second"), QStringLiteral("mainServer=third")};
        Global::webServer = server.base();
        Global::siteUser = std::make_shared<SiteUser>(QVariantMap{{"username", "ana"}});

        QStringList calls;
        // Set before the first request, so that both are unanswered at the same time.
        server.hold = true;
        BuracoServerConfigHandler::getServerConfig(QString(), QString(), QStringLiteral("B"),
                                                   [&](const BuracoServerConfigParameters &p) { calls << "1:" + p.mainServer; });
        // Bodies are handed out by arrival, so the first request must be in before the second is
        // sent.
        QTRY_COMPARE(server.targets.size(), 1);
        BuracoServerConfigHandler::getServerConfig(QString(), QString(), QStringLiteral("B"),
                                                   [&](const BuracoServerConfigParameters &p) { calls << "2:" + p.mainServer; });
        QTRY_COMPARE(server.targets.size(), 2);
        server.release();
        // This stops waiting at the first call, so it cannot show that a second one will not
        // follow; the third request below does that.
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.first(), QStringLiteral("2:second"));

        // A later request as a barrier: nothing of the first one comes after it.
        BuracoServerConfigHandler::getServerConfig(QString(), QString(), QStringLiteral("T"),
                                                   [&](const BuracoServerConfigParameters &p) { calls << "3:" + p.mainServer; });
        QTRY_COMPARE(calls.size(), 2);
        QCOMPARE(calls, (QStringList{"2:second", "3:third"}));
        QVERIFY(server.targets.at(0).startsWith(QStringLiteral("/serverConfig.jsp?clientVersion=1.3.3&userId=ana&game=B&random=")));
        QVERIFY(server.targets.at(2).contains(QStringLiteral("&game=T&")));
    }

    void failedRequestCallsNothing()
    {
        TinyHttpServer server;
        server.status = 500;
        server.bodies = {QStringLiteral("mainServer=x")};
        Global::webServer = server.base();
        int calls = 0;
        BuracoServerConfigHandler::getServerConfig(QString(), QString(), QStringLiteral("B"),
                                                   [&](const BuracoServerConfigParameters &) { ++calls; });
        // The server records a target and answers it in the same call, so once the target is seen
        // the 500 has been written and the status may change.
        QTRY_COMPARE(server.targets.size(), 1);
        // Then a good one shows the failed one was done and silent.
        server.status = 200;
        // Adding 10 rather than 1 tells the callbacks apart: had the failed request called back as
        // well, the sum would be 11.
        BuracoServerConfigHandler::getServerConfig(QString(), QString(), QStringLiteral("B"),
                                                   [&](const BuracoServerConfigParameters &) { calls += 10; });
        QTRY_COMPARE(calls, 10);
    }

    void appConfigFlags_data()
    {
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<bool>("canViewAds");
        QTest::addColumn<bool>("canSendAnalytics");
        QTest::addColumn<bool>("crossPromotion");
        QTest::addColumn<bool>("trackIOS");
        QTest::newRow("defaults") << QVariantMap() << true << true << false << true;
        QTest::newRow("explicit false") << QVariantMap{{"canViewAds", false}, {"canSendAnalytics", false}} << false << false << false << true;
        QTest::newRow("text false") << QVariantMap{{"canViewAds", "false"}, {"canSendAnalytics", "false"}} << false << false << false << true;
        // Only false itself or the text "false" switches these two flags off; a number 0 leaves
        // the default true.
        QTest::newRow("zero is not an explicit false") << QVariantMap{{"canViewAds", 0}} << true << true << false << true;
        // crossPromotionAvailable follows the reply, while adWordsTrackIOS reads true even when
        // the reply says false.
        QTest::newRow("switched on") << QVariantMap{{"crossPromotionAvailable", true}, {"adWordsTrackIOS", false}} << true << true << true << true;
    }
    void appConfigFlags()
    {
        QFETCH(QVariantMap, reply);
        const AppServerConfigParameters c(reply);
        QFETCH(bool, canViewAds);
        QFETCH(bool, canSendAnalytics);
        QFETCH(bool, crossPromotion);
        QFETCH(bool, trackIOS);
        QCOMPARE(c.isCanViewAds(), canViewAds);
        QCOMPARE(c.isCanSendAnalytics(), canSendAnalytics);
        QCOMPARE(c.isCrossPromotionAvailable(), crossPromotion);
        QCOMPARE(c.isAdWordsTrackIOS(), trackIOS);
    }

    void appConfigDefaults()
    {
        const AppServerConfigParameters c;
        QVERIFY(c.getChatServer().startsWith(QStringLiteral("rtmp://")));
        QVERIFY(c.getChatServer().endsWith(QStringLiteral("/lumPavetaChat")));
        QCOMPARE(c.getAdWordsValue(), QStringLiteral("1.000000"));
        QCOMPARE(c.getCrossPromotionImage(), QString(""));
        QVERIFY(!c.getAnalyticsID().isEmpty());
        // An empty text does not replace a default, and an unknown key is ignored.
        const AppServerConfigParameters r(QVariantMap{{"chatServer", ""}, {"crossPromotionCount", 3}, {"unknown", 1}});
        QCOMPARE(r.getChatServer(), c.getChatServer());
        QCOMPARE(r.getCrossPromotionCount(), 3);
    }

private:
    // One folder serves the whole class, so stored data outlives a test; a test that needs a
    // broken copy writes it itself.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_RemoteConfig)
#include "tst_RemoteConfig.moc"
