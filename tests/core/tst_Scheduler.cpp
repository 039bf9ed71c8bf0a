/*
 * Checks the firing order, clock, cancelling and error rules of Scheduler. Where exact times
 * matter, a ScopedVirtualScheduler takes over the static Scheduler calls, and time moves only when
 * the test advances it or runs it until idle. Tests without one use the real scheduler and wait on
 * the Qt event loop with generous limits. Timers belong to a QObject owner, and their callbacks
 * write into locals of the test. The last test covers the seeding of RandomSource.
 */
#include <QtTest>

#include "core/RandomSource.h"
#include "core/Scheduler.h"

class tst_Scheduler : public QObject
{
    Q_OBJECT
private slots:
    void equalDueTimesFireInArmOrder()
    {
        // Declared before the owner, so the owner is destroyed while the virtual scheduler still
        // exists.
        ScopedVirtualScheduler vs;
        QObject owner;
        QStringList order;
        Scheduler::after(&owner, 100, [&] { order << "a"; });
        Scheduler::after(&owner, 50, [&] { order << "b"; });
        Scheduler::after(&owner, 100, [&] { order << "c"; });
        Scheduler::after(&owner, 0, [&] { order << "zero"; });
        QVERIFY(order.isEmpty()); // a 0 ms timer is deferred
        // Reaches the timers due at 0 and 50, whatever order they were armed in; the two due at
        // 100 are one millisecond away.
        vs->advance(99);
        QCOMPARE(order, (QStringList{"zero", "b"}));
        vs->advance(1);
        QCOMPARE(order, (QStringList{"zero", "b", "a", "c"}));
        QCOMPARE(vs->now(), 100);
    }

    void timersArmedWhileFiringKeepTheClock()
    {
        ScopedVirtualScheduler vs;
        QObject owner;
        QList<qint64> at;
        Scheduler::after(&owner, 10, [&] {
            // Inside a callback the clock shows the timer's own due time, not the end of the run,
            // so delays armed here count from 10.
            at << vs->now();
            // Due at 10 again, so it fires in the same run without moving the clock.
            Scheduler::after(&owner, 0, [&] { at << vs->now(); });
            Scheduler::after(&owner, 5, [&] { at << vs->now(); });
        });
        QCOMPARE(vs->runUntilIdle(), 3); // firings, not passes
        QCOMPARE(at, (QList<qint64>{10, 10, 15}));
    }

    // A callback that throws stays inside the scheduler: the error is reported, the
    // repeating timer keeps its period and the later timers of the same pass still fire.
    void aThrowingCallbackNeverStopsTheOthers()
    {
        ScopedVirtualScheduler vs;
        QObject owner;
        QStringList reported;
        Scheduler::setErrorHandler([&](const QString &t) { reported << t; });
        QStringList order;
        int ticks = 0;
        Scheduler::after(&owner, 10, [&] { order << "a"; throw std::runtime_error("boom"); });
        Scheduler::after(&owner, 10, [&] { order << "b"; });
        // Throws an int, so reporting must also cope with errors that are not std::exception.
        Scheduler::every(&owner, 10, [&] { ++ticks; throw 7; });
        vs->advance(30);
        // The handler refers to a local list, so it must be removed before the test returns.
        Scheduler::setErrorHandler(nullptr);
        QCOMPARE(order, (QStringList{"a", "b"}));
        QCOMPARE(ticks, 3);
        // One error from "a" and three from the ticks at 10, 20 and 30.
        QCOMPARE(reported.size(), 4);
        QCOMPARE(reported.first(), QStringLiteral("boom"));
    }

    // The real scheduler re-arms its one QTimer after a failed callback.
    void theRealSchedulerRunsOnAfterAnError()
    {
        QObject owner;
        bool later = false;
        Scheduler::after(&owner, 0, [] { throw std::runtime_error("first"); });
        Scheduler::after(&owner, 5, [&] { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later, 5000);
    }

    void realDelays_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("whole") << 30000.0 << qint64(30000);
        // The fraction is cut off, not rounded.
        QTest::newRow("fraction") << 99.9 << qint64(99);
        QTest::newRow("negative") << -5.0 << qint64(0);
        // Converting NaN, or a number beyond the integer's range, is undefined in C++, so this row
        // and the two below need an answer of their own.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("huge") << 1e300 << Scheduler::MAX_DELAY_MS;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << Scheduler::MAX_DELAY_MS;
    }
    void realDelays()
    {
        QFETCH(double, ms);
        QFETCH(qint64, delay);
        QCOMPARE(Scheduler::delayOf(ms), delay);
    }

    // A delay too large for the clock means "never", not "at once".
    void hugeDelaysNeverWrapAround()
    {
        // The clock starts above zero so that adding the largest delay to it would overflow; from
        // 0 the sum would still fit.
        ScopedVirtualScheduler vs(1000);
        QObject owner;
        int fired = 0;
        Scheduler::after(&owner, std::numeric_limits<qint64>::max(), [&] { ++fired; });
        Scheduler::every(&owner, std::numeric_limits<qint64>::max() - 1, [&] { ++fired; });
        vs->advance(24LL * 3600 * 1000);
        QCOMPARE(fired, 0);
        QCOMPARE(vs->pendingCount(), 2);
    }

    void ownerDeathAndCancelAll()
    {
        ScopedVirtualScheduler vs;
        int fired = 0;
        auto *dying = new QObject;
        QObject keeper;
        Scheduler::after(dying, 10, [&] { ++fired; });
        Scheduler::every(dying, 5, [&] { ++fired; });
        // Adding 100 and 1000 instead of 1 lets the sum show which timers fired.
        const auto kept = Scheduler::after(&keeper, 10, [&] { fired += 100; });
        Scheduler::after(&keeper, 20, [&] { fired += 1000; });
        // Deleting the owner drops both of its timers, including the one due at the same time as
        // the keeper's.
        delete dying;
        vs->advance(10);
        QCOMPARE(fired, 100);
        QVERIFY(!vs->isArmed(kept));
        // Removes the timer due at 20, which the next advance would otherwise reach.
        Scheduler::instance()->cancelAll(&keeper);
        vs->advance(100);
        QCOMPARE(fired, 100);
        QCOMPARE(vs->pendingCount(), 0);
    }

    void repeatingTimerAndCancelFromInside()
    {
        ScopedVirtualScheduler vs;
        QObject owner;
        int ticks = 0;
        // Declared ahead of the timer because the callback captures it by reference and needs the
        // id that every() returns.
        Scheduler::TimerId id = 0;
        id = Scheduler::every(&owner, 1000, [&] {
            if (++ticks == 3)
                Scheduler::stop(id);
        });
        vs->advance(10000);
        QCOMPARE(ticks, 3);
    }

    // Many timers armed, cancelled and re-armed from inside callbacks fire exactly as
    // a plain model of the rules says: in (due, arm order) order, cancelled ones never,
    // each seeing its own id as the firing one.
    void manyTimersFireInDueThenArmOrder()
    {
        ScopedVirtualScheduler vs;
        QObject owner;
        struct Model {
            qint64 due;
            int order;
            bool cancelled = false;
        };
        std::vector<Model> model;
        std::vector<Scheduler::TimerId> ids;
        QList<int> fired, expected;
        // A fixed seed makes each run arm and cancel the same timers.
        quint64 rng = 12345;
        const auto next = [&rng](int n) {
            rng = rng * 6364136223846793005ULL + 1442695040888963407ULL;
            // Uses the high bits, because the low bits of such a generator repeat in short cycles.
            return int((rng >> 33) % quint64(n));
        };
        std::function<void(int)> armOne = [&](int depth) {
            // The number is at once the arm order and the index into model and ids.
            const int k = int(model.size());
            // 300 timers share 50 possible delays, so many fall due together and arm order has to
            // decide.
            const qint64 delay = next(50);
            model.push_back({vs->now() + delay, k});
            ids.push_back(Scheduler::after(&owner, delay, [&, k, depth] {
                // Looks the id up by index, since ids may have grown and moved since this timer
                // was armed.
                QCOMPARE(vs->firingId(), ids[size_t(k)]);
                fired << k;
                // The depth limit ends the re-arming, so runUntilIdle can finish.
                if (depth < 2 && next(3) == 0)
                    armOne(depth + 1);
                if (next(4) == 0) {
                    // The victim may be waiting, already fired or the firing timer itself.
                    const int victim = next(int(model.size()));
                    model[size_t(victim)].cancelled = true;
                    Scheduler::stop(ids[size_t(victim)]);
                }
            }));
        };
        for (int i = 0; i < 300; ++i)
            armOne(0);
        QCOMPARE(vs->firingId(), Scheduler::TimerId(0));
        vs->runUntilIdle();
        QCOMPARE(vs->pendingCount(), 0);
        QCOMPARE(vs->firingId(), Scheduler::TimerId(0));
        // Replay: the armed-before-now timers fire by (due, order); a cancel after a
        // timer fired changes nothing.
        QList<int> seen = fired;
        std::sort(seen.begin(), seen.end(), [&](int a, int b) {
            return model[size_t(a)].due != model[size_t(b)].due ? model[size_t(a)].due < model[size_t(b)].due : a < b;
        });
        QCOMPARE(fired, seen);
        // A cancelled timer may have fired before it was stopped, so only the others are required
        // to appear.
        for (size_t k = 0; k < model.size(); ++k)
            if (!model[k].cancelled)
                QVERIFY2(fired.contains(int(k)), "an armed timer never fired");
        // The set drops repeats, so equal sizes mean no timer fired twice.
        QCOMPARE(QSet<int>(fired.begin(), fired.end()).size(), fired.size());
    }

    void realSchedulerDefersZero()
    {
        QObject owner;
        bool fired = false;
        Scheduler::after(&owner, 0, [&] { fired = true; });
        // No event loop has run since the timer was armed, so it must not have fired yet.
        QVERIFY(!fired);
        QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
    }

    // Each link of a chain of 0 ms timers waits for the next pass, so events posted
    // meanwhile (painting, input) are handled between links.
    void realSchedulerLetsEventsRunBetweenZeroTimers()
    {
        QObject owner;
        int links = 0;
        int linksWhenEventRan = -1;
        std::function<void()> link = [&] {
            // The first link posts one event. If the chain ran in a single pass, that event would
            // see 200 links; if it never ran, the value would stay -1.
            if (++links == 1)
                QMetaObject::invokeMethod(&owner, [&] { linksWhenEventRan = links; }, Qt::QueuedConnection);
            if (links < 200)
                Scheduler::after(&owner, 0, link);
        };
        Scheduler::after(&owner, 0, link);
        QTRY_COMPARE_WITH_TIMEOUT(links, 200, 5000);
        QVERIFY(linksWhenEventRan >= 1);
        QVERIFY2(linksWhenEventRan < 200, "the chain ran in one pass");
    }

    // A timer callback that waits in a nested event loop for another timer (as the
    // keychain wait does) gets it: timer passes nest instead of stalling.
    void nestedWaitInsideATimerGetsItsTimer()
    {
        QObject owner;
        bool inner = false, outerDone = false;
        Scheduler::after(&owner, 0, [&] {
            Scheduler::after(&owner, 10, [&] { inner = true; });
            // Ends the wait if the inner timer does not come, so the test fails instead of
            // hanging. The outer limit below is longer for the same reason.
            const QDeadlineTimer deadline(5000);
            while (!inner && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            outerDone = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(outerDone, 10000);
        QVERIFY(inner);
    }

    void randomSourceIsSeedableAndInRange()
    {
        RandomSource::seed(42);
        QList<double> a;
        for (int i = 0; i < 1000; ++i) {
            const double v = RandomSource::next();
            QVERIFY(v >= 0.0 && v < 1.0);
            a << v;
        }
        // The same seed must replay the same thousand numbers, compared one by one.
        RandomSource::seed(42);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(RandomSource::next(), a[i]);
        QCOMPARE(RandomSource::nextInt(0), 0);
    }
};

QTEST_GUILESS_MAIN(tst_Scheduler)
#include "tst_Scheduler.moc"
