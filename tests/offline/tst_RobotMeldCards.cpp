// The melding steps' quick reads against the longer ones they stand for: the suit
// lists written in place (one suit or the four at once) are the robots' suit filters'
// lists (same cards, same order) on random hands of both decks, cards of no deck value
// included, also when the list they are written into held another; and the first
// accepted meld of a listing comes back the same from the memory as from the engine.
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<LocalServerCard>> deckOf(const QStringList &codes)
{
    std::vector<std::unique_ptr<LocalServerCard>> deck;
    for (const QString &code : codes)
        deck.push_back(std::make_unique<LocalServerCard>(code));
    return deck;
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
        CardList each[4];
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
            // The four suits in one pass, into lists that held other cards.
            for (const Keep keep : {Keep::All, Keep::FirstOfValue, Keep::SecondWild}) {
                RobotMeldCards::suitCardsOfEach(hand, keep, each);
                for (int place = 0; place < 4; ++place) {
                    RobotMeldCards::suitCards(hand, "PCEO"[place], keep, out);
                    QCOMPARE(each[place], out);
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
};

QTEST_GUILESS_MAIN(tst_RobotMeldCards)
#include "tst_RobotMeldCards.moc"
