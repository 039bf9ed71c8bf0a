#include <QtTest>

// Keeps the test tree honest: the harness itself sets the offscreen platform.
class tst_Sanity : public QObject
{
    Q_OBJECT
private slots:
    void platformIsOffscreen()
    {
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
};

QTEST_GUILESS_MAIN(tst_Sanity)
#include "tst_Sanity.moc"
