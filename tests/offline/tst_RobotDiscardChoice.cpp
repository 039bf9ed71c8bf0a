// The robots' discard choice against the whole ranking: in the middle of seeded
// robot-only matches of every game, for every robot and every code the pile's top card
// could have (or none), the card chosen is the first one of the lowest weight of the
// whole ranking, though the choice leaves unasked the questions that cannot change it.
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"

#include <QSet>
#include <QtTest>
#include <algorithm>

class tst_RobotDiscardChoice : public QObject
{
    Q_OBJECT

private slots:
    void choiceIsTheLowestOfTheRanking_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        QTest::addColumn<quint64>("seed");
        for (const char *game : {"B", "F", "S", "T"})
            for (int seats : {2, 4})
                for (quint64 seed : {3, 17})
                    QTest::addRow("%s %d seats seed %llu", game, seats, seed)
                        << QString::fromLatin1(game) << seats << seed;
    }
    void choiceIsTheLowestOfTheRanking()
    {
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(quint64, seed);
        OfflineTestBed bed(seed, editionOf(game), false);
        bed.join(*GameTypes::parse(game), seats, QStringLiteral("pontos"));
        bed.playHumanAsRobot();
        bed.startHand();
        LocalServer *s = bed.server();
        int compared = 0;
        QSet<QString> hands; // the hands met
        // Stops along the first hands: a few turns in, then more melds on the table.
        for (int stop = 0; stop < 24; ++stop) {
            bed.run(6000);
            for (const auto &r : s->robots()) {
                if (!r->myCards())
                    continue;
                QStringList codes{QString()};
                for (const ICard *c : std::as_const(*r->myCards()))
                    codes << c->getAsString();
                hands.insert(codes.join(QLatin1Char(' ')));
                codes.removeDuplicates();
                for (const QString &code : std::as_const(codes)) {
                    const auto all = r->discardWeights(code);
                    if (all.isEmpty())
                        continue;
                    const auto lowest = std::min_element(all.cbegin(), all.cend(), [](const auto &a, const auto &b) {
                        return a.second < b.second;
                    });
                    QCOMPARE(r->getBestCardToDiscard(code, false), lowest->first->getAsString());
                    ++compared;
                }
            }
        }
        QVERIFY(hands.size() > 12); // the stops were along the play
        QVERIFY(compared > 20);
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardChoice)
#include "tst_RobotDiscardChoice.moc"
