/*
 * Checks the text, time, number, geometry and list helpers of Utils, and the record that describes
 * a tween target. Most cases are table rows: a function ending in _data fills the rows and the
 * function of the same name runs once for each. The shuffle tests depend on the shared
 * RandomSource, so they seed it before they draw. The list helpers are called both through
 * pointers, where null is an error, and through references.
 */
#include <QtTest>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "core/RandomSource.h"
#include "core/TweenToObject.h"
#include "core/Utils.h"

namespace {
// Has no equality operator; the lists below hold it through shared pointers, which compare by
// address.
struct Rec {
    int v;
};
// Runs the call and returns the message of its IllegalArgumentError, or a null string if nothing
// was thrown, which then fails against the expected text. Any other exception passes through.
template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const IllegalArgumentError &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class tst_Utils : public QObject
{
    Q_OBJECT
private slots:
    void stripTags_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("bold word") << "o <b>melhor</b> jogo" << "o melhor jogo";
        QTest::newRow("upper case, attributes") << "<FONT color='red'>x</FONT>" << "x";
        // A line break inside the tag must not end the match.
        QTest::newRow("across lines") << "a<br\n/>b" << "ab";
        // No ">" follows, so this is text and not a tag.
        QTest::newRow("lone <") << "3 < 4 e nada mais" << "3 < 4 e nada mais";
        // A tag needs at least one character between its brackets.
        QTest::newRow("empty tag stays") << "a<>b" << "a<>b";
        QTest::newRow("null") << QString() << "";
    }
    void stripTags()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const QString got = Utils::stripTags(in);
        QCOMPARE(got, out);
        // QCOMPARE takes a null and an empty string as equal, so only this line proves that null
        // input comes back as an empty, non-null string.
        QVERIFY(!got.isNull());
    }

    void getTime_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<bool>("h");
        QTest::addColumn<bool>("m");
        QTest::addColumn<bool>("s");
        QTest::addColumn<QString>("out");
        // 3723 seconds, or 3,723,000 ms: one hour, two minutes and three seconds.
        const double h1m2s3 = (3600 + 120 + 3) * 1000.0;
        QTest::newRow("1h 2min 3s") << h1m2s3 << ":" << true << true << true << "01:02:03";
        // 90061 seconds are 25 hours, 1 minute and 1 second; the hours run on past a day.
        QTest::newRow("not wrapped at 24") << (25 * 3600 + 61) * 1000.0 << ":" << true << true << true << "25:01:01";
        QTest::newRow("100 hours") << 100 * 3600 * 1000.0 << ":" << true << true << true << "100:00:00";
        QTest::newRow("999 ms") << 999.0 << ":" << true << true << true << "00:00:00";
        QTest::newRow("zero") << 0.0 << ":" << true << true << true << "00:00:00";
        // A part that is switched off is dropped, not carried over: the minutes stay 02 and do not
        // become 62.
        QTest::newRow("no hours") << h1m2s3 << ":" << false << true << true << "02:03";
        QTest::newRow("chat block, 3 h") << 10800000.0 << ":" << true << true << true << "03:00:00";
        // Cut, not rounded: 59.999 seconds show as 59, never as 60.
        QTest::newRow("seconds only") << 59999.0 << ":" << false << false << true << "59";
        // The result ends in a space: it matches a separator put after each part, "01 -02 -03 -",
        // with just one character taken off the end. With ":" that removes the whole separator.
        QTest::newRow("two-char separator") << h1m2s3 << " -" << true << true << true << "01 -02 -03 ";
        // Times below zero show as zero, with no sign.
        QTest::newRow("negative") << -1500.0 << ":" << true << true << true << "00:00:00";
    }
    void getTime()
    {
        QFETCH(double, ms);
        QFETCH(QString, sep);
        QFETCH(bool, h);
        QFETCH(bool, m);
        QFETCH(bool, s);
        QFETCH(QString, out);
        QCOMPARE(Utils::getTime(ms, sep, h, m, s), out);
    }

    void formatNumber_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("10800000") << "10800000" << "10.800.000";
        QTest::newRow("1000") << "1000" << "1.000";
        QTest::newRow("999") << "999" << "999";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("0") << "0" << "0";
        // The sign does not count as a digit, or a dot would follow it, as in "-.123".
        QTest::newRow("negative, three digits") << "-123" << "-123";
        QTest::newRow("negative") << "-1234567" << "-1.234.567";
        // Dots group the thousands, so the decimal point has to turn into a comma.
        QTest::newRow("decimal part") << "1234.5" << "1.234,5";
    }
    void formatNumber()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Utils::formatNumber(in), out);
    }

    void numbersHaveNoExponent()
    {
        // QString::number with its default six digits would give 1.23457e+06 here, and the
        // grouping would work on that text.
        QCOMPARE(Utils::formatNumber(1234567.0), QStringLiteral("1.234.567"));
        QCOMPARE(Utils::formatNumber(10800000.0), QStringLiteral("10.800.000"));
        QCOMPARE(Utils::numberToText(1e15), QStringLiteral("1000000000000000"));
        // The shortest text that stands for the number, not the long binary expansion of 0.1.
        QCOMPARE(Utils::numberToText(0.1), QStringLiteral("0.1"));
        QCOMPARE(Utils::numberToText(-2.5), QStringLiteral("-2.5"));
    }

    void geometry()
    {
        QCOMPARE(Utils::degreesToRadians(180), 3.141592653589793);
        // (x1, y1) = (0, 0), (x2, y2) = (3, 4): the arguments go x1, x2, y1, y2.
        QCOMPARE(Utils::distanceBetween2Points(0, 3, 0, 4), 5.0);
    }

    // Every order of a small list comes out about equally often, the list keeps its
    // elements, and the same seed gives the same order.
    void shuffleIsUniformAndReproducible()
    {
        // A fixed seed makes the counts below the same on each run, so the tolerance cannot fail
        // by chance now and then.
        RandomSource::seed(20261226);
        QMap<QString, int> seen;
        const int runs = 60000;
        for (int i = 0; i < runs; ++i) {
            QList<QString> l{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
            Utils::shuffleVector(l);
            seen[l.join(QString())]++;
        }
        // Three different letters have 3! = 6 orders, and each must turn up.
        QCOMPARE(seen.size(), 6);
        // The standard deviation of one count is about 91 (the root of 60000 * 1/6 * 5/6), so 400
        // allows more than four of them, yet stays well below the 1111 by which a biased shuffle
        // would be off.
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            // Each order 1/6 (10000); a position-wise random swap would give some
            // orders 8/54 and others 10/54 (8889 or 11111).
            QVERIFY2(qAbs(it.value() - runs / 6) < 400, qPrintable(it.key() + QLatin1Char(' ') + QString::number(it.value())));
        }

        // Holds 0 to 103, each once, so sorting the shuffled copy must give exactly this list
        // again; a lost or doubled element would show.
        std::vector<int> deck(104);
        std::iota(deck.begin(), deck.end(), 0);
        auto first = deck, second = deck;
        RandomSource::seed(7);
        Utils::shuffleVector(first);
        // Seeded again because the first shuffle has moved the generator on; without this the
        // second would draw other numbers.
        RandomSource::seed(7);
        Utils::shuffleVector(second);
        QCOMPARE(first, second);
        QVERIFY(first != deck);
        std::sort(first.begin(), first.end());
        QCOMPARE(first, deck);

        // With fewer than two elements there is nothing to swap; both calls must return and leave
        // the list alone.
        QList<int> empty, one{5};
        Utils::shuffleVector(empty);
        Utils::shuffleVector(one);
        QCOMPARE(one, QList<int>{5});
    }

    void listOperations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("root");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("out");
        using L = QStringList;
        QTest::newRow("addAll") << "addAll" << 0 << L{"a", "b"} << L{"x", "y"} << L{"a", "b", "x", "y"};
        QTest::newRow("addAllAt start") << "addAllAt" << 0 << L{"a", "b"} << L{"x", "y"} << L{"x", "y", "a", "b"};
        QTest::newRow("addAllAt middle") << "addAllAt" << 1 << L{"a", "b"} << L{"x", "y"} << L{"a", "x", "y", "b"};
        // An index past the end appends instead of failing; only a negative one is an error, as
        // listOperationErrors shows.
        QTest::newRow("addAllAt beyond end") << "addAllAt" << 5 << L{"a", "b"} << L{"x"} << L{"a", "b", "x"};
        QTest::newRow("removeAll") << "removeAll" << 0 << L{"a", "b", "a", "c"} << L{"a"} << L{"b", "c"};
        // Each occurrence goes, whatever the order of the source, and "z", which the root does not
        // hold, is ignored.
        QTest::newRow("removeAll several") << "removeAll" << 0 << L{"a", "b", "a", "c"} << L{"c", "a", "z"} << L{"b"};
        // The first occurrence stays, so the order of the remaining elements is kept.
        QTest::newRow("removeDuplicate") << "removeDuplicate" << 0 << L{"a", "b", "a", "c", "b"} << L{} << L{"a", "b", "c"};
    }
    void listOperations()
    {
        QFETCH(QString, op);
        QFETCH(int, index);
        QFETCH(QStringList, root);
        QFETCH(QStringList, source);
        QFETCH(QStringList, out);
        // The helpers change root in place; it is this row's own copy. An op that matches none of
        // the names ends in vectorRemoveDuplicate, so a new operation needs its own branch.
        if (op == QLatin1String("addAll"))
            Utils::vectorAddAll(&root, &source);
        else if (op == QLatin1String("addAllAt"))
            Utils::vectorAddAllAt(index, &root, &source);
        else if (op == QLatin1String("removeAll"))
            Utils::vectorRemoveAll(&root, &source);
        else
            Utils::vectorRemoveDuplicate(&root);
        QCOMPARE(root, out);
    }

    // Records compare by identity: two records with equal contents are two elements.
    void listOperationsOnRecordsUseIdentity()
    {
        auto r1 = std::make_shared<Rec>(Rec{1}), r1twin = std::make_shared<Rec>(Rec{1});
        QList<std::shared_ptr<Rec>> root{r1, r1twin, r1};
        // The second r1 goes, while the twin stays although its v is equal.
        Utils::vectorRemoveDuplicate(root);
        QCOMPARE(root.size(), 2);
        const QList<std::shared_ptr<Rec>> gone{r1};
        Utils::vectorRemoveAll(root, gone);
        QCOMPARE(root, QList<std::shared_ptr<Rec>>{r1twin});

        // A list added to itself doubles once.
        QList<int> self{1, 2};
        // Source and target are the same list here, so the elements to add must be settled before
        // the list grows; otherwise the loop would chase its own end.
        Utils::vectorAddAll(self, self);
        QCOMPARE(self, (QList<int>{1, 2, 1, 2}));
    }

    void listOperationErrors()
    {
        QStringList list{QStringLiteral("a")};
        // A typed pointer, since a bare nullptr would not say which kind of list is meant.
        QStringList *none = nullptr;
        const QString root = QStringLiteral("É esperado um objecto do tipo Vector para 'vectorRootObj'.");
        const QString source = QStringLiteral("É esperado um objecto do tipo Vector para 'vectorSourceObj'.");
        // With both lists null the root is reported, which fixes the order of the checks.
        QCOMPARE(errorOf([&] { Utils::vectorAddAll(none, none); }), root);
        QCOMPARE(errorOf([&] { Utils::vectorAddAll(&list, none); }), source);
        QCOMPARE(errorOf([&] { Utils::vectorRemoveAll(none, &list); }), root);
        QCOMPARE(errorOf([&] { Utils::vectorRemoveAll(&list, none); }), source);
        // Index and list are both wrong here and the list is reported; the index is looked at only
        // once both lists are there.
        QCOMPARE(errorOf([&] { Utils::vectorAddAllAt(-1, none, &list); }), root);
        QCOMPARE(errorOf([&] { Utils::vectorAddAllAt(-1, &list, none); }), source);
        QCOMPARE(errorOf([&] { Utils::vectorAddAllAt(-1, &list, &list); }), QStringLiteral("Indice inválido."));
        QCOMPARE(errorOf([&] { Utils::vectorRemoveDuplicate(none); }),
                 QStringLiteral("É esperado um objecto do tipo Vector para 'vectorObj'."));
        // The failed calls must not have changed the list on their way to the error.
        QCOMPARE(list, QStringList{QStringLiteral("a")});
    }

    void tweenTargetRecord()
    {
        // The last number is in milliseconds and is kept in seconds, so 750 becomes 0.75. The NaN
        // before it is accepted.
        const TweenToObject t(10, 0, 0.5, 2, std::nan(""), 750);
        QCOMPARE(t.x, 10);
        QCOMPARE(t.time, 0.75);
        QCOMPARE(t.transition, QStringLiteral("linear"));
        QCOMPARE(TweenToObject(0, 0, 0, 0, 0, 100, QStringLiteral("easeOut")).transition, QStringLiteral("easeOut"));
        // A time that is not a number becomes 0 rather than spreading NaN into the tween.
        QCOMPARE(TweenToObject(0, 0, 0, 0, 0, std::nan("")).time, 0.0);
    }
};

QTEST_GUILESS_MAIN(tst_Utils)
#include "tst_Utils.moc"
