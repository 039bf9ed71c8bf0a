/*
 * Checks the two-way mapping between one-letter game codes, game types and deck sizes, then the
 * edition keys that group those games. Qt Test runs a slot once for each row its _data partner
 * adds, and QFETCH reads that row's columns by name.
 */
#include "core/Debug.h"
#include "core/GameType.h"

#include <QtTest>

class tst_GameType : public QObject
{
    Q_OBJECT
private slots:
    void letters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("deck");
        QTest::newRow("B") << "B" << int(GameType::Buraco) << 104;
        QTest::newRow("F") << "F" << int(GameType::BuracoFechado) << 108;
        QTest::newRow("S") << "S" << int(GameType::BuracoSTBL) << 108;
        QTest::newRow("T") << "T" << int(GameType::Tranca) << 104;
    }
    void letters()
    {
        QFETCH(QString, letter);
        QFETCH(int, type);
        QFETCH(int, deck);
        const auto parsed = GameTypes::parse(letter);
        QVERIFY(parsed);
        QCOMPARE(int(*parsed), type);
        QCOMPARE(GameTypes::letter(*parsed), letter);
        QCOMPARE(GameTypes::deckSize(*parsed), deck);
    }

    void unknownLettersAreRefusedWithALogLine_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("empty") << "";
        QTest::newRow("lower") << "b";
        QTest::newRow("two") << "BF";
        // The leading blank is not trimmed away, so " B" is refused although "B" alone is valid.
        QTest::newRow("blank") << " B";
    }
    void unknownLettersAreRefusedWithALogLine()
    {
        QFETCH(QString, letter);
        // The line count keeps growing over the whole run, so it is read just before the call and
        // only the difference matters.
        const qint64 before = Debug::lineCount();
        QVERIFY(!GameTypes::parse(letter, QStringLiteral("teste")));
        QCOMPARE(Debug::lineCount(), before + 1);
        // tryParse refuses the same letter silently: the count stays at before + 1, where a second
        // logged line would make it before + 2.
        QVERIFY(!GameTypes::tryParse(letter));
        QCOMPARE(Debug::lineCount(), before + 1);
    }

    void editions()
    {
        QCOMPARE(Editions::parse(QStringLiteral("BFS")), std::optional<Edition>(Edition::BFS));
        QCOMPARE(Editions::parse(QStringLiteral("T")), std::optional<Edition>(Edition::T));
        QVERIFY(!Editions::parse(QStringLiteral("bfs")));
        QCOMPARE(Editions::key(Edition::T), QStringLiteral("T"));
        QCOMPARE(Editions::games(Edition::BFS).size(), 3);
        QCOMPARE(Editions::games(Edition::T), QList<GameType>{GameType::Tranca});
    }
};

QTEST_GUILESS_MAIN(tst_GameType)
#include "tst_GameType.moc"
