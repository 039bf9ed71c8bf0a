/*
 * Counts the paint events of a stage's view while it is idle, changing or paused, and checks which
 * renderer names count as software. The stage tests put a virtual scheduler in place first, then
 * build a Stage, and drive both with run(), which alternates scheduler time with Qt's event loop.
 * Looking at the scheduler's pending count as well as the paints tells a stage at rest from one
 * that keeps ticking without drawing.
 */
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"

#include <QGraphicsView>
#include <QtTest>

// The stage repaints only on a change: a still stage paints nothing and arms no frame
// work over any stretch of virtual time; a change of any kind paints again.
class tst_StagePaints : public QObject
{
    Q_OBJECT

    class PaintCounter : public QObject
    {
    public:
        // Reset by the tests before each stretch they judge, so it holds the paints of that
        // stretch only.
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            // Passing the event on lets the viewport paint as usual; returning true would swallow
            // the paint being counted.
            return false;
        }
    };

    // Runs ms of virtual time in frames, letting the event loop paint after each.
    static void run(VirtualScheduler &vs, int ms)
    {
        // Time moves in whole frames, so a length is rounded up: 100 ms takes 7 steps, or 112 ms.
        for (int t = 0; t < ms; t += 16) {
            vs.advance(16);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

private slots:
    void stillPaintsNothingChangePaints_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a sprite moves") << "move";
        QTest::newRow("a sprite fades") << "fade";
        QTest::newRow("a sprite is added") << "add";
        QTest::newRow("a colour changes") << "colour";
        QTest::newRow("a tween runs") << "tween";
    }
    void stillPaintsNothingChangePaints()
    {
        QFETCH(QString, change);
        // Declared before the stage, so it is in place when the stage is built and outlives it.
        ScopedVirtualScheduler vs;
        Stage stage(320, 240);
        auto *box = new Quad(40, 40, Qt::red);
        stage.root()->addChild(box);
        PaintCounter counter;
        // The filter goes on the viewport because a QGraphicsView paints there, not on its own
        // widget.
        stage.view()->viewport()->installEventFilter(&counter);
        stage.view()->show();
        stage.start();
        run(vs.get(), 100);
        QVERIFY(counter.paints > 0); // the first picture

        // Still: nothing painted, no frame loop, no timer at all over 10 s.
        counter.paints = 0;
        run(vs.get(), 10000);
        QCOMPARE(counter.paints, 0);
        QVERIFY(!stage.framesNeeded());
        QCOMPARE(vs->pendingCount(), 0);

        if (change == QLatin1String("move"))
            box->setX(100);
        else if (change == QLatin1String("fade"))
            box->setAlpha(0.5);
        else if (change == QLatin1String("add"))
            stage.root()->addChild(new Quad(10, 10, Qt::blue));
        else if (change == QLatin1String("colour"))
            box->setColor(Qt::green);
        else
            Juggler::instance()->tween(box, 1.0, {{QStringLiteral("x"), 200.0}}, &stage);
        const bool tween = change == QLatin1String("tween");
        // Checked before time moves on: a single change needs one repaint but no running frames,
        // and only the tween asks for them.
        QCOMPARE(stage.framesNeeded(), tween);
        run(vs.get(), 1000);
        QVERIFY(counter.paints > 0);
        if (tween) {
            QCOMPARE(box->x(), 200.0);
            // One second at 16 ms makes about 63 frames, so 20 is a loose minimum that one or two
            // repaints could not reach.
            QVERIFY2(counter.paints > 20, qPrintable(QString::number(counter.paints))); // a picture a frame
        }

        // Still again: the paints and the frames stop.
        run(vs.get(), 100);
        // Reset after a further 100 ms, so a paint left from the end of the change is not counted.
        counter.paints = 0;
        run(vs.get(), 5000);
        QCOMPARE(counter.paints, 0);
        QCOMPARE(vs->pendingCount(), 0);
    }

    void pausedDrawingPaintsNothingUntilResumed()
    {
        ScopedVirtualScheduler vs;
        Stage stage(320, 240);
        auto *box = new Quad(40, 40, Qt::red);
        stage.root()->addChild(box);
        PaintCounter counter;
        stage.view()->viewport()->installEventFilter(&counter);
        stage.view()->show();
        run(vs.get(), 100);
        stage.setDrawingPaused(true);
        counter.paints = 0;
        // Half a second fits well within the second run below, so the box has arrived before
        // drawing resumes.
        Juggler::instance()->tween(box, 0.5, {{QStringLiteral("x"), 200.0}}, &stage);
        stage.start();
        run(vs.get(), 1000);
        QCOMPARE(box->x(), 200.0); // the clock ran
        QCOMPARE(counter.paints, 0);
        // Nothing moves any more at this point, so resuming must itself ask for the picture that
        // was held back.
        stage.setDrawingPaused(false);
        run(vs.get(), 50);
        QVERIFY(counter.paints > 0);
    }

    void softwareRenderers_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("swrast") << "Mesa X11 swrast" << true;
        QTest::newRow("SwiftShader") << "Google SwiftShader" << true;
        QTest::newRow("Windows fallback") << "Microsoft Basic Render Driver" << true;
        // A blank name counts as software.
        QTest::newRow("no name") << "  " << true;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        // This hardware name contains "LLVM" just as the llvmpipe row does, so that word alone
        // cannot decide.
        QTest::newRow("AMD") << "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1060/PCIe/SSE2" << false;
    }
    void softwareRenderers()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(Stage::isSoftwareRenderer(renderer), software);
    }
};

QTEST_MAIN(tst_StagePaints)
#include "tst_StagePaints.moc"
