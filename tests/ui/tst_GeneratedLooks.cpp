// The generated pictures that carry a shape: the turn strip in its plain and mirrored
// forms, round radio wells in every state, and the slider's narrow groove.

#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/AssetManager.h"
#include "ui/LumPavetaMobileTheme.h"

#include <QDir>
#include <QtTest>

namespace {
int rowAlpha(const QImage &img, int y)
{
    int sum = 0;
    for (int x = 0; x < img.width(); ++x)
        sum += qAlpha(img.pixel(x, y));
    return sum / std::max(1, img.width());
}
} // namespace

class TestGeneratedLooks : public QObject
{
    Q_OBJECT
private slots:
    void turnStripsLightTheirEdge();
    void radioWellsAreRound_data();
    void radioWellsAreRound();
    void sliderTracksAreGrooves();
};

void TestGeneratedLooks::turnStripsLightTheirEdge()
{
    const QString bin = qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR");
    if (bin.isEmpty() || !QDir(bin + "/assets/images/1x").exists())
        QSKIP("the generated pictures are not in this build tree");
    ScopedVirtualScheduler vs;
    AssetManager::setAssetsRoot(bin + "/assets");
    AssetManager assets(1);
    assets.enqueueImages();
    bool done = false;
    assets.loadQueue([&](double r) { done = r >= 1; });
    vs->runUntilIdle();
    QVERIFY(done);
    const QImage plain = assets.getTexture("highlight").toPixmap().toImage();
    const QImage mirror = assets.getTexture("highlight_mirror").toPixmap().toImage();
    AssetManager::setAssetsRoot(QString());
    QCOMPARE(plain.size(), QSize(320, 73));
    QCOMPARE(mirror.size(), plain.size());
    // The plain strip lies on the bottom of the screen: light on its lower edge; the
    // mirrored one on the top: light on its upper edge. One is the other upside down.
    QVERIFY(rowAlpha(plain, 72) > 100);
    QVERIFY(rowAlpha(plain, 0) < 20);
    QVERIFY(rowAlpha(mirror, 0) > 100);
    for (int y = 0; y < plain.height(); ++y)
        QVERIFY2(std::abs(rowAlpha(plain, y) - rowAlpha(mirror, plain.height() - 1 - y)) <= 3, qPrintable(QString::number(y)));
}

void TestGeneratedLooks::radioWellsAreRound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("round");
    for (const char *n : {"radio-up-icon", "radio-down-icon", "radio-disabled-icon", "radio-selected-up-icon",
                          "radio-selected-down-icon", "radio-selected-disabled-icon"})
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    QTest::newRow("check-icon") << "check-icon" << false;
}

void TestGeneratedLooks::radioWellsAreRound()
{
    QFETCH(QString, name);
    QFETCH(bool, round);
    LumPavetaMobileTheme theme;
    const QImage img = theme.atlasTexture(name).toImage();
    QVERIFY2(!img.isNull(), qPrintable(name));
    // A round well leaves the corners empty and fills the middle; a square box fills
    // its corners too.
    const int corner = qAlpha(img.pixel(4, 4));
    QVERIFY(qAlpha(img.pixel(img.width() / 2, img.height() / 2)) > 200);
    QCOMPARE(corner == 0, round);
}

void TestGeneratedLooks::sliderTracksAreGrooves()
{
    LumPavetaMobileTheme theme;
    for (const char *n : {"slider-minimum-track-skin", "slider-maximum-track-skin", "slider-track-disabled-skin"}) {
        const QImage img = theme.atlasTexture(QLatin1String(n)).toImage();
        QVERIFY2(img.size() == QSize(60, 60), n);
        // Empty above and below a narrow band through the middle, both ways.
        QCOMPARE(qAlpha(img.pixel(30, 10)), 0);
        QCOMPARE(qAlpha(img.pixel(30, 50)), 0);
        QCOMPARE(qAlpha(img.pixel(10, 30)), 0);
        QVERIFY(qAlpha(img.pixel(30, 30)) > 200);
    }
}

QTEST_MAIN(TestGeneratedLooks)
#include "tst_GeneratedLooks.moc"
