/*
 * Checks the display tree of the engine: stage signals, child order, geometry, opacity, touch
 * delivery, text fitting and what reaches the screen. initTestCase() builds one Stage, and the
 * tests that need a root, a view or real input share it, so they dispose of what they hang on its
 * root. The tests of geometry, order and opacity build their sprites on the stack and never join
 * that stage. Input goes in as mouse and key events on the view and comes back as signals; drawing
 * is judged by the pixels of a grabbed picture.
 */
#include "engine/Image.h"
#include "engine/MaskSprite.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

class tst_Sprite : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stageHooksRunOnWholeSubtree();
    void removeAndDispose();
    void childOrder();
    void pivotScaleRotation();
    void widthHeightScale();
    void alphaAndTouchable();
    void touchBubblesToAncestors();
    void textFieldAutoSize();
    void viewDrawsTheTree();
    void resizeAndKeys();

private:
    // Set once by initTestCase(), which Qt Test runs before the test slots, so they use it without
    // a null check.
    Stage *m_stage = nullptr;
};

void tst_Sprite::initTestCase()
{
    m_stage = new Stage(320, 480, this);
    // Raster under the offscreen platform; OpenGL where a context can be had.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QVERIFY(!m_stage->usesOpenGL());
    // On other platforms the machine decides, so the answer is compared with the stage's own probe
    // and not with a fixed value.
    QCOMPARE(m_stage->usesOpenGL(), Stage::openGLAvailable());
    QCOMPARE(Stage::current(), m_stage);
    // The root counts as on the stage from the start; a subtree hung under it later takes its own
    // state from there.
    QVERIFY(m_stage->root()->isOnStage());
}

// Builds three levels off the stage and attaches only the top one, so the signals of the
// grandchild prove that the news travels down the whole subtree.
void tst_Sprite::stageHooksRunOnWholeSubtree()
{
    auto *parent = new Sprite;
    auto *child = new Sprite;
    auto *grandChild = new Quad(10, 10, Qt::red);
    child->addChild(grandChild);
    parent->addChild(child);
    // The spies start while the subtree is still off the stage, so the first count of 1 can only
    // come from the addChild() on the root below.
    QSignalSpy addedP(parent, &Sprite::addedToStage), addedG(grandChild, &Sprite::addedToStage);
    QSignalSpy removedC(child, &Sprite::removedFromStage), removedG(grandChild, &Sprite::removedFromStage);
    QVERIFY(!grandChild->isOnStage());

    m_stage->root()->addChild(parent);
    QCOMPARE(addedP.count(), 1);
    QCOMPARE(addedG.count(), 1);
    QVERIFY(grandChild->isOnStage());

    // Moving within the stage is not a stage change.
    m_stage->root()->addChild(grandChild);
    QCOMPARE(addedG.count(), 1);
    QCOMPARE(removedG.count(), 0);
    // Also a move within the stage: addedG stays at 1 and reaches 2 only after the real re-entry
    // further down. The grandchild must be back under child before child is removed, or it would
    // stay on the stage.
    child->addChild(grandChild);

    child->removeFromParent();
    QCOMPARE(removedC.count(), 1);
    QCOMPARE(removedG.count(), 1);
    QVERIFY(!child->isOnStage() && !grandChild->isOnStage());
    // Removal takes the item out of the scene as well as from its parent. Until it is added again,
    // child has no parent to delete it.
    QVERIFY(child->scene() == nullptr);
    QCOMPARE(child->parentItem(), nullptr);

    // Back on the stage: the hooks run again.
    parent->addChild(child);
    QCOMPARE(addedG.count(), 2);
    parent->dispose();
    // Disposing of an ancestor counts as leaving the stage too, and the signal comes during the
    // call: one from removeFromParent(), one from dispose().
    QCOMPARE(removedG.count(), 2);
}

void tst_Sprite::removeAndDispose()
{
    auto *parent = new Sprite;
    m_stage->root()->addChild(parent);
    // QPointer turns null when its object is destroyed, which is how the test tells a deleted
    // child from one merely removed.
    QPointer<Sprite> a = new Quad(5, 5), b = new Quad(5, 5);
    parent->addChild(a);
    parent->addChild(b);
    parent->removeChild(a, true);
    // Without the second argument the child is only detached and belongs to the caller again,
    // hence the explicit delete of b below.
    parent->removeChild(b);
    // Delivers pending deleteLater() requests at once; the test slot does not return to an event
    // loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    QVERIFY(!b.isNull());
    QCOMPARE(parent->numChildren(), 0);
    delete b.data();
    // The second call needs a live object, so the flush that carries out deferred deletion comes
    // after both.
    parent->dispose();
    parent->dispose();   // twice is harmless
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Sprite::childOrder()
{
    // The box owns its children and deletes them when it goes out of scope, so none of the quads
    // is deleted here.
    Sprite box;
    auto *a = new Quad(1, 1), *b = new Quad(1, 1), *c = new Quad(1, 1);
    box.addChild(a);
    box.addChild(b);
    box.addChild(c);
    QCOMPARE(box.getChildIndex(c), 2);
    box.addChild(a);                        // raises to the top
    QCOMPARE(box.getChildAt(2), a);
    QCOMPARE(box.getChildAt(0), b);
    // The order goes from b, c, a to a, b, c: the moved child takes the index and the others close
    // up behind it.
    box.setChildIndex(a, 0);
    QCOMPARE(box.getChildAt(0), a);
    QCOMPARE(box.getChildAt(1), b);
    auto *d = new Quad(1, 1);
    // Inserting at 1 pushes the later children up and gives a, d, b, c.
    box.addChildAt(d, 1);
    QCOMPARE(box.getChildIndex(d), 1);
    QCOMPARE(box.numChildren(), 4);
    QVERIFY(box.contains(d));
}

void tst_Sprite::pivotScaleRotation()
{
    Sprite parent;
    auto *q = new Quad(40, 20);
    parent.addChild(q);
    q->setPivot(20, 10);
    q->setPos(100, 50);
    // The pivot lands on (x, y).
    QCOMPARE(q->mapToParent(QPointF(20, 10)), QPointF(100, 50));
    // The pivot is the centre of the 40 by 20 quad, so the left edge is 100 - 20 = 80 and the top
    // is 50 - 10 = 40.
    QCOMPARE(q->bounds(), QRectF(80, 40, 40, 20));
    q->setScale(2);
    // Scaling works about the pivot: the size doubles to 80 by 40, and the corner moves to 100 - 2
    // * 20 = 60 and 50 - 2 * 10 = 30.
    QCOMPARE(q->bounds(), QRectF(60, 30, 80, 40));
    q->setScale(1);
    // Rotation is in radians. A quarter turn swaps width and height and keeps the centre; the
    // checks allow a small error because the sine and cosine of this angle are not exact in
    // floating point.
    q->setRotation(M_PI / 2);
    const QRectF r = q->bounds();
    QVERIFY(qAbs(r.width() - 20) < 1e-6 && qAbs(r.height() - 40) < 1e-6);
    QVERIFY(qAbs(r.center().x() - 100) < 1e-6 && qAbs(r.center().y() - 50) < 1e-6);
    // Bounds in another space and the stage.
    parent.setPos(10, 0);
    q->setRotation(0);
    // Bounds in the parent's space ignore where the parent itself stands. A null target means
    // stage space, which adds the parent's offset: 80 + 10 = 90.
    QCOMPARE(q->getBounds(&parent), QRectF(80, 40, 40, 20));
    QCOMPARE(q->getBounds(nullptr), QRectF(90, 40, 40, 20));
    // The local origin is the quad's top left corner, not its pivot: 100 - 20 + 10 = 90 across and
    // 50 - 10 = 40 down.
    QCOMPARE(q->localToGlobal(QPointF(0, 0)), QPointF(90, 40));
    QCOMPARE(q->globalToLocal(QPointF(90, 40)), QPointF(0, 0));
    // Angles stay in (-pi, pi].
    q->setRotation(3 * M_PI / 2);
    // One full turn comes off: 3pi/2 - 2pi = -pi/2.
    QVERIFY(qAbs(q->rotation() + M_PI / 2) < 1e-9);
    q->setRotation(2000 * M_PI + 0.5);
    QVERIFY(qAbs(q->rotation() - 0.5) < 1e-9);
    // The range is open at -pi, so this angle is kept as +pi, the same direction.
    q->setRotation(-M_PI);
    QCOMPARE(q->rotation(), M_PI);
    // Angles too large to turn by steps of a full turn, and no angle at all, come back
    // at once: a huge one still lands in (-pi, pi], infinity and not-a-number leave
    // the sprite as it was.
    q->setRotation(1e300);
    QVERIFY(q->rotation() > -M_PI && q->rotation() <= M_PI);
    // A known finite angle first, so that the ignored values below can be seen to leave it alone.
    q->setRotation(0.25);
    q->setRotation(std::numeric_limits<qreal>::infinity());
    QCOMPARE(q->rotation(), 0.25);
    q->setRotation(std::numeric_limits<qreal>::quiet_NaN());
    QCOMPARE(q->rotation(), 0.25);
    QVERIFY(q->transform().isInvertible());
}

void tst_Sprite::widthHeightScale()
{
    Sprite box;
    auto *a = new Quad(10, 10);
    auto *b = new Quad(10, 10);
    b->setPos(30, 10);
    box.addChild(a);
    box.addChild(b);
    // The size is that of the children together: a covers 0 to 10, b covers 30 to 40 across and 10
    // to 20 down, which makes 40 by 20.
    QCOMPARE(box.width(), 40.0);
    QCOMPARE(box.height(), 20.0);
    // Setting a width changes the scale, here 80 / 40 = 2, and leaves the vertical scale as it is.
    box.setWidth(80);
    QCOMPARE(box.scaleX(), 2.0);
    QCOMPARE(box.width(), 80.0);
    QCOMPARE(box.height(), 20.0);
    // Property access (what tweens use).
    box.setProperty("height", 60.0);
    // The height was 20, so 60 / 20 = 3.
    QCOMPARE(box.scaleY(), 3.0);
    Sprite empty;
    empty.setWidth(100);                 // nothing to scale: left alone
    QCOMPARE(empty.scaleX(), 1.0);
}

void tst_Sprite::alphaAndTouchable()
{
    Quad q(10, 10);
    q.setAlpha(0.25);
    QCOMPARE(q.opacity(), 0.25);
    QCOMPARE(q.property("alpha").toDouble(), 0.25);
    // Values above 1 are clamped to 1.
    q.setAlpha(1.5);
    QCOMPARE(q.alpha(), 1.0);
    Sprite parent;
    auto *child = new Quad(10, 10);
    parent.addChild(child);
    QVERIFY(child->isTouchableChain());
    // Only the parent's flag changes; the child is blocked because the chain asks its ancestors
    // too.
    parent.setTouchable(false);
    QVERIFY(!child->isTouchableChain());
}

void tst_Sprite::touchBubblesToAncestors()
{
    auto *button = new Sprite;
    auto *skin = new Quad(50, 50, Qt::blue);
    button->addChild(skin);
    // The skin now covers 10 to 60 on both axes, so (30, 30) and (40, 40) hit it and (200, 200)
    // does not.
    button->setPos(10, 10);
    m_stage->root()->addChild(button);
    m_stage->view()->show();

    QList<TouchEvent::Phase> phases;
    QPointer<Sprite> target;
    // The handler sits on the button while the target is the skin, the sprite really hit. It
    // writes to locals of this slot, so the button is disposed of before they go.
    connect(button, &Sprite::touched, this, [&](TouchEvent *e) {
        phases << e->phase;
        target = e->target;
    });
    QSignalSpy stageTouches(m_stage, &Stage::touched);
    QSignalSpy taps(button, &Sprite::tapped);

    QWidget *vp = m_stage->view()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(200, 200));   // ends elsewhere
    QCOMPARE(phases, (QList<TouchEvent::Phase>{TouchEvent::Began, TouchEvent::Ended}));
    // The release at (200, 200) still reports the skin: a touch stays with the sprite it began on.
    // The stage passes on both phases as well.
    QCOMPARE(target.data(), skin);
    QCOMPARE(stageTouches.count(), 2);
    QCOMPARE(taps.count(), 0);                 // released elsewhere: no tap
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(30, 30));
    // A tap needs the release over the button, not at the very point of the press.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(taps.count(), 1);

    // A skin at alpha 0 is still hit.
    skin->setAlpha(0);
    QCOMPARE(skin->alpha(), 0.0);
    phases.clear();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(phases.size(), 2);
    QCOMPARE(m_stage->view()->grab().toImage().pixelColor(30, 30), m_stage->color());   // and not seen
    skin->setAlpha(1);

    // An untouchable button lets the touch through.
    phases.clear();
    // The skin's own flag stays on; the button's flag alone keeps the touch from both.
    button->setTouchable(false);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(phases.isEmpty());
    button->dispose();
}

void tst_Sprite::textFieldAutoSize()
{
    TextField tf(100, 20, QStringLiteral("Jogar Online"), QStringLiteral("Arial"), 14, Qt::white);
    QCOMPARE(tf.width(), 100.0);
    tf.setAutoSize(TextField::Horizontal);
    const qreal oneLine = tf.width();
    QVERIFY(oneLine > 20 && oneLine < 200);
    tf.setText(QStringLiteral("Jogar Online Jogar Online"));
    // The text is twice as long, but the factor is kept at 1.5 because glyph and space widths
    // depend on the font found.
    QVERIFY(tf.width() > oneLine * 1.5);
    // Vertical keeps the width and wraps.
    tf.setAutoSize(TextField::Vertical);
    // The width goes back to the 100 given at construction, not to the one Horizontal had grown
    // to. A height above 30 where 20 was given shows that the text wrapped.
    QCOMPARE(tf.width(), 100.0);
    QVERIFY(tf.height() > 30);
    // autoScale shrinks the font to fit the box.
    TextField fit(40, 20, QStringLiteral("Uma frase longa demais"), QStringLiteral("Arial"), 30, Qt::white);
    fit.setAutoScale(true);
    QVERIFY(fit.currentFont().pixelSize() < 30);
    // An absurd size (here infinite; 1e12 took as long) still shrinks to a fit in a
    // bounded number of steps instead of looping on.
    TextField big(40, 20, QStringLiteral("Uma frase longa demais"), QStringLiteral("Arial"),
                  std::numeric_limits<qreal>::infinity(), Qt::white);
    big.setAutoScale(true);
    QVERIFY(big.currentFont().pixelSize() < 30);
}

void tst_Sprite::viewDrawsTheTree()
{
    m_stage->setColor(QColor(0x33, 0x33, 0x33));
    auto *box = new Sprite;
    auto *red = new Quad(40, 40, Qt::red);
    red->setPos(10, 10);
    box->addChild(red);
    auto *half = new Quad(40, 40, Qt::blue);
    half->setPos(60, 10);
    half->setAlpha(0.5);
    box->addChild(half);
    auto *label = new TextField(200, 40, QStringLiteral("Jogar"), QStringLiteral("Arial"), 30, Qt::white, true);
    label->setPos(10, 60);
    box->addChild(label);
    m_stage->root()->addChild(box);
    m_stage->view()->show();
    const QImage shot = m_stage->view()->grab().toImage();
    if (qEnvironmentVariableIsSet("LUMPAVETA_SAVE_SHOTS"))
        shot.save(QStringLiteral("/tmp/tst_Sprite_view.png"));
    QCOMPARE(shot.pixelColor(30, 30), QColor(Qt::red));
    // Half of blue 255 and half of the stage's 0x33, or 51, give about 153 in blue and 26 in red,
    // so the limits leave room for rounding.
    const QColor mixed = shot.pixelColor(80, 30);
    QVERIFY(mixed.blue() > 100 && mixed.red() < 60);          // blue at half alpha over the stage colour
    int white = 0;
    // Scans the label's 200 by 40 box at (10, 60). The background has a lightness of 51, so only
    // text pixels pass 200; the low minimum allows for different fonts.
    for (int y = 60; y < 100; ++y)
        for (int x = 10; x < 210; ++x)
            white += shot.pixelColor(x, y).lightness() > 200;
    QVERIFY(white > 50);                                       // the label was drawn
    // A round mask clips its child: the corner of the square stays the stage colour.
    auto *round = new MaskSprite;
    round->setMaskEllipse(QRectF(0, 0, 40, 40));
    round->addChild(new Quad(40, 40, Qt::green));
    round->setPos(200, 10);
    box->addChild(round);
    QCoreApplication::processEvents();
    const QImage masked = m_stage->view()->grab().toImage();
    QCOMPARE(masked.pixelColor(220, 30), QColor(Qt::green));
    // This pixel lies about 26 from the circle's centre at (220, 30), outside the radius of 20 but
    // inside the green square.
    QCOMPARE(masked.pixelColor(201, 11), QColor(0x33, 0x33, 0x33));
    box->dispose();
}

void tst_Sprite::resizeAndKeys()
{
    QSignalSpy native(m_stage, &Stage::nativeResized);
    QSignalSpy resized(m_stage, &Stage::resized);
    QSignalSpy keys(m_stage, &Stage::keyReleased);
    m_stage->view()->show();
    m_stage->view()->resize(400, 300);      // a native resize: the app decides the logical size
    QCOMPARE(native.count(), 1);
    QCOMPARE(native.last().at(0).toInt(), 400);
    QCOMPARE(resized.count(), 0);
    // The scene follows the view at once, while resized() waits until the app calls
    // dispatchResize() with the size it chose.
    QCOMPARE(m_stage->scene()->sceneRect(), QRectF(0, 0, 400, 300));
    m_stage->dispatchResize(300, 400);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.last().at(1).toInt(), 400);
    QTest::keyRelease(m_stage->view(), Qt::Key_Escape);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_Escape));
    // Gives the shared stage back the size it had in initTestCase().
    m_stage->setSize(320, 480);
}

QTEST_MAIN(tst_Sprite)
#include "tst_Sprite.moc"
