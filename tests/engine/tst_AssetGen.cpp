// The generated asset folders hold every picture and sound of the generator's table,
// and the app's asset manager finds them by name.
#include "assetgen/AssetTable.h"
#include "core/Scheduler.h"
#include "engine/AssetManager.h"
#include "engine/TextureAtlas.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_AssetGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPictureAtBothFactors_data();
    void everyPictureAtBothFactors();
    void themeAtlasHoldsEverySkin();
    void everySoundIsAWav();
    void cardNamesComplete();

private:
    QString m_root;
};

void tst_AssetGen::initTestCase()
{
    // With the variable unset this becomes "/assets"; the check below then stops with the path in
    // its message. A failure here keeps the other tests from running.
    m_root = qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets");
    QVERIFY2(QDir(m_root + QStringLiteral("/images/1x")).exists(), qPrintable(m_root));
    AssetManager::setAssetsRoot(m_root);
}

void tst_AssetGen::everyPictureAtBothFactors_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void tst_AssetGen::everyPictureAtBothFactors()
{
    QFETCH(int, factor);
    // Made before the manager, so that loading runs on virtual time and runUntilIdle can finish it
    // without real waiting.
    ScopedVirtualScheduler vs;
    AssetManager am(factor);
    am.enqueueImages();
    bool done = false;
    // Only a last report of exactly 1.0 leaves done true. The lambda refers to a local variable,
    // so the queue must be empty before this function returns.
    am.loadQueue([&](double r) { done = r == 1.0; });
    vs->runUntilIdle();
    QVERIFY(done);
    QStringList missing;
    // Bad pictures are collected rather than failing at the first, so one run names them all.
    for (const assetgen::Picture &p : assetgen::pictures()) {
        const Texture t = am.hasTexture(p.name) ? am.getTexture(p.name) : Texture();
        // The table holds sizes at factor 1: a picture of 40 by 30 must be 80 by 60 in the 2x
        // folder.
        if (t.isNull() || t.size() != QSize(p.w * factor, p.h * factor))
            missing << p.name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    // Frame sequences come back in order.
    const QStringList frames = am.getTextureNames(QStringLiteral("mao_animada_"));
    QVERIFY(frames.size() > 1);
    QCOMPARE(frames.first(), QStringLiteral("mao_animada_0001"));
}

void tst_AssetGen::themeAtlasHoldsEverySkin()
{
    const TextureAtlas atlas = TextureAtlas::fromFiles(m_root + QStringLiteral("/theme/atlas.png"), m_root + QStringLiteral("/theme/atlas.xml"));
    QVERIFY(atlas.isValid());
    // The theme atlas comes in one size, so no factor applies here.
    for (const assetgen::Picture &p : assetgen::themePictures())
        QVERIFY2(atlas.getTexture(p.name).size() == QSize(p.w, p.h), qPrintable(p.name));
}

void tst_AssetGen::everySoundIsAWav()
{
    ScopedVirtualScheduler vs;
    AssetManager am(1);
    am.enqueue(QStringLiteral("sounds"));
    am.loadQueue(nullptr);
    vs->runUntilIdle();
    for (const QString &s : assetgen::soundNames()) {
        const QString path = am.getSound(s);
        QVERIFY2(!path.isEmpty(), qPrintable(s));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // 44 bytes is the usual header of a plain WAV file. "RIFF" opens it and "WAVE" stands at
        // offset 8; the four bytes between hold a length and are skipped.
        const QByteArray head = f.read(44);
        QVERIFY(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
        QVERIFY2(f.size() > 44 + 2000, qPrintable(s));   // some sound, not a stub
    }
}

void tst_AssetGen::cardNamesComplete()
{
    QStringList names;
    for (const assetgen::Picture &p : assetgen::pictures())
        names << p.name;
    // Four letters times thirteen values give 52 names, with the value first, as in cards_10P.
    for (const QString &s : {"P", "C", "E", "O"})
        for (const QString &v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
            QVERIFY(names.contains(QStringLiteral("cards_") + v + s));
    QVERIFY(names.contains(QStringLiteral("cards_JK")));
    for (int i = 1; i <= 10; ++i)
        QVERIFY(names.contains(QStringLiteral("cards_back%1").arg(i)));
    // Returns how many entries it removed, so 0 means that no name appears twice in the table.
    QCOMPARE(names.removeDuplicates(), 0);
}

QTEST_MAIN(tst_AssetGen)
#include "tst_AssetGen.moc"
