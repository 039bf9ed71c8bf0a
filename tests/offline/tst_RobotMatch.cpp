// Whole offline matches played by the game robots: every game with two and four seats,
// to the first going out and to the points target, the robots' own rules checked by
// the invariant checker after every scheduler callback. Then single turns from set
// hands: the guard, the pile take and its top card, the dead pile, meld ids.
#include "OfflineTestBed.h"
#include "RobotTestHands.h"
#include "core/Global.h"
#include "core/data/GameObjectTO.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QtTest>

namespace {

// A robot whose discard choice always fails.
class FailingDiscardRobot : public CanastaBaseRobot
{
public:
    using CanastaBaseRobot::CanastaBaseRobot;
    QString getBestCardToDiscard(const QString &, bool) override { throw std::runtime_error("broken"); }
};

// A two-seat batida table of the game, dealt on the first seed that gives the human the
// first turn (with checkRobots, the robots' moves are checked too).
std::unique_ptr<OfflineTestBed> humanFirstBed(GameType game, const QString &edition, bool checkRobots = false)
{
    for (quint64 seed = 1;; ++seed) {
        auto bed = std::make_unique<OfflineTestBed>(seed, edition, false); // one bed at a time
        if (checkRobots)
            bed->checker().setCheckRobots(true);
        bed->join(game, 2, QStringLiteral("batida"));
        bed->startHand();
        if (bed->server()->playerInTurn() == bed->humanName())
            return bed;
    }
}

// Moves the cards of these codes into the player's hand (its cards go back to the
// stock first; the codes are taken from the stock and the dead piles), deck kept whole.
void giveHand(LocalServer *s, const QString &player, const QStringList &codes)
{
    CardList &hand = *s->getPlayerCards(player);
    s->mountCards().append(hand);
    hand.clear();
    for (const QString &code : codes) {
        bool found = false;
        for (CardList *pile : {&s->mountCards(), &s->deadCards()})
            for (qsizetype i = 0; i < pile->size() && !found; ++i)
                if (pile->at(i)->getAsString() == code) {
                    hand.append(pile->takeAt(i));
                    found = true;
                }
        QVERIFY2(found, qPrintable(code));
    }
    while (s->deadCards().size() % 11 != 0)
        s->deadCards().append(s->mountCards().takeLast());
}

// Puts a card of that code (from the stock or a dead pile) first in the stock: the
// next draw.
void stockFirst(LocalServer *s, const QString &code)
{
    for (qsizetype i = 0; i < s->mountCards().size(); ++i)
        if (s->mountCards().at(i)->getAsString() == code) {
            s->mountCards().prepend(s->mountCards().takeAt(i));
            return;
        }
    for (qsizetype i = 0; i < s->deadCards().size(); ++i)
        if (s->deadCards().at(i)->getAsString() == code) {
            ICard *card = s->deadCards().takeAt(i);
            s->deadCards().insert(i, s->mountCards().takeLast());
            s->mountCards().prepend(card);
            return;
        }
    QFAIL(qPrintable(code));
}

} // namespace

class tst_RobotMatch : public QObject
{
    Q_OBJECT

    void configurations(int rounds)
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("beat");
        QTest::addColumn<quint64>("seed");
        quint64 seed = 7001;
        for (const char *g : {"B", "F", "S", "T"})
            for (int seats : {2, 4})
                for (const char *beat : {"batida", "pontos"})
                    for (int round = 0; round < rounds; ++round)
                        QTest::addRow("%s %d seats %s #%d", g, seats, beat, round)
                            << QString::fromLatin1(g) << seats << QString::fromLatin1(beat) << seed++;
    }

private slots:
    void robotOnlyMatches_data()
    {
        configurations(2);
        // Seeds where a Fechado or STBL robot once laid the pile's top card counting
        // the card it laid as kept, and went out without a canasta.
        QTest::newRow("F 2 seats, top card laid before going out") << "F" << 2 << "batida" << quint64(100041);
        QTest::newRow("S 4 seats, top card laid before going out") << "S" << 4 << "batida" << quint64(100002);
    }
    void robotOnlyMatches()
    {
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(quint64, seed);

        OfflineTestBed bed(seed, editionOf(game), false);
        bed.checker().setCheckRobots(true);
        bed.join(*GameTypes::parse(game), seats, beat);
        bed.playHumanAsRobot();
        bed.startHand();
        bed.run();

        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
        QCOMPARE(bed.table().eventsOf(QStringLiteral("gameOver")).size(), 1);
        QVERIFY(bed.server()->isHandOver());
        // Stalls: no match runs past 100 hands.
        QVERIFY2(bed.checker().handsEnded() <= 100, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }

    void lastCardOnAnEmptyStock_data()
    {
        // Tranca, four seats: a robot whose dead pile was due kept one card for the
        // discard with the stock empty; that discard ended the hand as a going out
        // without a clean canasta.
        QTest::addColumn<QString>("beat");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("batida 100008") << QStringLiteral("batida") << quint64(100008);
        QTest::newRow("batida 100112") << QStringLiteral("batida") << quint64(100112);
        QTest::newRow("pontos 100085") << QStringLiteral("pontos") << quint64(100085);
    }
    void lastCardOnAnEmptyStock()
    {
        QFETCH(QString, beat);
        QFETCH(quint64, seed);
        OfflineTestBed bed(seed, QStringLiteral("T"), false);
        bed.checker().setCheckRobots(true);
        bed.join(GameType::Tranca, 4, beat);
        bed.playHumanAsRobot();
        bed.startHand();
        bed.run();
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
    }

    void robotsAgainstTheScriptedHuman_data() { configurations(1); }
    void robotsAgainstTheScriptedHuman()
    {
        // The human seat plays the simple legal script; the robots' rules still hold.
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(quint64, seed);

        OfflineTestBed bed(seed, editionOf(game), false);
        bed.checker().setCheckRobots(true);
        bed.playEverySeat();
        bed.join(*GameTypes::parse(game), seats, beat);
        bed.startHand();
        bed.run();
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
        QCOMPARE(bed.table().eventsOf(QStringLiteral("gameOver")).size(), 1);
    }

    void robotsBeatTheSimpleScript_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        for (const char *g : {"B", "F", "S", "T"})
            for (int seats : {2, 4})
                QTest::addRow("%s %d seats", g, seats) << QString::fromLatin1(g) << seats;
    }
    void robotsBeatTheSimpleScript()
    {
        // Points matches on fixed seeds against a human seat that plays the simple
        // legal script: the robots' side wins most of them.
        QFETCH(QString, game);
        QFETCH(int, seats);
        int robotWins = 0;
        const int matches = 16;
        for (int i = 0; i < matches; ++i) {
            OfflineTestBed bed(3100 + quint64(i), editionOf(game), false);
            bed.playEverySeat();
            bed.join(*GameTypes::parse(game), seats, QStringLiteral("pontos"));
            bed.startHand();
            bed.run();
            const QList<QVariantMap> over = bed.table().eventsOf(QStringLiteral("gameOver"));
            QCOMPARE(over.size(), 1);
            const QString winner = over.first().value(QStringLiteral("winner")).toString();
            const QString partner = bed.server()->getPartner(bed.humanName()).value(QStringLiteral("name")).toString();
            if (winner != bed.humanName() && (partner.isEmpty() || winner != partner))
                ++robotWins;
        }
        QVERIFY2(robotWins * 2 > matches, qPrintable(QStringLiteral("%1 of %2").arg(robotWins).arg(matches)));
    }

    void aFailingDiscardChoiceStillEndsTheTurn()
    {
        OfflineTestBed bed(5, QStringLiteral("BFS"), false);
        bed.server()->setRobotFactory([](GameType, const QString &n, LocalServer *s) {
            return std::make_shared<FailingDiscardRobot>(n, s);
        });
        bed.checker().setCheckRobots(true);
        bed.join(GameType::Buraco, 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        if (s->playerInTurn() == bed.humanName())
            s->cardToGarbage(s->getPlayerCards(bed.humanName())->first()->getAsString(), false);
        // The robot draws, then its first card goes to the pile.
        bed.clock().runUntilIdle(10000);
        QCOMPARE(s->getPlayerCards(QStringLiteral("Robo 1"))->size(), 11);
        QVERIFY(!s->garbageCards().isEmpty());
        QCOMPARE(s->playerInTurn(), bed.humanName());
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
    }

    void trancaRedThreesGoThroughTheGuard_data()
    {
        QTest::addColumn<QStringList>("hand");
        QTest::addColumn<int>("melds");
        // Dead pile taken, no canasta: a red three is laid alone while two cards stay.
        QTest::newRow("two red threes") << QStringList{"3C", "3O", "KP", "QE", "9O"} << 2;
        // Each lay is replaced from the stock, so the second red three goes down too.
        QTest::newRow("both, each replaced") << QStringList{"3C", "3O"} << 2;
        QTest::newRow("it would leave one card") << QStringList{"3C"} << 0;
    }
    void trancaRedThreesGoThroughTheGuard()
    {
        QFETCH(QStringList, hand);
        QFETCH(int, melds);
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Tranca, QStringLiteral("T"), true);
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, bed->humanName(), {"KE", "QO", "QP", "JE", "JO", "10E", "10O", "9P", "8P", "7P", "5E"});
        giveHand(s, robot, hand);
        stockFirst(s, QStringLiteral("KO"));
        s->deadBuyers() << robot;
        s->cardToGarbage(QStringLiteral("5E"), false);
        bed->run(20000);
        QCOMPARE(int(s->getPlayerCardGames(robot)->size()), melds);
        QVERIFY(!s->isHandOver());
        QVERIFY(!s->getPlayerCards(robot)->isEmpty());
        QVERIFY2(bed->failures().isEmpty(), qPrintable(bed->failures().join(QLatin1Char('\n'))));
    }

    void trancaRedThreesAreReplaced()
    {
        // A red three laid alone declares its points and is replaced from the stock: the
        // robot draws KO, lays 3C, draws 4E in its place and discards, keeping six cards.
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Tranca, QStringLiteral("T"), true);
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, bed->humanName(), {"KE", "QO", "QP", "JE", "JO", "10E", "10O", "9P", "8P", "7P", "5E"});
        giveHand(s, robot, {"3C", "KP", "QE", "9O", "8E", "5P"});
        stockFirst(s, QStringLiteral("4E"));
        stockFirst(s, QStringLiteral("KO"));
        const qsizetype stock = s->mountCards().size();
        s->cardToGarbage(QStringLiteral("5E"), false);
        bed->run(20000);
        QCOMPARE(int(s->getPlayerCardGames(robot)->size()), 1);
        // Laid with no canasta on the side: 10 for the card, -100 for the red three.
        QCOMPARE(s->getPlayerCardGames(robot)->first()->cardGamePoints(), -90);
        QCOMPARE(int(s->getPlayerCards(robot)->size()), 6);
        QCOMPARE(s->mountCards().size(), stock - 2);
        QVERIFY2(bed->failures().isEmpty(), qPrintable(bed->failures().join(QLatin1Char('\n'))));
    }

    void theGuardCountsWhatIsLeft_data()
    {
        QTest::addColumn<bool>("deadTaken");
        QTest::addColumn<int>("melds");
        QTest::addColumn<int>("handAfter");
        // Two runs of three from six cards: with the dead pile taken and no canasta the
        // second would leave one card, so only one is laid; with the dead pile due both
        // go down, the last card is discarded and the dead pile taken.
        QTest::newRow("dead pile taken") << true << 1 << 3;
        QTest::newRow("dead pile due") << false << 2 << 11;
    }
    void theGuardCountsWhatIsLeft()
    {
        QFETCH(bool, deadTaken);
        QFETCH(int, melds);
        QFETCH(int, handAfter);
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Buraco, QStringLiteral("BFS"), true);
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, bed->humanName(), {"KP", "KE", "QO", "QP", "JE", "JO", "10E", "10O", "9P", "8P", "7P"});
        giveHand(s, robot, {"3C", "4C", "5C", "7E", "8E", "9E"});
        stockFirst(s, QStringLiteral("KO"));
        if (deadTaken)
            s->deadBuyers() << robot;
        s->cardToGarbage(QStringLiteral("KP"), false);
        bed->run(20000);
        QCOMPARE(int(s->getPlayerCardGames(robot)->size()), melds);
        QCOMPARE(int(s->getPlayerCards(robot)->size()), handAfter);
        QVERIFY(!s->isHandOver());
        QVERIFY2(bed->failures().isEmpty(), qPrintable(bed->failures().join(QLatin1Char('\n'))));
    }

    void takesThePile_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("robotHand");
        QTest::addColumn<QString>("sideMeld");
        QTest::addColumn<QString>("pile"); // under the human's discard
        QTest::addColumn<QString>("discard");
        QTest::addColumn<bool>("deadTaken");
        QTest::addColumn<bool>("takes");
        const QString gapped = QStringLiteral("3P 5P 7P 9P JP KP 3E 5E 7E 9E JE");
        QTest::newRow("B eleven cards, whatever they are")
            << "B" << gapped << "" << "3O 5O 7O 9O JO 4C 6C 8C 10C QC" << "KO" << false << true;
        QTest::newRow("B ten cards that make nothing")
            << "B" << gapped << "" << "3O 5O 7O 9O JO 4C 6C 8C 10C" << "KO" << false << false;
        QTest::newRow("B the top card and the hand make a run") << "B" << gapped << "" << "" << "8P" << false << true;
        QTest::newRow("B the pile alone holds a meld") << "B" << gapped << "" << "4O 5O" << "6O" << false << true;
        QTest::newRow("B the top card raises a side meld") << "B" << gapped << "4C 5C 6C" << "" << "7C" << false << true;
        // The last card and a one-card pile with the dead pile taken: only for a clean
        // canasta of the two.
        QTest::newRow("B last card, no clean canasta from it")
            << "B" << "9P" << "3C 4C 5C 6C 7C" << "" << "8C" << true << false;
        QTest::newRow("B last card, a clean canasta from it")
            << "B" << "10C" << "3C 4C 5C 6C 7C 8C" << "" << "9C" << true << true;
        QTest::newRow("B last card, a pile of two") << "B" << "9P" << "3C 4C 5C 6C 7C" << "3E" << "8C" << true << true;
        QTest::newRow("B last card, dead pile still due") << "B" << "9P" << "3C 4C 5C 6C 7C" << "" << "8C" << false << true;
        // The games that lay the top card ask for 100 points from the two cards.
        QTest::newRow("F last card, 10 points from it") << "F" << "9P" << "3C 4C 5C 6C 7C" << "" << "8C" << true << false;
        // A new meld from the top card and the hand; not one that empties the hand without
        // a canasta, though the pile's rest would join it (the hand ends first).
        QTest::newRow("F a new run from the top card") << "F" << gapped << "" << "" << "8P" << false << true;
        QTest::newRow("F the new meld would empty the hand") << "F" << "5C 6C" << "" << "" << "7C" << true << false;
        QTest::newRow("F the new meld empties the hand before the pile comes")
            << "F" << "5C 6C" << "" << "3O 4E" << "7C" << true << false;
        QTest::newRow("S the new meld empties the hand before the pile comes")
            << "S" << "5C 6C" << "" << "3O 4E" << "7C" << true << false;
        QTest::newRow("T the new meld empties the hand before the pile comes")
            << "T" << "5C 6C" << "" << "3O 4E" << "7C" << true << false;
        // A lone red three is a meld of Tranca, but never a reason to take the pile.
        QTest::newRow("T never a three") << "T" << "4P 6P 8P 10P QP 4E 6E 8E 10E QE KE" << "" << "" << "3C" << false << false;
    }
    void takesThePile()
    {
        // The human discards; the robot's turn follows: it took the pile when the stock
        // stayed as it was.
        QFETCH(QString, game);
        QFETCH(QString, robotHand);
        QFETCH(QString, sideMeld);
        QFETCH(QString, pile);
        QFETCH(QString, discard);
        QFETCH(bool, deadTaken);
        QFETCH(bool, takes);
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(*GameTypes::parse(game), editionOf(game));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        s->mountCards().append(s->garbageCards());
        s->setGarbageCards({});
        QStringList human{discard};
        for (const char *c : {"KC", "QO", "JC", "10E", "10O", "8O", "6E", "4E", "QE", "KE"})
            human << QString::fromLatin1(c);
        giveHand(s, bed->humanName(), human);
        giveHand(s, robot, robotHand.split(QLatin1Char(' ')));
        CardList under;
        for (const QString &code : pile.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            for (qsizetype i = 0; i < s->mountCards().size(); ++i)
                if (s->mountCards().at(i)->getAsString() == code) {
                    under.append(s->mountCards().takeAt(i));
                    break;
                }
        }
        QCOMPARE(under.size(), pile.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        s->setGarbageCards(under);
        if (!sideMeld.isEmpty()) {
            auto meld = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("S"));
            CardList cards;
            for (const QString &code : sideMeld.split(QLatin1Char(' ')))
                for (qsizetype i = 0; i < s->mountCards().size(); ++i)
                    if (s->mountCards().at(i)->getAsString() == code) {
                        cards.append(s->mountCards().takeAt(i));
                        break;
                    }
            meld->setCards(cards);
            s->getPlayerCardGames(robot)->append(meld);
        }
        if (deadTaken)
            s->deadBuyers() << robot;
        const qsizetype stock = s->mountCards().size();
        s->cardToGarbage(discard, false);
        bed->run(20000);
        QCOMPARE(s->mountCards().size() == stock, takes);
    }

    void laysTheTopCardOnASideMeld_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QStringList>("sideMelds"); // in the order they were laid
        QTest::addColumn<QString>("discard");
        QTest::addColumn<int>("takenBy"); // the meld that gets it
        // A 2 goes first to a run of its own suit, though another run is worth more.
        QTest::newRow("F a 2 to its suit's run") << "F" << QStringList{"8P 9P 10P JP", "4C 5C 6C"} << "2C" << 1;
        // A natural card: the bigger meld first, whatever the order they were laid in.
        QTest::newRow("F a natural card to the bigger meld")
            << "F" << QStringList{"4C 5C 6C", "8C 9C 10C JC"} << "7C" << 1;
        QTest::newRow("S a natural card to the bigger meld")
            << "S" << QStringList{"4C 5C 6C", "8C 9C 10C JC"} << "7C" << 1;
    }
    void laysTheTopCardOnASideMeld()
    {
        QFETCH(QString, game);
        QFETCH(QStringList, sideMelds);
        QFETCH(QString, discard);
        QFETCH(int, takenBy);
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(*GameTypes::parse(game), editionOf(game));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        s->mountCards().append(s->garbageCards());
        s->setGarbageCards({});
        giveHand(s, bed->humanName(), {discard, "KC", "QO", "JO", "10E", "10O", "8O", "6E", "4E", "QE", "KE"});
        giveHand(s, robot, {"3P", "5P", "3E", "5E", "7E", "9E", "JE", "KO", "9O", "7O", "5O"});
        QList<std::shared_ptr<LocalServerCardGame>> melds;
        for (const QString &codes : sideMelds) {
            auto meld = std::make_shared<LocalServerCardGame>(QString::number(melds.size() + 1), QStringLiteral("S"));
            CardList cards;
            for (const QString &code : codes.split(QLatin1Char(' ')))
                for (qsizetype i = 0; i < s->mountCards().size(); ++i)
                    if (s->mountCards().at(i)->getAsString() == code) {
                        cards.append(s->mountCards().takeAt(i));
                        break;
                    }
            meld->setCardGamePoints(s->rules().calculateTotal(cards));
            meld->setCards(cards);
            melds.append(meld);
            s->getPlayerCardGames(robot)->append(meld);
        }
        s->cardToGarbage(discard, false);
        bed->run(20000);
        const auto holds = [&discard](const std::shared_ptr<LocalServerCardGame> &m) {
            for (const ICard *c : m->cards())
                if (c->getAsString() == discard)
                    return true;
            return false;
        };
        for (int i = 0; i < melds.size(); ++i)
            QCOMPARE(holds(melds[i]), i == takenBy);
        QVERIFY2(bed->failures().isEmpty(), qPrintable(bed->failures().join(QLatin1Char('\n'))));
    }

    void noSecondPileTakeWhileTheStockStands()
    {
        // The robot takes the pile for 7C; the human takes it back and offers 8C, which
        // fits again: nobody has drawn since the robot's take, so it draws this time
        // (two players taking the pile turn after turn would never end the hand).
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Buraco, QStringLiteral("BFS"));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        giveHand(s, bed->humanName(), {"7C", "8C", "KO", "QO", "JO", "10O", "9O", "8O", "7O", "6O", "5O"});
        giveHand(s, robot, {"4C", "5C", "6C", "KP", "KE", "QP", "QE", "JP", "JE", "10P", "10E"});
        const qsizetype stock = s->mountCards().size();
        s->cardToGarbage(QStringLiteral("7C"), false);
        bed->run(20000);
        QCOMPARE(s->playerInTurn(), bed->humanName());
        QCOMPARE(s->mountCards().size(), stock); // it took the pile
        s->garbageToHand();
        s->cardToGarbage(QStringLiteral("8C"), false);
        bed->run(20000);
        QCOMPARE(s->mountCards().size(), stock - 1);
        QVERIFY2(bed->failures().isEmpty(), qPrintable(bed->failures().join(QLatin1Char('\n'))));
    }

    void aTurnAlreadyDrawnOnlyMeldsAndDiscards()
    {
        // As after a takeover in the middle of a turn: no pile decision, no draw.
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Buraco, QStringLiteral("BFS"));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
        s->killAllTimers(); // the robot's own timer: the test plays its turn
        const qsizetype stock = s->mountCards().size();
        const qsizetype pile = s->garbageCards().size();
        s->getRobot(robot)->turnStart(true);
        QCOMPARE(s->mountCards().size(), stock);
        QCOMPARE(s->garbageCards().size(), pile + 1);
        QVERIFY(s->getPlayerCards(robot)->size() <= 10);
        QCOMPARE(s->playerInTurn(), bed->humanName());
    }

    void theMeldsReadAreTheServersOfTheMoment()
    {
        // A turn asks for the side's and the opponents' melds many times; each answer is
        // the server's list of that moment, through a turn's lays, a dead pile take, a
        // list replaced (as a takeover does) and a new hand's fresh lists.
        const std::unique_ptr<OfflineTestBed> bed = humanFirstBed(GameType::Buraco, QStringLiteral("BFS"));
        LocalServer *s = bed->server();
        const QString robot = QStringLiteral("Robo 1");
        const QString human = bed->humanName();
        const CanastaBaseRobot *r = s->getRobot(robot);
        QVERIFY(r);
        const auto same = [&](const char *where) {
            QVERIFY2(r->getMyCardGames(), where);
            QVERIFY2(r->getOpponentCardGames(), where);
            QVERIFY2(r->getMyCardGames() == s->getPlayerCardGames(robot), where);
            QVERIFY2(r->getOpponentCardGames() == s->getPlayerCardGames(human), where);
        };
        same("after the deal");
        giveHand(s, human, {"3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "JC", "QC", "KC"});
        s->simulateServerSort(0, QStringLiteral("dead1"), false);
        QVERIFY(s->hasDeadBougth(human));
        same("after the opponent's dead pile");
        s->cardToGarbage(QStringLiteral("KC"), false);
        bed->run(20000); // the robot's turn
        QCOMPARE(s->playerInTurn(), human);
        same("after the robot's turn");

        const auto old = s->getPlayerCardGames(robot);
        const auto copy = std::make_shared<LocalServer::MeldList>(*old);
        s->tableCards().insert(robot, copy);
        QCOMPARE(r->getMyCardGames(), copy);
        s->tableCards().insert(human, copy);
        QCOMPARE(r->getOpponentCardGames(), copy);

        bed->startHand();
        QVERIFY(s->getPlayerCardGames(robot) != copy);
        same("after a new hand");
    }

    void meldIdsNeverRepeatOnASide()
    {
        // A robot made again (as a takeover does) counts from 1 again: its ids skip the
        // ones its side already holds.
        OfflineTestBed bed(9, QStringLiteral("BFS"), false);
        bed.join(GameType::Buraco, 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        const QString robot = QStringLiteral("Robo 1");
        auto melds = s->getPlayerCardGames(robot);
        QVERIFY(melds);
        const QString seat = s->getPlayer(robot).value(QStringLiteral("gameLocale")).toString();
        const int base = 99999 + (seat == u"S" ? 2000 : seat == u"L" ? 3000 : seat == u"O" ? 4000 : 1000);
        melds->append(std::make_shared<LocalServerCardGame>(QString::number(base + 1), seat));
        melds->append(std::make_shared<LocalServerCardGame>(QString::number(base + 2), seat));

        class IdProbe : public CanastaBaseRobot
        {
        public:
            using CanastaBaseRobot::CanastaBaseRobot;
            int next() { return getNextCardGameIdForLocale(); }
        };
        IdProbe probe(robot, s);
        QCOMPARE(probe.next(), base + 3);
        QCOMPARE(probe.next(), base + 4);
        melds->clear();
    }
};

QTEST_GUILESS_MAIN(tst_RobotMatch)
#include "tst_RobotMatch.moc"
