#include <QtTest>
#include <random>

#include "core/RandomSource.h"

// The shared generator draws the numbers of the standard 64-bit Mersenne Twister: a
// seed reproduces the matches (and the recorded digests) of every build.
class tst_RandomSource : public QObject
{
    Q_OBJECT
private slots:
    void drawsTheStandardSequence_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("reseedAt"); // -1: never
        QTest::newRow("seed 0") << quint64(0) << -1;
        QTest::newRow("seed 5000") << quint64(5000) << -1;
        QTest::newRow("all bits") << ~quint64(0) << -1;
        // Seeded again partway through a round, and after a whole one.
        QTest::newRow("reseeded mid-round") << quint64(7) << 100;
        QTest::newRow("reseeded after a whole round") << quint64(7) << 312;
    }

    void drawsTheStandardSequence()
    {
        QFETCH(quint64, seed);
        QFETCH(int, reseedAt);
        std::mt19937_64 reference(seed);
        RandomSource::seed(seed);
        // Three rounds of the state and then some, whole numbers and fractions mixed.
        for (int i = 0; i < 1000; ++i) {
            if (i == reseedAt) {
                reference.seed(seed + 1);
                RandomSource::seed(seed + 1);
            }
            if (i % 3 == 2) {
                const double expected = double(reference() >> 11) * (1.0 / 9007199254740992.0);
                QCOMPARE(RandomSource::next(), expected);
            } else {
                const int bound = 1 + (i * 37) % 200;
                std::uniform_int_distribution<int> d(0, bound - 1);
                QCOMPARE(RandomSource::nextInt(bound), d(reference));
            }
        }
        QCOMPARE(RandomSource::nextInt(0), 0);
        QCOMPARE(RandomSource::nextInt(-3), 0);
    }
};

QTEST_GUILESS_MAIN(tst_RandomSource)
#include "tst_RandomSource.moc"
