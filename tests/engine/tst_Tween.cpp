/*
 * Checks tweens in two ways: alone, with advanceTime() called by hand in seconds, and through the
 * shared Juggler, whose frames follow a virtual scheduler in milliseconds. The first way pins down
 * easing, delay and repeats; the second covers lifetime, removal and errors in callbacks. The
 * Juggler is one instance for the whole run, so cleanup() empties it after each test.
 */
#include "core/Debug.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Tween.h"

#include <QPointer>
#include <QTest>

class tst_Tween : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void movesOnVirtualTime();
    void transitions_data();
    void transitions();
    void delayRepeatReverse();
    void longPauseOfAnEndlessTween();
    void ownerDeathDropsTween();
    void targetDeathAndRemoval();
    void shorthandAndSetter();
    void errorInCallbackStaysInTheFrame();
};

// Qt Test calls this after each test slot. Tweens are purged first and a pass is run, then
// deletions still waiting are delivered, so the next test starts with an empty Juggler.
void tst_Tween::cleanup()
{
    Juggler::instance()->purge();
    Juggler::instance()->advance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Tween::movesOnVirtualTime()
{
    ScopedVirtualScheduler vs;
    Quad q(10, 10);
    auto *t = new Tween(&q, 0.4);
    t->moveTo(100, 40);
    t->fadeTo(0);
    int completed = 0;
    t->setOnComplete([&] { ++completed; });
    Juggler::instance()->add(t);

    // Half of the 0.4 s, hence x 50 and alpha 0.5. The last 16 ms tick falls at 192 ms, where x
    // would be 48, so the frame by hand is needed for the exact middle.
    vs->advance(200);
    Juggler::instance()->advance();      // a frame right now (frames tick every 16 ms)
    QVERIFY(qAbs(q.x() - 50) < 1e-6);
    QVERIFY(qAbs(q.alpha() - 0.5) < 1e-6);
    QCOMPARE(completed, 0);
    vs->advance(200);
    QCOMPARE(q.x(), 100.0);
    QCOMPARE(q.y(), 40.0);
    QCOMPARE(completed, 1);
    QVERIFY(!Juggler::instance()->containsTweens(&q));
    // Once the clock is empty it stops ticking: nothing keeps the scheduler busy.
    QCOMPARE(vs->runUntilIdle(10000), 0);
}

void tst_Tween::transitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("atHalf");
    QTest::newRow("linear") << "linear" << 0.5;
    // The ease curves are cubic: 0.5 cubed is 0.125, and easeOut mirrors it as 1 - 0.125 = 0.875.
    QTest::newRow("easeIn") << "easeIn" << 0.125;
    QTest::newRow("easeOut") << "easeOut" << 0.875;
    QTest::newRow("easeInOut") << "easeInOut" << 0.5;
    QTest::newRow("unknown counts as linear") << "wobble" << 0.5;
}

void tst_Tween::transitions()
{
    QFETCH(QString, name);
    QFETCH(double, atHalf);
    Quad q(1, 1);
    auto *t = new Tween(&q, 1.0, name);
    // Going from 0 to 1 makes x the eased ratio itself, to be compared directly with the table.
    t->animate("x", 1.0);
    t->advanceTime(0.5);
    QVERIFY2(qAbs(q.x() - atHalf) < 1e-3, qPrintable(QString::number(q.x())));
    t->advanceTime(0.5);
    QCOMPARE(q.x(), 1.0);
    // This tween was never given to the Juggler, so the test deletes it.
    delete t;
    QVERIFY(Tween::isKnownTransition(QStringLiteral("easeOutBack")));
    QVERIFY(Tween::isKnownTransition(QStringLiteral("easeInOutElastic")));
}

void tst_Tween::delayRepeatReverse()
{
    Quad q(1, 1);
    int starts = 0, repeats = 0, completes = 0;
    Tween t(&q, 1.0);
    t.animate("x", 10);
    t.setDelay(0.5);
    // The count is of passes, not of extra ones: two passes give one onRepeat between them and one
    // onComplete at the end. With reverse on, the second pass runs from 10 back to 0. The steps
    // below stop at 0.5, 1.5, 2.0 and 2.6 s, and the tween ends at 2.5 s.
    t.setRepeatCount(2);
    t.setReverse(true);
    t.setOnStart([&] { ++starts; });
    t.setOnRepeat([&] { ++repeats; });
    t.setOnComplete([&] { ++completes; });
    t.advanceTime(0.5);                  // only the delay
    QCOMPARE(starts, 0);
    QCOMPARE(q.x(), 0.0);
    t.advanceTime(1.0);                  // first pass done
    QCOMPARE(q.x(), 10.0);
    QCOMPARE(repeats, 1);
    t.advanceTime(0.5);                  // halfway back
    QVERIFY(qAbs(q.x() - 5) < 1e-6);
    t.advanceTime(0.6);                  // past the end
    QCOMPARE(q.x(), 0.0);
    QCOMPARE(starts, 1);
    QCOMPARE(completes, 1);
    QVERIFY(t.isComplete());
}

void tst_Tween::longPauseOfAnEndlessTween()
{
    // A turning picture that repeats for ever, after the app spent a long time in the
    // background: one frame brings hundreds of thousands of passes. They run one after
    // another, not nested one call deeper each.
    Quad q(1, 1);
    int repeats = 0;
    Tween t(&q, 0.01);
    t.animate("x", 10);
    // Zero means without end, so isComplete() stays false however much time passes.
    t.setRepeatCount(0);
    t.setOnRepeat([&] { ++repeats; });
    // 3000.005 / 0.01 is 300000 whole passes and half of another, which leaves x at 5. The
    // tolerance is wide because rounding errors add up over so many passes.
    t.advanceTime(3000.005);
    QCOMPARE(repeats, 300000);
    QVERIFY(qAbs(q.x() - 5) < 1e-3);
    QVERIFY(!t.isComplete());
}

void tst_Tween::ownerDeathDropsTween()
{
    ScopedVirtualScheduler vs;
    Quad q(1, 1);
    auto *owner = new QObject;
    int updates = 0, completes = 0;
    // The last argument ties the tween to an owner. The target outlives it here, so only the
    // owner's death can stop the tween.
    auto *t = new Tween(&q, 1.0, QStringLiteral("linear"), owner);
    t->animate("x", 100);
    t->setOnUpdate([&] { ++updates; });
    t->setOnComplete([&] { ++completes; });
    QPointer<Tween> guard(t);
    Juggler::instance()->add(t);
    vs->advance(100);
    const int before = updates;
    QVERIFY(before > 0);
    // Taken just before the owner dies; the value must freeze there and not jump to the end.
    const qreal xBefore = q.x();
    delete owner;
    vs->advance(2000);
    QCOMPARE(updates, before);
    QCOMPARE(completes, 0);
    QCOMPARE(q.x(), xBefore);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

void tst_Tween::targetDeathAndRemoval()
{
    ScopedVirtualScheduler vs;
    auto *q = new Quad(1, 1);
    int completes = 0;
    // No owner is given, so the target's death alone has to end this tween.
    auto *t = Juggler::instance()->tween(q, 1.0, {{QStringLiteral("x"), 50.0}});
    t->setOnComplete([&] { ++completes; });
    vs->advance(100);
    delete q;                            // target gone: the tween goes without a callback
    vs->advance(2000);
    QCOMPARE(completes, 0);
    QCOMPARE(Juggler::instance()->count(), 0);

    Quad r(1, 1);
    auto *u = Juggler::instance()->tween(&r, 1.0, {{QStringLiteral("y"), 50.0}});
    u->setOnComplete([&] { ++completes; });
    QVERIFY(Juggler::instance()->containsTweens(&r));
    // Here the target lives on. No time passed before the removal, so y is still 0 and no callback
    // runs.
    Juggler::instance()->removeTweens(&r);
    QVERIFY(!Juggler::instance()->containsTweens(&r));
    vs->advance(2000);
    QCOMPARE(r.y(), 0.0);
    QCOMPARE(completes, 0);
}

void tst_Tween::shorthandAndSetter()
{
    ScopedVirtualScheduler vs;
    Quad q(10, 10);
    // The map mixes properties to animate with the "transition" key, which picks the curve.
    Juggler::instance()->tween(&q, 0.5, {{QStringLiteral("rotation"), 1.0}, {QStringLiteral("scaleX"), 2.0},
                                         {QStringLiteral("transition"), QStringLiteral("easeOut")}});
    double volume = 1;
    auto *v = new Tween(&q, 2.0);
    // The setter receives each value on the way from 1 to 0 instead of a property of the target.
    v->animateWith([&](double x) { volume = x; }, 1.0, 0.0);
    Juggler::instance()->add(v);
    vs->advance(1000);
    // 1000 ms is not a multiple of 16, so a frame by hand is needed to read the exact middle of
    // the 2 s fade.
    Juggler::instance()->advance();
    QVERIFY(qAbs(q.rotation() - 1.0) < 1e-9);
    QCOMPARE(q.scaleX(), 2.0);
    QVERIFY(qAbs(volume - 0.5) < 1e-6);
    vs->advance(1000);
    QCOMPARE(volume, 0.0);
}

void tst_Tween::errorInCallbackStaysInTheFrame()
{
    ScopedVirtualScheduler vs;
    Quad a(1, 1), b(1, 1);
    auto *bad = Juggler::instance()->tween(&a, 0.5, {{QStringLiteral("x"), 10.0}});
    bad->setOnUpdate([] { throw std::runtime_error("boom s3cr3t-token"); });
    Juggler::instance()->tween(&b, 0.5, {{QStringLiteral("x"), 10.0}});
    // Registered before time runs, because the error is logged during the advance below.
    Debug::addSecret(QStringLiteral("s3cr3t-token"));
    vs->advance(1000);                   // nothing escapes the scheduler
    // The error goes to the app's log, secrets blanked like any other line.
    QVERIFY(Debug::traces().contains(QStringLiteral("ERRO INTERNO: boom ***\n")));
    QVERIFY(!Debug::traces().contains(QStringLiteral("s3cr3t-token")));
    // The list of secrets is shared, so it is emptied once the log has been checked.
    Debug::clearSecrets();
    QCOMPARE(b.x(), 10.0);               // the other tween finished
    QVERIFY(a.x() < 10.0);               // the failing one was dropped
    QVERIFY(!Juggler::instance()->containsTweens(&a));
}

QTEST_MAIN(tst_Tween)
#include "tst_Tween.moc"
