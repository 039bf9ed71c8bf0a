// The melding steps' quick reads against the longer ones they stand for: the suit
// lists written in place (one suit or the four at once) are the robots' suit filters'
// lists (same cards, same order) on random hands of both decks, cards of no deck value
// included, also when the list they are written into held another (and so is the wild
// list the engine's, highest card first); and the first
// accepted meld of a listing comes back the same from the memory as from the engine;
// a base no candidate can reach gets no extension from the engine either.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/CardCode.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// The card of that code in deck (null for none).
ICard *cardIn(const std::vector<std::unique_ptr<LocalServerCard>> &deck, const QString &code)
{
    for (const auto &c : deck)
        if (c->getAsString() == code)
            return c.get();
    return nullptr;
}

CardList randomHand(const std::vector<std::unique_ptr<LocalServerCard>> &deck, QRandomGenerator &random, int most)
{
    CardList hand;
    const int size = 1 + int(random.bounded(most));
    for (int i = 0; i < size; ++i)
        hand.append(deck[size_t(random.bounded(int(deck.size())))].get());
    return hand;
}

} // namespace

class tst_RobotMeldCards : public QObject
{
    Q_OBJECT

private slots:
    void suitListsMatchTheFilters_data()
    {
        QTest::addColumn<bool>("jokers");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("deck") << false << QStringList();
        QTest::newRow("deck with jokers") << true << QStringList();
        QTest::newRow("values without a number") << true << QStringList{"ZP", "0E", "15C", "?O", "ZK"};
    }
    void suitListsMatchTheFilters()
    {
        QFETCH(bool, jokers);
        QFETCH(QStringList, extra);
        const auto deck = deckOf((jokers ? LocalServer::CARDS_JOKER() : LocalServer::CARDS()) + extra);
        using Keep = RobotMeldCards::Keep;
        QRandomGenerator random(11);
        CardList out; // one list for all, as the melding steps keep it
        RobotMeldCards::SuitSplit each;
        for (int round = 0; round < 300; ++round) {
            const CardList hand = randomHand(deck, random, 40);
            for (const char suit : {'P', 'C', 'E', 'O', 'K', char(0)}) {
                RobotMeldCards::suitCards(hand, suit, Keep::All, out);
                QCOMPARE(out, RobotCards::bySuit(hand, suit));
                RobotMeldCards::suitCards(hand, suit, Keep::FirstOfValue, out);
                QCOMPARE(out, RobotCards::bySuitFirstOfValue(hand, suit));
                RobotMeldCards::suitCards(hand, suit, Keep::SecondWild, out);
                QCOMPARE(out, RobotCards::bySuitSecondWild(hand, suit));
            }
            // The wild cards, highest first, into a list that held other cards.
            RobotMeldCards::wildCards(hand, out);
            QCOMPARE(out, MeldRules::jokersFromCardList(hand));
            // The four suits in one pass, into a split that held other cards.
            for (const Keep keep : {Keep::All, Keep::FirstOfValue, Keep::SecondWild}) {
                RobotMeldCards::splitSuits(hand, keep, each);
                for (int place = 0; place < 4; ++place) {
                    RobotMeldCards::suitCards(hand, "PCEO"[place], keep, out);
                    QCOMPARE(CardList(each.of(place).begin(), each.of(place).end()), out);
                }
            }
            for (const ICard *natural : hand) {
                // A list that shares the written one's cards keeps them.
                const CardList held = out;
                const CardList heldCards(held.cbegin(), held.cend());
                RobotMeldCards::suitCards(hand, natural, Keep::All, out);
                QCOMPARE(out, RobotCards::bySuit(hand, natural));
                RobotMeldCards::suitCards(hand, natural, Keep::SecondWild, out);
                QCOMPARE(out, RobotCards::bySuitSecondWild(hand, natural));
                QCOMPARE(held, heldCards);
            }
        }
    }

    void firstAcceptedMeldComesBackFromMemory()
    {
        const auto deck = deckOf(LocalServer::CARDS_JOKER());
        const MeldRules &r = MeldRules::buraco();
        // Accepts a meld without a wild card in its first place.
        const auto accept = [](const CardList &p) { return !p.first()->isJoker(); };
        QRandomGenerator random(5);
        int found = 0;
        for (int round = 0; round < 200; ++round) {
            const CardList hand = randomHand(deck, random, 30);
            CardList candidates;
            RobotMeldCards::suitCards(hand, "PCEO"[round % 4], RobotMeldCards::Keep::SecondWild, candidates);
            CardList expected;
            for (const CardList &p : r.getBestPossibilities(candidates))
                if (accept(p)) {
                    expected = p;
                    break;
                }
            // Asked, then answered by the faces from the memory.
            QCOMPARE(RobotMeldCards::firstMeldOf(r, 't', candidates, accept), expected);
            QCOMPARE(RobotMeldCards::firstMeldOf(r, 't', candidates, accept), expected);
            found += expected.isEmpty() ? 0 : 1;
        }
        QVERIFY(found > 20);
    }

    // Where the quick read says no candidate can join a base, the engine's best
    // extension is empty: runs of every length, with a wild card in a gap or at an
    // end, and lists that are no run at all, against random candidates, in every game.
    void unreachableRunsGetNoExtension_data() { addGameRows(); }
    void unreachableRunsGetNoExtension()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const auto deck = deckOf(LocalServer::CARDS_JOKER());
        const auto cardOf = [&deck](const QString &code) { return cardIn(deck, code); };
        const char *const values[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        QRandomGenerator random(17 + quint32(game));
        int unreachable = 0, extended = 0;
        for (int round = 0; round < 3000; ++round) {
            CardList base;
            if (round % 4 == 3) {
                base = randomHand(deck, random, 8);
            } else {
                const QString suit = QString(QLatin1Char("PCEO"[random.bounded(4)]));
                const int length = 2 + int(random.bounded(6));
                const int first = int(random.bounded(11 - length + 1));
                for (int k = 0; k < length; ++k)
                    base.append(cardOf(QLatin1String(values[first + k]) + suit));
                // A wild card in a gap or at an end.
                const int wild = int(random.bounded(3));
                ICard *w = random.bounded(2) ? cardOf(CardCode::JOKER) : cardOf("2" + QString(QLatin1Char("PCEO"[random.bounded(4)])));
                if (wild == 1 && length > 2)
                    base[1 + int(random.bounded(length - 2))] = w;
                else if (wild == 2)
                    base.append(w);
            }
            const CardList candidates = randomHand(deck, random, 6);
            CardList copy = base;
            const bool empty = r.createBestGame2(copy, candidates).isEmpty();
            if (RobotMeldCards::nothingJoinsRun(base, candidates)) {
                QVERIFY2(empty, qPrintable(MeldRules::cardsToString(base) + " | " + MeldRules::cardsToString(candidates)));
                ++unreachable;
            }
            extended += empty ? 0 : 1;
        }
        QVERIFY(unreachable > 300);
        QVERIFY(extended > 300);
        // Plain cases: far cards and another suit's; a card beside the run, a wild card.
        const CardList run{cardOf("5P"), cardOf("6P"), cardOf("7P")};
        QVERIFY(RobotMeldCards::nothingJoinsRun(run, {cardOf("10P"), cardOf("6C"), cardOf("AP")}));
        QVERIFY(!RobotMeldCards::nothingJoinsRun(run, {cardOf("8P")}));
        QVERIFY(!RobotMeldCards::nothingJoinsRun(run, {cardOf("10P"), cardOf(CardCode::JOKER)}));
        QVERIFY(!RobotMeldCards::nothingJoinsRun(run, {cardOf("2C")}));
        QVERIFY(!RobotMeldCards::nothingJoinsRun({cardOf("5P"), cardOf("5C"), cardOf("5E")}, {cardOf("10P")}));
    }

    // The same for runs that hold an ace (low or high) or a wild card in a gap, against
    // candidates of their own suit near them: an ace may turn from one end to the other
    // once candidates fill the run's gaps, and a wild card in a gap leaves none to reach
    // further.
    void runsWithAnAceOrAGapGetNoExtension_data() { addGameRows(); }
    void runsWithAnAceOrAGapGetNoExtension()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const auto deck = deckOf(LocalServer::CARDS_JOKER());
        const auto cardOf = [&deck](const QString &code) { return cardIn(deck, code); };
        // Numbers 1 to 14 (an ace both ends).
        const char *const values[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
        QRandomGenerator random(43 + quint32(game));
        int unreachable = 0, extended = 0;
        for (int round = 0; round < 4000; ++round) {
            const QString suit = QString(QLatin1Char("PCEO"[random.bounded(4)]));
            const int length = 3 + int(random.bounded(6));
            const int first = 1 + int(random.bounded(14 - length + 1));
            CardList base;
            for (int k = 0; k < length; ++k)
                base.append(cardOf(QLatin1String(values[first + k]) + suit));
            // One or two places (not the first) taken by a wild card.
            for (int w = int(random.bounded(3)); w > 0; --w)
                base[1 + int(random.bounded(length - 1))] =
                    random.bounded(2) ? cardOf(CardCode::JOKER) : cardOf("2" + QString(QLatin1Char("PCEO"[random.bounded(4)])));
            CardList candidates;
            for (int k = 1 + int(random.bounded(8)); k > 0; --k)
                candidates.append(cardOf(QLatin1String(values[1 + random.bounded(13)]) + suit));
            CardList copy = base;
            const bool empty = r.createBestGame2(copy, candidates).isEmpty();
            if (RobotMeldCards::nothingJoinsRun(base, candidates)) {
                QVERIFY2(empty, qPrintable(MeldRules::cardsToString(base) + " | " + MeldRules::cardsToString(candidates)));
                ++unreachable;
            }
            extended += empty ? 0 : 1;
            // No part of candidates without an addition has one either (the robots keep
            // a discard's suit list as taking none).
            if (empty && candidates.size() > 1) {
                CardList part = candidates;
                part.removeAt(int(random.bounded(int(part.size()))));
                copy = base;
                QVERIFY2(r.createBestGame2(copy, part).isEmpty(),
                         qPrintable(MeldRules::cardsToString(base) + " | " + MeldRules::cardsToString(part)));
            }
        }
        QVERIFY(unreachable > 300);
        QVERIFY(extended > 300);
    }

    // Plain cases of the quick read (codes with spaces between), each checked against
    // the engine where it says nothing joins.
    void runReachCases_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("candidates");
        QTest::addColumn<bool>("nothing");
        QTest::newRow("wild card in a gap, card beyond") << "5O 2O 7O" << "9O 4C" << true;
        QTest::newRow("wild card in a gap, card beside") << "5O 2O 7O" << "8O" << false;
        QTest::newRow("wild card at an end, card beyond it") << "5O 6O 2O" << "9O" << true;
        QTest::newRow("wild card at an end, card it reaches") << "5O 6O 2O" << "8O" << false;
        QTest::newRow("a number the run holds") << "5O 6O 7O" << "6O 5O" << true;
        QTest::newRow("the card a wild card stands for") << "5O 2O 7O" << "6O" << false;
        QTest::newRow("high ace, low card") << "JC QC KC AC" << "3C" << true;
        QTest::newRow("high ace, card below") << "JC QC KC AC" << "10C" << false;
        QTest::newRow("high ace, another ace") << "QE KE AE" << "AE" << true;
        QTest::newRow("low ace, card beyond") << "AO 2O 3O" << "5O" << true;
        QTest::newRow("low ace, card beside") << "AO 2O 3O" << "4O" << false;
        QTest::newRow("low ace that turns high") << "AO JK 3O 4O 5O 6O 7O 8O" << "10O QO JO KO" << false;
        QTest::newRow("two aces") << "AP 2P 3P 4P 5P 6P 7P 8P 9P 10P JP QP KP AP" << "5P" << false;
    }
    void runReachCases()
    {
        QFETCH(QString, base);
        QFETCH(QString, candidates);
        QFETCH(bool, nothing);
        const auto deck = deckOf(LocalServer::CARDS_JOKER());
        const auto listOf = [&deck](const QString &codes) {
            CardList cards;
            for (const QString &code : codes.split(QLatin1Char(' ')))
                for (const auto &c : deck)
                    if (c->getAsString() == code) {
                        cards.append(c.get());
                        break;
                    }
            return cards;
        };
        const CardList meld = listOf(base);
        const CardList asked = listOf(candidates);
        QCOMPARE(RobotMeldCards::nothingJoinsRun(meld, asked), nothing);
        if (nothing)
            for (int game = 0; game < 4; ++game) {
                CardList copy = meld;
                QVERIFY(rulesOfGame(game).createBestGame2(copy, asked).isEmpty());
            }
    }

    // Where the quick read says candidates hold no meld, the engine's best meld of them
    // is empty: one suit's lists and mixed lists, with wild cards or none, with and without
    // red 3s, in every game.
    void listsWithoutMeldGetNoMeld_data() { unreachableRunsGetNoExtension_data(); }
    void listsWithoutMeldGetNoMeld()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const auto deck = deckOf(LocalServer::CARDS_JOKER());
        QRandomGenerator random(29 + quint32(game));
        int none = 0, found = 0, withWild = 0;
        CardList suit;
        for (int round = 0; round < 3000; ++round) {
            CardList candidates = randomHand(deck, random, 9);
            if (round % 2) {
                RobotMeldCards::suitCards(candidates, "PCEO"[random.bounded(4)], RobotMeldCards::Keep::FirstOfValue, suit);
                candidates = suit;
            }
            const bool empty = r.createBestGame(candidates).isEmpty();
            if (RobotMeldCards::noMeldIn(candidates, r.variant().loneRedThree)) {
                QVERIFY2(empty, qPrintable(MeldRules::cardsToString(candidates)));
                ++none;
                for (const ICard *c : std::as_const(candidates))
                    withWild += c->isJoker() ? 1 : 0;
            }
            found += empty ? 0 : 1;
        }
        QVERIFY(none > 300);
        QVERIFY(found > 300);
        QVERIFY(withWild > 100);
        const CardList redThree{deck[13 * 0 + 1].get()}; // "3C"
        QCOMPARE(redThree.first()->getAsString(), QStringLiteral("3C"));
        QVERIFY(!RobotMeldCards::noMeldIn(redThree, true));
        QVERIFY(RobotMeldCards::noMeldIn(redThree, false));
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldCards)
#include "tst_RobotMeldCards.moc"
