/*
 * Checks button bindings, removal of children, tweens and resizing of display objects. One shown
 * Stage serves the whole run; tests that add objects to it also get rid of them, since a button
 * left at the same place could take the taps of the next test. Taps are simulated mouse events
 * sent to the view's viewport, so they have to find their way through the scene to the bound
 * object. Only the tween test needs a virtual clock.
 */
#include <QtTest>

#include <QGraphicsView>
#include <QPointer>

#include "core/AssetResize.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/TweenToObject.h"
#include "engine/DisplayUtils.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"

class tst_DisplayUtils : public QObject
{
    Q_OBJECT

    Stage *m_stage = nullptr;

    // A 50 x 50 button at (10, 10) on the stage, drawn by a child quad.
    Sprite *makeButton()
    {
        // The binding goes on the sprite while the press lands on the quad inside it, so a tap
        // only works if it is passed up from child to parent. The caller has to dispose of or
        // delete the button.
        auto *button = new Sprite;
        button->addChild(new Quad(50, 50, Qt::blue));
        button->setPos(10, 10);
        m_stage->root()->addChild(button);
        return button;
    }
    // The button covers 10 to 60 both ways, so the default point is inside it. Press and release
    // are given apart because the place where the press began decides whose tap it is.
    void tap(QPoint from = QPoint(30, 30), QPoint to = QPoint(30, 30))
    {
        QWidget *vp = m_stage->view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }

private slots:
    void initTestCase()
    {
        m_stage = new Stage(320, 480, this);
        m_stage->view()->show();
    }

    void tapPassesTheParameterAsItIs_data()
    {
        // Apart from the record id, these are values that a plain truth test would take for
        // nothing. Each must reach the callback unchanged.
        QTest::addColumn<QVariant>("parameter");
        QTest::newRow("none") << QVariant();
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("record id") << QVariant(QStringLiteral("buraco"));
    }
    void tapPassesTheParameterAsItIs()
    {
        QFETCH(QVariant, parameter);
        Sprite *button = makeButton();
        QVariantList got;
        DisplayUtils::defineButton(button, [&](const QVariant &p) { got << p; }, parameter);
        tap(QPoint(30, 30), QPoint(300, 400)); // began on the child, ends far away
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).isValid(), parameter.isValid());
        QCOMPARE(got.at(0), parameter);
        // Compared as well as the value, because QVariant can treat numbers of different types as
        // equal, such as 0 and false.
        QCOMPARE(got.at(0).typeId(), parameter.typeId());
        button->dispose();
    }

    void bindingsReplaceClearAndDieWithTheStage()
    {
        Sprite *button = makeButton();
        int first = 0, second = 0;
        DisplayUtils::defineButton(button, [&] { ++first; });
        DisplayUtils::defineButton(button, [&] { ++second; });
        tap();
        // The second binding replaces the first and is not added to it, so one tap runs one
        // callback.
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);

        tap(QPoint(200, 200), QPoint(30, 30)); // began elsewhere: not a tap of the button
        QCOMPARE(second, 1);

        // Off the stage and back: the binding is gone until bound again.
        button->removeFromParent();
        // Leaving the stage drops the binding itself, so putting the button back does not revive
        // it.
        QVERIFY(!DisplayUtils::hasButtonBinding(button));
        m_stage->root()->addChild(button);
        tap();
        QCOMPARE(second, 1);
        DisplayUtils::defineButton(button, [&] { ++second; });
        tap();
        QCOMPARE(second, 2);

        DisplayUtils::clearDefineButton(button);
        // Clearing a binding that is already gone, or clearing no object, must do no harm.
        DisplayUtils::clearDefineButton(button);
        DisplayUtils::clearDefineButton(nullptr);
        tap();
        QCOMPARE(second, 2);

        // A callback may clear its own binding while it runs.
        DisplayUtils::defineButton(button, [&] { ++first; DisplayUtils::clearDefineButton(button); });
        // The first tap runs the callback, which clears its binding; the second tap finds none, so
        // the count stays at 1.
        tap();
        tap();
        QCOMPARE(first, 1);

        // A QPointer turns null when its object is deleted, so the last check asks about a null
        // pointer and not about freed memory.
        QPointer<Sprite> guard = button;
        DisplayUtils::defineButton(button, [] {});
        delete button;
        QVERIFY(!guard);
        QVERIFY(!DisplayUtils::hasButtonBinding(guard.data()));
    }

    void removalKeepsTheObjects()
    {
        DisplayUtils::removeMovieclip(nullptr);
        Sprite loose;
        DisplayUtils::removeMovieclip(&loose); // no parent: nothing

        auto *box = new Sprite;
        m_stage->root()->addChild(box);
        // QPointers, so that the test can tell whether an object was deleted behind its back.
        QPointer<Sprite> a = new Sprite, b = new Sprite, c = new Sprite;
        box->addChild(a);
        box->addChild(b);
        box->addChild(c);
        DisplayUtils::removeMovieclip(b);
        QCOMPARE(box->numChildren(), 2);
        QVERIFY(!b->parentItem());
        QVERIFY(!b->isOnStage());

        DisplayUtils::removeAllChildren(box);
        QCOMPARE(box->numChildren(), 0);
        DisplayUtils::removeAllChildren(nullptr);
        // An object passed to deleteLater() lives until this event is handled. Without this line
        // such a deletion would go unnoticed by the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(a && b && c); // removed, not disposed
        // Removed from the box, the three belong to no parent, so the test has to delete them
        // itself.
        delete a.data();
        delete b.data();
        delete c.data();
        box->dispose();
    }

    void tweenMovesOnlyTheGivenProperties()
    {
        ScopedVirtualScheduler vs;
        auto *s = new Sprite;
        m_stage->root()->addChild(s);
        s->setPos(5, 7);
        // Neither y nor scaleY has its default value, so a tween that reset them would show.
        s->setScaleY(1.5);
        // x to 100 over 0.5 s; y 0 and scaleY NaN are left alone.
        DisplayUtils::tweenTo(s, TweenToObject(100, 0, 0, 2, std::nan(""), 500, QStringLiteral("easeOut")));
        vs->advance(250);
        // Halfway through the 500 ms only the bounds are checked, since with easing x is not at
        // the midpoint.
        QVERIFY(s->x() > 5 && s->x() < 100);
        // 250 + 400 = 650 ms, well past the end, so x must stand exactly on its target.
        vs->advance(400);
        QCOMPARE(s->x(), 100.0);
        QCOMPARE(s->y(), 7.0);
        QCOMPARE(s->scaleX(), 2.0);
        QCOMPARE(s->scaleY(), 1.5);
        QCOMPARE(s->rotation(), 0.0);
        DisplayUtils::tweenTo(nullptr, TweenToObject(1, 1, 0, 0, 0, 100));
        s->dispose();
    }

    void assetResizeScalesBySCALEFACTOR()
    {
        // The factor is shared by the whole program, so it is kept here and put back at the end.
        const double before = Global::SCALEFACTOR;
        Global::SCALEFACTOR = 2.0;
        Quad q(30, 20, Qt::red);
        // The same pointer comes back, so a call can be wrapped around an object where it is used.
        // At a factor of 2 the 30x20 quad becomes 60x40.
        QCOMPARE(AssetResize::resize(&q), &q);
        QCOMPARE(q.width(), 60.0);
        QCOMPARE(q.height(), 40.0);
        // The type is spelled out because it cannot be worked out from nullptr.
        QCOMPARE(AssetResize::resize<Quad>(nullptr), nullptr);
        Global::SCALEFACTOR = before;
    }
};

QTEST_MAIN(tst_DisplayUtils)
#include "tst_DisplayUtils.moc"
