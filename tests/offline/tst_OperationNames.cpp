// Every operation the facade can route offline resolves in the offline server's table:
// in the stand-in the facade tests use and in the real server of both editions.
#include "FakeOfflineServer.h"
#include "core/Global.h"
#include "core/data/GameObjectTO.h"
#include "net/GameServerOperations.h"
#include "net/LumpavetaNetConnection.h"
#include "offline/LocalServer.h"
#include "offline/TrancaLocalServer.h"

#include <QtTest>

class tst_OperationNames : public QObject
{
    Q_OBJECT

private slots:
    void everyRoutedOperationResolves_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("stand-in") << QStringLiteral("fake");
        QTest::newRow("offline server") << QStringLiteral("BFS");
        QTest::newRow("Tranca offline server") << QStringLiteral("T");
    }

    void everyRoutedOperationResolves()
    {
        QFETCH(QString, which);
        FakeOfflineServer fake;
        LocalServerEndpoint *ep = &fake;
        const QString previous = Global::APP_KEY;
        if (which != u"fake") {
            Global::APP_KEY = which;
            ep = LocalServerEndpoint::of(LocalServer::getInstance());
            QCOMPARE(bool(qobject_cast<TrancaLocalServer *>(Global::localServer)), which == u"T");
        }
        QVERIFY(ep);
        const QStringList online = GameServerOperations::onlineOnlyRemoteNames();
        for (const QString &remote : GameServerOperations::facadeRemoteNames()) {
            const QString op = LumpavetaNetConnection::operationName(remote);
            QVERIFY2(ep->hasOperation(op) != online.contains(remote), qPrintable(remote));
        }
        QVERIFY(ep->hasOperation(GameServerOperations::CONNECT));
        // Exactly the offline operations, nothing more.
        QStringList expected = GameServerOperations::offlineOperationNames();
        expected.sort();
        QCOMPARE(ep->operationNames(), expected);
        LocalServer::clearInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Global::APP_KEY = previous;
    }

    // Every server takes the same table of operations; a call still reaches the server
    // of the endpoint it went to, never the one that was made first (or last).
    void eachServerAnswersItsOwnCalls()
    {
        const QString previous = Global::APP_KEY;
        Global::APP_KEY = QStringLiteral("BFS");
        QPointer<LocalServer> first = LocalServer::getInstance();
        LocalServerEndpoint *firstEp = LocalServerEndpoint::of(first);
        QVERIFY(firstEp);
        QVERIFY(firstEp->invoke(GameServerOperations::NEW_ENTER_WAIT_FILA,
                                {QStringLiteral("Ana"), QStringLiteral("batida"), QStringLiteral("individual")})
                    .found);
        LocalServer *second = LocalServer::getInstance(); // the first is only marked for deletion
        LocalServerEndpoint *secondEp = LocalServerEndpoint::of(second);
        QVERIFY(secondEp && secondEp != firstEp);
        QCOMPARE(secondEp->operationNames(), firstEp->operationNames());
        QVERIFY(!second->gameObject());
        QVERIFY(secondEp->invoke(GameServerOperations::NEW_ENTER_WAIT_FILA,
                                 {QStringLiteral("Bia"), QStringLiteral("pontos"), QStringLiteral("parceria")})
                    .found);
        QVERIFY(first && first->gameObject() && second->gameObject());
        QCOMPARE(first->gameObject()->getPlayerN(), QStringLiteral("Ana"));
        QCOMPARE(first->gameObject()->getMaxPlayers(), 2);
        QCOMPARE(second->gameObject()->getPlayerN(), QStringLiteral("Bia"));
        QCOMPARE(second->gameObject()->getMaxPlayers(), 4);
        LocalServer::clearInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        Global::APP_KEY = previous;
    }
};

QTEST_GUILESS_MAIN(tst_OperationNames)
#include "tst_OperationNames.moc"
