// What the robots' pile questions take for granted of the meld engine, and the window
// test they refuse a new run with:
// - a run of three or more around a natural card holds one of its windows of three
//   places whole (RobotPile::runWindowFilled): two neighbours apart fill none, and a
//   card of a list whose window the list cannot fill is in none of the engine's melds
//   of it (more such cards than the plain neighbour count finds);
// - a canasta of two wild cards or more is never one that can be cleared, whatever
//   the order of its cards;
// - a run without an ace takes no natural card of its suit whose number would leave
//   its natural numbers spanning more places than its cards and the card;
// - the total of a list shorter than a canasta leaves the list as it was, so the run
//   test after it answers as the run test alone;
// - a canasta's kind read test by test on fresh copies and on one copy is the same
//   where the canasta test leaves the list as it was (a table meld's order), and a
//   robot asked both ways of one list, or its total and run tests in any order,
//   answers each as the rules read it.
#include "OfflineTestBed.h"
#include "RobotTestDecks.h"
#include "core/Global.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "offline/robots/RobotPile.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <array>
#include <random>

namespace {

// A robot's meld kinds read through its own memory.
class KindProbe : public CanastaBaseRobot
{
public:
    using CanastaBaseRobot::CanastaBaseRobot;
    using CanastaBaseRobot::MeldFact;
    static constexpr int OPEN = Open, CLEAN = Clean, CLEARABLE = Clearable, DIRTY = Dirty;
    int fact(MeldFact f, const CardList &cards) const { return meldFact(f, cards); }
};

// The kind as the rules read it: each test on a fresh copy, or one after another on one.
int kindOf(const MeldRules &rules, const CardList &cards, bool inTurn)
{
    const auto wilds = std::count_if(cards.cbegin(), cards.cend(), [](const ICard *c) { return c->isJoker(); });
    CardList one = cards;
    const auto test = [&](bool (MeldRules::*f)(CardList &) const) {
        if (inTurn)
            return (rules.*f)(one);
        CardList fresh = cards;
        return (rules.*f)(fresh);
    };
    if (!test(&MeldRules::isCanasta))
        return KindProbe::OPEN;
    if (test(&MeldRules::isCleanCanasta))
        return KindProbe::CLEAN;
    return wilds < 2 && test(&MeldRules::canastaCanBeCleared) ? KindProbe::CLEARABLE : KindProbe::DIRTY;
}

// Lists of seven to nine cards: a suit's run (at times from its ace or its 2, a wild
// card in a place or added) or cards of one number, in the table's order or shuffled.
CardList someCanasta(QRandomGenerator &random, const TestDeck &deck, const MeldRules &rules)
{
    const auto pick = [&](const auto &accept) -> ICard * {
        std::vector<ICard *> found;
        for (const auto &c : deck)
            if (accept(c.get()))
                found.push_back(c.get());
        return found.empty() ? nullptr : found[size_t(random.bounded(int(found.size())))];
    };
    const int size = 7 + int(random.bounded(3));
    const char suit = "PCEO"[random.bounded(4)];
    CardList cards;
    if (random.bounded(4) == 0) {
        const int number = 4 + int(random.bounded(10));
        for (int i = 0; i < size; ++i)
            if (ICard *c = pick([&](const ICard *c) {
                    return !c->isJoker() && c->getCardNumberValue() == number && !cards.contains(c);
                }))
                cards.append(c);
    } else {
        const int from = 1 + int(random.bounded(14 - size + 1));
        for (int v = from; v < from + size; ++v)
            if (ICard *c = pick([&](const ICard *c) {
                    const int n = c->isAce() ? 1 : c->getCardNumberValue();
                    return c->suitLetter() == suit && n == v && !cards.contains(c);
                }))
                cards.append(c);
    }
    ICard *wild = pick([&](const ICard *c) { return c->isJoker() && !cards.contains(c); });
    const quint32 where = random.bounded(4);
    if (wild && where == 0 && cards.size() > 2)
        cards[1 + qsizetype(random.bounded(int(cards.size()) - 2))] = wild;
    else if (wild && where == 1)
        cards.append(wild);
    if (random.bounded(2)) {
        std::shuffle(cards.begin(), cards.end(), std::mt19937(random.generate()));
    } else {
        CardList table = cards;
        if (rules.verify(table) == MeldRules::Verdict::Valid)
            cards = table;
    }
    return cards;
}

} // namespace

class tst_RobotPileShortcuts : public QObject
{
    Q_OBJECT

    TestDeck _deck;

    // The deck's cards of both decks in a random order.
    std::vector<ICard *> shuffled(QRandomGenerator &random) const
    {
        std::vector<ICard *> pool;
        for (int deck = 0; deck < 2; ++deck)
            for (const auto &c : _deck)
                pool.push_back(c.get());
        std::shuffle(pool.begin(), pool.end(), std::mt19937(random.generate()));
        return pool;
    }

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void aRunNeedsAWholeWindow_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("wilds");
        QTest::addColumn<bool>("filled");
        QTest::newRow("one on each side") << QList<int>{6, 8} << 7 << 0 << true;
        QTest::newRow("two below") << QList<int>{5, 6} << 7 << 0 << true;
        QTest::newRow("two above") << QList<int>{8, 9} << 7 << 0 << true;
        QTest::newRow("two below and one above, apart") << QList<int>{5, 8} << 7 << 0 << false;
        QTest::newRow("the same, a wild card in the gap") << QList<int>{5, 8} << 7 << 1 << true;
        QTest::newRow("two on each side, apart") << QList<int>{5, 9} << 7 << 0 << false;
        QTest::newRow("one neighbour and a wild card") << QList<int>{9} << 7 << 1 << true;
        QTest::newRow("no neighbour within two") << QList<int>{4, 10} << 7 << 1 << false;
        QTest::newRow("two wild cards alone") << QList<int>{} << 7 << 2 << true;
        QTest::newRow("an ace high") << QList<int>{12, 13} << 14 << 0 << true;
        QTest::newRow("an ace low") << QList<int>{2, 3} << 14 << 0 << true;
        QTest::newRow("an ace between king and two") << QList<int>{13, 2} << 14 << 0 << false;
        QTest::newRow("a king under an ace") << QList<int>{12, 14} << 13 << 0 << true;
        QTest::newRow("a three over an ace") << QList<int>{14, 2} << 3 << 0 << true;
        QTest::newRow("a three between an ace and a four") << QList<int>{14, 4} << 3 << 0 << false;
    }

    void aRunNeedsAWholeWindow()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, value);
        QFETCH(int, wilds);
        QFETCH(bool, filled);
        // As the robots read a suit's natural cards: an ace at 14 and 1.
        quint32 bits = 0;
        for (const int v : std::as_const(values))
            bits |= (quint32(1) << v) | (v == 14 ? 2u : 0u);
        QCOMPARE(RobotPile::runWindowFilled(bits, value, value == 14, wilds), filled);
    }

    void aCardWithoutAWindowIsInNoMeld_data() { addGameRows(); }
    void aCardWithoutAWindowIsInNoMeld()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(59 + quint32(game));
        int refused = 0;
        int alsoByNeighbours = 0;
        for (int round = 0; round < 1500; ++round) {
            // Distinct card objects of one suit and a few others, as the robots' lists.
            std::vector<ICard *> pool = shuffled(random);
            pool.resize(_deck.size());
            const char suit = "PCEO"[random.bounded(4)];
            CardList cards;
            for (ICard *c : pool)
                if (cards.size() < 9 && (c->suitLetter() == suit || c->isJoker() || random.bounded(8) == 0))
                    cards.append(c);
            RobotPile::RunNeighbours around(rules);
            for (const ICard *c : std::as_const(cards))
                around.add(c);
            const QList<CardList> melds = rules.getBestPossibilities(cards);
            for (const ICard *c : std::as_const(cards)) {
                QVERIFY(around.mayJoin(c) || !around.fillsWindow(c));
                if (around.fillsWindow(c))
                    continue;
                ++refused;
                alsoByNeighbours += around.mayJoin(c) ? 0 : 1;
                for (const CardList &meld : melds)
                    QVERIFY2(!meld.contains(c), qPrintable(MeldRules::cardsToString(cards)));
            }
        }
        // The runs-only games refuse cards often, and more than by the neighbours'
        // count; the others never.
        QCOMPARE(refused > 300 && refused > alsoByNeighbours, game == 0 || game == 2);
    }

    // Runs of a suit of a canasta's size or more with two or three of their places
    // taken by wild cards, in a random order: wherever the engine finds a canasta, it
    // finds none that can be cleared.
    void aCanastaOfTwoWildCardsCannotBeCleared_data() { addGameRows(); }
    void aCanastaOfTwoWildCardsCannotBeCleared()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(97 + quint32(game));
        int canastas = 0;
        for (int round = 0; round < 3000; ++round) {
            const std::vector<ICard *> pool = shuffled(random);
            const ICard *first = nullptr;
            for (const ICard *c : pool)
                if (!c->isJoker() && !first)
                    first = c;
            const int length = MeldRules::MIN_CANASTRA_SIZE + int(random.bounded(3));
            const int from = 3 + int(random.bounded(14 - 3 - length + 2));
            CardList cards;
            for (int v = from; v < from + length; ++v)
                for (ICard *c : pool)
                    if (!c->isJoker() && c->suitLetter() == first->suitLetter() && c->getCardNumberValue() == v) {
                        cards.append(c);
                        break;
                    }
            if (cards.size() != length)
                continue;
            const int wilds = 2 + int(random.bounded(2));
            int placed = 0;
            for (ICard *c : pool)
                if (c->isJoker() && placed < wilds) {
                    cards[qsizetype(random.bounded(int(cards.size())))] = c;
                    ++placed;
                }
            int held = 0;
            for (const ICard *c : std::as_const(cards))
                held += c->isJoker() ? 1 : 0;
            if (held < 2)
                continue;
            std::shuffle(cards.begin(), cards.end(), std::mt19937(random.generate()));
            CardList copy = cards;
            if (!rules.isCanasta(copy))
                continue;
            ++canastas;
            CardList fresh = cards;
            QVERIFY2(!rules.canastaCanBeCleared(fresh), qPrintable(MeldRules::cardsToString(cards)));
            QVERIFY2(!rules.canastaCanBeCleared(copy), qPrintable(MeldRules::cardsToString(cards)));
        }
        // (Tranca's runs hold one wild card at most.)
        QVERIFY(canastas > 20 || game == 3);
    }

    // Runs of a suit without an ace (at times a wild card in a place or at an end): the
    // engine adds no natural card of the suit, but an ace, whose number would leave the
    // run's natural numbers spanning more places than the run and the card fill.
    void aRunTakesNoCardBeyondItsReach_data() { addGameRows(); }
    void aRunTakesNoCardBeyondItsReach()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(131 + quint32(game));
        int beyond = 0;
        int taken = 0;
        for (int round = 0; round < 600; ++round) {
            const std::vector<ICard *> pool = shuffled(random);
            const char suit = "PCEO"[random.bounded(4)];
            const int length = 3 + int(random.bounded(5));
            const int from = 3 + int(random.bounded(13 - length - 3 + 2));
            CardList run;
            for (int v = from; v < from + length; ++v)
                for (ICard *c : pool)
                    if (!c->isJoker() && c->suitLetter() == suit && c->getCardNumberValue() == v) {
                        run.append(c);
                        break;
                    }
            ICard *wild = nullptr;
            for (ICard *c : pool)
                if (c->isJoker() && !wild)
                    wild = c;
            const int where = int(random.bounded(4));
            if (where == 1 && run.size() > 3)
                run[1 + qsizetype(random.bounded(int(run.size()) - 2))] = wild;
            else if (where == 2)
                run.append(wild);
            CardList check = run;
            if (!rules.isSequenceGame(check))
                continue;
            int low = INT_MAX;
            int high = INT_MIN;
            for (const ICard *c : std::as_const(run))
                if (!c->isJoker()) {
                    low = std::min(low, c->getCardNumberValue());
                    high = std::max(high, c->getCardNumberValue());
                }
            for (ICard *c : pool) {
                if (c->isJoker() || c->isAce() || c->suitLetter() != suit)
                    continue;
                const int v = c->getCardNumberValue();
                CardList base = run;
                const bool takes = !rules.createBestGame2(base, CardList{c}).isEmpty();
                taken += takes ? 1 : 0;
                if (std::max(high, v) - std::min(low, v) + 1 <= int(run.size()) + 1)
                    continue;
                ++beyond;
                QVERIFY2(!takes, qPrintable(MeldRules::cardsToString(run) + QLatin1String(" + ")
                                            + MeldRules::cardsToString(CardList{c})));
            }
        }
        QVERIFY(beyond > 1000 && taken > 100);
    }

    // Lists of up to one card fewer than a canasta: a suit's cards of consecutive
    // values, at times with a wild card or any card in a place, in order or not.
    void aShortListsRunTestAfterItsTotalIsItsRunTest_data() { addGameRows(); }
    void aShortListsRunTestAfterItsTotalIsItsRunTest()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QRandomGenerator random(131 + quint32(game));
        int runs = 0;
        int others = 0;
        for (int round = 0; round < 3000; ++round) {
            const std::vector<ICard *> pool = shuffled(random);
            const int size = int(random.bounded(MeldRules::MIN_CANASTRA_SIZE));
            const int from = 3 + int(random.bounded(14 - 3 - size + 2));
            const char suit = pool.front()->isJoker() ? 'P' : pool.front()->suitLetter();
            CardList cards;
            for (int v = from; v < from + size; ++v)
                for (ICard *c : pool)
                    if (!c->isJoker() && c->suitLetter() == suit && c->getCardNumberValue() == v) {
                        cards.append(c);
                        break;
                    }
            if (!cards.isEmpty() && random.bounded(3) == 0)
                cards[qsizetype(random.bounded(int(cards.size())))] = pool[size_t(random.bounded(int(pool.size())))];
            if (random.bounded(2))
                std::shuffle(cards.begin(), cards.end(), std::mt19937(random.generate()));
            CardList alone = cards;
            CardList after = cards;
            rules.calculateTotal(after);
            QCOMPARE(after, cards);
            const bool run = rules.isSequenceGame(alone);
            QCOMPARE(rules.isSequenceGame(after), run);
            (run ? runs : others) += 1;
        }
        QVERIFY(runs > 300 && others > 300);
    }

    // Canastas and lists that are none, in the table's order and not: where the
    // canasta test keeps a canasta's order, both readings tell the same kind; a robot
    // asked one way then the other of a list (either first) answers each as the rules
    // do, and so its total and run tests.
    void aKeptCanastaReadsOneKindEitherWay_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("Buraco") << int(GameType::Buraco);
        QTest::newRow("Buraco Fechado") << int(GameType::BuracoFechado);
        QTest::newRow("Buraco STBL") << int(GameType::BuracoSTBL);
        QTest::newRow("Tranca") << int(GameType::Tranca);
    }
    void aKeptCanastaReadsOneKindEitherWay()
    {
        QFETCH(int, type);
        OfflineTestBed bed(17, QStringLiteral("BFS"), false);
        bed.join(GameType(type), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        const MeldRules &rules = s->rules();
        KindProbe probe(QStringLiteral("Robo 1"), s);
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(151 + quint32(type));
        using Fact = KindProbe::MeldFact;
        int kept = 0;
        int moved = 0;
        QSet<int> kinds;
        for (int round = 0; round < 1500; ++round) {
            const CardList cards = someCanasta(random, deck, rules);
            const QByteArray what = MeldRules::cardsToString(cards).toLatin1();
            const int fresh = kindOf(rules, cards, false);
            const int inTurn = kindOf(rules, cards, true);
            CardList first = cards;
            if (rules.isCanasta(first)) {
                (first == cards ? kept : moved) += 1;
                if (first == cards) {
                    QVERIFY2(fresh == inTurn, what.constData());
                    kinds.insert(fresh);
                }
            }
            // Two lists of the same cards, held apart, asked in both orders.
            const CardList one(cards.cbegin(), cards.cend());
            const CardList other(cards.cbegin(), cards.cend());
            QVERIFY2(probe.fact(Fact::Kind, one) == fresh, what.constData());
            QVERIFY2(probe.fact(Fact::KindInTurn, one) == inTurn, what.constData());
            QVERIFY2(probe.fact(Fact::KindInTurn, other) == inTurn, what.constData());
            QVERIFY2(probe.fact(Fact::Kind, other) == fresh, what.constData());
            // The total and the run tests of a third list, asked in any order, each as the
            // rules read it (a robot tells one from another where the total keeps the list).
            CardList alone = cards;
            CardList after = cards;
            const int total = rules.calculateTotal(after);
            const int run = rules.isSequenceGame(alone) ? 1 : 0;
            const int runAfter = rules.isSequenceGame(after) ? 1 : 0;
            std::array<Fact, 3> facts{Fact::Total, Fact::Run, Fact::RunAfterTotal};
            std::shuffle(facts.begin(), facts.end(), std::mt19937(random.generate()));
            const CardList third(cards.cbegin(), cards.cend());
            for (const Fact f : facts)
                QVERIFY2(probe.fact(f, third) == (f == Fact::Total ? total : f == Fact::Run ? run : runAfter),
                         what.constData());
        }
        // Kept canastas of each kind, and canastas the canasta test puts in order.
        QVERIFY(kept > 200 && moved > 200);
        QVERIFY(kinds.contains(KindProbe::CLEAN) && kinds.contains(KindProbe::CLEARABLE)
                && kinds.contains(KindProbe::DIRTY));
    }
};

QTEST_GUILESS_MAIN(tst_RobotPileShortcuts)
#include "tst_RobotPileShortcuts.moc"
