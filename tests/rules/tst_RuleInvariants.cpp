#include "RulesFixture.h"

#include "rules/MeldRules.h"

#include <QtTest>

#include <algorithm>
#include <random>

// Properties over many generated hands (fixed seeds): validation leaves a refused list
// alone, answers a permutation of the same card objects, is stable under repetition,
// and scores a meld the same whatever order it came in; the searches answer exactly
// what validating every subset answers.
class tst_RuleInvariants : public QObject
{
    Q_OBJECT

private:
    static const MeldRules &rulesOf(const QString &game)
    {
        if (game == u"F")
            return MeldRules::buracoFechado();
        if (game == u"S")
            return MeldRules::buracoSTBL();
        if (game == u"T")
            return MeldRules::tranca();
        return MeldRules::buraco();
    }

    // Codes of two decks and four joker cards.
    static QStringList deck()
    {
        QStringList codes;
        for (int copy = 0; copy < 2; ++copy)
            for (const char *s : {"P", "C", "E", "O"})
                for (const char *v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
                    codes << QLatin1String(v) + QLatin1String(s);
        for (int j = 0; j < 4; ++j)
            codes << QStringLiteral("JK");
        return codes;
    }

    static QString valueName(int n)
    {
        static const char *names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
        return QLatin1String(names[n]);
    }

    static QString wildCode(std::mt19937 &rng)
    {
        static const char *wilds[] = {"2P", "2C", "2E", "2O", "JK"};
        return QLatin1String(wilds[rng() % 5]);
    }

    // A hand that is often nearly a meld: a run or a same-rank group with some wild
    // cards, a gap or a stray card, shuffled; sometimes plain random cards.
    static QStringList nearMeld(std::mt19937 &rng, int maxCards)
    {
        static const QStringList all = deck();
        static const char *suits[] = {"P", "C", "E", "O"};
        QStringList codes;
        const int kind = int(rng() % 10);
        const QString suit = QLatin1String(suits[rng() % 4]);
        if (kind < 6) {
            const int from = 1 + int(rng() % 13);
            const int len = 2 + int(rng() % 13);
            for (int n = from; n < from + len && n <= 14; ++n)
                codes << valueName(n) + suit;
            if (!codes.isEmpty() && rng() % 3 == 0)
                codes.removeAt(int(rng() % codes.size()));
        } else if (kind < 8) {
            const int n = 1 + int(rng() % 13);
            const int count = 1 + int(rng() % 7);
            for (int i = 0; i < count; ++i)
                codes << valueName(n) + QLatin1String(suits[rng() % 4]);
        } else if (kind < 9) {
            const int count = 1 + int(rng() % 8);
            for (int i = 0; i < count; ++i)
                codes << (rng() % 2 ? QStringLiteral("JK") : QStringLiteral("2") + QLatin1String(suits[rng() % 4]));
        } else {
            const int count = 1 + int(rng() % 15);
            for (int i = 0; i < count; ++i)
                codes << all[int(rng() % all.size())];
        }
        const int wilds = int(rng() % 4) == 0 ? int(rng() % 3) : 0;
        for (int i = 0; i < wilds; ++i)
            codes << wildCode(rng);
        if (rng() % 5 == 0)
            codes << all[int(rng() % all.size())];
        std::shuffle(codes.begin(), codes.end(), rng);
        while (codes.size() > maxCards)
            codes.removeLast();
        return codes;
    }

    static Hand handOf(const QStringList &codes, bool display)
    {
        Hand h;
        for (const QString &c : codes)
            h.add(c, display);
        return h;
    }

    static CardList sortedByAddress(CardList l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }

    // The searches as plain enumeration: every subset as its own list, validated and
    // scored one by one, sorted stably by total.
    struct Reference
    {
        const MeldRules &rules;
        CardList best(const CardList &cands) const
        {
            CardList best;
            int bestTotal = 0;
            for (CardList s : MeldRules::generateAllCombinations(cands)) {
                if (rules.verify(s) != MeldRules::Verdict::Valid)
                    continue;
                const int t = rules.calculateTotal(s);
                if (t > bestTotal) {
                    bestTotal = t;
                    best = s;
                }
            }
            return best;
        }
        QList<CardList> all(const CardList &cands) const
        {
            QList<std::pair<int, CardList>> found;
            for (CardList s : MeldRules::generateAllCombinations(cands)) {
                if (rules.verify(s) == MeldRules::Verdict::Valid)
                    found.append({rules.calculateTotal(s), s});
            }
            return ranked(found);
        }
        CardList best2(CardList &meld, const CardList &cands) const
        {
            const int base = rules.calculateTotal(meld);
            CardList best;
            int bestTotal = 0;
            for (const CardList &s : MeldRules::generateAllCombinations(cands)) {
                CardList l = meld + s;
                if (rules.verify(l) != MeldRules::Verdict::Valid)
                    continue;
                const int t = rules.calculateTotal(l);
                if (t > base && t > bestTotal) {
                    bestTotal = t;
                    best = l;
                }
            }
            for (ICard *own : std::as_const(meld))
                best.removeOne(own);
            return best;
        }
        QList<CardList> all2(CardList &meld, const CardList &cands) const
        {
            const int base = rules.calculateTotal(meld);
            QList<std::pair<int, CardList>> found;
            for (const CardList &s : MeldRules::generateAllCombinations(cands)) {
                CardList l = meld + s;
                if (rules.verify(l) != MeldRules::Verdict::Valid)
                    continue;
                const int t = rules.calculateTotal(l);
                if (t > base)
                    found.append({t, l});
            }
            return ranked(found);
        }
        static QList<CardList> ranked(QList<std::pair<int, CardList>> &found)
        {
            std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
            QList<CardList> out;
            for (const auto &f : found)
                out.append(f.second);
            return out;
        }
    };

private slots:
    void validation_data()
    {
        QTest::addColumn<QString>("game");
        for (const char *g : {"B", "F", "S", "T"})
            QTest::newRow(g) << QString::fromLatin1(g);
    }

    void validation()
    {
        QFETCH(QString, game);
        const MeldRules &rules = rulesOf(game);
        std::mt19937 rng(20240501u + uint(game.at(0).unicode()));
        int valid = 0;
        for (int round = 0; round < 4000; ++round) {
            const QStringList codes = nearMeld(rng, 16);
            Hand hand = handOf(codes, round % 3 == 0);
            CardList cards = hand.cards;
            const QString result = MeldRules::verdictText(rules.verify(cards));
            const QByteArray what = (game + QLatin1String(": ") + codes.join(QLatin1Char(' ')) + QLatin1String(" -> ")
                                     + result + QLatin1Char(' ') + codesOf(cards))
                                        .toLatin1();
            if (result != u"validGame") {
                QVERIFY2(cards == hand.cards, what.constData());
            } else {
                ++valid;
                QVERIFY2(sortedByAddress(cards) == sortedByAddress(hand.cards), what.constData());
                CardList again = cards;
                QVERIFY2(rules.verify(again) == MeldRules::Verdict::Valid, what.constData());
                QVERIFY2(again == cards, what.constData());
            }
            // The score of a list does not depend on the order it came in.
            CardList first = hand.cards;
            const int total = rules.calculateTotal(first);
            for (int k = 0; k < 3; ++k) {
                CardList other = hand.cards;
                std::shuffle(other.begin(), other.end(), rng);
                QVERIFY2(rules.calculateTotal(other) == total, what.constData());
            }
        }
        QVERIFY(valid > 400); // the generator reaches valid melds often enough
    }

    void searchesMatchPlainEnumeration_data()
    {
        QTest::addColumn<QString>("game");
        for (const char *g : {"B", "F", "S", "T"})
            QTest::newRow(g) << QString::fromLatin1(g);
    }

    void searchesMatchPlainEnumeration()
    {
        QFETCH(QString, game);
        const MeldRules &rules = rulesOf(game);
        const Reference ref{rules};
        std::mt19937 rng(777u + uint(game.at(0).unicode()));
        int found = 0;
        for (int round = 0; round < 160; ++round) {
            const int n = round < 150 ? 1 + int(rng() % 13) : 16;
            QStringList codes = nearMeld(rng, n);
            while (codes.size() < n)
                codes += nearMeld(rng, n - int(codes.size()));
            Hand hand = handOf(codes, round % 4 == 0);
            const QByteArray what = (game + QLatin1String(": ") + codes.join(QLatin1Char(' '))).toLatin1();

            QCOMPARE(codesOf(rules.createBestGame(hand.cards)), codesOf(ref.best(hand.cards)));
            const QList<CardList> all = rules.getBestPossibilities(hand.cards);
            QVERIFY2(all == ref.all(hand.cards), what.constData());
            found += int(all.size());

            // Extensions of a short meld made from the first cards that form one.
            CardList meld;
            for (int k = 3; k <= int(hand.cards.size()) && meld.isEmpty(); ++k) {
                CardList head = hand.cards.mid(0, k);
                if (rules.verify(head) == MeldRules::Verdict::Valid)
                    meld = head;
            }
            if (meld.isEmpty())
                continue;
            const CardList rest = hand.cards.mid(meld.size());
            CardList m1 = meld, m2 = meld;
            QVERIFY2(rules.createBestGame2(m1, rest) == ref.best2(m2, rest), what.constData());
            QVERIFY2(m1 == m2, what.constData());
            QVERIFY2(rules.getBestPossibilities2(m1, rest) == ref.all2(m2, rest), what.constData());
        }
        QVERIFY(found > 200);
    }

    void oversizedSearchesStayBounded()
    {
        // Far more candidates than any caller passes: nothing is searched or listed.
        Hand many(runOf("C", 2, 14) + " " + runOf("C", 2, 14) + " JK JK JK");
        QVERIFY(many.cards.size() > MeldRules::MAX_SEARCH_CANDIDATES);
        QVERIFY(MeldRules::buraco().createBestGame(many.cards).isEmpty());
        QVERIFY(MeldRules::buraco().getBestPossibilities(many.cards).isEmpty());
        // The largest accepted search still answers.
        Hand limit(runOf("C", 2, 14) + " " + runOf("P", 2, 14));
        CardList cands = limit.cards.mid(0, MeldRules::MAX_SEARCH_CANDIDATES);
        QCOMPARE(codesOf(MeldRules::buraco().createBestGame(cands)), QStringLiteral("2C ") + runOf("C", 3, 14));
    }
};

QTEST_GUILESS_MAIN(tst_RuleInvariants)
#include "tst_RuleInvariants.moc"
