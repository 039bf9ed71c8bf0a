#include <QtTest>

#include <memory>
#include <vector>

#include "core/Debug.h"

namespace {
struct FakeCard {
    QString code;
    QString getAsString() const { return code; }
};
} // namespace

class tst_Debug : public QObject
{
    Q_OBJECT
private slots:
    // Must run first: the log of a fresh process starts at line 0.
    void linesAreNumberedFromZero()
    {
        QCOMPARE(Debug::lineCount(), 0);
        Debug::print(QStringLiteral("primeira linha"));
        Debug::print(QStringLiteral("segunda"), QStringLiteral("Server"));
        QCOMPARE(Debug::traces(), QStringLiteral("0 primeira linha\n1 segunda\n"));
        QCOMPARE(Debug::lineCount(), 2);
    }

    void printCardsWritesEveryCodeInOrder()
    {
        const FakeCard a{QStringLiteral("A-C")}, b{QStringLiteral("JK")};
        const std::vector<FakeCard> values{a, b};
        const std::vector<const FakeCard *> pointers{&a, &b};
        const QList<std::shared_ptr<FakeCard>> shared{std::make_shared<FakeCard>(a), std::make_shared<FakeCard>(b)};

        const qint64 first = Debug::lineCount();
        Debug::printCards(values);
        Debug::printCards(pointers);
        Debug::printCards(shared);
        Debug::printCards(QStringList{QStringLiteral("A-C"), QStringLiteral("JK")});
        Debug::printCards(QStringList{});

        QString expected;
        for (int i = 0; i < 4; ++i)
            expected += QString::number(first + i) + QStringLiteral(" Card = A-C, JK, \n");
        expected += QString::number(first + 4) + QStringLiteral(" Card = \n");
        QVERIFY(Debug::traces().endsWith(expected));
    }
};

QTEST_GUILESS_MAIN(tst_Debug)
#include "tst_Debug.moc"
