// The runs a robot found lately come back only for the very list they were found in:
// the same cards in the same order (another card of the same face, another order,
// another size or place asks again), for the same robot and rules; a list too long to
// keep is asked every time (the engine's best meld kept beside a step's guarded run
// likewise). A side meld's lack of an addition comes back only for the
// very meld list (not an equal copy) with the same hand list at the same place (or a
// part of it, where none is the engine's empty best addition), and
// the side's melds are in order again only while each place holds the very list it
// held when they were found in order.
#include "offline/robots/RobotAskedRuns.h"
#include "rules/LocalServerCard.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QtTest>
#include <memory>
#include <span>
#include <vector>

namespace {

// Two copies of a few cards (two decks), by code.
struct Cards
{
    std::vector<std::unique_ptr<LocalServerCard>> first, second;
    explicit Cards(const QStringList &codes)
    {
        for (const QString &code : codes) {
            first.push_back(std::make_unique<LocalServerCard>(code));
            second.push_back(std::make_unique<LocalServerCard>(code));
        }
    }
    CardList list(const std::vector<int> &places, int copyOf = -1) const
    {
        CardList out;
        for (const int p : places)
            out.append(p == copyOf ? second[size_t(p)].get() : first[size_t(p)].get());
        return out;
    }
};

} // namespace

class tst_RobotAskedRuns : public QObject
{
    Q_OBJECT

private slots:
    void recallsOnlyTheSameList_data()
    {
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("copyOf"); // a place taken by the other copy of its card
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("recalled");
        QTest::newRow("same list") << QList<int>{0, 1, 2, 3} << -1 << 2 << true;
        QTest::newRow("same face, other card") << QList<int>{0, 1, 2, 3} << 1 << 2 << false;
        QTest::newRow("other order") << QList<int>{0, 2, 1, 3} << -1 << 2 << false;
        QTest::newRow("one card less") << QList<int>{0, 1, 2} << -1 << 2 << false;
        QTest::newRow("one card more") << QList<int>{0, 1, 2, 3, 4} << -1 << 2 << false;
        QTest::newRow("other place") << QList<int>{0, 1, 2, 3} << -1 << 3 << false;
    }
    void recallsOnlyTheSameList()
    {
        QFETCH(QList<int>, asked);
        QFETCH(int, copyOf);
        QFETCH(int, place);
        QFETCH(bool, recalled);
        const Cards cards({"5P", "6P", "7P", "8P", "9P"});
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buraco());
        const CardList kept = cards.list({0, 1, 2, 3});
        const CardList run = cards.list({0, 1, 2});
        runs.keep(2, kept, run);
        CardList out;
        QCOMPARE(runs.recall(place, cards.list(std::vector<int>(asked.begin(), asked.end()), copyOf), out), recalled);
        if (recalled)
            QCOMPARE(out, run);
        // A list of no run is kept as such.
        runs.keep(2, kept, CardList());
        out = run;
        QVERIFY(runs.recall(2, kept, out));
        QVERIFY(out.isEmpty());
    }

    // The engine's best meld kept beside a guarded run comes back for the same list
    // only, and only until that place keeps another run.
    void bestMeldBesideTheRun()
    {
        const Cards cards({"5O", "6O", "7O", "8O"});
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buraco());
        const CardList list = cards.list({0, 1, 2, 3});
        const CardList best = cards.list({0, 1, 2, 3});
        const CardList guarded = cards.list({0, 1, 2});
        runs.keep(1, list, guarded);
        runs.keepBest(1, best);
        CardList out;
        QVERIFY(runs.recallBest(1, list, out));
        QCOMPARE(out, best);
        QVERIFY(runs.recall(1, list, out));
        QCOMPARE(out, guarded);
        QVERIFY(!runs.recallBest(1, cards.list({0, 1, 2, 3}, 2), out));
        QVERIFY(!runs.recallBest(2, list, out));
        runs.keep(1, list, guarded);
        QVERIFY(!runs.recallBest(1, list, out));
        // Places past the new runs' keep none.
        runs.keep(5, list, guarded);
        runs.keepBest(5, best);
        QVERIFY(!runs.recallBest(5, list, out));
    }

    void keptForOneRobotAndRules()
    {
        const Cards cards({"5C", "6C", "7C"});
        int robot = 0, other = 0;
        const CardList list = cards.list({0, 1, 2});
        RobotAskedRuns::of(&robot, MeldRules::buraco()).keep(0, list, list);
        CardList out;
        QVERIFY(RobotAskedRuns::of(&robot, MeldRules::buraco()).recall(0, list, out));
        QCOMPARE(out, list);
        QVERIFY(!RobotAskedRuns::of(&other, MeldRules::buraco()).recall(0, list, out));
        QVERIFY(!RobotAskedRuns::of(&robot, MeldRules::tranca()).recall(0, list, out));
    }

    void keptForEachOfRobotsTakingTurns()
    {
        // Two robots in turn, then a third among them: each finds its own runs.
        const Cards cards({"5C", "6C", "7C", "8C"});
        int robots[3] = {0, 0, 0};
        const CardList lists[3] = {cards.list({0, 1, 2}), cards.list({1, 2, 3}), cards.list({0, 1, 2, 3})};
        for (int r = 0; r < 3; ++r)
            RobotAskedRuns::of(&robots[r], MeldRules::buraco()).keep(0, lists[r], lists[r]);
        for (const int r : {0, 1, 0, 1, 1, 2, 0, 2, 1, 0}) {
            RobotAskedRuns &runs = RobotAskedRuns::of(&robots[r], MeldRules::buraco());
            CardList out;
            QVERIFY(runs.recall(0, lists[r], out));
            QCOMPARE(out, lists[r]);
            QVERIFY(!runs.recall(0, lists[(r + 1) % 3], out));
        }
    }

    void noAdditionOnlyForTheSameMeldAndList_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("none");
        QTest::newRow("same meld and list") << "same" << true;
        QTest::newRow("an addition was found") << "found" << false;
        QTest::newRow("a copy of the meld's list") << "copied meld" << false;
        QTest::newRow("same face, other card") << "other card" << false;
        QTest::newRow("other place") << "other place" << false;
        QTest::newRow("a place past the kept ones") << "far place" << false;
    }
    void noAdditionOnlyForTheSameMeldAndList()
    {
        QFETCH(QString, asked);
        QFETCH(bool, none);
        const Cards cards({"5E", "6E", "7E", "JE", "QE"});
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buraco());
        const CardList meld = cards.list({0, 1, 2});
        const CardList hand = cards.list({3, 4});
        const CardList otherHand = cards.list({3, 4}, 4);
        const auto span = [](const CardList &l) { return std::span<ICard *const>(l.constData(), size_t(l.size())); };
        const int place = asked == "far place" ? RobotAskedRuns::ADDITION_PLACES : 1;
        runs.keepAddition(place, meld, span(hand), asked != "found");
        // A list equal to the meld's, but a list of its own (it may change apart).
        CardList copied;
        for (ICard *c : meld)
            copied.append(c);
        const CardList &base = asked == "copied meld" ? copied : meld;
        const CardList &list = asked == "other card" ? otherHand : hand;
        QCOMPARE(runs.noAddition(asked == "other place" ? 2 : place, base, span(list)), none);
    }

    // Kept with subsets (the engine's empty best addition), the lack of an addition
    // holds for any part of the kept hand list, in any order, but for no other card.
    void noAdditionForPartsOfTheList_data()
    {
        QTest::addColumn<bool>("subsets");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("copyOf"); // a place taken by the other copy of its card
        QTest::addColumn<bool>("none");
        QTest::newRow("same list") << true << QList<int>{3, 4, 5} << -1 << true;
        QTest::newRow("a part") << true << QList<int>{3, 5} << -1 << true;
        QTest::newRow("a part in another order") << true << QList<int>{5, 3} << -1 << true;
        QTest::newRow("no card") << true << QList<int>{} << -1 << true;
        QTest::newRow("a part, kept for that list alone") << false << QList<int>{3, 5} << -1 << false;
        QTest::newRow("same face, other card") << true << QList<int>{3, 4} << 4 << false;
        QTest::newRow("one card more") << true << QList<int>{3, 4, 5, 0} << -1 << false;
    }
    void noAdditionForPartsOfTheList()
    {
        QFETCH(bool, subsets);
        QFETCH(QList<int>, asked);
        QFETCH(int, copyOf);
        QFETCH(bool, none);
        const Cards cards({"5E", "6E", "7E", "JE", "QE", "KE"});
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buraco());
        const CardList meld = cards.list({0, 1, 2});
        const CardList hand = cards.list({3, 4, 5});
        const auto span = [](const CardList &l) { return std::span<ICard *const>(l.constData(), size_t(l.size())); };
        runs.keepAddition(1, meld, span(hand), true, subsets);
        const CardList list = cards.list(std::vector<int>(asked.begin(), asked.end()), copyOf);
        QCOMPARE(runs.noAddition(1, meld, span(list)), none);
    }

    void inOrderOnlyForTheSameMeldLists_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("a card laid on a meld") << "laid" << false;
        QTest::newRow("a meld's list replaced by an equal one") << "replaced" << false;
        QTest::newRow("a new meld") << "new meld" << false;
        QTest::newRow("two melds swapped") << "swapped" << false;
        QTest::newRow("forgotten") << "forgotten" << false;
    }
    void inOrderOnlyForTheSameMeldLists()
    {
        QFETCH(QString, change);
        QFETCH(bool, inOrder);
        const Cards cards({"5O", "6O", "7O", "9C", "9E", "9P", "8O"});
        using Meld = std::shared_ptr<LocalServerCardGame>;
        QList<Meld> melds;
        for (const std::vector<int> &places : {std::vector<int>{0, 1, 2}, std::vector<int>{3, 4, 5}}) {
            melds.append(std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N")));
            melds.last()->setCards(cards.list(places));
        }
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buracoFechado());
        runs.keepInOrder(melds);
        if (change == "laid") {
            melds[0]->cards().append(cards.first[6].get());
        } else if (change == "replaced") {
            CardList equal;
            for (ICard *c : melds[1]->cards())
                equal.append(c);
            melds[1]->setCards(equal);
        } else if (change == "new meld") {
            melds.append(std::make_shared<LocalServerCardGame>(QStringLiteral("2"), QStringLiteral("N")));
            melds.last()->setCards(cards.list({3, 4, 5}, 3));
        } else if (change == "swapped") {
            melds.swapItemsAt(0, 1);
        } else if (change == "forgotten") {
            runs.forgetOrder();
        }
        QCOMPARE(runs.inOrder(melds), inOrder);
    }

    void longListsAreNotKept()
    {
        QStringList codes;
        for (const QString &suit : {"P", "C"})
            for (const QString &value : {"3", "4", "5", "6", "7", "8", "9", "10", "J"})
                codes.append(value + suit);
        const Cards cards(codes);
        std::vector<int> all(size_t(codes.size()));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        const CardList list = cards.list(all);
        int robot = 0;
        RobotAskedRuns &runs = RobotAskedRuns::of(&robot, MeldRules::buraco());
        runs.keep(1, list, CardList());
        CardList out;
        QVERIFY(!runs.recall(1, list, out));
    }
};

QTEST_GUILESS_MAIN(tst_RobotAskedRuns)
#include "tst_RobotAskedRuns.moc"
