#include "core/Scheduler.h"
#include "engine/AssetManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Assets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { AssetManager::setAssetsRoot(QString()); qunsetenv("LUMPAVETA_ASSETS_DIR"); }
    void loadsFolderWithProgress();
    void missingFolderStillCompletes();
    void rootFromSetting();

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
    QVERIFY(img.scaled(80, 40).save(root.filePath(QStringLiteral("images/2x/ui.png"))));
    QFile bad(root.filePath(QStringLiteral("images/1x/broken.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    QFile wav(root.filePath(QStringLiteral("sounds/turn.wav")));
    QVERIFY(wav.open(QIODevice::WriteOnly));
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
    vs->runUntilIdle();
    // Four files (broken.png, logo.png, ui.png, turn.wav): a report after each one.
    QCOMPARE(ratios, (QList<double>{0.25, 0.5, 0.75, 1.0}));
    QVERIFY(!am.isLoading());

    QCOMPARE(am.getTexture(QStringLiteral("btn_green")).size(), QSize(20, 20));
    QCOMPARE(am.getTexture(QStringLiteral("logo")).size(), QSize(8, 8));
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
    QCOMPARE(ratios, QList<double>{1.0});
}

void tst_Assets::rootFromSetting()
{
    ScopedVirtualScheduler vs;
    qputenv("LUMPAVETA_ASSETS_DIR", m_dir.path().toUtf8());
    QCOMPARE(AssetManager::assetsRoot(), QDir::cleanPath(m_dir.path()));
    AssetManager am(2);
    am.enqueueImages();
    am.loadQueue(nullptr);
    vs->runUntilIdle();
    QCOMPARE(am.getTexture(QStringLiteral("ui")).size(), QSize(80, 40));   // the 2x picture, no region list
}

QTEST_MAIN(tst_Assets)
#include "tst_Assets.moc"
