#include "RulesFixture.h"

#include "rules/MeldRules.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

// The searches pick the melds of a suit's distinct cards with a wild card or two straight
// from the candidates' numbers; every other list is walked subset by subset. Both ways
// must answer the same, order and ties included: here over thousands of seeded lists of
// every game (aces low or high or high only, 2s and joker cards as wild cards), alone and
// as extensions of a meld, each search asked both ways.
class tst_SearchWalks : public QObject
{
    Q_OBJECT

private:
    // Cards of one suit, no value twice, and up to three wild cards (a 2 of the suit
    // among them now and then), shuffled; now and then a card that takes the list out
    // of that shape: a value twice, another suit.
    static QStringList suitList(std::mt19937 &rng)
    {
        static const char *suits[] = {"P", "C", "E", "O"};
        const int suitAt = int(rng() % 4);
        const QString suit = QLatin1String(suits[suitAt]);
        std::vector<int> values{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        std::shuffle(values.begin(), values.end(), rng);
        // Now and then nearly the whole suit, for the long runs (an ace at each end).
        const int naturals = rng() % 6 == 0 ? 9 + int(rng() % 4) : 1 + int(rng() % 8);
        QStringList codes;
        for (int i = 0; i < naturals; ++i)
            codes << valueName(values[size_t(i)]) + suit;
        const int wilds = int(rng() % 7 == 0 ? 3 : rng() % 3);
        for (int i = 0; i < wilds; ++i) {
            const int pick = int(rng() % 6);
            codes << (pick == 5 ? QStringLiteral("JK") : pick == 4 ? QStringLiteral("2") + suit
                                                                   : QStringLiteral("2") + QLatin1String(suits[pick]));
        }
        if (rng() % 8 == 0)
            codes << codes.first();
        if (rng() % 6 == 0)
            codes << QStringLiteral("A") + suit;
        if (rng() % 8 == 0)
            codes << valueName(values[0]) + QLatin1String(suits[(suitAt + 1 + int(rng() % 3)) % 4]);
        std::shuffle(codes.begin(), codes.end(), rng);
        return codes;
    }

    // Cards of one suit with both of its aces now and then, and up to five wild cards (now
    // and then wild cards alone): the lists of two aces, and of more wild cards than a
    // meld takes beside naturals, that the direct walk reads too.
    static QStringList acesAndWildsList(std::mt19937 &rng)
    {
        static const char *suits[] = {"P", "C", "E", "O"};
        const QString suit = QLatin1String(suits[rng() % 4]);
        std::vector<int> values{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        std::shuffle(values.begin(), values.end(), rng);
        const int naturals = rng() % 6 == 0 ? 0 : rng() % 4 == 0 ? 8 + int(rng() % 4) : 1 + int(rng() % 7);
        QStringList codes;
        for (int i = 0; i < naturals; ++i)
            codes << valueName(values[size_t(i)]) + suit;
        // Now and then a third (a group of aces, where the game has groups).
        const int aces = int(rng() % 8 == 0 ? 3 : rng() % 3);
        for (int i = 0; i < aces; ++i)
            codes << QStringLiteral("A") + suit;
        const int wilds = int(rng() % 6);
        for (int i = 0; i < wilds; ++i) {
            const int pick = int(rng() % 6);
            codes << (pick >= 4 ? QStringLiteral("JK") : QStringLiteral("2") + QLatin1String(suits[pick]));
        }
        std::shuffle(codes.begin(), codes.end(), rng);
        return codes;
    }

    // A meld of the same suit to extend: a run of three to six cards (now and then up
    // to twelve), some with a wild card in it, in table order (what the callers hand
    // over).
    static QStringList runBase(std::mt19937 &rng, const QString &suit)
    {
        const int from = 1 + int(rng() % 10);
        const int len = rng() % 5 == 0 ? 3 + int(rng() % 10) : 3 + int(rng() % 4);
        QStringList codes;
        for (int n = from; n < from + len && n <= 14; ++n)
            codes << (n == from + 1 && rng() % 4 == 0 ? QStringLiteral("2C") : valueName(n) + suit);
        return codes;
    }

    // Every search answered as (melds in order, each as its cards' places in `from`).
    struct Answers
    {
        QList<int> best, best2, meld2;
        QList<QList<int>> all, all2;
        std::vector<std::pair<quint64, int>> visited;
        bool visitedOk = false;
        // The visit in any order gives the visit's melds, each once, its answer, and
        // leaves the meld as the visit does.
        bool anyOrderAlike = false;
        bool operator==(const Answers &o) const
        {
            return best == o.best && best2 == o.best2 && meld2 == o.meld2 && all == o.all && all2 == o.all2
                   && visited == o.visited && visitedOk == o.visitedOk && anyOrderAlike == o.anyOrderAlike;
        }
    };

    static QList<int> placesOf(const CardList &list, const CardList &from)
    {
        QList<int> out;
        for (const ICard *c : list)
            out << int(from.indexOf(c));
        return out;
    }

    static Answers ask(const MeldRules &rules, const CardList &meld, const CardList &cands, const CardList &from)
    {
        Answers a;
        a.best = placesOf(rules.createBestGame(cands), from);
        for (const CardList &m : rules.getBestPossibilities(cands))
            a.all << placesOf(m, from);
        CardList m1 = meld, m2 = meld, m3 = meld, m4 = meld;
        a.best2 = placesOf(rules.createBestGame2(m1, cands), from);
        a.meld2 = placesOf(m1, from);
        for (const CardList &m : rules.getBestPossibilities2(m2, cands))
            a.all2 << placesOf(m, from);
        a.visitedOk = rules.visitBestPossibilities(m3, cands, [](void *c, quint64 places, int total) {
            static_cast<std::vector<std::pair<quint64, int>> *>(c)->emplace_back(places, total);
        }, &a.visited);
        std::vector<std::pair<quint64, int>> anyOrder;
        const bool anyOrderOk = rules.visitBestPossibilitiesInAnyOrder(m4, cands, [](void *c, quint64 places, int total) {
            static_cast<std::vector<std::pair<quint64, int>> *>(c)->emplace_back(places, total);
        }, &anyOrder);
        std::vector<std::pair<quint64, int>> inOrder = a.visited;
        std::sort(inOrder.begin(), inOrder.end());
        std::sort(anyOrder.begin(), anyOrder.end());
        a.anyOrderAlike = anyOrderOk == a.visitedOk && anyOrder == inOrder && m4 == m3;
        return a;
    }

    // The answers with the subset walk and with the direct walk, alike (and the
    // any-order visit alike to the ordered one); adds the melds listed to *found.
    static bool walksAgree(const MeldRules &rules, const CardList &meld, const CardList &cands,
                           const CardList &from, int *found = nullptr)
    {
        MeldRules::setDirectWalk(false);
        const Answers walked = ask(rules, meld, cands, from);
        MeldRules::setDirectWalk(true);
        const Answers direct = ask(rules, meld, cands, from);
        if (found)
            *found += int(walked.all.size() + walked.all2.size());
        return direct == walked && direct.anyOrderAlike;
    }

private slots:
    void cleanup() { MeldRules::setDirectWalk(true); }

    // Lists at the edges of what the direct walk reads from numbers alone: a meld holding
    // both aces, two wild cards neither of the run's suit beside an ace, canastas offered
    // no, one or two wild cards.
    void bothWalksAnswerTheSameAtTheEdges_data()
    {
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("candidates");
        QTest::newRow("a meld of two aces, a wild card and a 3") << "AO AO" << "2O 3O";
        QTest::newRow("a meld of two aces and the run's top") << "AO AO" << "KO QO JO";
        QTest::newRow("two held wild cards and an ace") << "" << "AC 2P JK 3C 4C";
        QTest::newRow("an own 2, a held wild card and an ace") << "" << "AC 2C JK 3C 5C";
        QTest::newRow("a clean canasta and wild cards") << "3C 4C 5C 6C 7C 8C 9C" << "10C 2P JK JC";
        QTest::newRow("a dirty canasta and its own 2") << "4E 5E 6E 2P 8E 9E 10E" << "2E JE 3E";
        QTest::newRow("a group of two aces and a wild card, a third ace") << "2C AC AC" << "AC JK";
        QTest::newRow("a wild card and an ace, two more aces") << "JK AO" << "AO AO 3O";
        QTest::newRow("both aces of a run from the 3 to the K") << "" << "AP 2P 3P 4P 5P 6P 7P 8P 9P 10P JP QP KP AP";
        QTest::newRow("both aces and two wild cards") << "" << "AE 2C 2E 3E 4E 5E AE";
        QTest::newRow("wild cards alone") << "" << "2P 2C JK 2E JK 2O";
        QTest::newRow("a group of three aces") << "AC AC AC" << "2C 5C";
        // (Where no meld takes a natural 3, each red one is a meld alone, in its place.)
        QTest::newRow("red and black 3s among a run's cards") << "" << "3C 4C 5C 3O 6C 3P 2C 3C JK";
        QTest::newRow("3s offered to a run") << "4O 5O 6O" << "3O 7O 2O 3E";
    }

    void bothWalksAnswerTheSameAtTheEdges()
    {
        QFETCH(QString, meld);
        QFETCH(QString, candidates);
        for (int game = 0; game < 4; ++game) {
            const MeldRules &rules = rulesOf(game);
            Hand hand(meld + QLatin1Char(' ') + candidates);
            const qsizetype meldSize = Hand(meld).cards.size();
            const CardList base = hand.cards.mid(0, meldSize);
            const CardList cands = hand.cards.mid(meldSize);
            QVERIFY2(walksAgree(rules, base, cands, hand.cards), qPrintable(QStringLiteral("game %1").arg(game)));
        }
    }

    void bothWalksAnswerTheSame_data()
    {
        QTest::addColumn<int>("game");
        QTest::newRow("Buraco") << 0;
        QTest::newRow("Buraco Fechado") << 1;
        QTest::newRow("Buraco STBL") << 2;
        QTest::newRow("Tranca") << 3;
    }

    void bothWalksAnswerTheSame()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOf(game);
        std::mt19937 rng(7000u + unsigned(game));
        int found = 0;
        for (int round = 0; round < 4000; ++round) {
            const QStringList codes = suitList(rng);
            // The meld: none, a run of the list's suit, or the list's first card or two.
            const int kind = int(rng() % 3);
            const QString suit = codes.first().right(1) == u"K" ? QStringLiteral("P") : codes.first().right(1);
            const QStringList meldCodes = kind == 1 ? runBase(rng, suit) : QStringList();
            Hand hand;
            for (const QString &c : meldCodes)
                hand.add(c, round % 9 == 8);
            for (const QString &c : codes)
                hand.add(c, round % 9 == 8);
            CardList meld = hand.cards.mid(0, meldCodes.size());
            CardList cands = hand.cards.mid(meldCodes.size());
            if (kind == 2 && cands.size() > 2) {
                const int head = 1 + int(rng() % 2);
                meld = cands.mid(0, head);
                cands = cands.mid(head);
            }

            if (!walksAgree(rules, meld, cands, hand.cards, &found))
                QFAIL(qPrintable(QStringLiteral("meld '%1', candidates '%2': the direct walk answers otherwise")
                                     .arg(codesOf(meld), codesOf(cands))));
        }
        // The lists are near melds: most rounds find some.
        QVERIFY(found > 4000);
    }

    // Two aces in one list, and more wild cards than a meld takes beside naturals (the
    // melds of wild cards alone where the game has them), alone and as extensions of a
    // run from the ace or up to the K.
    void bothWalksAnswerTheSameWithAcesAndWildCards_data() { bothWalksAnswerTheSame_data(); }

    void bothWalksAnswerTheSameWithAcesAndWildCards()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOf(game);
        std::mt19937 rng(9100u + unsigned(game));
        int found = 0;
        for (int round = 0; round < 3000; ++round) {
            const QStringList codes = acesAndWildsList(rng);
            if (codes.isEmpty())
                continue;
            const QString last = codes.first().right(1);
            const QString suit = last == u"K" ? QStringLiteral("C") : last;
            QStringList meldCodes;
            int head = 0;
            switch (rng() % 5) {
            case 1: // from the ace up
                meldCodes << QStringLiteral("A") + suit << QStringLiteral("2") + suit << QStringLiteral("3") + suit;
                for (int n = 4, len = int(rng() % 5); n < 4 + len; ++n)
                    meldCodes << valueName(n) + suit;
                break;
            case 2: // up to the K
                for (int n = 13 - 2 - int(rng() % 6); n <= 13; ++n)
                    meldCodes << valueName(n) + suit;
                break;
            case 3:
                meldCodes = runBase(rng, suit);
                break;
            case 4: // the list's first card or two (two aces, an ace and a wild card)
                head = 1 + int(rng() % 2);
                break;
            default:
                break;
            }
            Hand hand;
            for (const QString &c : meldCodes)
                hand.add(c);
            for (const QString &c : codes)
                hand.add(c);
            const qsizetype meldSize = head > 0 && codes.size() > head ? head : meldCodes.size();
            const CardList meld = hand.cards.mid(0, meldSize);
            const CardList cands = hand.cards.mid(meldSize);

            if (!walksAgree(rules, meld, cands, hand.cards, &found))
                QFAIL(qPrintable(QStringLiteral("meld '%1', candidates '%2': the direct walk answers otherwise")
                                     .arg(codesOf(meld), codesOf(cands))));
        }
        QVERIFY(found > 3000);
    }
};

QTEST_GUILESS_MAIN(tst_SearchWalks)
#include "tst_SearchWalks.moc"
