/*
 * Checks how pictures are cut into regions and laid out: atlas region lists, images stretched in
 * nine or three parts, tiling and frame animation. Layout is checked through the source and target
 * rectangles, and where pixels matter an item is painted straight into a QImage and sampled,
 * without a scene or a window. The animation test runs on a virtual clock and steps the shared
 * Juggler by hand where it needs the clip brought up to that moment.
 */
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/MovieClip.h"
#include "engine/Scale3Image.h"
#include "engine/Scale9Image.h"
#include "engine/TextureAtlas.h"
#include "engine/TiledImage.h"

#include <QPainter>
#include <QTest>

namespace {
// A 64x32 picture: left half red, right half blue.
Texture twoColours()
{
    QImage img(64, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(32, 0, 32, 32, Qt::blue);
    // Ends painting before the image is read, as p would otherwise stay active on it until the
    // function returns.
    p.end();
    return Texture::fromImage(img);
}
} // namespace

class tst_Atlas : public QObject
{
    Q_OBJECT
private slots:
    void regionsFromXml();
    void badRegionLists_data();
    void badRegionLists();
    void nineSliceGeometry();
    void threeSliceGeometry();
    void tiledFillsItsSize();
    void movieClipFrames();
};

void tst_Atlas::regionsFromXml()
{
    // anim_0002 stands before anim_0001, so the name list checked below cannot simply follow the
    // order of the file. The last region starts inside the 64x32 picture and runs past its right
    // and bottom edges.
    const QByteArray xml = R"(<?xml version="1.0"?>
        <TextureAtlas imagePath="a.png">
          <SubTexture name="red" x="0" y="0" width="32" height="32"/>
          <SubTexture name="blue" x="32" y="0" width="32" height="32"/>
          <SubTexture name="anim_0002" x="0" y="0" width="8" height="8"/>
          <SubTexture name="anim_0001" x="8" y="0" width="8" height="8"/>
          <SubTexture name="clipped" x="60" y="30" width="10" height="10"/>
        </TextureAtlas>)";
    TextureAtlas atlas(twoColours(), xml);
    QVERIFY(atlas.isValid());
    QCOMPARE(atlas.count(), 5);
    const Texture blue = atlas.getTexture(QStringLiteral("blue"));
    QCOMPARE(blue.size(), QSize(32, 32));
    // The coordinates count from the region's own corner: (5, 5) here is (37, 5) in the whole
    // picture, inside the blue half.
    QCOMPARE(blue.toImage().pixelColor(5, 5), QColor(Qt::blue));
    // The last pixel of the red region, next to the blue half: a cut shifted by one column would
    // show blue.
    QCOMPARE(atlas.getTexture(QStringLiteral("red")).toImage().pixelColor(31, 31), QColor(Qt::red));
    QVERIFY(atlas.getTexture(QStringLiteral("missing")).isNull());
    QCOMPARE(atlas.getNames(QStringLiteral("anim_")), (QStringList{"anim_0001", "anim_0002"}));
    // 64 - 60 = 4 columns and 32 - 30 = 2 rows are left of the 10x10 asked for.
    QCOMPARE(atlas.getTexture(QStringLiteral("clipped")).size(), QSize(4, 2));   // cut to the picture

    // Written and read back.
    QMap<QString, QRect> regions{{"a", QRect(1, 2, 3, 4)}};
    // The four numbers of the region all differ, so two attributes swapped in writing or reading
    // would show.
    TextureAtlas again(twoColours(), TextureAtlas::toXml(QStringLiteral("x.png"), regions));
    QCOMPARE(again.region(QStringLiteral("a")), QRect(1, 2, 3, 4));
    QCOMPARE(again.imagePath(), QStringLiteral("x.png"));
}

void tst_Atlas::badRegionLists_data()
{
    // valid tells whether the document could be used as a region list, count how many regions were
    // kept. A bad region costs only itself: the list stays valid even when none is left.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("count");
    QTest::newRow("not xml") << QByteArray("<TextureAtlas><SubTexture") << false << 0;
    QTest::newRow("no root") << QByteArray("<Other/>") << false << 0;
    // The bad region comes first, so the count of 1 also shows that reading goes on after it.
    QTest::newRow("bad numbers skipped") << QByteArray(R"(<TextureAtlas><SubTexture name="a" x="q" y="0" width="4" height="4"/><SubTexture name="b" x="0" y="0" width="4" height="4"/></TextureAtlas>)") << true << 1;
    QTest::newRow("outside skipped") << QByteArray(R"(<TextureAtlas><SubTexture name="a" x="500" y="0" width="4" height="4"/></TextureAtlas>)") << true << 0;
    QTest::newRow("empty size skipped") << QByteArray(R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="0" height="4"/></TextureAtlas>)") << true << 0;
}

void tst_Atlas::badRegionLists()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, valid);
    QFETCH(int, count);
    TextureAtlas atlas(twoColours(), xml);
    QCOMPARE(atlas.isValid(), valid);
    QCOMPARE(atlas.count(), count);
}

void tst_Atlas::nineSliceGeometry()
{
    // A 60x60 button picture with the grid (5, 5, 50, 50): corners of 5.
    QImage img(60, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::green);
    Scale9Image s9(Texture::fromImage(img), QRect(5, 5, 50, 50));
    // Until a size is set the image has the size of its picture.
    QCOMPARE(s9.width(), 60.0);
    s9.setWidth(200);
    s9.setHeight(40);
    QCOMPARE(s9.width(), 200.0);
    QCOMPARE(s9.scaleX(), 1.0);          // laid out, not scaled
    // The nine rectangles run row by row: 0 is the top left corner, 4 the centre, 8 the bottom
    // right corner. With corners of 5, the centre gets 200 - 5 - 5 = 190 by 40 - 5 - 5 = 30.
    const QList<QRectF> t = s9.targetRects();
    QCOMPARE(t[0], QRectF(0, 0, 5, 5));
    QCOMPARE(t[1], QRectF(5, 0, 190, 5));
    QCOMPARE(t[4], QRectF(5, 5, 190, 30));
    QCOMPARE(t[8], QRectF(195, 35, 5, 5));
    QCOMPARE(s9.sourceRects()[4], QRectF(5, 5, 50, 50));

    // Texture scale: the corners are drawn at that scale.
    Scale9Image big(Texture::fromImage(img), QRect(5, 5, 50, 50), 2);
    // Corners of 5 at scale 2 take 10 on each side, which leaves 100 - 20 = 80 for the centre.
    big.setSize(100, 100);
    QCOMPARE(big.targetRects()[0], QRectF(0, 0, 10, 10));
    QCOMPARE(big.targetRects()[4], QRectF(10, 10, 80, 80));
    // Smaller than its corners: the corners share the space.
    big.setSize(10, 100);
    // The two corners want 10 + 10 = 20 but only 10 is there, so each gets 5 and the middle column
    // shrinks to 0 instead of going negative.
    QCOMPARE(big.targetRects()[0].width(), 5.0);
    QCOMPARE(big.targetRects()[1].width(), 0.0);

    // It draws the picture: the centre of a rendered one is the picture's colour.
    QImage out(200, 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    s9.paint(&p, nullptr, nullptr);
    p.end();
    QCOMPARE(out.pixelColor(100, 20), QColor(Qt::green));
    // This point lies in the bottom right corner piece, which starts at (195, 35), so a corner is
    // checked as well as the stretched centre.
    QCOMPARE(out.pixelColor(198, 38), QColor(Qt::green));
}

void tst_Atlas::threeSliceGeometry()
{
    QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::gray);
    // The first part is 24 wide and the middle 6, so 40 - 24 - 6 = 10 remain for the last part.
    Scale3Image h(Texture::fromImage(img), 24, 6);
    h.setSize(100, 30);
    QCOMPARE(h.targetRects()[0], QRectF(0, 0, 24, 30));
    // Only the middle takes up the extra width: 100 - 24 - 10 = 66. Across the direction of the
    // split all three parts stretch, here from 20 to 30.
    QCOMPARE(h.targetRects()[1], QRectF(24, 0, 66, 30));
    QCOMPARE(h.targetRects()[2], QRectF(90, 0, 10, 30));
    QCOMPARE(h.sourceRects()[1], QRectF(24, 0, 6, 20));

    // Turned by 90 degrees the picture is 20x40, so the parts are 5, 14 and 40 - 5 - 14 = 21 high.
    // At a height of 60 the middle gets 60 - 5 - 21 = 34.
    Scale3Image v(Texture::fromImage(img.transformed(QTransform().rotate(90))), 5, 14, Scale3Image::Vertical);
    v.setHeight(60);
    QCOMPARE(v.targetRects()[0], QRectF(0, 0, 20, 5));
    QCOMPARE(v.targetRects()[2], QRectF(0, 5 + 34, 20, 21));
}

void tst_Atlas::tiledFillsItsSize()
{
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::yellow);
    TiledImage tile(Texture::fromImage(img));
    // Neither side is a multiple of 8: 50 / 8 = 6.25 and 20 / 8 = 2.5, so the last column and row
    // are cut tiles.
    tile.setSize(50, 20);
    QCOMPARE(tile.width(), 50.0);
    QImage out(50, 20, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    tile.paint(&p, nullptr, nullptr);
    p.end();
    // The very last pixel belongs to a tile cut both ways; it would stay transparent if only whole
    // tiles were drawn.
    QCOMPARE(out.pixelColor(49, 19), QColor(Qt::yellow));
}

void tst_Atlas::movieClipFrames()
{
    ScopedVirtualScheduler vs;
    QList<Texture> frames;
    for (int i = 0; i < 4; ++i) {
        // Each frame has its own width, 10 to 13, so the width of the clip's texture tells which
        // frame is shown.
        QImage img(10 + i, 10, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        frames << Texture::fromImage(img);
    }
    int completed = 0;
    {
        MovieClip clip(frames, 10);          // 0.1 s a frame
        QCOMPARE(clip.totalTime(), 0.4);
        clip.setLoop(false);
        connect(&clip, &MovieClip::completed, this, [&] { ++completed; });
        clip.play();
        vs->advance(150);
        // 150 ms lies in the second frame, from 100 to 200 ms. Stepping the juggler brings the
        // clip up to the current virtual time before it is read.
        Juggler::instance()->advance();
        QCOMPARE(clip.currentFrame(), 1);
        QCOMPARE(clip.texture().width(), 11);
        vs->advance(400);
        // 550 ms is past the total of 400, so a clip that does not loop stays on its last frame
        // and reports its end once.
        QCOMPARE(clip.currentFrame(), 3);
        QCOMPARE(completed, 1);
        QVERIFY(!clip.isPlaying());

        clip.setLoop(true);
        clip.stop();
        // stop() also rewinds: the clip stood on frame 3 before.
        QCOMPARE(clip.currentFrame(), 0);
        clip.play();
        vs->advance(450);
        Juggler::instance()->advance();
        // 450 ms is one round of 400 and 50 ms of the next, which is frame 0 again.
        QCOMPARE(clip.currentFrame(), 0);    // went round once
        QVERIFY(clip.isPlaying());
    }
    // The clip is gone: its animation went with it.
    vs->advance(1000);
    QCOMPARE(Juggler::instance()->count(), 0);
}

QTEST_MAIN(tst_Atlas)
#include "tst_Atlas.moc"
