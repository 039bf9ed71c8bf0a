/*
 * Checks the rule helpers of four games, chosen by the letters B, F, S and T, against hands
 * written as card codes. A Hand turns the text into cards, a helper gets its card list, and
 * codesOf turns lists back into text. Several helpers put the list they are given into table
 * order, so many checks look at the list after the call as well as at the answer. The table-driven
 * tests take their hands from a matching _data method. The last test also sets Global::gameType,
 * which is shared state, and clears it when its checks are done.
 */
#include "RulesFixture.h"

#include "core/Global.h"
#include "rules/BuracoFechadoRule.h"
#include "rules/BuracoRule.h"
#include "rules/BuracoSTBLRule.h"
#include "rules/TrancaRule.h"

#include <QtTest>

// Canasta kinds, run tests, distances, filters, subset searches and sorts.
class tst_RuleHelpers : public QObject
{
    Q_OBJECT

private slots:
    // The order column is compared with two lists, one given to isCanasta and one to
    // isCleanCanasta, so both must leave the cards in the same order.
    void canastaKinds_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("canasta");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("order"); // after isCleanCanasta

        QTest::newRow("B ace, own 2") << "B" << "AC 2C 3C 4C 5C 6C 7C" << true << true << "AC 2C 3C 4C 5C 6C 7C";
        // A 2 of the run's own suit moves to its natural place below the 3, so 2 to 8 are seven
        // naturals and the canasta is clean. A 2 of another suit in that place, as in the next
        // row, is wild and makes it dirty.
        QTest::newRow("B own 2 below") << "B" << "3C 4C 5C 6C 7C 8C 2C" << true << true << "2C 3C 4C 5C 6C 7C 8C";
        QTest::newRow("B foreign 2") << "B" << "AC 2P 3C 4C 5C 6C 7C" << true << false << "AC 2P 3C 4C 5C 6C 7C";
        // Here the 2C stands for the missing 5. Its own suit does not help once it fills a gap, so
        // the canasta is dirty.
        QTest::newRow("B own 2 in a gap") << "B" << "3C 4C 2C 6C 7C 8C 9C" << true << false << "3C 4C 2C 6C 7C 8C 9C";
        // Six naturals, 9 to the high ace, leave no gap, so the 2C goes to the low end as the 8
        // and the ace stays last.
        QTest::newRow("B own 2 for the 8") << "B" << "9C 10C JC QC KC 2C AC" << true << false
                                           << "2C 9C 10C JC QC KC AC";
        // Both 2s count as wild at first, but the 2C can take its natural place. That leaves the
        // 2P as the one real wild card, put in front.
        QTest::newRow("B two wild by isJoker") << "B" << "3C 4C 5C 6C 7C 8C 2C 2P" << true << false
                                               << "2P 2C 3C 4C 5C 6C 7C 8C";
        // Six cards are too few for a canasta, and the descending input comes back as it was: a
        // list this short is not put in table order.
        QTest::newRow("B six cards") << "B" << "8C 7C 6C 5C 4C 3C" << false << false << "8C 7C 6C 5C 4C 3C";
        QTest::newRow("F seven 2s") << "F" << "2C 2P 2E 2O 2C 2P 2E" << true << true << "2C 2P 2E 2O 2C 2P 2E";
        QTest::newRow("F eight 2s") << "F" << "2C 2P 2E 2O 2C 2P 2E 2O" << true << true
                                    << "2C 2P 2E 2O 2C 2P 2E 2O";
        // Without a wild card the suits run P, C, E, O, so the two 5P come first although a 5C led
        // the input.
        QTest::newRow("F same rank") << "F" << "5C 5P 5O 5E 5C 5P 5O" << true << true << "5P 5P 5C 5C 5E 5O 5O";
        QTest::newRow("F same rank, wild") << "F" << "5C 5P 5O 5E 5C 5P 2O" << true << false
                                           << "2O 5P 5P 5C 5C 5E 5O";
        // A same-rank canasta with one 2 would read clean if the natural after the 2 had
        // the 2's suit: naturals of one number lie in suit order P, C, E, O starting
        // after the 2's suit, so a natural of another suit follows it.
        QTest::newRow("F 3s with a 3P") << "F" << "3C 3P 3O 3E 3C 3P 2C" << true << false
                                        << "2C 3E 3O 3P 3P 3C 3C";
        // Worked order for a wild 2C: the suits start after C, giving E, O, P, C. With no 3P
        // present the threes read 3E 3E 3O 3O 3C 3C, and a 3C still does not follow the 2C.
        QTest::newRow("F 3s and 2C, no 3P") << "F" << "3E 3O 3C 3E 3C 3O 2C" << true << false
                                            << "2C 3E 3E 3O 3O 3C 3C";
        QTest::newRow("F 3s and 2P") << "F" << "3P 3O 3C 3P 3C 3E 2P" << true << false
                                     << "2P 3C 3C 3E 3O 3P 3P";
        QTest::newRow("F 3s and 2O") << "F" << "3O 3O 3C 3P 3C 3E 2O" << true << false
                                     << "2O 3P 3C 3C 3E 3O 3O";
        QTest::newRow("F ace, own 2") << "F" << "AC 2C 3C 4C 5C 6C 7C" << true << true << "AC 2C 3C 4C 5C 6C 7C";
        // The joker stands for the 2 below the 3. It makes seven cards but stays wild, so the
        // result is dirty.
        QTest::newRow("F joker low") << "F" << "JK 3C 4C 5C 6C 7C 8C" << true << false << "JK 3C 4C 5C 6C 7C 8C";
        QTest::newRow("F joker for the 2") << "F" << "AC JK 3C 4C 5C 6C 7C" << true << false
                                           << "AC JK 3C 4C 5C 6C 7C";
        QTest::newRow("S joker") << "S" << "AC JK 3C 4C 5C 6C 7C" << true << false << "AC JK 3C 4C 5C 6C 7C";
        QTest::newRow("T natural") << "T" << "10C 4C 5C 6C 7C 8C 9C" << true << true << "4C 5C 6C 7C 8C 9C 10C";
        QTest::newRow("T one wild") << "T" << "4C 5C 6C 7C 8C 9C 2P" << true << false << "2P 4C 5C 6C 7C 8C 9C";
        // Unlike the B row with its own 2 below the 3, a 2 of the run's suit stays wild in T, and
        // the canasta is dirty.
        QTest::newRow("T own 2") << "T" << "4C 5C 6C 7C 8C 9C 2C" << true << false << "2C 4C 5C 6C 7C 8C 9C";
        QTest::newRow("T seven 2s") << "T" << "2C 2P 2E 2O 2C 2P 2E" << true << true << "2C 2P 2E 2O 2C 2P 2E";
        // Seven jokers form a canasta but not a clean one, while the seven 2s in the row above are
        // clean.
        QTest::newRow("T seven jokers") << "T" << "JK JK JK JK JK JK JK" << true << false << "JK JK JK JK JK JK JK";
    }

    void canastaKinds()
    {
        QFETCH(QString, game);
        QFETCH(QString, cards);
        QFETCH(bool, canasta);
        QFETCH(bool, clean);
        QFETCH(QString, order);
        const RuleClass &rules = RuleClass::forGameType(game);
        // Two separate hands from the same text, so that the reordering done by one call cannot
        // help or hide what the other does.
        Hand a(cards), b(cards);
        QCOMPARE(rules.isCanasta(a.cards), canasta);
        QCOMPARE(rules.isCleanCanasta(b.cards), clean);
        QCOMPARE(codesOf(a.cards), order);
        QCOMPARE(codesOf(b.cards), order);
    }

    // In these rows a canasta can be cleared when it is a run of at least seven cards whose wild
    // card is a 2 of the run's own suit standing in for another number. A joker, a foreign 2, a
    // clean run, a group or a shorter run gives false.
    void sequenceAndClearing_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("sequence");
        QTest::addColumn<bool>("clearable");

        QTest::newRow("F run") << "F" << "3C 4C 5C" << true << false;
        // Two wild cards beside one natural make a run, not a group: the 2C is the natural 2 below
        // the 3C, and the 2O is the wild card.
        QTest::newRow("F one natural, two wilds") << "F" << "3C 2C 2O" << true << false;
        QTest::newRow("F ace, two 2s") << "F" << "AC 2C 2P" << true << false;
        QTest::newRow("F same rank, wild") << "F" << "5C 5P 2O" << false << false;
        QTest::newRow("F same rank") << "F" << "5C 5P 5O" << false << false;
        QTest::newRow("F all 2s") << "F" << "2C 2P 2O" << false << false;
        QTest::newRow("F no meld") << "F" << "5C 7P 9O" << false << false;
        QTest::newRow("F own 2 for the 8") << "F" << "9C 10C JC QC KC 2C AC" << true << true;
        QTest::newRow("F own 2 in a gap") << "F" << "3C 4C 2C 6C 7C 8C 9C" << true << true;
        QTest::newRow("F foreign 2 in a gap") << "F" << "3C 4C 2P 6C 7C 8C 9C" << true << false;
        QTest::newRow("F joker in a gap") << "F" << "3C 4C JK 6C 7C 8C 9C" << true << false;
        // The 2C already sits in its natural place, so the wild card is the 2O. It is of another
        // suit, and the canasta stays dirty.
        QTest::newRow("F two wild by isJoker") << "F" << "2O 2C 3C 4C 5C 6C 7C" << true << false;
        QTest::newRow("F clean") << "F" << runOf("C", 3, 9) << true << false;
        QTest::newRow("F same-rank canasta") << "F" << "5C 5P 5O 5E 5C 5P 2O" << false << false;
        QTest::newRow("F seven 2s") << "F" << "2C 2P 2E 2O 2C 2P 2E" << false << false;
        // The 2C fills the gap at 5 as in the seven-card row, but six cards are no canasta, so
        // there is nothing to clear.
        QTest::newRow("F six cards") << "F" << "3C 4C 2C 6C 7C 8C" << true << false;
        QTest::newRow("S refused same rank") << "S" << "5C 5E 5O" << false << false;
        QTest::newRow("S own 2 in a gap") << "S" << "3C 4C 2C 6C 7C 8C 9C" << true << true;
        QTest::newRow("S foreign 2") << "S" << "3C 4C 2P 6C 7C 8C 9C" << true << false;
        QTest::newRow("S joker") << "S" << "AC JK 3C 4C 5C 6C 7C" << true << false;
        // The 2C is natural and the 2P stands for the 3, so this is a valid run whose wild card is
        // foreign.
        QTest::newRow("S two wilds") << "S" << "2C 2P 4C 5C 6C 7C 8C" << true << false;
        QTest::newRow("S clean") << "S" << runOf("C", 3, 9) << true << false;
        QTest::newRow("S six cards") << "S" << "3C 4C 2C 6C 7C 8C" << true << false;
        // A lone red 3 is a valid meld in T, yet it is not a run.
        QTest::newRow("T lone red 3") << "T" << "3C" << false << false;
        QTest::newRow("T all 2s") << "T" << "2C 2P 2E" << false << false;
        QTest::newRow("T same rank") << "T" << "5C 5P 2O" << false << false;
        QTest::newRow("T run") << "T" << "5C 7C 2P" << true << false;
        QTest::newRow("T own 2 in a gap") << "T" << "4C 5C 2C 7C 8C 9C 10C" << true << true;
        QTest::newRow("T foreign 2 in a gap") << "T" << "4C 5C 2P 7C 8C 9C 10C" << true << false;
        QTest::newRow("T clean") << "T" << runOf("C", 4, 10) << true << false;
        QTest::newRow("T same-rank canasta") << "T" << "5C 5P 5O 5E 5C 5P 2O" << false << false;
        QTest::newRow("T seven 2s") << "T" << "2C 2P 2E 2O 2C 2P 2E" << false << false;
        QTest::newRow("T six cards") << "T" << "4C 5C 2C 7C 8C 9C" << true << false;
    }

    void sequenceAndClearing()
    {
        QFETCH(QString, game);
        QFETCH(QString, cards);
        QFETCH(bool, sequence);
        QFETCH(bool, clearable);
        Hand a(cards), b(cards);
        // The helpers are called on the rule classes directly, so the letter picks the class here.
        // The last branch takes the T rows; a new B row would land there too and needs its own
        // branch.
        if (game == u"F") {
            QCOMPARE(BuracoFechadoRule::isSequenceGame(a.cards), sequence);
            QCOMPARE(BuracoFechadoRule::canastaCanBeCleared(b.cards), clearable);
        } else if (game == u"S") {
            QCOMPARE(BuracoSTBLRule::isSequenceGame(a.cards), sequence);
            QCOMPARE(BuracoSTBLRule::canastaCanBeCleared(b.cards), clearable);
        } else {
            QCOMPARE(TrancaRule::isSequenceGame(a.cards), sequence);
            QCOMPARE(TrancaRule::canastaCanBeCleared(b.cards), clearable);
        }
    }

    // A distance of zero or more counts the numbers missing between the two melds: 5 to 7 lacks
    // the 6 and gives 1. Negative values are codes: -1 for an overlap, -2 for one meld inside the
    // other, -3 when aces are in the way and -4 when either list is no valid meld.
    void relativeDistance_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("meld1");
        QTest::addColumn<QString>("meld2");
        QTest::addColumn<int>("distance");
        QTest::newRow("one missing") << "B" << "3C 4C 5C" << "7C 8C 9C" << 1;
        QTest::newRow("adjacent") << "B" << "3C 4C 5C" << "6C 7C 8C" << 0;
        QTest::newRow("overlap") << "B" << runOf("C", 3, 7) << runOf("C", 5, 9) << -1;
        QTest::newRow("inside") << "B" << runOf("C", 3, 9) << "5C 6C 7C" << -2;
        // The lower meld may be either argument. The ace is low here, so the gap runs from 3 to
        // the jack: 11 - 3 - 1 = 7.
        QTest::newRow("high and low ace") << "B" << "JC QC KC" << "AC 2C 3C" << 7;
        QTest::newRow("high ace first") << "B" << "QC KC AC" << "3C 4C 5C" << 6;
        // A run with an ace at both ends gives -3 against a run of another suit, and the next row
        // shows the same with the arguments swapped.
        QTest::newRow("ace to ace") << "B" << "AC 2C " + runOf("C", 3, 13) + " AC" << "3P 4P 5P" << -3;
        QTest::newRow("second ace to ace") << "B" << "3P 4P 5P" << "AC 2C " + runOf("C", 3, 13) + " AC" << -3;
        QTest::newRow("first no meld") << "B" << "3C 5C 7C" << "3C 4C 5C" << -4;
        QTest::newRow("second no meld") << "B" << "3C 4C 5C" << "9C 5C 7C" << -4;
        // A wild card counts as the number it stands for. The second list becomes AC 2C 3C 2P with
        // the 2P as a 4, so the distance to the 6 is 6 - 4 - 1 = 1.
        QTest::newRow("wild at the high end") << "B" << "6C 7C 8C" << "AC 2C 2P 3C" << 1;
        QTest::newRow("S wild at the high end") << "S" << runOf("C", 5, 13) + " AC" << "AC 2C 2P" << 1;
        QTest::newRow("F wild at the low end") << "F" << "2P 5C 6C" << "8C 9C 10C" << 1;
        QTest::newRow("T one missing") << "T" << "4C 2P 6C" << "8C 9C 10C" << 1;
        // The ace ranks above the king in T, so the lower end of this run is the queen: 12 - 6 - 1
        // = 5.
        QTest::newRow("T high ace") << "T" << "AC KC QC" << "4C 5C 6C" << 5;
        QTest::newRow("T inside") << "T" << runOf("C", 4, 14) << "JC QC KC" << -2;
        QTest::newRow("T no low ace") << "T" << "AC 4C 5C" << "7C 8C 9C" << -4;
        QTest::newRow("T aces") << "T" << "QC KC AC" << "AC AP AE" << -3;
    }

    void relativeDistance()
    {
        QFETCH(QString, game);
        QFETCH(QString, meld1);
        QFETCH(QString, meld2);
        QFETCH(int, distance);
        Hand a(meld1), b(meld2);
        // Kept for comparison, because getRelativeDistance may put the lists it validates into
        // table order.
        const CardList second = b.cards;
        int d = 0;
        if (game == u"S")
            d = BuracoSTBLRule::getRelativeDistance(a.cards, b.cards);
        else if (game == u"F")
            d = BuracoFechadoRule::getRelativeDistance(a.cards, b.cards);
        else if (game == u"T")
            d = TrancaRule::getRelativeDistance(a.cards, b.cards);
        else
            d = BuracoRule::getRelativeDistance(a.cards, b.cards);
        QCOMPARE(d, distance);
        // currentDataTag returns a plain char pointer. Wrapping the other side in a QByteArray
        // compares the text; two bare pointers would compare addresses.
        if (QTest::currentDataTag() == QByteArray("first no meld"))
            QCOMPARE(b.cards, second); // not validated after the first failed
    }

    void filters()
    {
        // The wild cards come back sorted, not in hand order, and the joker's place depends on how
        // the Hand was built: after the 2s here, before them with the display flag set below.
        Hand offline(QStringLiteral("2C JK 5C 2P"));
        QCOMPARE(codesOf(BuracoRule::jokersFromCardList(offline.cards)), QStringLiteral("2C 2P JK"));
        Hand display(QStringLiteral("2C JK 5C 2P"), true);
        QCOMPARE(codesOf(BuracoRule::jokersFromCardList(display.cards)), QStringLiteral("JK 2C 2P"));
        QVERIFY(BuracoRule::hasJokers(offline.cards));
        QVERIFY(!BuracoRule::hasJokers(Hand(QStringLiteral("5C 6C")).cards));
        QVERIFY(TrancaRule::hasJokers(Hand(QStringLiteral("5C 2O")).cards));
        QVERIFY(!TrancaRule::hasJokers(Hand(QStringLiteral("5C 3O")).cards));

        Hand hand(QStringLiteral("2C 5C 2C 5C 2C 7P JK JK JK KC"));
        QCOMPARE(codesOf(BuracoRule::cardsByNipe(hand.cards, QStringLiteral("C"))),
                 QStringLiteral("2C 5C 2C 5C 2C KC"));
        // cardsByNipe keeps every copy, while cardsByNipe2 thins them out: the three 2C shrink to
        // two and the pair of 5C to one. The cards kept stay in hand order.
        QCOMPARE(codesOf(BuracoRule::cardsByNipe2(hand.cards, QStringLiteral("C"))), QStringLiteral("2C 5C 2C KC"));
        // Jokers are asked for with the suit text K, and two of the three are kept.
        QCOMPARE(codesOf(BuracoRule::cardsByNipe2(hand.cards, QStringLiteral("K"))), QStringLiteral("JK JK"));
        // cardsByNipe3 goes further and keeps one of each code, 2s included.
        QCOMPARE(codesOf(BuracoFechadoRule::cardsByNipe3(hand.cards, QStringLiteral("C"))), QStringLiteral("2C 5C KC"));
        Hand tranca(QStringLiteral("2C 2C 5C 5C 7P"));
        // TrancaRule's cardsByNipe2 keeps a single 2C, where BuracoRule's method of the same name
        // keeps two.
        QCOMPARE(codesOf(TrancaRule::cardsByNipe2(tranca.cards, QStringLiteral("C"))), QStringLiteral("2C 5C"));
        QCOMPARE(hand.cards.size(), 10); // inputs unchanged
    }

    void combinations()
    {
        Hand four(QStringLiteral("AC 2C 3C 4C"));
        // Four cards give 2^4 - 1 = 15 subsets; the empty one is left out. Each subset comes
        // before the longer ones that begin with it, and the searches rely on this order to settle
        // ties.
        QCOMPARE(codesOf(BuracoRule::generateAllCombinations(four.cards)),
                 QStringLiteral("AC | AC 2C | AC 2C 3C | AC 2C 3C 4C | AC 2C 4C | AC 3C | AC 3C 4C | AC 4C | 2C | "
                                "2C 3C | 2C 3C 4C | 2C 4C | 3C | 3C 4C | 4C"));
        QVERIFY(TrancaRule::generateAllCombinations({}).isEmpty());
        // The same object twice counts as two places.
        CardList twice{four.cards[0], four.cards[0]};
        QCOMPARE(codesOf(BuracoRule::generateAllCombinations(twice)), QStringLiteral("AC | AC AC | AC"));
        // More cards than any caller passes: no subsets instead of 2^n lists.
        Hand many(runOf("C", 2, 14) + " " + runOf("P", 2, 14));
        // 26 cards would mean about 67 million subsets, so the answer is an empty list.
        QVERIFY(BuracoRule::generateAllCombinations(many.cards).isEmpty());
    }

    void searches()
    {
        Hand t1(QStringLiteral("5C 6C 7C 9C"));
        QCOMPARE(codesOf(TrancaRule::createBestGame(t1.cards)), QStringLiteral("5C 6C 7C"));
        Hand t2(QStringLiteral("8C 6C 7C 5C"));
        QCOMPARE(codesOf(TrancaRule::createBestGame(t2.cards)), QStringLiteral("5C 6C 7C 8C"));
        QVERIFY(TrancaRule::createBestGame({}).isEmpty());
        QVERIFY(BuracoRule::createBestGame(Hand(QStringLiteral("5C 9P KE")).cards).isEmpty());

        // Equal totals: the first subset met wins, and ties keep subset order.
        Hand tie(QStringLiteral("3P 4P 5P 3C 4C 5C"));
        QCOMPARE(codesOf(BuracoRule::createBestGame(tie.cards)), QStringLiteral("3P 4P 5P"));
        QCOMPARE(codesOf(BuracoRule::getBestPossibilities(tie.cards)), QStringLiteral("3P 4P 5P | 3C 4C 5C"));

        // Extensions: the cards to add, in the extended meld's table order.
        Hand meld(QStringLiteral("6C 5C 7C")), cands(QStringLiteral("9C 4C 8C KP"));
        // createBestGame2 returns just the cards to add, without the meld's own. The KP fits
        // nowhere and is left out.
        QCOMPARE(codesOf(BuracoRule::createBestGame2(meld.cards, cands.cards)), QStringLiteral("4C 8C 9C"));
        // This search returns whole extended melds, highest total first. The 4C comes before the
        // 8C among the candidates, so 5C to 8C can stand ahead of 4C to 7C just because its total
        // is higher. The 9C alone is missing, since it would leave a gap at 8.
        QCOMPARE(codesOf(BuracoRule::getBestPossibilities2(meld.cards, cands.cards)),
                 QStringLiteral("4C 5C 6C 7C 8C 9C | 5C 6C 7C 8C 9C | 4C 5C 6C 7C 8C | 5C 6C 7C 8C | 4C 5C 6C 7C"));
        // The unextended meld does not count as a possibility, so no candidates means no answer.
        QVERIFY(BuracoRule::getBestPossibilities2(meld.cards, {}).isEmpty());
        // A wild card that turns a clean canasta dirty lowers its total: no extension.
        Hand clean(runOf("C", 3, 9)), wild(QStringLiteral("2P"));
        QVERIFY(BuracoRule::createBestGame2(clean.cards, wild.cards).isEmpty());

        // F and T find same-rank and all-wild melds too.
        Hand sameRank(QStringLiteral("5C 5P 9E 5O"));
        // The 9E is dropped, and the group comes back in suit order P, C, E, O.
        QCOMPARE(codesOf(BuracoFechadoRule::createBestGame(sameRank.cards)), QStringLiteral("5P 5C 5O"));
        QVERIFY(BuracoRule::createBestGame(sameRank.cards).isEmpty());
        Hand redThree(QStringLiteral("3C 9P"));
        // In T one red 3 is a meld by itself, so this search can succeed without three cards.
        QCOMPARE(codesOf(TrancaRule::createBestGame(redThree.cards)), QStringLiteral("3C"));
    }

    void eligibleCard()
    {
        Hand run(QStringLiteral("6C 5C 7C")), canasta(runOf("C", 4, 10));
        Hand cards(QStringLiteral("8C 8P 2P JC"));
        // The first meld is stored out of order on purpose: the check must still find that 8C
        // extends it, without sorting the stored list.
        const QList<CardList> games{run.cards, canasta.cards};
        for (const RuleClass *rules : {&RuleClass::forGameType("B"), &RuleClass::forGameType("T")}) {
            QVERIFY(rules->verifyEligibleCardCardsInAllGames(games, cards.cards[0]));  // 8C on 5-7
            QVERIFY(!rules->verifyEligibleCardCardsInAllGames(games, cards.cards[1])); // 8P nowhere
            QVERIFY(rules->verifyEligibleCardCardsInAllGames(games, cards.cards[3]));  // JC on 4-10
        }
        // 2P fits the short run, never the clean canasta.
        QVERIFY(BuracoRule::verifyEligibleCardCardsInAllGames(games, cards.cards[2]));
        // With the short run gone, the 2P has just the clean canasta left. It would fit there by
        // number but turn it dirty, so it is not eligible.
        QVERIFY(!BuracoRule::verifyEligibleCardCardsInAllGames({canasta.cards}, cards.cards[2]));
        QVERIFY(!TrancaRule::verifyEligibleCardCardsInAllGames({canasta.cards}, cards.cards[2]));
        QCOMPARE(codesOf(run.cards), QStringLiteral("6C 5C 7C")); // the table's lists are not rewritten
    }

    void anyCanasta()
    {
        Hand six(runOf("C", 4, 9)), short3(QStringLiteral("5P 6P 7P")), extra(QStringLiteral("KE 10C"));
        QVERIFY(!TrancaRule::hasAnyCanasta({six.cards, short3.cards}));
        // The KE cannot complete the six cards. In the next check the 10C can, giving 4 to 10,
        // although the KE is still among the extra cards.
        QVERIFY(!TrancaRule::hasAnyCanasta({six.cards, short3.cards}, {extra.cards[0]}));
        QVERIFY(TrancaRule::hasAnyCanasta({six.cards, short3.cards}, extra.cards));
        Hand seven(QStringLiteral("10C 4C 5C 6C 7C 8C 9C"));
        QVERIFY(TrancaRule::hasAnyCanasta({short3.cards, seven.cards}));
        // The canasta was recognised from unsorted cards, and the caller's list keeps its order.
        QCOMPARE(codesOf(seven.cards), QStringLiteral("10C 4C 5C 6C 7C 8C 9C"));
    }

    void sorts()
    {
        Hand a(QStringLiteral("5C 6C 7C")), b(runOf("P", 3, 9)), c(QStringLiteral("5E 6E 7E 8E 9E"));
        Hand d(QStringLiteral("5O 6O 7O"));
        auto games = QList<std::shared_ptr<LocalServerCardGame>>{};
        for (Hand *h : {&a, &b, &c}) {
            games.append(std::make_shared<LocalServerCardGame>(QString::number(games.size()), QStringLiteral("N")));
            // This copies a list of card pointers, not the cards, so each game refers to the same
            // card objects as its Hand.
            games.last()->cards() = h->cards;
        }
        // The sizes go in as 3, 7, 5 and must come out largest first.
        BuracoFechadoRule::sortBySize(games);
        QCOMPARE(games[0]->cards().size(), 7);
        QCOMPARE(games[1]->cards().size(), 5);
        QCOMPARE(games[2]->cards().size(), 3);

        // Unsorted cards of a canasta come back in table order; ties keep their order.
        Hand shuffled(QStringLiteral("9C 3C 8C 4C 7C 5C 6C"));
        QList<LocalServerCardGame> melds{LocalServerCardGame("x", "N"), LocalServerCardGame("y", "S"),
                                         LocalServerCardGame("z", "N")};
        melds[0].cards() = a.cards;
        melds[1].cards() = shuffled.cards;
        melds[2].cards() = d.cards;
        BuracoSTBLRule::sortByScore(melds);
        // The canasta y scores highest. The two three-card runs x and z tie, so they must keep
        // their order; an unstable sort could swap them.
        QCOMPARE(melds[0].id() + melds[1].id() + melds[2].id(), QStringLiteral("yxz"));
        QCOMPARE(codesOf(melds[0].cards()), runOf("C", 3, 9));

        QList<CardList> lists{d.cards, c.cards, a.cards};
        TrancaRule::sortByScore2(lists);
        // The run of five leads, and the two runs of three tie, so the O run stays ahead of the C
        // run as in the input.
        QCOMPARE(codesOf(lists), QStringLiteral("5E 6E 7E 8E 9E | 5O 6O 7O | 5C 6C 7C"));
        // A positive result for a 5 against a 7 puts the higher card first, so this comparator
        // sorts downwards.
        QVERIFY(BuracoRule::cardComparator(a.cards[0], a.cards[2]) > 0);
        // After the sort, melds[0] has seven cards and melds[1] three. The result is the second
        // size minus the first, 3 - 7 = -4, and being negative it puts the larger meld first.
        QCOMPARE(BuracoFechadoRule::cardGameSizeComparator(melds[0], melds[1]), -4);
    }

    // A null game type and the unknown letter X both fall back to the B rules.
    void ruleOfTheOpenTable_data()
    {
        QTest::addColumn<QString>("gameType");
        QTest::addColumn<QString>("rules");
        QTest::newRow("none") << QString() << "B";
        QTest::newRow("B") << "B" << "B";
        QTest::newRow("X") << "X" << "B";
        QTest::newRow("F") << "F" << "F";
        QTest::newRow("S") << "S" << "S";
        QTest::newRow("T") << "T" << "T";
    }

    void ruleOfTheOpenTable()
    {
        QFETCH(QString, gameType);
        QFETCH(QString, rules);
        Global::gameType = gameType;
        const RuleClass &r = Global::getRuleClass();
        QCOMPARE(r.gameType, rules);
        // Comparing addresses shows that both lookups hand out the same rule object, not an equal
        // copy.
        QCOMPARE(&RuleClass::forGameType(gameType), &r);
        // The result of parse is dereferenced at once, so it gets the expected letter from the
        // rules column, not gameType, which may be null or unknown.
        QCOMPARE(&RuleClass::forGameType(*GameTypes::parse(rules)), &r);
        QCOMPARE(r.VERIFY_GAME_RESPONSE_VALID, QStringLiteral("validGame"));
        Hand sameRank(QStringLiteral("5C 5P 2O"));
        // Two 5s and a foreign 2 form a group, which F and T accept and B and S refuse.
        QCOMPARE(r.verifyGame(sameRank.cards) == r.VERIFY_GAME_RESPONSE_VALID, rules == u"F" || rules == u"T");
        // Three codes of two characters make six, and two separators bring the text to eight.
        QCOMPARE(r.cardsToString(sameRank.cards).size(), 8);
        Global::gameType.clear();
    }
};

// This main sets up a QCoreApplication, so the tests need no display. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_RuleHelpers)
#include "tst_RuleHelpers.moc"
