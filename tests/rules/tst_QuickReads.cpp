#include "RulesFixture.h"

#include "rules/MeldRules.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

// Validation and the searches read a run of two wild cards and an ace, or of one wild
// card and both aces, straight from its numbers (where the aces stand, which wild card
// stands for what). Read so or validated
// in full, every answer must be the same: verdict, table order (two 2s of one code in
// the order they came in), total and clean test, and every search's melds and order.
class tst_QuickReads : public QObject
{
    Q_OBJECT

private:
    // What validation answers for a list, its order as places in the list given.
    struct Read
    {
        MeldRules::Verdict verdict;
        QList<int> order;
        int total;
        bool clean;
        bool operator==(const Read &o) const
        {
            return verdict == o.verdict && order == o.order && total == o.total && clean == o.clean;
        }
    };

    static QList<int> placesOf(const CardList &list, const CardList &from)
    {
        QList<int> out;
        for (const ICard *c : list)
            out << int(from.indexOf(c));
        return out;
    }

    static Read read(const MeldRules &rules, const CardList &cards)
    {
        Read r;
        CardList a = cards, b = cards, c = cards;
        r.verdict = rules.verify(a);
        r.order = placesOf(a, cards);
        r.total = rules.calculateTotal(b);
        r.clean = rules.isCleanCanasta(c);
        return r;
    }

    // Every search's answer, as places in `from`.
    static QList<QList<int>> searched(const MeldRules &rules, const CardList &meld, const CardList &cands,
                                      const CardList &from)
    {
        QList<QList<int>> out;
        out << placesOf(rules.createBestGame(cands), from);
        for (const CardList &m : rules.getBestPossibilities(cands))
            out << placesOf(m, from);
        out << QList<int>{-2};
        CardList m1 = meld, m2 = meld, m3 = meld;
        out << placesOf(rules.createBestGame2(m1, cands), from) << placesOf(m1, from);
        for (const CardList &m : rules.getBestPossibilities2(m2, cands))
            out << placesOf(m, from);
        out << QList<int>{-3};
        std::vector<std::pair<quint64, int>> visited;
        const bool ok = rules.visitBestPossibilities(m3, cands, [](void *c, quint64 places, int total) {
            static_cast<std::vector<std::pair<quint64, int>> *>(c)->emplace_back(places, total);
        }, &visited);
        out << QList<int>{ok ? 1 : 0};
        for (const auto &v : visited)
            out << QList<int>{int(v.first), int(v.first >> 32), v.second};
        return out;
    }

    // The answers read quickly and validated in full, alike, for both walks of the
    // searches; *valid counts the lists that are melds.
    static bool readsAgree(const MeldRules &rules, const CardList &meld, const CardList &cands,
                           const CardList &from, int *valid = nullptr)
    {
        MeldRules::setQuickReads(false);
        const Read full = read(rules, from);
        MeldRules::setDirectWalk(false);
        const QList<QList<int>> fullWalked = searched(rules, meld, cands, from);
        MeldRules::setDirectWalk(true);
        const QList<QList<int>> fullDirect = searched(rules, meld, cands, from);
        MeldRules::setQuickReads(true);
        // Twice: the second answered from what the first remembered.
        const Read quick = read(rules, from);
        const Read again = read(rules, from);
        MeldRules::setDirectWalk(false);
        const QList<QList<int>> quickWalked = searched(rules, meld, cands, from);
        MeldRules::setDirectWalk(true);
        const QList<QList<int>> quickDirect = searched(rules, meld, cands, from);
        if (valid && full.verdict == MeldRules::Verdict::Valid)
            ++*valid;
        return quick == full && again == full && quickWalked == fullWalked && quickDirect == fullDirect;
    }

    // A suit's cards from a random low number, a number or two left out now and then,
    // its ace, and two wild cards (the suit's own 2, now and then both of its copies,
    // another suit's 2, a joker card); now and then a card that takes the list out of
    // that shape (a second ace, another suit). Shuffled.
    static QStringList twoWildsAndAce(std::mt19937 &rng)
    {
        static const char *suits[] = {"P", "C", "E", "O"};
        const int suitAt = int(rng() % 4);
        const QString suit = QLatin1String(suits[suitAt]);
        const QString other = QLatin1String(suits[(suitAt + 1 + int(rng() % 3)) % 4]);
        QStringList codes;
        const int low = 3 + int(rng() % 4 == 0 ? rng() % 11 : rng() % 3);
        const int len = int(rng() % 12);
        for (int n = low; n < low + len && n <= 13; ++n) {
            if (rng() % 9 != 0)
                codes << valueName(n) + suit;
        }
        codes << QStringLiteral("A") + suit;
        for (int i = 0; i < 2; ++i) {
            const int pick = int(rng() % 6);
            codes << (pick <= 2 ? QStringLiteral("2") + suit : pick == 3 ? QStringLiteral("2") + other
                                                                         : QStringLiteral("JK"));
        }
        if (rng() % 10 == 0)
            codes << QStringLiteral("A") + suit;
        if (rng() % 12 == 0)
            codes << valueName(3 + int(rng() % 11)) + other;
        std::shuffle(codes.begin(), codes.end(), rng);
        return codes;
    }

    // Both aces of a suit and one wild card (the suit's own 2, another suit's 2, a joker
    // card) with the suit's 3 to K, now and then a number left out, the run cut short at
    // either end, or a second wild card; shuffled.
    static QStringList oneWildAndBothAces(std::mt19937 &rng)
    {
        static const char *suits[] = {"P", "C", "E", "O"};
        const int suitAt = int(rng() % 4);
        const QString suit = QLatin1String(suits[suitAt]);
        const QString other = QLatin1String(suits[(suitAt + 1 + int(rng() % 3)) % 4]);
        const int low = rng() % 4 == 0 ? 3 + int(rng() % 5) : 3;
        const int high = rng() % 4 == 0 ? 13 - int(rng() % 5) : 13;
        QStringList codes;
        for (int n = low; n <= high; ++n) {
            if (rng() % 12 != 0)
                codes << valueName(n) + suit;
        }
        codes << QStringLiteral("A") + suit << QStringLiteral("A") + suit;
        const int wilds = rng() % 8 == 0 ? 2 : 1;
        for (int i = 0; i < wilds; ++i) {
            const int pick = int(rng() % 3);
            codes << (pick == 0 ? QStringLiteral("2") + suit : pick == 1 ? QStringLiteral("2") + other
                                                                         : QStringLiteral("JK"));
        }
        std::shuffle(codes.begin(), codes.end(), rng);
        return codes;
    }

private slots:
    void cleanup()
    {
        MeldRules::setQuickReads(true);
        MeldRules::setDirectWalk(true);
    }

    // The places an ace and two wild cards can stand: the held wild card in a gap or
    // leading, the gap at the 3 with a 2 or a joker card held (a run that ends at the Q,
    // the K or below), two own 2s of one code in either order, no own 2 at all.
    void quickReadsAnswerAsFullValidationAtTheEdges_data()
    {
        QTest::addColumn<QString>("cards");
        QTest::newRow("no gap, the ace low") << "JK 3C AC 4C 2C 5C";
        QTest::newRow("a gap, the ace low") << "2C 3C 5C AC 2P 6C";
        QTest::newRow("a gap, up to the K") << "AC 2C 3C 4C 5C 6C 8C 9C 10C JC QC KC JK";
        QTest::newRow("the 3 held by a 2") << "2P 4C 5C AC 2C 6C";
        QTest::newRow("the 3 held by a 2, up to the K") << "2P 4C 5C 6C 7C 8C 9C 10C JC QC KC AC 2C";
        QTest::newRow("the 3 held by a joker card, up to the Q") << "JK 4E 5E 6E 7E 8E 9E 10E JE QE AE 2E";
        QTest::newRow("the 3 held by a joker card, up to the K") << "JK 4E 5E 6E 7E 8E 9E 10E JE QE KE AE 2E";
        QTest::newRow("the 3 held by a joker card, up to the J") << "JK 4E 5E 6E 7E 8E 9E 10E JE AE 2E";
        QTest::newRow("two own 2s of one code") << "2O 4O AO 5O 2O";
        QTest::newRow("two own 2s of one code, no gap") << "2O 3O 2O AO 4O 5O 6O 7O";
        QTest::newRow("only the ace and two wild cards") << "2P AP JK";
        QTest::newRow("no own 2") << "AP 2C JK 3P 4P";
        QTest::newRow("two gaps") << "AP 2P JK 3P 6P 7P";
        QTest::newRow("both aces, the own 2") << "AC 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC 2C AC";
        QTest::newRow("both aces, another suit's 2") << "KO AO 3O 4O 5O 6O 7O 8O 9O 10O JO QO AO 2P";
        QTest::newRow("both aces, a joker card") << "AC JK 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC AC";
        QTest::newRow("both aces, no K") << "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC AC";
        QTest::newRow("both aces, no 3") << "AC 2C 4C 5C 6C 7C 8C 9C 10C JC QC KC AC";
        QTest::newRow("both aces, a gap") << "AC 2C 3C 4C 5C 7C 8C 9C 10C JC QC KC AC";
        QTest::newRow("both aces and a wild card alone") << "AC 2C AC";
    }

    void quickReadsAnswerAsFullValidationAtTheEdges()
    {
        QFETCH(QString, cards);
        for (int game = 0; game < 4; ++game) {
            for (const bool display : {false, true}) {
                const Hand hand(cards, display);
                QVERIFY2(readsAgree(rulesOf(game), {}, hand.cards, hand.cards),
                         qPrintable(QStringLiteral("game %1%2").arg(game).arg(display ? ", display cards" : "")));
            }
        }
    }

    void quickReadsAnswerAsFullValidation_data()
    {
        QTest::addColumn<int>("game");
        QTest::newRow("Buraco") << 0;
        QTest::newRow("Buraco Fechado") << 1;
        QTest::newRow("Buraco STBL") << 2;
        QTest::newRow("Tranca") << 3;
    }

    void quickReadsAnswerAsFullValidation()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOf(game);
        std::mt19937 rng(5300u + unsigned(game));
        int valid = 0;
        for (int round = 0; round < 2000; ++round) {
            const QStringList codes = round % 3 == 2 ? oneWildAndBothAces(rng) : twoWildsAndAce(rng);
            Hand hand;
            for (const QString &c : codes)
                hand.add(c, round % 7 == 6);
            // The searches over the list alone, and as the extension of its first card or two.
            const int head = int(rng() % 3);
            const CardList meld = hand.cards.mid(0, head);
            const CardList cands = hand.cards.mid(head);
            if (!readsAgree(rules, meld, cands, hand.cards, &valid))
                QFAIL(qPrintable(QStringLiteral("'%1': read otherwise than validated").arg(codesOf(hand.cards))));
        }
        // Where the game takes two wild cards, many of the lists are melds.
        if (rules.variant().maxWilds >= 2)
            QVERIFY(valid > 300);
    }
};

QTEST_GUILESS_MAIN(tst_QuickReads)
#include "tst_QuickReads.moc"
