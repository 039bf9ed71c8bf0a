/*
 * Checks the chat's flood guard and its timed block against a virtual clock, so that limits of
 * seconds and hours are stepped through at once. Each test gets the shared clock installed as the
 * scheduler before it and removed after it. The block tests also point the shared storage at a
 * temporary folder, which must be done before the block is read or started.
 */
#include "core/Scheduler.h"
#include "core/SharedObjectManager.h"
#include "game/ChatBlock.h"
#include "game/TextChatEngine.h"

#include <QTemporaryDir>
#include <QtTest>

class TstTextChatEngine : public QObject
{
    Q_OBJECT

private slots:
    void init() { Scheduler::setInstance(&clock); }
    void cleanup() { Scheduler::setInstance(nullptr); }

    void floodGuard_data();
    void floodGuard();
    void blockEndsAndSurvivesARestart();
    void blockReadsOnlyANumber();
    void remainingTimeText();

private:
    // One clock serves every test and data row and is not set back between them, so tests count
    // from its current time.
    VirtualScheduler clock{1000};
};

void TstTextChatEngine::floodGuard_data()
{
    // Attempts as the time since the guard was made (ms), and which must be refused.
    QTest::addColumn<QList<qint64>>("at");
    QTest::addColumn<QList<bool>>("refused");
    // The refusal at 300 locks until 300 + 5000 = 5300: 5299 is refused, 5300 passes. That opening
    // attempt is not counted, so three more pass and 5304 is refused.
    QTest::newRow("fourth inside the window, lock, then open")
        << QList<qint64>{0, 100, 200, 300, 3300, 5299, 5300, 5301, 5302, 5303, 5304}
        << QList<bool>{false, false, false, true, true, true, false, false, false, false, true};
    QTest::newRow("fourth after the window opens a new one")
        << QList<qint64>{0, 1, 2, 6000, 6001, 6002, 6003, 6004}
        << QList<bool>{false, false, false, false, false, false, false, true};
    QTest::newRow("refusals do not extend the lock")
        << QList<qint64>{0, 0, 0, 0, 4999, 5000}
        << QList<bool>{false, false, false, true, true, false};
}

void TstTextChatEngine::floodGuard()
{
    QFETCH(QList<qint64>, at);
    QFETCH(QList<bool>, refused);
    const qint64 start = clock.now();
    TextChatEngine guard;
    for (int i = 0; i < at.size(); ++i) {
        // The times are offsets from start, while advance takes a step, so a row's times must not
        // decrease; equal times step by 0.
        clock.advance(start + at[i] - clock.now());
        QVERIFY2(guard.maxMessagesOnChatReached() == refused[i], qPrintable(QString("attempt %1").arg(i)));
    }
}

void TstTextChatEngine::blockEndsAndSurvivesARestart()
{
    QTemporaryDir dir;
    SharedObjectManager::setup(dir.path());
    QVERIFY(!ChatBlock::isBlocked());
    ChatBlock::start();
    QVERIFY(ChatBlock::isBlocked());
    // Three hours: 3 * 3600 * 1000 ms.
    QCOMPARE(ChatBlock::remainingMs(), qint64(10800000));

    SharedObjectManager::setup(dir.path()); // the next start reads the stored end
    QVERIFY(ChatBlock::isBlocked());
    clock.advance(10800000); // the end itself still counts as blocked
    QVERIFY(ChatBlock::isBlocked());
    QCOMPARE(ChatBlock::remainingMs(), qint64(0));
    clock.advance(1);
    QVERIFY(!ChatBlock::isBlocked());
}

void TstTextChatEngine::blockReadsOnlyANumber()
{
    QTemporaryDir dir;
    SharedObjectManager::setup(dir.path());
    SharedObjectManager::setData(SharedObjectManager::SHARED_BLOCK_CHAT_TIME, QStringLiteral("sempre"));
    QVERIFY(!ChatBlock::isBlocked());
    QCOMPARE(ChatBlock::remainingMs(), qint64(0));
}

void TstTextChatEngine::remainingTimeText()
{
    QCOMPARE(ChatBlock::formatRemaining(10800000), QString("03:00:00"));
    // Part seconds are cut off, not rounded up.
    QCOMPARE(ChatBlock::formatRemaining(3599999), QString("00:59:59"));
    QCOMPARE(ChatBlock::formatRemaining(61000), QString("00:01:01"));
    QCOMPARE(ChatBlock::formatRemaining(-5), QString("00:00:00"));
}

QTEST_GUILESS_MAIN(TstTextChatEngine)
#include "tst_TextChatEngine.moc"
