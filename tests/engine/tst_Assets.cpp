/*
 * Checks that AssetManager loads a folder of pictures, atlases and sounds through its queue and
 * hands them out by name. Each test points the static assets root at a temporary folder, queues
 * what it wants, calls loadQueue() and then drives a virtual scheduler, because the loading itself
 * runs from there. One folder is built once and shared by the tests that only read it; the
 * decoding test builds its own, with damaged files. The root and the environment variable belong
 * to the whole process, so both are reset after each test.
 */
#include "core/Scheduler.h"
#include "engine/AssetManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class tst_Assets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test function, also after a failed one. rootFromSetting() depends on it:
    // that test sets only the variable, and a root left over from an earlier test could decide the
    // result instead.
    void cleanup() { AssetManager::setAssetsRoot(QString()); qunsetenv("LUMPAVETA_ASSETS_DIR"); }
    void loadsFolderWithProgress();
    void missingFolderStillCompletes();
    void rootFromSetting();
    void pictureDecodedOnFirstUse();

private:
    QTemporaryDir m_dir;
};

void tst_Assets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("images/1x")));
    QVERIFY(root.mkpath(QStringLiteral("images/2x")));
    QVERIFY(root.mkpath(QStringLiteral("sounds")));
    // The three regions in the list share out the 40 pixels of width: 20 for the button and 10 for
    // each card back.
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(root.filePath(QStringLiteral("images/1x/ui.png"))));
    QFile xml(root.filePath(QStringLiteral("images/1x/ui.xml")));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write(R"(<TextureAtlas imagePath="ui.png">
        <SubTexture name="btn_green" x="0" y="0" width="20" height="20"/>
        <SubTexture name="cards_back1" x="20" y="0" width="10" height="20"/>
        <SubTexture name="cards_back2" x="30" y="0" width="10" height="20"/></TextureAtlas>)");
    xml.close();
    QVERIFY(img.scaled(8, 8).save(root.filePath(QStringLiteral("images/1x/logo.png"))));
    // The same file name at double size, but with no ui.xml beside it: a manager of scale 2 has to
    // treat it as one plain picture.
    QVERIFY(img.scaled(80, 40).save(root.filePath(QStringLiteral("images/2x/ui.png"))));
    QFile bad(root.filePath(QStringLiteral("images/1x/broken.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // No picture format starts with these bytes, so the file counts in the progress but must not
    // give a texture name.
    bad.write("not a picture");
    bad.close();
    QFile wav(root.filePath(QStringLiteral("sounds/turn.wav")));
    QVERIFY(wav.open(QIODevice::WriteOnly));
    // Four bytes are enough because the tests only ask for the path of the sound and do not play
    // it.
    wav.write("RIFF");
    wav.close();
}

void tst_Assets::loadsFolderWithProgress()
{
    ScopedVirtualScheduler vs;
    AssetManager::setAssetsRoot(m_dir.path());
    AssetManager am(1);
    am.enqueueImages();
    am.enqueue(QStringLiteral("sounds"));
    QList<double> ratios;
    am.loadQueue([&](double r) { ratios << r; });
    QVERIFY(ratios.isEmpty());           // loading never runs inside loadQueue()
    QVERIFY(am.isLoading());
    // The queued work runs in here and makes all four reports, 1/4 to 4/4. The callback holds
    // ratios by reference, so the list has to be alive until this returns.
    vs->runUntilIdle();
    // Four files (broken.png, logo.png, ui.png, turn.wav): a report after each one.
    QCOMPARE(ratios, (QList<double>{0.25, 0.5, 0.75, 1.0}));
    QVERIFY(!am.isLoading());

    QCOMPARE(am.getTexture(QStringLiteral("btn_green")).size(), QSize(20, 20));
    QCOMPARE(am.getTexture(QStringLiteral("logo")).size(), QSize(8, 8));
    // The argument is a prefix: both card backs match it, btn_green does not.
    QCOMPARE(am.getTextureNames(QStringLiteral("cards_back")), (QStringList{"cards_back1", "cards_back2"}));
    QCOMPARE(am.getTextures(QStringLiteral("cards_back")).size(), 2);
    QVERIFY(am.getTextureAtlas(QStringLiteral("ui")));
    QVERIFY(!am.hasTexture(QStringLiteral("broken")));
    QVERIFY(am.getTexture(QStringLiteral("nothing")).isNull());
    QVERIFY(am.getSound(QStringLiteral("turn")).endsWith(QLatin1String("sounds/turn.wav")));
    QVERIFY(am.getSound(QStringLiteral("nothing")).isEmpty());
}

void tst_Assets::missingFolderStillCompletes()
{
    ScopedVirtualScheduler vs;
    AssetManager::setAssetsRoot(m_dir.path());
    AssetManager am(4);                  // no images/4x
    am.enqueueImages();
    QList<double> ratios;
    am.loadQueue([&](double r) { ratios << r; });
    vs->runUntilIdle();
    // With nothing to load there is no file to report on, yet one report of 1.0 must still come,
    // or a caller that waits for the end would wait for good.
    QCOMPARE(ratios, QList<double>{1.0});
}

void tst_Assets::rootFromSetting()
{
    ScopedVirtualScheduler vs;
    // Only the variable is set here, not the root, so the value must come from the environment.
    qputenv("LUMPAVETA_ASSETS_DIR", m_dir.path().toUtf8());
    QCOMPARE(AssetManager::assetsRoot(), QDir::cleanPath(m_dir.path()));
    AssetManager am(2);
    am.enqueueImages();
    // A caller that does not care about progress may pass no callback at all.
    am.loadQueue(nullptr);
    vs->runUntilIdle();
    QCOMPARE(am.getTexture(QStringLiteral("ui")).size(), QSize(80, 40));   // the 2x picture, no region list
}

void tst_Assets::pictureDecodedOnFirstUse()
{
    // A picture (of its own or an atlas) is named at load and decoded when first asked
    // for, once; one whose header reads but whose pixels do not gives null textures,
    // then its names are gone.
    ScopedVirtualScheduler vs;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("images/1x")));
    QImage img(30, 10, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 200));
    QVERIFY(img.save(dir.filePath(QStringLiteral("images/1x/back.png"))));
    // A varied pattern, because PNG would pack a plain colour so tightly that cutting the file to
    // 200 bytes might take little or nothing away.
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
    const QString torn = dir.filePath(QStringLiteral("images/1x/torn.png"));
    QVERIFY(noise.save(torn));
    // A PNG begins with its signature and a header that holds the size, so 200 bytes keep the size
    // readable while the pixel data stops short.
    QVERIFY(QFile::resize(torn, 200));
    // The same torn pixels as an atlas of two regions.
    QVERIFY(QFile::copy(torn, dir.filePath(QStringLiteral("images/1x/sheet.png"))));
    QFile xml(dir.filePath(QStringLiteral("images/1x/sheet.xml")));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write(R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="s1" x="0" y="0" width="8" height="8"/>
        <SubTexture name="s2" x="8" y="0" width="8" height="8"/></TextureAtlas>)");
    xml.close();
    AssetManager::setAssetsRoot(dir.path());
    AssetManager am(1);
    am.enqueueImages();
    bool done = false;
    // Holds the answer for the latest report only: one below 1 after the final one would turn it
    // back to false.
    am.loadQueue([&](double r) { done = r >= 1; });
    vs->runUntilIdle();
    QVERIFY(done);
    QVERIFY(am.hasTexture(QStringLiteral("back")));
    QVERIFY(am.hasTexture(QStringLiteral("torn")));
    // The names are sorted, and the atlas appears through its regions s1 and s2, not as sheet. The
    // torn pictures are still listed, since nothing has decoded them yet.
    QCOMPARE(am.getTextureNames(), (QStringList{"back", "s1", "s2", "torn"}));
    const Texture back = am.getTexture(QStringLiteral("back"));
    QCOMPARE(back.size(), QSize(30, 10));
    QCOMPARE(back.toImage().pixelColor(5, 5), QColor(0, 0, 200));
    QCOMPARE(am.getTexture(QStringLiteral("back")), back); // the same pixels, not decoded again
    // Has to be set before the call that logs. The test fails if the warning does not arrive after
    // this point, which shows that decoding waits for the first request.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read .*torn.png")));
    QVERIFY(am.getTexture(QStringLiteral("torn")).isNull());
    QVERIFY(!am.hasTexture(QStringLiteral("torn")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read .*sheet.png")));
    // Asking for one region decodes the whole sheet, so the failure also takes away s1 and the
    // atlas itself, though neither was asked for.
    QVERIFY(am.getTexture(QStringLiteral("s2")).isNull());
    QVERIFY(!am.hasTexture(QStringLiteral("s1")));
    QVERIFY(!am.getTextureAtlas(QStringLiteral("sheet")));
    // Of the four names only back is left.
    QCOMPARE(am.getTextures().size(), 1);
}

QTEST_MAIN(tst_Assets)
#include "tst_Assets.moc"
