// The glow and the drop shadow: where the soft copy falls, its colour and strength,
// the sharp item on top, and the copy made once while the item's drawing stays.

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "ui/DropShadowFilter.h"
#include "ui/GlowFilter.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

namespace {
struct Scene
{
    QGraphicsScene scene;
    Quad *quad = new Quad(40, 40, QColor(0x20, 0x40, 0xC0));
    Scene()
    {
        scene.setSceneRect(0, 0, 200, 200);
        scene.addItem(quad);
        quad->setPos(80, 80);
    }
    QImage render()
    {
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        scene.render(&p, QRectF(), QRectF(0, 0, 200, 200));
        return img;
    }
};
int alphaAt(const QImage &img, int x, int y) { return qAlpha(img.pixel(x, y)); }
} // namespace

class TestEffects : public QObject
{
    Q_OBJECT
private slots:
    void softCopyAroundTheShape_data();
    void softCopyAroundTheShape();
    void glowColourAndStrength();
    void copyMadeOnceWhileTheDrawingStays();
    void outOfRangeSettings();
};

void TestEffects::softCopyAroundTheShape_data()
{
    // The quad covers 80..120 both ways; samples 4 pixels outside each side.
    QTest::addColumn<int>("kind"); // 0 glow, 1 engine's default shadow, 2 shadow without offset
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("glow: every side") << 0 << true << true << true << true;
    QTest::newRow("default shadow: down and right") << 1 << false << true << false << true;
    QTest::newRow("shadow without offset: every side") << 2 << true << true << true << true;
}

void TestEffects::softCopyAroundTheShape()
{
    QFETCH(int, kind);
    Scene s;
    if (kind == 0)
        s.quad->setGraphicsEffect(new GlowFilter(QColor(0xFF, 0xFF, 0x00), 2, 2));
    else if (kind == 1)
        s.quad->setGraphicsEffect(new DropShadowFilter);
    else
        s.quad->setGraphicsEffect(new DropShadowFilter(0, 0, Qt::black, 0.5, 2));
    const QImage img = s.render();
    QTEST(alphaAt(img, 76, 100) > 0, "left");
    QTEST(alphaAt(img, 123, 100) > 0, "right");
    QTEST(alphaAt(img, 100, 76) > 0, "top");
    QTEST(alphaAt(img, 100, 123) > 0, "bottom");
    // Far away nothing; the item itself stays sharp and on top.
    QCOMPARE(alphaAt(img, 20, 20), 0);
    QCOMPARE(img.pixel(100, 100), QColor(0x20, 0x40, 0xC0).rgba());
    QCOMPARE(img.pixel(81, 81), QColor(0x20, 0x40, 0xC0).rgba());
    // The item's drawn area grows by the copy.
    QVERIFY(s.quad->graphicsEffect()->boundingRectFor(QRectF(0, 0, 40, 40)).contains(QRectF(-3, -3, 46, 46)));
}

void TestEffects::glowColourAndStrength()
{
    Scene s;
    auto *glow = new GlowFilter(QColor(0xFF, 0xFF, 0x00), 1, 2);
    s.quad->setGraphicsEffect(glow);
    const QRgb weak = s.render().pixel(77, 100);
    QVERIFY(qAlpha(weak) > 0);
    QCOMPARE(qRed(weak), qAlpha(weak)); // yellow, premultiplied
    QCOMPARE(qGreen(weak), qAlpha(weak));
    QCOMPARE(qBlue(weak), 0);
    glow->setStrength(3);
    const QRgb strong = s.render().pixel(77, 100);
    QVERIFY(qAlpha(strong) > qAlpha(weak));
    QVERIFY(qAlpha(strong) <= 255);
    glow->setColor(QColor(0xFF, 0, 0));
    const QRgb red = s.render().pixel(77, 100);
    QCOMPARE(qGreen(red), 0);
    QVERIFY(qRed(red) > 0);
}

void TestEffects::copyMadeOnceWhileTheDrawingStays()
{
    Scene s;
    auto *shadow = new DropShadowFilter;
    s.quad->setGraphicsEffect(shadow);
    auto *neighbour = new Quad(10, 10, Qt::red);
    s.scene.addItem(neighbour);
    s.render();
    QCOMPARE(shadow->buildCount(), 1);
    // Drawn again, moved, a neighbour redrawn: the same copy.
    s.render();
    s.quad->setPos(30, 30);
    neighbour->setColor(Qt::green);
    s.render();
    QCOMPARE(shadow->buildCount(), 1);
    // The item's drawing changes: a new copy, which follows the new shape.
    s.quad->setSize(60, 20);
    const QImage img = s.render();
    QCOMPARE(shadow->buildCount(), 2);
    QVERIFY(alphaAt(img, 30 + 60 + 3, 30 + 10) > 0);
    QCOMPARE(alphaAt(img, 30 + 30, 30 + 40), 0);
    // A new setting makes a new copy.
    shadow->setBlur(3);
    s.render();
    QCOMPARE(shadow->buildCount(), 3);
}

void TestEffects::outOfRangeSettings()
{
    // Nonsense numbers give a bounded, drawable effect, never a huge picture or a crash.
    Scene s;
    auto *glow = new GlowFilter(Qt::yellow, qQNaN(), 1e9, -1);
    s.quad->setGraphicsEffect(glow);
    QVERIFY(glow->blur() <= 20);
    QVERIFY(glow->resolution() > 0 && glow->resolution() <= 1);
    QVERIFY(std::isfinite(glow->strength()));
    auto *shadow = new DropShadowFilter(qInf(), qQNaN());
    QCOMPARE(shadow->shadowOffset(), QPointF(0, 0));
    delete shadow;
    const QImage img = s.render();
    QCOMPARE(img.pixel(100, 100), QColor(0x20, 0x40, 0xC0).rgba());
}

QTEST_MAIN(TestEffects)
#include "tst_Effects.moc"
