// The robots' discard choice against the whole ranking: in the middle of seeded
// robot-only matches of every game, for every robot and every code the pile's top card
// could have (or none), the card chosen is the first one of the lowest weight of the
// whole ranking, though the choice leaves unasked the questions that cannot change it.
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"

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
        bed.playHumanAsRobot();
        bed.join(*GameTypes::parse(game), seats, QStringLiteral("pontos"));
        bed.startHand();
        LocalServer *s = bed.server();
        int compared = 0;
        // Stops along the first hands: a few turns in, then more melds on the table.
        for (int stop = 0; stop < 12; ++stop) {
            bed.run(15000);
            for (const QVariantMap &p : std::as_const(s->players())) {
                const QString name = p.value(QStringLiteral("name")).toString();
                CanastaBaseRobot *r = s->getRobot(name);
                if (!r || !r->myCards())
                    continue;
                QStringList codes{QString()};
                for (const ICard *c : std::as_const(*r->myCards()))
                    codes << c->getAsString();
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
        QVERIFY(compared > 50);
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardChoice)
#include "tst_RobotDiscardChoice.moc"
