/*
 * Checks that FontRegistry loads its embedded faces and turns font names and sizes into usable
 * fonts. Names are checked through QFontInfo, which reports the font Qt really chose, so a face
 * that did not load shows up as a wrong family. Sizes are read from the QFont itself.
 */
#include "engine/FontRegistry.h"

#include <QFontInfo>
#include <QTest>

class tst_Fonts : public QObject
{
    Q_OBJECT
private slots:
    void embeddedFacesLoad();
    void namesMapToFaces_data();
    void namesMapToFaces();
    void oddSizes_data();
    void oddSizes();
};

void tst_Fonts::embeddedFacesLoad()
{
    QCOMPARE(FontRegistry::ensureLoaded(), 6);
    const QStringList fams = FontRegistry::loadedFamilies();
    QVERIFY2(fams.contains(QStringLiteral("Liberation Sans")), qPrintable(fams.join(',')));
    QVERIFY(fams.contains(QStringLiteral("DejaVu Sans")));
    // Compared by its start only, so the family name may go on after these words.
    QVERIFY(std::any_of(fams.begin(), fams.end(), [](const QString &f) { return f.startsWith(QLatin1String("Source Sans")); }));
}

void tst_Fonts::namesMapToFaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("familyStart");
    QTest::addColumn<int>("weight");
    QTest::newRow("SourceSansPro") << "SourceSansPro" << false << "Source Sans" << int(QFont::Normal);
    // The name settles the weight here: with the bold flag on it stays DemiBold and does not
    // become Bold.
    QTest::newRow("SourceSansProSemibold") << "SourceSansProSemibold" << true << "Source Sans" << int(QFont::DemiBold);
    QTest::newRow("Arial") << "Arial" << false << "Liberation Sans" << int(QFont::Normal);
    QTest::newRow("Arial bold flag") << "Arial" << true << "Liberation Sans" << int(QFont::Bold);
    // The other way round from the row above: the name alone makes it bold while the flag is off.
    QTest::newRow("Arial Bold") << "Arial Bold" << false << "Liberation Sans" << int(QFont::Bold);
    QTest::newRow("arial_bitmap") << "arial_bitmap" << false << "Liberation Sans" << int(QFont::Normal);
    QTest::newRow("Verdana") << "Verdana" << false << "DejaVu Sans" << int(QFont::Normal);
    QTest::newRow("unknown falls back") << "Helvetica" << false << "Liberation Sans" << int(QFont::Normal);
}

void tst_Fonts::namesMapToFaces()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(QString, familyStart);
    QFETCH(int, weight);
    const QFont f = FontRegistry::font(name, 18, bold);
    const QFontInfo info(f);
    QVERIFY2(info.family().startsWith(familyStart), qPrintable(info.family()));
    QCOMPARE(info.weight(), weight);
    QCOMPARE(info.pixelSize(), 18);
}

// Sizes computed from screen sizes can be 0, negative or not a number.
void tst_Fonts::oddSizes_data()
{
    // Results are kept within 1 to 4096, because Qt accepts only pixel sizes above 0. NaN needs
    // care of its own, as comparisons with it are false and a plain limit check lets it through.
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("pixels");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1;
    QTest::newRow("zero") << 0.0 << 1;
    QTest::newRow("negative") << -12.0 << 1;
    // Rounded to the nearest pixel, not cut off: 13.5 gives 14.
    QTest::newRow("fraction") << 13.5 << 14;
    // Too large for an int, so it has to be limited before it is converted.
    QTest::newRow("huge") << 1e12 << 4096;
}

void tst_Fonts::oddSizes()
{
    QFETCH(double, size);
    QFETCH(int, pixels);
    QCOMPARE(FontRegistry::font(QStringLiteral("Arial"), size).pixelSize(), pixels);
}

QTEST_MAIN(tst_Fonts)
#include "tst_Fonts.moc"
