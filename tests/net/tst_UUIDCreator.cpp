/*
 * Runs UUIDCreator against a fake device-id extension whose presence and answer a row chooses, and
 * checks support, the identifier and the calls made. Extension and manufacturer are static state,
 * reset after each row.
 */
#include <QtTest>

#include "FakeDeviceIdExtension.h"
#include "net/services/DeviceRuntime.h"
#include "net/services/UUIDCreator.h"

class tst_UUIDCreator : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this after each data row, also after a failed one.
    void cleanup()
    {
        UUIDCreator::setExtension(nullptr);
        DeviceRuntime::setManufacturer(QString());
    }

    void identifier_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("uuid"); // null: none
        QTest::newRow("android") << true << "Android Linux" << QVariant("abc-123") << true << "abc-123";
        QTest::newRow("ios") << true << "Adobe iOS" << QVariant("ios-9") << true << "ios-9";
        QTest::newRow("no answer") << true << "Android Linux" << QVariant() << true << QString();
        QTest::newRow("answer null") << true << "Android Linux" << QVariant("null") << true << QString();
        // Support and identifier are separate: a desktop is unsupported, yet the extension's
        // answer is still returned.
        QTest::newRow("desktop") << true << "Debian GNU/Linux" << QVariant("d-1") << false << "d-1";
        QTest::newRow("extension absent") << false << "Android Linux" << QVariant("x") << false << QString();
    }
    void identifier()
    {
        QFETCH(bool, present);
        QFETCH(QString, manufacturer);
        QFETCH(QVariant, answer);
        QFETCH(bool, supported);
        QFETCH(QString, uuid);
        auto ext = std::make_unique<FakeDeviceIdExtension>();
        ext->present = present;
        ext->answer = answer;
        // Kept before the move, to read the recorded calls while UUIDCreator owns the fake.
        FakeDeviceIdExtension *fake = ext.get();
        UUIDCreator::setExtension(std::move(ext));
        DeviceRuntime::setManufacturer(manufacturer);
        QCOMPARE(UUIDCreator::isSupported(), supported);
        const QString got = UUIDCreator::getUUID();
        // QString compares null and empty as equal, so nullness needs its own check.
        QCOMPARE(got.isNull(), uuid.isNull());
        QCOMPARE(got, uuid);
        QCOMPARE(fake->calls, present ? QStringList{"getUUID"} : QStringList{});
    }

    void desktopHasNoIdentifier()
    {
        QVERIFY(!UUIDCreator::isSupported());
        QVERIFY(UUIDCreator::getUUID().isNull());
    }
};

QTEST_GUILESS_MAIN(tst_UUIDCreator)
#include "tst_UUIDCreator.moc"
