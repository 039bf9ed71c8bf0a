/*
 * Checks how InstallTracker turns the install parameters of a fake referrer extension into two
 * integer ids. A table supplies the extension's presence, the manufacturer and the raw parameters,
 * and one test body feeds them in and compares both ids. Input that can't be used gives 0 rather
 * than an error.
 */
#include <QtTest>

#include "FakeInstallReferrerExtension.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/InstallTracker.h"

class tst_InstallTracker : public QObject
{
    Q_OBJECT
private slots:
    // Extension and manufacturer are global, so they are reset to keep one row from leaking into
    // the next.
    void cleanup()
    {
        InstallTracker::setExtension(nullptr);
        DeviceRuntime::setManufacturer(QString());
    }

    void attribution_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("manufacturer");
        // A QVariant column lets rows pass a map, a plain string or nothing.
        QTest::addColumn<QVariant>("params");
        QTest::addColumn<int>("affiliate");
        QTest::addColumn<int>("artifact");
        QTest::newRow("AFID text, no AFAID") << true << "Android Linux" << QVariant(QVariantMap{{"AFID", "1234"}}) << 1234 << 0;
        // Fractions are cut, not rounded: 5.9 gives 5, and negative ids pass through.
        QTest::newRow("numbers") << true << "Android Linux" << QVariant(QVariantMap{{"AFID", 5.9}, {"AFAID", -3}}) << 5 << -3;
        QTest::newRow("fraction text") << true << "Android Linux" << QVariant(QVariantMap{{"AFAID", "12.7"}}) << 0 << 12;
        QTest::newRow("not numbers") << true << "Android Linux" << QVariant(QVariantMap{{"AFID", "x1"}, {"AFAID", QVariant()}}) << 0 << 0;
        // 99999999999 exceeds the int maximum of 2147483647 and must give 0, not a wrapped number.
        QTest::newRow("beyond 32 bits") << true << "Android Linux" << QVariant(QVariantMap{{"AFID", "99999999999"}}) << 0 << 0;
        QTest::newRow("no parameters") << true << "Android Linux" << QVariant() << 0 << 0;
        QTest::newRow("not a map") << true << "Android Linux" << QVariant("AFID=3") << 0 << 0;
        QTest::newRow("not android") << true << "Adobe iOS" << QVariant(QVariantMap{{"AFID", "1"}}) << 0 << 0;
        QTest::newRow("absent") << false << "Android Linux" << QVariant(QVariantMap{{"AFID", "1"}}) << 0 << 0;
    }
    void attribution()
    {
        QFETCH(bool, present);
        QFETCH(QString, manufacturer);
        QFETCH(QVariant, params);
        QFETCH(int, affiliate);
        QFETCH(int, artifact);
        auto ext = std::make_unique<FakeInstallReferrerExtension>();
        ext->present = present;
        ext->params = params;
        InstallTracker::setExtension(std::move(ext));
        DeviceRuntime::setManufacturer(manufacturer);
        const InstallTracker::Attribution a = InstallTracker::attribution();
        QCOMPARE(a.affiliateId, affiliate);
        QCOMPARE(a.artifactId, artifact);
        // Independent of the manufacturer: the "not android" row has valid parameters although
        // both ids are 0.
        QCOMPARE(InstallTracker::getParams().isValid(), present && params.typeId() == QMetaType::QVariantMap);
    }
};

QTEST_GUILESS_MAIN(tst_InstallTracker)
#include "tst_InstallTracker.moc"
