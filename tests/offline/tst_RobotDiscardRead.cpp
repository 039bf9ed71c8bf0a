// The discard ranking of a hand some of whose cards decode no facts (they read their
// texts each time, as the table's display card does) is the ranking of the same hand
// of cards that have them: on random hands and piles of every game, with no card taken
// from the pile and with codes of the hand taken from it, every weight and the choice.
#include "RobotReadCard.h"
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCard.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

QString textOf(const QList<std::pair<ICard *, int>> &weights)
{
    QStringList out;
    for (const auto &[card, weight] : weights)
        out << QStringLiteral("%1=%2").arg(card->getAsString()).arg(weight);
    return out.join(QLatin1Char(' '));
}

} // namespace

class tst_RobotDiscardRead : public QObject
{
    Q_OBJECT

private slots:
    void cardsWithoutFactsRankAlike_data()
    {
        QTest::addColumn<QString>("game");
        QTest::newRow("Buraco") << "B";
        QTest::newRow("Buraco Fechado") << "F";
        QTest::newRow("Buraco STBL") << "S";
        QTest::newRow("Tranca") << "T";
    }
    void cardsWithoutFactsRankAlike()
    {
        QFETCH(QString, game);
        OfflineTestBed bed(1, editionOf(game), false);
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers(); // nobody plays: the test reads the rankings only
        const QString robot = QStringLiteral("Robo 1");
        CanastaBaseRobot *bot = s->getRobot(robot);
        QVERIFY(bot);
        CardList &stock = s->mountCards();
        for (const QString &player : {robot, bed.humanName()}) {
            stock.append(*s->getPlayerCards(player));
            s->getPlayerCards(player)->clear();
        }
        stock.append(s->garbageCards());
        s->setGarbageCards(CardList());
        QRandomGenerator random(7);
        CardList &hand = *s->getPlayerCards(robot);
        int compared = 0;
        for (int round = 0; round < 60; ++round) {
            stock.append(hand);
            hand.clear();
            stock.append(s->garbageCards());
            for (int n = 3 + int(random.bounded(14)); n > 0; --n)
                hand.append(stock.takeAt(random.bounded(int(stock.size()))));
            CardList pile;
            for (int n = int(random.bounded(6)); n > 0; --n)
                pile.append(stock.takeAt(random.bounded(int(stock.size()))));
            s->setGarbageCards(pile);
            QStringList codes{QString()};
            codes << hand[random.bounded(int(hand.size()))]->getAsString();
            // The same hand with a card or more of every kind read through its texts.
            const CardList decoded = hand;
            std::vector<std::unique_ptr<ReadCard>> read;
            CardList mixed = hand;
            for (qsizetype i = 0; i < mixed.size(); ++i)
                if (i == 0 || random.bounded(3) == 0) {
                    read.push_back(std::make_unique<ReadCard>(mixed[i]->getAsString()));
                    mixed[i] = read.back().get();
                }
            for (const QString &code : std::as_const(codes)) {
                hand = decoded;
                const QString whole = textOf(bot->discardWeights(code));
                const QString choice = whole.isEmpty() ? QString() : bot->getBestCardToDiscard(code, false);
                hand = mixed;
                QCOMPARE(textOf(bot->discardWeights(code)), whole);
                if (!whole.isEmpty())
                    QCOMPARE(bot->getBestCardToDiscard(code, false), choice);
                ++compared;
            }
            hand = decoded;
        }
        QVERIFY(compared >= 120);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardRead)
#include "tst_RobotDiscardRead.moc"
