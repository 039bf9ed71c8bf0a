// The robots' discard choice against the whole ranking on random tables of every game:
// random hands, random runs (a wild card among them now and then) on both sides, random
// same-rank melds where the game has them, and random piles. For every table, with no
// card taken from the pile and with codes of the hand taken from it, the card chosen is
// the first one of the lowest weight of the whole ranking, though the choice asks only
// the questions that can add to a card that may still be the lowest.
#include "OfflineTestBed.h"
#include "RobotTestDecks.h"
#include "RobotTestHands.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/LocalServerCardGame.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

namespace {

const QChar SUITS[4] = {u'P', u'C', u'E', u'O'};

QString nameOf(int number)
{
    switch (number) {
    case 1:
    case 14: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    default: return QString::number(number);
    }
}

} // namespace

class tst_RobotDiscardRandom : public QObject
{
    Q_OBJECT

private slots:
    void choiceIsTheLowestOnRandomTables_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("rules");
        QTest::newRow("Buraco") << "B" << 0;
        QTest::newRow("Buraco Fechado") << "F" << 1;
        QTest::newRow("Buraco STBL") << "S" << 2;
        QTest::newRow("Tranca") << "T" << 3;
    }
    void choiceIsTheLowestOnRandomTables()
    {
        QFETCH(QString, game);
        QFETCH(int, rules);
        const MeldRules &r = rulesOfGame(rules);
        OfflineTestBed bed(5, editionOf(game), false);
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers(); // nobody plays: the test reads the ranking only
        const QString robot = QStringLiteral("Robo 1");
        const QStringList players{robot, bed.humanName()};
        CanastaBaseRobot *bot = s->getRobot(robot);
        QVERIFY(bot);
        QRandomGenerator random(41 + quint32(rules));
        CardList &stock = s->mountCards();
        const auto randomCard = [&]() { return stock.takeAt(random.bounded(int(stock.size()))); };
        // A meld of these cards on a side's table where the rules take it as kind says.
        int melds = 0;
        const auto lay = [&](const QString &player, CardList cards, bool run) {
            if (cards.size() >= 3 && r.verify(cards) == MeldRules::Verdict::Valid && r.isSequenceGame(cards) == run) {
                auto m = std::make_shared<LocalServerCardGame>(QString::number(++melds), QStringLiteral("N"));
                m->setCards(cards);
                s->getPlayerCardGames(player)->append(m);
            } else {
                stock.append(cards);
            }
        };
        int compared = 0, withRuns = 0;
        for (int round = 0; round < 120; ++round) {
            // Every card back to the stock.
            for (const QString &player : players) {
                stock.append(*s->getPlayerCards(player));
                s->getPlayerCards(player)->clear();
                for (const auto &m : std::as_const(*s->getPlayerCardGames(player)))
                    stock.append(m->cards());
                s->getPlayerCardGames(player)->clear();
            }
            stock.append(s->garbageCards());
            s->setGarbageCards(CardList());

            // Runs of a suit from a low ace to a high one, a card now and then a 2.
            for (const QString &player : players)
                for (int n = int(random.bounded(4)); n > 0; --n) {
                    const QChar suit = SUITS[random.bounded(4)];
                    const int size = 3 + int(random.bounded(6));
                    const int low = 1 + int(random.bounded(15 - size));
                    CardList cards;
                    for (int number = low; number < low + size; ++number) {
                        ICard *c = random.bounded(7) == 0 ? nullptr : takeCard(s, nameOf(number) + suit);
                        if (!c)
                            c = takeCard(s, QStringLiteral("2") + SUITS[random.bounded(4)]);
                        if (c)
                            cards.append(c);
                    }
                    lay(player, cards, true);
                }
            // Same-rank melds where the game has them.
            if (r.variant().sameRankMelds)
                for (const QString &player : players)
                    for (int n = int(random.bounded(3)); n > 0; --n) {
                        const QString number = nameOf(3 + int(random.bounded(12)));
                        CardList cards;
                        for (int k = 3 + int(random.bounded(2)); k > 0; --k)
                            if (ICard *c = takeCard(s, number + SUITS[random.bounded(4)]))
                                cards.append(c);
                        lay(player, cards, false);
                    }
            CardList &hand = *s->getPlayerCards(robot);
            for (int n = 4 + int(random.bounded(16)); n > 0; --n)
                hand.append(randomCard());
            CardList pile;
            for (int n = int(random.bounded(9)); n > 0; --n)
                pile.append(randomCard());
            s->setGarbageCards(pile);
            if (!s->getPlayerCardGames(robot)->isEmpty() && !s->getPlayerCardGames(bed.humanName())->isEmpty())
                ++withRuns;

            // No card taken from the pile, and a few codes of the hand taken from it.
            QStringList codes{QString()};
            for (int n = 0; n < 3; ++n)
                codes << hand[random.bounded(int(hand.size()))]->getAsString();
            for (const QString &code : std::as_const(codes)) {
                const auto all = bot->discardWeights(code);
                if (all.isEmpty())
                    continue;
                const auto lowest = std::min_element(all.cbegin(), all.cend(), [](const auto &a, const auto &b) {
                    return a.second < b.second;
                });
                QVERIFY2(bot->getBestCardToDiscard(code, false) == lowest->first->getAsString(),
                         qPrintable(QStringLiteral("hand %1, pile %2, taken %3")
                                        .arg(MeldRules::cardsToString(hand), MeldRules::cardsToString(pile), code)));
                ++compared;
            }
        }
        QVERIFY(compared > 300);
        QVERIFY(withRuns > 20); // both sides had melds on many tables
    }

    // A robot's next ranking starts from what its latest one asked, for the suits whose
    // lists, cards that may go and runs are as then: on tables that change by a card or
    // two from one ranking to the next (the hand, the pile, a meld laid or gone), the
    // whole ranking so made and the choice are those of a ranking made afresh.
    void rankingsOnChangingTablesAreTheFreshOnes_data() { choiceIsTheLowestOnRandomTables_data(); }
    void rankingsOnChangingTablesAreTheFreshOnes()
    {
        QFETCH(QString, game);
        QFETCH(int, rules);
        const MeldRules &r = rulesOfGame(rules);
        OfflineTestBed bed(5, editionOf(game), false);
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        s->killAllTimers(); // nobody plays: the test reads the rankings only
        const QString robot = QStringLiteral("Robo 1");
        const QStringList players{robot, bed.humanName()};
        CanastaBaseRobot *bot = s->getRobot(robot);
        QVERIFY(bot);
        QRandomGenerator random(71 + quint32(rules));
        CardList &stock = s->mountCards();
        CardList &hand = *s->getPlayerCards(robot);
        const auto randomCard = [&]() { return stock.takeAt(random.bounded(int(stock.size()))); };
        int melds = 0;
        // A random run of a suit (a card now and then a 2) on player's table, where the
        // rules take it as one.
        const auto layRun = [&](const QString &player) {
            const QChar suit = SUITS[random.bounded(4)];
            const int size = 3 + int(random.bounded(6));
            const int low = 1 + int(random.bounded(15 - size));
            CardList cards;
            for (int number = low; number < low + size; ++number) {
                ICard *c = random.bounded(7) == 0 ? nullptr : takeCard(s, nameOf(number) + suit);
                if (!c)
                    c = takeCard(s, QStringLiteral("2") + SUITS[random.bounded(4)]);
                if (c)
                    cards.append(c);
            }
            if (cards.size() >= 3 && r.verify(cards) == MeldRules::Verdict::Valid && r.isSequenceGame(cards)) {
                auto m = std::make_shared<LocalServerCardGame>(QString::number(++melds), QStringLiteral("N"));
                m->setCards(cards);
                s->getPlayerCardGames(player)->append(m);
            } else {
                stock.append(cards);
            }
        };
        const auto weightsOf = [](const QList<std::pair<ICard *, int>> &weights) {
            QStringList out;
            for (const auto &[card, weight] : weights)
                out << card->getAsString() + QLatin1Char('=') + QString::number(weight);
            return out;
        };
        int compared = 0;
        for (int round = 0; round < 40; ++round) {
            for (const QString &player : players) {
                stock.append(*s->getPlayerCards(player));
                s->getPlayerCards(player)->clear();
                for (const auto &m : std::as_const(*s->getPlayerCardGames(player)))
                    stock.append(m->cards());
                s->getPlayerCardGames(player)->clear();
            }
            stock.append(s->garbageCards());
            s->setGarbageCards(CardList());
            for (const QString &player : players)
                for (int n = int(random.bounded(5)); n > 0; --n)
                    layRun(player);
            for (int n = 5 + int(random.bounded(14)); n > 0; --n)
                hand.append(randomCard());
            CardList pile;
            for (int n = int(random.bounded(6)); n > 0; --n)
                pile.append(randomCard());
            s->setGarbageCards(pile);
            for (int step = 0; step < 8; ++step) {
                const QString code = random.bounded(3) == 0 ? hand[random.bounded(int(hand.size()))]->getAsString()
                                                             : QString();
                // The choice, then the whole ranking, each from what the one before kept.
                const QString chosen = bot->getBestCardToDiscard(code, false);
                const auto kept = bot->discardWeights(code);
                // A ranking of no cards keeps nothing the next one can start from.
                const CardList saved = hand;
                hand.clear();
                bot->discardWeights(QString());
                hand = saved;
                const auto fresh = bot->discardWeights(code);
                const QString where = QStringLiteral("hand %1, pile %2, taken %3")
                                          .arg(MeldRules::cardsToString(hand),
                                               MeldRules::cardsToString(s->garbageCards()), code);
                QVERIFY2(weightsOf(kept) == weightsOf(fresh), qPrintable(where));
                QVERIFY(!fresh.isEmpty());
                const auto lowest = std::min_element(fresh.cbegin(), fresh.cend(), [](const auto &a, const auto &b) {
                    return a.second < b.second;
                });
                QVERIFY2(chosen == lowest->first->getAsString(), qPrintable(where));
                // The choice again, from the whole ranking's answers.
                QVERIFY2(bot->getBestCardToDiscard(code, false) == chosen, qPrintable(where));
                ++compared;

                // The table changes a little: a card of the hand goes, one comes, and
                // now and then a run grows by a card, the pile grows, a meld is laid or
                // one goes.
                stock.append(hand.takeAt(random.bounded(int(hand.size()))));
                hand.insert(random.bounded(int(hand.size()) + 1), randomCard());
                if (random.bounded(3) == 0) {
                    CardList grown = s->garbageCards();
                    grown.append(randomCard());
                    s->setGarbageCards(grown);
                }
                if (random.bounded(2) == 0) {
                    auto &table = *s->getPlayerCardGames(players[random.bounded(2)]);
                    if (!table.isEmpty()) {
                        const auto &m = table[random.bounded(int(table.size()))];
                        const CardList cards = m->cards();
                        const auto natural = std::find_if(cards.cbegin(), cards.cend(),
                                                          [](const ICard *c) { return !c->isJoker(); });
                        bool grown = natural == cards.cend();
                        for (int number = 1; number <= 13 && !grown; ++number) {
                            ICard *c = takeCard(s, nameOf(number) + QLatin1Char((*natural)->suitLetter()));
                            if (!c)
                                continue;
                            for (CardList longer : {cards + CardList{c}, CardList{c} + cards})
                                if (!grown && r.verify(longer) == MeldRules::Verdict::Valid && r.isSequenceGame(longer)) {
                                    m->setCards(longer);
                                    grown = true;
                                }
                            if (!grown)
                                stock.append(c);
                        }
                    }
                }
                if (random.bounded(4) == 0)
                    layRun(players[random.bounded(2)]);
                if (random.bounded(5) == 0) {
                    auto &table = *s->getPlayerCardGames(players[random.bounded(2)]);
                    if (!table.isEmpty())
                        stock.append(table.takeAt(random.bounded(int(table.size())))->cards());
                }
            }
        }
        QVERIFY(compared >= 300);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardRandom)
#include "tst_RobotDiscardRandom.moc"
