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

// A two-seat hand of a game that nobody plays (its timers killed: the tests read the
// robot's rankings only), on whose tables the tests deal cards at random.
struct RandomTable
{
    RandomTable(const QString &game, int rules, quint32 seed)
        : r(rulesOfGame(rules)), bed(5, editionOf(game), false), random(seed)
    {
        bed.join(*GameTypes::parse(game), 2, QStringLiteral("batida"));
        bed.startHand();
        s = bed.server();
        s->killAllTimers();
        players = QStringList{robot, bed.humanName()};
        bot = s->getRobot(robot);
    }
    CardList &stock() { return s->mountCards(); }
    CardList &hand() { return *s->getPlayerCards(robot); }
    ICard *randomCard() { return stock().takeAt(random.bounded(int(stock().size()))); }
    // Every card back to the stock.
    void clear()
    {
        for (const QString &player : std::as_const(players)) {
            stock().append(*s->getPlayerCards(player));
            s->getPlayerCards(player)->clear();
            for (const auto &m : std::as_const(*s->getPlayerCardGames(player)))
                stock().append(m->cards());
            s->getPlayerCardGames(player)->clear();
        }
        stock().append(s->garbageCards());
        s->setGarbageCards(CardList());
    }
    // A meld of these cards on player's table where the rules take it as kind says,
    // else the cards back to the stock.
    void lay(const QString &player, CardList cards, bool run)
    {
        if (cards.size() >= 3 && r.verify(cards) == MeldRules::Verdict::Valid && r.isSequenceGame(cards) == run) {
            auto m = std::make_shared<LocalServerCardGame>(QString::number(++melds), QStringLiteral("N"));
            m->setCards(cards);
            s->getPlayerCardGames(player)->append(m);
        } else {
            stock().append(cards);
        }
    }
    // A random run of a suit from a low ace to a high one (a card now and then a 2) on
    // player's table, where the rules take it as one.
    void layRun(const QString &player)
    {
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

    // A new random table: up to four runs a side, a hand of 5 to 18 cards and a pile of
    // up to five.
    void deal()
    {
        clear();
        for (const QString &player : std::as_const(players))
            for (int n = int(random.bounded(5)); n > 0; --n)
                layRun(player);
        for (int n = 5 + int(random.bounded(14)); n > 0; --n)
            hand().append(randomCard());
        CardList pile;
        for (int n = int(random.bounded(6)); n > 0; --n)
            pile.append(randomCard());
        s->setGarbageCards(pile);
    }
    // The robot's choice and whole ranking with code taken from the pile, each made from
    // what the ranking before kept, and the ranking made afresh (after a ranking of no
    // cards, which keeps nothing the next one can start from).
    struct Rankings
    {
        QString chosen, lowest, where;
        QStringList kept, fresh;
    };
    Rankings rankTwice(const QString &code)
    {
        const auto weightsOf = [](const QList<std::pair<ICard *, int>> &weights) {
            QStringList out;
            for (const auto &[card, weight] : weights)
                out << card->getAsString() + QLatin1Char('=') + QString::number(weight);
            return out;
        };
        Rankings out;
        out.chosen = bot->getBestCardToDiscard(code, false);
        out.kept = weightsOf(bot->discardWeights(code));
        CardList &cards = hand();
        const CardList saved = cards;
        cards.clear();
        bot->discardWeights(QString());
        cards = saved;
        const auto fresh = bot->discardWeights(code);
        out.fresh = weightsOf(fresh);
        if (!fresh.isEmpty())
            out.lowest = std::min_element(fresh.cbegin(), fresh.cend(), [](const auto &a, const auto &b) {
                             return a.second < b.second;
                         })->first->getAsString();
        out.where = QStringLiteral("hand %1, pile %2, taken %3")
                        .arg(MeldRules::cardsToString(cards), MeldRules::cardsToString(s->garbageCards()), code);
        return out;
    }

    const MeldRules &r;
    OfflineTestBed bed;
    QRandomGenerator random;
    LocalServer *s = nullptr;
    const QString robot = QStringLiteral("Robo 1");
    QStringList players;
    CanastaBaseRobot *bot = nullptr;
    int melds = 0;
};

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
        RandomTable t(game, rules, 41 + quint32(rules));
        QVERIFY(t.bot);
        const MeldRules &r = t.r;
        LocalServer *s = t.s;
        QRandomGenerator &random = t.random;
        CanastaBaseRobot *bot = t.bot;
        int compared = 0, withRuns = 0;
        for (int round = 0; round < 120; ++round) {
            t.clear();
            for (const QString &player : std::as_const(t.players))
                for (int n = int(t.random.bounded(4)); n > 0; --n)
                    t.layRun(player);
            // Same-rank melds where the game has them.
            if (r.variant().sameRankMelds)
                for (const QString &player : std::as_const(t.players))
                    for (int n = int(random.bounded(3)); n > 0; --n) {
                        const QString number = nameOf(3 + int(random.bounded(12)));
                        CardList cards;
                        for (int k = 3 + int(random.bounded(2)); k > 0; --k)
                            if (ICard *c = takeCard(s, number + SUITS[random.bounded(4)]))
                                cards.append(c);
                        t.lay(player, cards, false);
                    }
            CardList &hand = t.hand();
            for (int n = 4 + int(random.bounded(16)); n > 0; --n)
                hand.append(t.randomCard());
            CardList pile;
            for (int n = int(random.bounded(9)); n > 0; --n)
                pile.append(t.randomCard());
            s->setGarbageCards(pile);
            if (!s->getPlayerCardGames(t.robot)->isEmpty() && !s->getPlayerCardGames(t.bed.humanName())->isEmpty())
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
    // lists and runs are as then: on tables that change by a card or
    // two from one ranking to the next (the hand, the pile, a meld laid or gone), the
    // whole ranking so made and the choice are those of a ranking made afresh.
    void rankingsOnChangingTablesAreTheFreshOnes_data() { choiceIsTheLowestOnRandomTables_data(); }
    void rankingsOnChangingTablesAreTheFreshOnes()
    {
        QFETCH(QString, game);
        QFETCH(int, rules);
        RandomTable t(game, rules, 71 + quint32(rules));
        QVERIFY(t.bot);
        const MeldRules &r = t.r;
        LocalServer *s = t.s;
        QRandomGenerator &random = t.random;
        CanastaBaseRobot *bot = t.bot;
        const QStringList &players = t.players;
        CardList &stock = t.stock();
        CardList &hand = t.hand();
        int compared = 0;
        for (int round = 0; round < 40; ++round) {
            t.deal();
            for (int step = 0; step < 8; ++step) {
                const QString code = random.bounded(3) == 0 ? hand[random.bounded(int(hand.size()))]->getAsString()
                                                             : QString();
                const auto ranked = t.rankTwice(code);
                QVERIFY2(ranked.kept == ranked.fresh, qPrintable(ranked.where));
                QVERIFY(!ranked.fresh.isEmpty());
                QVERIFY2(ranked.chosen == ranked.lowest, qPrintable(ranked.where));
                // The choice again, from the whole ranking's answers.
                QVERIFY2(bot->getBestCardToDiscard(code, false) == ranked.chosen, qPrintable(ranked.where));
                ++compared;

                // The table changes a little: a card of the hand goes, one comes, and
                // now and then a run grows by a card, the pile grows, a meld is laid or
                // one goes.
                stock.append(hand.takeAt(random.bounded(int(hand.size()))));
                hand.insert(random.bounded(int(hand.size()) + 1), t.randomCard());
                if (random.bounded(3) == 0) {
                    CardList grown = s->garbageCards();
                    grown.append(t.randomCard());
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
                    t.layRun(players[random.bounded(2)]);
                if (random.bounded(5) == 0) {
                    auto &table = *s->getPlayerCardGames(players[random.bounded(2)]);
                    if (!table.isEmpty())
                        stock.append(table.takeAt(random.bounded(int(table.size())))->cards());
                }
            }
        }
        QVERIFY(compared >= 300);
    }

    // What a robot's latest ranking asked holds for every card of a suit list, whichever
    // card was taken from the pile then: on one table, rankings one after another with
    // another card taken each time (or none) are those made afresh, and each choice is
    // the first card of their lowest weight.
    void rankingsWithAnotherCardTakenAreTheFreshOnes_data() { choiceIsTheLowestOnRandomTables_data(); }
    void rankingsWithAnotherCardTakenAreTheFreshOnes()
    {
        QFETCH(QString, game);
        QFETCH(int, rules);
        RandomTable t(game, rules, 97 + quint32(rules));
        QVERIFY(t.bot);
        QRandomGenerator &random = t.random;
        CardList &hand = t.hand();
        int compared = 0;
        for (int round = 0; round < 30; ++round) {
            t.deal();
            for (int step = 0; step < 6; ++step) {
                // Each card of the hand in turn (none at every third ranking).
                const QString code = step % 3 == 2 ? QString() : hand[random.bounded(int(hand.size()))]->getAsString();
                const auto ranked = t.rankTwice(code);
                QVERIFY2(ranked.kept == ranked.fresh, qPrintable(ranked.where));
                QVERIFY(!ranked.fresh.isEmpty());
                QVERIFY2(ranked.chosen == ranked.lowest, qPrintable(ranked.where));
                ++compared;
            }
        }
        QVERIFY(compared >= 150);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardRandom)
#include "tst_RobotDiscardRandom.moc"
