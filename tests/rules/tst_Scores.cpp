/*
 * Checks the scoring helpers of three Buraco variants and of Tranca against worked totals. QtTest
 * runs each _data slot before the slot of the same name, which then repeats once per row and
 * fetches the columns by name. Card codes become a Hand, whose card list goes to the score
 * functions directly and, for whole melds, also through RuleClass, so both routes must agree.
 * Totals take a mutable list because scoring can reorder the cards, which makes the order of the
 * checks matter.
 */
#include "RulesFixture.h"

#include "rules/BuracoFechadoScoreUtils.h"
#include "rules/BuracoSTBLScoreUtils.h"
#include "rules/BuracoScoreUtils.h"
#include "rules/TrancaRule.h"
#include "rules/TrancaScoreUtils.h"

#include <QtTest>

// The four score tables: card points, meld points with the canasta bonuses, the red-3
// meld and the fixed values of a hand.
class tst_Scores : public QObject
{
    Q_OBJECT

private:
    using Total = int (*)(CardList &);
    // Picks the total function for a game letter. F, S and T are matched explicitly and whatever
    // else arrives, including the B used in the tables, gets BuracoScoreUtils, so a mistyped
    // letter is scored as B instead of failing.
    static Total totalOf(const QString &game)
    {
        if (game == u"F")
            return &BuracoFechadoScoreUtils::calculateTotal;
        if (game == u"S")
            return &BuracoSTBLScoreUtils::calculateTotal;
        if (game == u"T")
            return &TrancaScoreUtils::calculateTotal;
        return &BuracoScoreUtils::calculateTotal;
    }

private slots:
    void cardPoints_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("display");
        // One expected value serves all three Buraco variants, so a variant that priced a card
        // differently would need its own column.
        QTest::addColumn<int>("buraco");
        QTest::addColumn<int>("tranca");
        QTest::newRow("offline JK") << "JK" << false << 50 << 10;
        QTest::newRow("display JK") << "JK" << true << 50 << 10;
        // A 2 is worth 10 in every suit, unlike the other low cards, which count 5 in Buraco.
        for (const char *two : {"2C", "2P", "2E", "2O"})
            QTest::newRow(two) << two << false << 10 << 10;
        QTest::newRow("AP") << "AP" << false << 15 << 10;
        QTest::newRow("3C") << "3C" << false << 5 << 10;
        // 7 and 8 sit on either side of the step from 5 to 10 points.
        QTest::newRow("7E") << "7E" << false << 5 << 10;
        QTest::newRow("8E") << "8E" << false << 10 << 10;
        QTest::newRow("10O") << "10O" << true << 10 << 10;
        QTest::newRow("KC") << "KC" << false << 10 << 10;
    }

    void cardPoints()
    {
        QFETCH(QString, code);
        QFETCH(bool, display);
        QFETCH(int, buraco);
        QFETCH(int, tranca);
        Hand hand(code, display);
        // Only the first card is priced, so each code in the table has to name exactly one card.
        const ICard *c = hand.cards.first();
        QCOMPARE(BuracoScoreUtils::getValue(c), buraco);
        QCOMPARE(BuracoFechadoScoreUtils::getValue(c), buraco);
        QCOMPARE(BuracoSTBLScoreUtils::getValue(c), buraco);
        QCOMPARE(TrancaScoreUtils::getValue(c), tranca);
    }

    void meldPoints_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("points"); // calculate()
        QTest::addColumn<int>("total");  // calculateTotal()

        // Both bounds of runOf are included, so 3 to 9 gives seven cards, and 14 is the ace above
        // the king.
        const QString clean7 = runOf("C", 3, 9);                  // 5 x 5 + 2 x 10
        const QString clean13 = "AC 2C " + runOf("C", 3, 13);      // A to K, 2C in its place
        const QString clean14 = "AC 2C " + runOf("C", 3, 13) + " AC";
        const QString clean12 = runOf("C", 3, 14);                 // 3 to A
        const QString dirty7 = "3C 4C 2P " + runOf("C", 6, 9);     // 2P for the 5
        for (const char *g : {"B", "F", "S"}) {
            // The game letter goes into the row name to keep the rows of the three passes apart in
            // the test output.
            const QByteArray k = QByteArray(g) + " ";
            QTest::newRow(k + "clean 7") << g << clean7 << 45 << 245;
            // Twelve cards without the low ace and 2 still earn only the 200 bonus: 25 + 60 + 15 =
            // 100, then 300.
            QTest::newRow(k + "clean 12") << g << clean12 << 100 << 300;
            // The ace and the natural 2 add 15 + 10 to the 85 of 3 to K, giving 110, and the bonus
            // is 500.
            QTest::newRow(k + "half-real 13") << g << clean13 << 110 << 610;
            // A second ace at the top adds 15 more and lifts the bonus to 1000.
            QTest::newRow(k + "real 14") << g << clean14 << 125 << 1125;
            QTest::newRow(k + "dirty 7") << g << dirty7 << 50 << 150;
            QTest::newRow(k + "valid 6, no bonus") << g << runOf("C", 3, 8) << 35 << 35;
            // The 9 is absent and no wild card fills the gap, so seven cards alone earn no bonus.
            QTest::newRow(k + "7 that are no meld") << g << "3C 4C 5C 6C 7C 8C 10C" << 45 << 45;
            // 50 for the joker, 4 x 5 and 2 x 10 make 90, and the wild card limits the bonus to
            // 100.
            QTest::newRow(k + "joker canasta") << g << "JK " + runOf("C", 4, 9) << 90 << 190;
            QTest::newRow(k + "empty") << g << "" << 0 << 0;
        }
        QTest::newRow("F seven 2s, clean") << "F" << "2C 2P 2E 2O 2C 2P 2E" << 70 << 270;
        // Same cards as the row above, but B doesn't accept them as a meld, so the total stays at
        // the card points.
        QTest::newRow("B seven 2s, no meld") << "B" << "2C 2P 2E 2O 2C 2P 2E" << 70 << 70;
        QTest::newRow("F same-rank clean") << "F" << "5C 5P 5O 5E 5C 5P 5O" << 35 << 235;
        QTest::newRow("F same-rank dirty") << "F" << "5C 5P 5O 5E 5C 5P 2O" << 40 << 140;

        QTest::newRow("T clean 7") << "T" << runOf("C", 4, 10) << 70 << 270;
        QTest::newRow("T dirty 7") << "T" << "4C 5C 6C 2P 8C 9C 10C" << 70 << 170;
        QTest::newRow("T seven 2s") << "T" << "2C 2P 2E 2O 2C 2P 2E" << 70 << 270;
        QTest::newRow("T seven jokers") << "T" << "JK JK JK JK JK JK JK" << 70 << 170;
        // Eleven cards at 10 each; the length brings no bonus beyond the clean 200.
        QTest::newRow("T longest run") << "T" << runOf("C", 4, 14) << 110 << 310;
        QTest::newRow("T lone red 3") << "T" << "3C" << 10 << 10;
        QTest::newRow("T empty") << "T" << "" << 0 << 0;
    }

    void meldPoints()
    {
        QFETCH(QString, game);
        QFETCH(QString, cards);
        QFETCH(int, points);
        QFETCH(int, total);
        Hand hand(cards);
        int (*calculate)(const CardList &) = game == u"T" ? &TrancaScoreUtils::calculate
                                           : game == u"F" ? &BuracoFechadoScoreUtils::calculate
                                           : game == u"S" ? &BuracoSTBLScoreUtils::calculate
                                                          : &BuracoScoreUtils::calculate;
        // Card points come first, while the cards are still as the row wrote them. The total calls
        // below share this list, so the last one receives whatever order the previous one left and
        // must still reach the same sum.
        QCOMPARE(calculate(hand.cards), points);
        QCOMPARE(totalOf(game)(hand.cards), total);
        QCOMPARE(RuleClass::forGameType(game).calculateTotal(hand.cards), total);
    }

    void totalPutsALongMeldInTableOrder()
    {
        Hand hand(QStringLiteral("9C 3C 8C 2P 7C 6C 4C"));
        // The total has to run before the order is checked, since sorting is its side effect. The
        // cards give 3 x 10 + 4 x 5 = 50, plus 100 for a dirty canasta, and the 2P ends up
        // standing in for the 5.
        QCOMPARE(BuracoScoreUtils::calculateTotal(hand.cards), 150);
        QCOMPARE(codesOf(hand.cards), QStringLiteral("3C 4C 2P 6C 7C 8C 9C"));
        // Short melds are never validated, so keep their order.
        Hand shortMeld(QStringLiteral("5C 4C 3C"));
        QCOMPARE(BuracoScoreUtils::calculateTotal(shortMeld.cards), 15);
        QCOMPARE(codesOf(shortMeld.cards), QStringLiteral("5C 4C 3C"));
    }

    void redThreeMeld_data()
    {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("hasCanasta");
        QTest::addColumn<int>("total");
        // The red 3 keeps its 10 card points and the signed bonus is added: 10 + 100 = 110, or 10
        // - 100 = -90 without a canasta.
        QTest::newRow("red 3, side has a canasta") << "3C" << true << 110;
        QTest::newRow("red 3, side has none") << "3O" << false << -90;
        // These two rows pass false as well, showing that the penalty depends on the meld being a
        // red 3 and not on the flag alone.
        QTest::newRow("black 3 is no red-3 meld") << "3P" << false << 10;
        QTest::newRow("other meld unaffected") << "5C 6C 7C" << false << 30;
    }

    void redThreeMeld()
    {
        QFETCH(QString, cards);
        QFETCH(bool, hasCanasta);
        QFETCH(int, total);
        Hand hand(cards);
        QCOMPARE(TrancaScoreUtils::calculateTotalWithRed3Points(hand.cards, hasCanasta), total);
        QCOMPARE(TrancaRule::isRed3(hand.cards), cards.startsWith(QLatin1String("3C")) || cards == u"3O");
    }

    void handValues()
    {
        // The fixed values the offline server and the robots read directly.
        QCOMPARE(BuracoScoreUtils::BEAT, 100);
        QCOMPARE(BuracoScoreUtils::DEAD_NOT_BOUGHT, -100);
        QCOMPARE(BuracoScoreUtils::HALF_CARD_VALUE, 5);
        QCOMPARE(BuracoScoreUtils::ENTIRE_CARD_VALUE, 10);
        QCOMPARE(BuracoScoreUtils::AS_VALUE, 15);
        QCOMPARE(BuracoScoreUtils::JOKER_02_VALUE, 10);
        QCOMPARE(BuracoScoreUtils::JOKER_JK_VALUE, 50);
        QCOMPARE(BuracoScoreUtils::REAL_CANASTA, 1000);
        QCOMPARE(BuracoScoreUtils::HALF_REAL_CANASTA, 500);
        QCOMPARE(BuracoScoreUtils::CLEAN_CANASTA, 200);
        QCOMPARE(BuracoScoreUtils::CANASTA, 100);
        QCOMPARE(BuracoFechadoScoreUtils::BEAT, 100);
        QCOMPARE(BuracoFechadoScoreUtils::DEAD_NOT_BOUGHT, -100);
        QCOMPARE(BuracoFechadoScoreUtils::REAL_CANASTA, 1000);
        QCOMPARE(BuracoSTBLScoreUtils::BEAT, 100);
        QCOMPARE(BuracoSTBLScoreUtils::DEAD_NOT_BOUGHT, -100);
        QCOMPARE(BuracoSTBLScoreUtils::HALF_REAL_CANASTA, 500);
        QCOMPARE(TrancaScoreUtils::CARD_VALUE, 10);
        QCOMPARE(TrancaScoreUtils::BEAT, 100);
        QCOMPARE(TrancaScoreUtils::DEAD_NOT_BOUGHT, -100);
        QCOMPARE(TrancaScoreUtils::CLEAN_CANASTA, 200);
        QCOMPARE(TrancaScoreUtils::CANASTA, 100);
        QCOMPARE(TrancaScoreUtils::RED3_WITH_CANASTA, 100);
        QCOMPARE(TrancaScoreUtils::RED3_WITHOUT_CANASTA, -100);
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Scores)
#include "tst_Scores.moc"
