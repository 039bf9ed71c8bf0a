// The robots' quick card reads against the meld engine's own: the suit filters give
// the very lists (same cards, same order) of cardsByNipe and its siblings on random
// hands of both decks, cards of no deck value included; equal faces are equal codes;
// and the remembered answers come back as they were kept, also after the memory
// starts again.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMemo.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <span>
#include <vector>

class tst_RobotCards : public QObject
{
    Q_OBJECT

private slots:
    void suitFiltersMatchTheEngine_data()
    {
        QTest::addColumn<bool>("jokers");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("deck") << false << QStringList();
        QTest::newRow("deck with jokers") << true << QStringList();
        // Cards whose value has no number go through the engine's own filter.
        QTest::newRow("values without a number") << true << QStringList{"ZP", "0E", "15C", "?O", "ZK"};
    }
    void suitFiltersMatchTheEngine()
    {
        QFETCH(bool, jokers);
        QFETCH(QStringList, extra);
        const TestDeck deck = deckOf((jokers ? LocalServer::CARDS_JOKER() : LocalServer::CARDS()) + extra);
        QRandomGenerator random(7);
        for (int round = 0; round < 300; ++round) {
            CardList hand;
            const int size = 1 + int(random.bounded(40));
            for (int i = 0; i < size; ++i)
                hand.append(deck[size_t(random.bounded(int(deck.size())))].get());
            for (const char suit : {'P', 'C', 'E', 'O', 'K'}) {
                const QString text = QString(QLatin1Char(suit));
                QCOMPARE(RobotCards::bySuit(hand, suit), MeldRules::cardsByNipe(hand, text));
                QCOMPARE(RobotCards::bySuitSecondWild(hand, suit), MeldRules::cardsByNipeWithSecondWild(hand, text));
                QCOMPARE(RobotCards::bySuitFirstOfValue(hand, suit), MeldRules::cardsByNipeFirstOfValue(hand, text));
            }
            for (const ICard *natural : std::as_const(hand)) {
                QCOMPARE(RobotCards::bySuit(hand, natural), MeldRules::cardsByNipe(hand, natural->getSuit()));
                QCOMPARE(RobotCards::bySuitSecondWild(hand, natural),
                         MeldRules::cardsByNipeWithSecondWild(hand, natural->getSuit()));
                QCOMPARE(RobotCards::bySuitFirstOfValue(hand, natural),
                         MeldRules::cardsByNipeFirstOfValue(hand, natural->getSuit()));
            }
        }
    }

    void equalFacesAreEqualCodes()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        for (const auto &a : deck) {
            RobotCards::FaceSet set;
            set.insert(a.get());
            for (const auto &b : deck) {
                const bool same = a->getAsString() == b->getAsString();
                QCOMPARE(RobotCards::faceOf(a.get()) == RobotCards::faceOf(b.get()), same);
                QCOMPARE(set.contains(b.get()), same);
            }
        }
    }

    void rememberedAnswersComeBack()
    {
        RobotMemo::Table<int> table;
        std::span<const int> found;
        QVERIFY(!table.find("a", found));
        table.remember("empty", std::span<const int>());
        QVERIFY(table.find("empty", found));
        QCOMPARE(found.size(), size_t(0));
        // More answers than the memory keeps: the latest are always there, each as kept.
        const size_t total = RobotMemo::MAX_ENTRIES + RobotMemo::MAX_ENTRIES / 2;
        for (size_t i = 0; i < total; ++i) {
            const std::string key = "key" + std::to_string(i);
            const std::vector<int> answer{int(i), -int(i), 7};
            table.remember(key, std::span<const int>(answer.data(), answer.size()));
            QVERIFY(table.find(key, found));
            QCOMPARE(found.size(), size_t(3));
            QCOMPARE(found[0], int(i));
            QCOMPARE(found[1], -int(i));
        }
        QVERIFY(table.find("key" + std::to_string(total - 2), found));
        QCOMPARE(found[0], int(total - 2));
        QVERIFY(!table.find("key0", found));
    }

    void rememberedAnswersStayWithinTheirBytes()
    {
        // Room for 16 answers of 4 key bytes and one item each: long keys and long
        // answers start the table again before it holds 16, the latest always kept.
        RobotMemo::Table<int> table(16, 4, 1);
        std::span<const int> found;
        for (int i = 0; i < 40; ++i) {
            const std::string key = "a long key " + std::to_string(i);
            const std::vector<int> answer(size_t(i % 5), i);
            table.remember(key, std::span<const int>(answer.data(), answer.size()));
            QVERIFY(table.find(key, found));
            QCOMPARE(found.size(), answer.size());
            for (int v : found)
                QCOMPARE(v, i);
        }
        QVERIFY(!table.find("a long key 0", found));
        // What the robots of a game may hold in all: a phone's worth.
        const RobotMemo memo;
        const size_t bytes = memo.answers.capacityBytes() + memo.weights.capacityBytes() + memo.facts.capacityBytes();
        QVERIFY2(bytes <= 2.5 * 1024 * 1024, std::to_string(bytes).c_str());
    }
};

QTEST_GUILESS_MAIN(tst_RobotCards)
#include "tst_RobotCards.moc"
