/*
 * Runs meld lists written as card codes through verifyGame and compares the answer text, then the
 * list that the call may have reordered in place. Each test function reads the table its _data
 * partner fills, so column names have to agree between the two. One table gives each game its own
 * lists, another puts the same list to the four games, and the last follows the individual card
 * objects and sets the validated order against what createBestGame returns. A hand is built anew
 * for each validation, because an accepted list no longer has the order it was given in.
 */
#include "RulesFixture.h"

#include "rules/MeldRules.h"

#include <QtTest>

// Meld validation of the four games: the answer, and the caller's list afterwards
// (table order when valid, exactly the given list when refused).
class tst_VerifyGame : public QObject
{
    Q_OBJECT

private:
    // Adds one row to the table of perGame_data. Leave out the order for a refused list: the
    // expected order then becomes the given cards, which is what a refusal must leave behind. An
    // accepted list passes its order even when it equals the input, as "AC 2P 3C" does.
    static void row(const char *game, const QString &cards, const char *result, const QString &order = QString())
    {
        // The game goes into the row name because the same cards appear under several games, such
        // as "5C 5P 2O" for B, F and T, and a failure report has to tell them apart.
        const QString name = QLatin1String(game) + QLatin1String(": ") + cards;
        // The test for a null string, not an empty one, matches the default argument, so only an
        // omitted order falls back to the cards.
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(game) << cards << QString::fromLatin1(result)
                                        << (order.isNull() ? cards : order);
    }

private slots:
    void perGame_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("order");

        // Open Buraco.
        row("B", "5C 4C 3C", "validGame", "3C 4C 5C");
        // A wild card goes where a number is missing: 2P stands for the 4 between 3C and 5C. With
        // no gap, as in the next row, it goes in front, so 4C 5C 2P becomes 2P 4C 5C with 2P as
        // the 3.
        row("B", "3C 5C 2P", "validGame", "3C 2P 5C");
        row("B", "4C 5C 2P", "validGame", "2P 4C 5C");
        row("B", "AC 2P 3C", "validGame", "AC 2P 3C");
        row("B", "AC KC QC", "validGame", "QC KC AC");
        row("B", "AC QC 2P", "validGame", "QC 2P AC");
        // Of the two 2s, the one of the run's suit can keep its natural place while the other is
        // wild. Here 2C is the 2 and 2O stands below it in the ace's place; with 4C instead of 3C,
        // 2O moves up to fill the 3.
        row("B", "3C 2C 2O", "validGame", "2O 2C 3C");
        row("B", "4C 2C 2O", "validGame", "2C 2O 4C");
        row("B", "AC 2C 2P 3C", "validGame", "AC 2C 3C 2P");
        // With 4 to K present the ace goes on top: 2C is the 2, 2P the 3, and AC follows the K. In
        // the row above the ace stays low and 2P lands after the 3C, as the 4.
        row("B", "AC 2C 2P " + runOf("C", 4, 13), "validGame", "2C 2P " + runOf("C", 4, 13) + " AC");
        // The longest list accepted here has 14 cards, with an ace at each end and 2P as the 2.
        // The 15 cards of the "maxGame" row below go one past it.
        row("B", runOf("C", 3, 13) + " AC AC 2P", "validGame", "AC 2P " + runOf("C", 3, 13) + " AC");
        row("B", "3C 4C", "minGame");
        row("B", "5C 5P 2O", "invalidCigar");
        row("B", "5C 5P 5O", "invalidCigar");
        row("B", "AC 2P 2O", "manyJokers");
        row("B", "3C 2P 5C 2O 7C", "manyJokers");
        row("B", "3C 2P 2O JK 5C", "manyJokers");
        row("B", "3C 5C 7C 2P", "invalidSequence");
        // 2C can be the natural 2, but the 3 and the 4 are then both missing and 2O fills only one
        // of them.
        row("B", "5C 2C 2O", "invalidSequence");
        row("B", "AC 3C 4C", "invalidSequence");
        row("B", "AC AC KC", "invalidSequence");
        row("B", "5C 5C 6C 2P", "invalidSequence");
        row("B", "AC AC AC KC", "doubleAces");
        row("B", "2C 2P 2O", "onlyJokers");
        row("B", "3C 4P 5C", "wrongSuit");
        row("B", runOf("C", 1, 13) + " AC 2P", "maxGame");

        // Buraco Fechado.
        row("F", "5C 5P 5O", "validGame", "5P 5C 5O");
        // In a group of one rank the wild card comes first and the natural cards follow in a fixed
        // suit order, P before C before O, whatever order they were given in.
        row("F", "5C 5P 2O", "validGame", "2O 5P 5C");
        row("F", "5C JK 5P", "validGame", "JK 5P 5C");
        row("F", "AC AP AO", "validGame", "AP AC AO");
        row("F", "5O 2O 5C 5P", "validGame", "2O 5P 5C 5O");
        row("F", "AC AC JK", "validGame", "JK AC AC");
        row("F", "2C 2P 2O", "validGame", "2C 2P 2O");
        row("F", "JK JK JK JK", "validGame", "JK JK JK JK");
        // Wild cards alone form a meld here when they are all 2s or all JK; a mixture of the two
        // is refused.
        row("F", "2C 2P JK", "onlyJokers");
        row("F", "2C 2P 2O 5C", "manyJokers");
        row("F", "5C 5P 2O 2C", "invalidSequence");
        row("F", "KC KP AC", "wrongSuit");
        row("F", "AC JK 3C 4C", "validGame", "AC JK 3C 4C");
        row("F", "AC JK " + runOf("C", 3, 13), "validGame", "JK " + runOf("C", 3, 13) + " AC");
        row("F", "2C JK 4C", "validGame", "2C JK 4C");
        // The kind of wild card matters for this shape: JK as the 3 between 2C and 4C is refused
        // once the low ace is there, while the last Fechado row has 2P in the same place and is
        // accepted.
        row("F", "AC 2C JK 4C", "invalidSequence");
        // The K is missing, so the own 2 gives up its natural place: JK is the 3, 4 to Q follow,
        // 2C stands for the K and the ace is high. With the K present, in the next row, 2C returns
        // to being the 2.
        row("F", "AC 2C JK " + runOf("C", 4, 12), "validGame", "JK " + runOf("C", 4, 12) + " 2C AC");
        row("F", "AC 2C JK " + runOf("C", 4, 13), "validGame", "2C JK " + runOf("C", 4, 13) + " AC");
        row("F", "AC 2C 2P 4C", "validGame", "AC 2C 2P 4C");

        // Buraco STBL.
        row("S", "3C JK AC 4C", "validGame", "AC JK 3C 4C");
        row("S", "4C AC 3C JK", "validGame", "AC JK 3C 4C");
        row("S", "JK " + runOf("C", 3, 13) + " AC", "validGame", "JK " + runOf("C", 3, 13) + " AC");
        row("S", "2P 3C 4C AC", "validGame", "AC 2P 3C 4C");
        row("S", "AC 2C JK 4C 5C", "invalidSequence");
        row("S", "AC 2C JK " + runOf("C", 4, 12), "validGame", "JK " + runOf("C", 4, 12) + " 2C AC");
        row("S", "AC 2C JK " + runOf("C", 4, 13), "validGame", "2C JK " + runOf("C", 4, 13) + " AC");
        row("S", "AC 2C 2P 4C 5C", "validGame", "AC 2C 2P 4C 5C");
        row("S", "5C 5E 5O", "invalidCigar");
        row("S", "JK JK JK", "onlyJokers");

        // Tranca.
        row("T", "3C", "validGame", "3C");
        // A single 3C or 3O is a complete meld in this game, while a lone 3P counts as too short.
        // In longer lists a 3 of either colour gives "usingCard3".
        row("T", "3O", "validGame", "3O");
        row("T", "3P", "minGame");
        row("T", "5C 6C", "minGame");
        row("T", "3C 4C 5C", "usingCard3");
        row("T", "5C 6C 3E", "usingCard3");
        row("T", "3P 3E 3C", "usingCard3");
        row("T", "2C 2P 2E", "validGame", "2C 2P 2E");
        row("T", "2C JK 2P", "onlyJokers");
        row("T", "2C 2P 5C", "manyJokers");
        row("T", "5C 5P 2O", "validGame", "2O 5P 5C");
        row("T", "AC AP AE", "validGame", "AP AC AE");
        row("T", "5C 7C 2P", "validGame", "5C 2P 7C");
        row("T", "5C 6C 2P", "validGame", "2P 5C 6C");
        // Both the 6 and the 7 are missing, and the one wild card can fill only one of them.
        row("T", "5C 8C 2P", "invalidSequence");
        row("T", "5C 7C 9C 2P", "invalidSequence");
        row("T", "QC KC AC", "validGame", "QC KC AC");
        row("T", "AC 4C 5C", "invalidSequence");
        row("T", "5C 6P 7C", "wrongSuit");
        row("T", "5C 5C 6C", "invalidSequence");
        // The run 4 to 14 ends in the ace and has 11 cards, the most accepted here; adding 2P
        // makes 12 and gives "maxGame".
        row("T", runOf("C", 4, 14), "validGame", runOf("C", 4, 14));
        row("T", "AC " + runOf("C", 4, 13), "validGame", runOf("C", 4, 13) + " AC");
        row("T", runOf("C", 4, 14) + " 2P", "maxGame");
    }

    void perGame()
    {
        QFETCH(QString, game);
        QFETCH(QString, cards);
        QFETCH(QString, result);
        QFETCH(QString, order);

        const RuleClass &rules = RuleClass::forGameType(game);
        // Both values of the second Hand argument must lead to the same answer and the same order.
        for (bool display : {false, true}) {
            Hand hand(cards, display);
            // The copy holds the same card pointers, so the later comparison also notices two
            // cards of equal code trading places, which the comparison of codes cannot see.
            const CardList before = hand.cards;
            QCOMPARE(rules.verifyGame(hand.cards), result);
            QCOMPARE(codesOf(hand.cards), order);
            if (result != rules.VERIFY_GAME_RESPONSE_VALID)
                QCOMPARE(hand.cards, before); // the very same objects, in the same places
        }
    }

    // The same lists through the four rule sets side by side: result, then the list.
    void allGames_data()
    {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QStringList>("buraco");
        QTest::addColumn<QStringList>("fechado");
        QTest::addColumn<QStringList>("stbl");
        QTest::addColumn<QStringList>("tranca");

        auto ok = [](const QString &order) { return QStringList{QStringLiteral("validGame"), order}; };
        // The second entry only keeps the pair's shape; allGames does not read it for a refused
        // list.
        auto no = [](const char *why) { return QStringList{QString::fromLatin1(why), QString()}; };

        QTest::newRow("run") << "5C 4C 6C" << ok("4C 5C 6C") << ok("4C 5C 6C") << ok("4C 5C 6C") << ok("4C 5C 6C");
        QTest::newRow("run through 3") << "5C 4C 3C" << ok("3C 4C 5C") << ok("3C 4C 5C") << ok("3C 4C 5C")
                                       << no("usingCard3");
        QTest::newRow("lone red 3") << "3C" << no("minGame") << no("minGame") << no("minGame") << ok("3C");
        QTest::newRow("same rank, wild") << "5C 5P 2O" << no("invalidCigar") << ok("2O 5P 5C") << no("invalidCigar")
                                         << ok("2O 5P 5C");
        QTest::newRow("same rank aces") << "AC AP AE" << no("invalidCigar") << ok("AP AC AE") << no("invalidCigar")
                                        << ok("AP AC AE");
        QTest::newRow("all 2s") << "2C 2P 2O" << no("onlyJokers") << ok("2C 2P 2O") << no("onlyJokers")
                                << ok("2C 2P 2O");
        QTest::newRow("2s and joker") << "2C 2P JK" << no("onlyJokers") << no("onlyJokers") << no("onlyJokers")
                                      << no("onlyJokers");
        // JK in place of the 2 divides the games: B refuses it although it accepts 2P there in
        // "low ace", F and S accept it, and T already refuses the 3.
        QTest::newRow("joker for the 2") << "AC JK 3C 4C" << no("invalidSequence") << ok("AC JK 3C 4C")
                                         << ok("AC JK 3C 4C") << no("usingCard3");
        QTest::newRow("joker for the 4") << "5C JK 3C 6C" << ok("3C JK 5C 6C") << ok("3C JK 5C 6C")
                                         << ok("3C JK 5C 6C") << no("usingCard3");
        QTest::newRow("high ace") << "AC KC QC" << ok("QC KC AC") << ok("QC KC AC") << ok("QC KC AC")
                                  << ok("QC KC AC");
        QTest::newRow("low ace") << "AC 2P 3C" << ok("AC 2P 3C") << ok("AC 2P 3C") << ok("AC 2P 3C")
                                 << no("usingCard3");
        QTest::newRow("ace low in a 4 run") << "4C 5C AC" << no("invalidSequence") << no("invalidSequence")
                                            << no("invalidSequence") << no("invalidSequence");
        QTest::newRow("own 2 and a wild") << "3C 2C 2O" << ok("2O 2C 3C") << ok("2O 2C 3C") << ok("2O 2C 3C")
                                          << no("usingCard3");
        QTest::newRow("two wilds, no own 2") << "5C 2P 7C 2O" << no("manyJokers") << no("manyJokers")
                                             << no("manyJokers") << no("manyJokers");
        QTest::newRow("two gaps") << "5C 7C 9C 2P" << no("invalidSequence") << no("invalidSequence")
                                  << no("invalidSequence") << no("invalidSequence");
        QTest::newRow("dirty seven") << runOf("C", 5, 10) + " 2P" << ok("2P " + runOf("C", 5, 10))
                                     << ok("2P " + runOf("C", 5, 10)) << ok("2P " + runOf("C", 5, 10))
                                     << ok("2P " + runOf("C", 5, 10));
        QTest::newRow("twelve") << runOf("C", 4, 14) + " 2P" << ok("2P " + runOf("C", 4, 14))
                                << ok("2P " + runOf("C", 4, 14)) << ok("2P " + runOf("C", 4, 14))
                                << no("maxGame");
        QTest::newRow("three aces") << "AC AP AE KC" << no("wrongSuit") << no("wrongSuit") << no("wrongSuit")
                                    << no("wrongSuit");
        QTest::newRow("repeated number") << "5C 5C 6C" << no("invalidSequence") << no("invalidSequence")
                                         << no("invalidSequence") << no("invalidSequence");
        QTest::newRow("mixed suits") << "5C 6P 7C" << no("wrongSuit") << no("wrongSuit") << no("wrongSuit")
                                     << no("wrongSuit");
    }

    void allGames()
    {
        QFETCH(QString, cards);
        const char *games[] = {"B", "F", "S", "T"};
        const char *columns[] = {"buraco", "fechado", "stbl", "tranca"};
        for (int g = 0; g < 4; ++g) {
            // QFETCH needs a variable named after its column, so the column is looked up by name
            // at run time instead. The cast is unchecked beyond the type id, so these columns must
            // stay QStringList. The two arrays above run in parallel: an index must mean the same
            // game in both.
            const QStringList want = *static_cast<QStringList *>(QTest::qData(columns[g], qMetaTypeId<QStringList>()));
            Hand hand(cards);
            const CardList before = hand.cards;
            const RuleClass &rules = RuleClass::forGameType(QLatin1String(games[g]));
            const QString result = rules.verifyGame(hand.cards);
            // The message names the game because one row covers four of them, and the first
            // mismatch ends the row.
            QVERIFY2(result == want[0], qPrintable(QLatin1String(games[g]) + QLatin1String(": ") + result));
            if (want[0] == QLatin1String("validGame"))
                QCOMPARE(codesOf(hand.cards), want[1]);
            else
                QCOMPARE(hand.cards, before);
        }
    }

    // Cards of one code (the decks hold each code twice) are interchangeable in a meld:
    // the table order keeps the card objects of one code in the order they came in,
    // and the best meld a search finds among the same cards is that same list.
    void equalCodesKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("places"); // of the ordered cards in the given list
        // The codes alone would also pass with the two 2C swapped. The places tell them apart: the
        // first 2C (0) stays ahead of the last one (3), then come 4C (1) and 5C (2).
        QTest::newRow("two own 2s, one for the 3") << "B" << "2C 4C 5C 2C" << "2C 2C 4C 5C" << QList<int>{0, 3, 1, 2};
        QTest::newRow("two own 2s before a 3") << "B" << "2C 3C 4C 2C" << "2C 2C 3C 4C" << QList<int>{0, 3, 1, 2};
        QTest::newRow("two own 2s, dirty canasta") << "S" << "2C 4C 5C 6C 7C 8C 9C 2C" << "2C 2C 4C 5C 6C 7C 8C 9C"
                                                   << QList<int>{0, 7, 1, 2, 3, 4, 5, 6};
        QTest::newRow("same rank, a code twice") << "F" << "7C 7P 7C" << "7P 7C 7C" << QList<int>{1, 0, 2};
        QTest::newRow("same rank 3s with their own 2") << "F" << "3C 2C 3C 3C" << "2C 3C 3C 3C" << QList<int>{1, 0, 2, 3};
        QTest::newRow("wild for the K before the ace") << "B" << "AC 2P JC QC" << "JC QC 2P AC" << QList<int>{2, 3, 1, 0};
    }

    void equalCodesKeepTheirOrder()
    {
        QFETCH(QString, game);
        QFETCH(QString, cards);
        QFETCH(QString, order);
        QFETCH(QList<int>, places);
        const RuleClass &rules = RuleClass::forGameType(game);
        Hand hand(cards);
        // Validation sorts this copy, so hand.cards keeps the given order that the places are
        // counted in and that the search receives below.
        CardList list = hand.cards;
        QCOMPARE(rules.verifyGame(list), QStringLiteral("validGame"));
        QCOMPARE(codesOf(list), order);
        QList<int> at;
        for (ICard *c : std::as_const(list))
            at << int(hand.cards.indexOf(c));
        QCOMPARE(at, places);
        // CardList compares pointers, so the search must return the same objects in the same
        // order, not just equal codes.
        QCOMPARE(rulesOf(game).createBestGame(hand.cards), list);
    }
};

QTEST_GUILESS_MAIN(tst_VerifyGame)
#include "tst_VerifyGame.moc"
