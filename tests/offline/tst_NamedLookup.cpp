// The server's lookups of hands and melds by name answer what the table holds now,
// whatever was changed since the last lookup and however the name is held.
#include "offline/NamedLookup.h"

#include <QtTest>

#include <memory>

class tst_NamedLookup : public QObject
{
    Q_OBJECT

    using Value = std::shared_ptr<int>;
    using Table = QHash<QString, Value>;

    static Value of(int v) { return std::make_shared<int>(v); }

private slots:
    // Each change is made after the lookup remembered every name, then all names are
    // read again through the lookup and by the table itself.
    void answersTheTableAfterEachChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("insert over a name") << 0;
        QTest::newRow("insert a new name") << 1;
        QTest::newRow("remove") << 2;
        QTest::newRow("clear") << 3;
        QTest::newRow("assignment of another table") << 4;
        QTest::newRow("operator[] assignment") << 5;
        QTest::newRow("write through a fresh iterator") << 6;
    }
    void answersTheTableAfterEachChange()
    {
        QFETCH(int, change);
        Table table{{QStringLiteral("Robo 1"), of(1)}, {QStringLiteral("Robo 2"), of(2)}, {QStringLiteral("Ana"), of(3)}};
        NamedLookup<Value> lookup;
        const QStringList names{QStringLiteral("Robo 1"), QStringLiteral("Robo 2"), QStringLiteral("Ana"),
                                QStringLiteral("Robo 3")};
        for (const QString &n : names)
            QCOMPARE(lookup.find(table, n), table.value(n));
        switch (change) {
        case 0: table.insert(QStringLiteral("Robo 1"), of(10)); break;
        case 1: table.insert(QStringLiteral("Robo 3"), of(11)); break;
        case 2: table.remove(QStringLiteral("Robo 2")); break;
        case 3: table.clear(); break;
        case 4: table = Table{{QStringLiteral("Ana"), of(12)}}; break;
        case 5: table[QStringLiteral("Ana")] = of(13); break;
        case 6: *table.find(QStringLiteral("Robo 2")) = of(14); break;
        }
        for (const QString &n : names)
            QCOMPARE(lookup.find(table, n), table.value(n));
    }

    // A name held as other text of the same letters, more names than are remembered,
    // an empty table and the null name.
    void readsEveryName()
    {
        Table table;
        NamedLookup<Value> lookup;
        QCOMPARE(lookup.find(table, QStringLiteral("Robo 1")), Value());
        for (int i = 0; i < 8; ++i)
            table.insert(QStringLiteral("Robo %1").arg(i), of(i));
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 9; ++i) {
                const QString copy = QStringLiteral("Robo ") + QString::number(i); // not the table's text
                QCOMPARE(lookup.find(table, copy), table.value(copy));
                QCOMPARE(lookup.at(table, copy), table.value(copy)); // read in place alike
            }
        QCOMPARE(lookup.find(table, QString()), Value());
        lookup.forget();
        QCOMPARE(lookup.find(table, QStringLiteral("Robo 7")), table.value(QStringLiteral("Robo 7")));
    }
};

QTEST_GUILESS_MAIN(tst_NamedLookup)
#include "tst_NamedLookup.moc"
