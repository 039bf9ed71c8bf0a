#include "RulesFixture.h"

#include "rules/MeldRules.h"

#include <QtTest>

#include <algorithm>
#include <random>

namespace {

// The melds a visit hands over, as (candidates taken, total), sorted; and the same
// read from the listing. Empty with `ok` false when the visit refuses.
using Visited = std::vector<std::pair<quint64, int>>;
Visited visitedOf(const MeldRules &rules, CardList meld, const CardList &cands, bool &ok)
{
    Visited v;
    ok = rules.visitBestPossibilities(meld, cands, [](void *c, quint64 places, int total) {
        static_cast<Visited *>(c)->emplace_back(places, total);
    }, &v);
    std::sort(v.begin(), v.end());
    return v;
}
Visited listedOf(const MeldRules &rules, CardList meld, const CardList &cands)
{
    Visited v;
    for (CardList &e : meld.isEmpty() ? rules.getBestPossibilities(cands) : rules.getBestPossibilities2(meld, cands)) {
        quint64 places = 0;
        for (const ICard *c : e)
            if (cands.indexOf(c) >= 0)
                places |= quint64(1) << cands.indexOf(c);
        v.emplace_back(places, rules.calculateTotal(e));
    }
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Properties over many generated hands (fixed seeds): validation leaves a refused list
// alone, answers a permutation of the same card objects, is stable under repetition,
// and scores a meld the same whatever order it came in; it answers what the rules read
// step by step answer; the searches answer exactly what validating every subset answers.
class tst_RuleInvariants : public QObject
{
    Q_OBJECT

private:
    static QString wildCode(std::mt19937 &rng)
    {
        static const char *wilds[] = {"2P", "2C", "2E", "2O", "JK"};
        return QLatin1String(wilds[rng() % 5]);
    }

    // A hand that is often nearly a meld: a run or a same-rank group with some wild
    // cards, a gap or a stray card, shuffled; sometimes plain random cards.
    static QStringList nearMeld(std::mt19937 &rng, int maxCards)
    {
        static const QStringList all = twoDecks();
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

    // The validation of a meld read step by step, with plain lists and no shortcuts: the
    // reference the meld engine is checked against.
    struct Literal
    {
        enum Game { B, F, S, T };
        Game game;

        static bool numberIs(const ICard *c, int n) { return c->getCardNumberValue() == n; }

        static void sortByNumber(CardList &l)
        {
            std::stable_sort(l.begin(), l.end(),
                             [](const ICard *a, const ICard *b) { return a->getCardNumberValue() < b->getCardNumberValue(); });
        }

        // Naturals of one number: the chosen order of equal cards (suits P, C, E, O, starting
        // after the suit of the wild card).
        static void suitOrder(CardList &l, const CardList &wilds)
        {
            const QString suits = QStringLiteral("PCEO");
            const int wild = wilds.size() == 1 ? int(suits.indexOf(wilds[0]->getSuit())) : -1;
            auto rank = [&](const ICard *c) {
                const int r = int(suits.indexOf(c->getSuit()));
                return r < 0 ? 4 : wild < 0 ? r : (r - wild + 3) % 4;
            };
            std::stable_sort(l.begin(), l.end(), [&](const ICard *a, const ICard *b) { return rank(a) < rank(b); });
        }

        bool placeAce(CardList &L, ICard *ace) const
        {
            if (L.size() < 2) {
                L.append(ace);
                return true;
            }
            ICard *f = L[0], *s = L[1], *l = L.last(), *p = L[L.size() - 2];
            ICard *t = L.size() >= 3 ? L[2] : nullptr;
            if (numberIs(f, 2) && numberIs(s, 2) && t && numberIs(t, 4) && numberIs(l, 13))
                L.append(ace);
            else if (numberIs(f, 2) && numberIs(s, 3) && numberIs(l, 13))
                L.append(ace);
            else if (numberIs(f, 2) && numberIs(s, 3))
                L.prepend(ace);
            else if (f->isJoker() && numberIs(s, 2) && t && numberIs(t, 4))
                L.prepend(ace);
            else if (game != B && f->cardName() == u"JK" && numberIs(s, 3) && !numberIs(l, 13))
                L.prepend(ace);
            else if (f->isJoker() && numberIs(s, 2)) {
                L.prepend(ace);
                L.removeAt(1);
                L.append(f);
            } else if (f->isJoker() && numberIs(l, 12)) {
                L.removeAt(0);
                L.append(f);
                L.append(ace);
            } else if (numberIs(l, 13))
                L.append(ace);
            else if (l->isJoker() && numberIs(p, 12))
                L.append(ace);
            else
                return false;
            return true;
        }

        QString verify(CardList &cards) const
        {
            if (game == T)
                return verifyTranca(cards);
            if (cards.size() < 3)
                return "minGame";
            if (cards.size() > 14)
                return "maxGame";
            CardList wilds, aces, work;
            for (ICard *c : cards) {
                if (c->isJoker())
                    wilds.append(c);
                else {
                    if (c->isAce())
                        aces.append(c);
                    work.append(c);
                }
            }
            if (work.isEmpty()) {
                if (game == F) {
                    int jk = 0;
                    for (ICard *w : wilds)
                        jk += w->cardName() == u"JK" ? 1 : 0;
                    if (jk == 0 || jk == wilds.size())
                        return "validGame"; // list order kept
                }
                return "onlyJokers";
            }
            if (wilds.size() > 2)
                return "manyJokers";
            sortByNumber(work);
            bool same = true;
            for (ICard *c : work)
                same = same && c->getCardNumberValue() == work[0]->getCardNumberValue();
            if (same && wilds.size() <= 1) {
                if (game != F)
                    return "invalidCigar";
                suitOrder(work, wilds);
                cards = wilds + work;
                return "validGame";
            }
            const QString suit = work[0]->getSuit();
            if (wilds.size() == 2) {
                int own = -1;
                for (int k = 0; k < 2; ++k)
                    if (wilds[k]->getSuit() == suit)
                        own = k;
                if (own >= 0)
                    work.prepend(wilds.takeAt(own));
            }
            const int start = work[0]->getCardNumberValue();
            int filled = 0, spare = int(wilds.size()), gap = 0;
            for (int i = 1; i < work.size(); ++i) {
                ICard *c = work[i];
                if (c->getSuit() != suit)
                    return "wrongSuit";
                if (c->isAce())
                    continue;
                const int expected = start + filled + i;
                const int n = c->getCardNumberValue();
                if (n > expected + 1)
                    return "invalidSequence";
                if (n == expected + 1) {
                    ++filled;
                    gap = i;
                    if (spare == 0)
                        return "invalidSequence";
                    --spare;
                } else if (n < expected)
                    return "invalidSequence";
            }
            if (wilds.size() > 1)
                return "manyJokers";
            if (wilds.size() == 1)
                work.insert(gap, wilds[0]);
            work.removeIf([](ICard *c) { return !c->isJoker() && c->isAce(); });
            if (aces.size() > 2)
                return "doubleAces";
            for (ICard *a : aces)
                if (!placeAce(work, a))
                    return "invalidSequence";
            cards = work;
            return "validGame";
        }

        static QString verifyTranca(CardList &cards)
        {
            if (cards.size() == 1 && cards[0]->isRed3())
                return "validGame";
            if (cards.size() < 3)
                return "minGame";
            if (cards.size() > 11)
                return "maxGame";
            CardList wilds, naturals;
            for (ICard *c : cards) {
                if (c->isJoker())
                    wilds.append(c);
                else if (c->getCardNumberValue() == 3)
                    return "usingCard3";
                else
                    naturals.append(c);
            }
            if (naturals.isEmpty()) {
                int jk = 0;
                for (ICard *w : wilds)
                    jk += w->cardName() == u"JK" ? 1 : 0;
                return jk == 0 || jk == wilds.size() ? "validGame" : "onlyJokers";
            }
            if (wilds.size() > 1)
                return "manyJokers";
            sortByNumber(naturals);
            bool same = true;
            for (ICard *c : naturals)
                same = same && c->getCardNumberValue() == naturals[0]->getCardNumberValue();
            if (same) {
                suitOrder(naturals, wilds);
                cards = wilds + naturals;
                return "validGame";
            }
            const QString suit = naturals[0]->getSuit();
            const int low = naturals[0]->getCardNumberValue();
            int filled = 0, place = -1;
            for (int i = 1; i < naturals.size(); ++i) {
                ICard *c = naturals[i];
                if (c->getSuit() != suit)
                    return "wrongSuit";
                const int expected = low + filled + i;
                const int n = c->getCardNumberValue();
                if (n > expected) {
                    if (n != expected + 1 || wilds.isEmpty() || filled > 0)
                        return "invalidSequence";
                    ++filled;
                    place = i;
                } else if (n < expected)
                    return "invalidSequence";
            }
            if (!wilds.isEmpty())
                naturals.insert(place < 0 ? 0 : place, wilds[0]);
            cards = naturals;
            return "validGame";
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
            // Scored again in the table order the first scoring left: the same total, the
            // list left as it is (what a search handed a worked-out total relies on).
            CardList twice = first;
            QVERIFY2(rules.calculateTotal(twice) == total, what.constData());
            QVERIFY2(twice == first, what.constData());
        }
        QVERIFY(valid > 400); // the generator reaches valid melds often enough
    }

    // The engine answers what the rules read step by step answer: the result text and
    // the table order, for the offline and the display reading of the joker card.
    void validationAsWritten_data()
    {
        QTest::addColumn<QString>("game");
        for (const char *g : {"B", "F", "S", "T"})
            QTest::newRow(g) << QString::fromLatin1(g);
    }

    void validationAsWritten()
    {
        QFETCH(QString, game);
        const MeldRules &rules = rulesOf(game);
        const Literal literal{game == u"F" ? Literal::F : game == u"S" ? Literal::S : game == u"T" ? Literal::T : Literal::B};
        std::mt19937 rng(4242u + uint(game.at(0).unicode()));
        QMap<QString, int> seen;
        for (int round = 0; round < 20000; ++round) {
            const QStringList codes = nearMeld(rng, 16);
            Hand hand = handOf(codes, round % 3 == 0);
            CardList engine = hand.cards, written = hand.cards;
            const QString got = MeldRules::verdictText(rules.verify(engine));
            const QString want = literal.verify(written);
            const QByteArray what = (game + QLatin1String(": ") + codes.join(QLatin1Char(' ')) + QLatin1String(" -> ")
                                     + got + QLatin1Char(' ') + codesOf(engine) + QLatin1String(", as written ") + want
                                     + QLatin1Char(' ') + codesOf(written))
                                        .toLatin1();
            QVERIFY2(got == want, what.constData());
            QVERIFY2(codesOf(engine) == codesOf(written), what.constData());
            ++seen[got];
        }
        QVERIFY(seen.size() >= 7); // the generator reaches most result texts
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
            bool ok = false;
            QVERIFY2(visitedOf(rules, {}, hand.cards, ok) == listedOf(rules, {}, hand.cards) && ok, what.constData());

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
            QVERIFY2(visitedOf(rules, meld, rest, ok) == listedOf(rules, meld, rest) && ok, what.constData());
        }
        QVERIFY(found > 200);
    }

    // Every ordered three of a small pool (red and black 3s, wild cards, an ace, a run's
    // neighbours, a card of another suit and a repeated code) answers, alone, what plain
    // enumeration answers: the lists of three candidates without a meld.
    void threeCandidatesMatchPlainEnumeration_data() { searchesMatchPlainEnumeration_data(); }

    void threeCandidatesMatchPlainEnumeration()
    {
        QFETCH(QString, game);
        const MeldRules &rules = rulesOf(game);
        const Reference ref{rules};
        const QStringList pool{"3C", "3O", "3P", "4C", "5C", "AC", "2C", "JK", "5P", "5C"};
        int found = 0;
        for (qsizetype a = 0; a < pool.size(); ++a) {
            for (qsizetype b = 0; b < pool.size(); ++b) {
                for (qsizetype c = 0; c < pool.size(); ++c) {
                    if (a == b || b == c || a == c)
                        continue;
                    const Hand hand(pool[a] + QLatin1Char(' ') + pool[b] + QLatin1Char(' ') + pool[c]);
                    const QByteArray what = (game + QLatin1String(": ") + codesOf(hand.cards)).toLatin1();
                    QVERIFY2(codesOf(rules.createBestGame(hand.cards)) == codesOf(ref.best(hand.cards)), what.constData());
                    const QList<CardList> all = rules.getBestPossibilities(hand.cards);
                    QVERIFY2(all == ref.all(hand.cards), what.constData());
                    bool ok = false;
                    QVERIFY2(visitedOf(rules, {}, hand.cards, ok) == listedOf(rules, {}, hand.cards) && ok,
                             what.constData());
                    found += int(all.size());
                }
            }
        }
        QVERIFY(found > 50);
    }

    // The extensions by a single candidate, or by two (the calls the robots make most),
    // answer what plain enumeration answers, for melds of every length, refused lists of
    // two cards or more as the "meld", and a candidate that is one of the meld's own cards.
    void extensionsByOneCandidateMatchPlainEnumeration_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("atOnce");
        for (const char *g : {"B", "F", "S", "T"}) {
            for (int atOnce : {1, 2})
                QTest::addRow("%s by %d", g, atOnce) << QString::fromLatin1(g) << atOnce;
        }
    }

    void extensionsByOneCandidateMatchPlainEnumeration()
    {
        QFETCH(QString, game);
        QFETCH(int, atOnce);
        const MeldRules &rules = rulesOf(game);
        const Reference ref{rules};
        std::mt19937 rng(4242u + uint(game.at(0).unicode()));
        int extended = 0;
        for (int round = 0; round < 120; ++round) {
            QStringList codes = nearMeld(rng, 14);
            while (codes.size() < 4)
                codes += nearMeld(rng, 14 - int(codes.size()));
            Hand hand = handOf(codes, round % 5 == 0);
            const QByteArray what = (game + QLatin1String(": ") + codes.join(QLatin1Char(' '))).toLatin1();
            const int k = 2 + int(rng() % uint(hand.cards.size() - 2));
            const CardList meld = hand.cards.mid(0, k);
            const CardList rest = hand.cards.mid(k);
            CardList offered = rest;
            offered << meld[int(rng() % uint(meld.size()))];
            // Each offered card alone, or each card of the rest with the next one (the last
            // with the first; the meld's own cards are offered alone).
            const qsizetype asks = atOnce == 1 ? offered.size() : rest.size() >= 2 ? rest.size() : 0;
            for (qsizetype i = 0; i < asks; ++i) {
                const CardList cands =
                    atOnce == 1 ? CardList{offered[i]} : CardList{rest[i], rest[(i + 1) % rest.size()]};
                CardList m1 = meld, m2 = meld;
                const CardList found = rules.createBestGame2(m1, cands);
                QVERIFY2(found == ref.best2(m2, cands), what.constData());
                QVERIFY2(m1 == m2, what.constData());
                QVERIFY2(rules.getBestPossibilities2(m1, cands) == ref.all2(m2, cands), what.constData());
                bool ok = false;
                QVERIFY2(visitedOf(rules, meld, cands, ok) == listedOf(rules, meld, cands) && ok, what.constData());
                extended += found.isEmpty() ? 0 : 1;
            }
        }
        QVERIFY(extended > 20);
    }

    // A candidate that is one of the meld's own cards (the same card object): the best
    // extension still leaves out each of the meld's cards once, where it first stands,
    // as plain enumeration does. Only groups and melds of wild cards alone take a card
    // object twice.
    void extensionsByTheMeldsOwnCards_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("others"); // candidates besides the meld's own
        QTest::addColumn<QList<int>>("own"); // the meld's cards offered again, by place
        QTest::newRow("a group offered its first card") << 1 << "5C 5P 5O" << "2P 9E" << QList<int>{0};
        QTest::newRow("a group offered two of its cards") << 1 << "5C 5P 5O 5E" << "5P" << QList<int>{3, 1};
        QTest::newRow("wild cards alone offered their first") << 1 << "JK JK JK" << "2C" << QList<int>{0};
        QTest::newRow("Tranca's group offered its wild card") << 3 << "7C 7P 2E" << "7O" << QList<int>{2};
        QTest::newRow("a run offered its own card") << 0 << "5C 6C 7C" << "8C 4C" << QList<int>{1};
    }

    void extensionsByTheMeldsOwnCards()
    {
        QFETCH(int, game);
        QFETCH(QString, meld);
        QFETCH(QString, others);
        QFETCH(QList<int>, own);
        const MeldRules &rules = rulesOf(game);
        const Reference ref{rules};
        Hand m(meld), o(others);
        CardList cands = o.cards;
        for (int at : own)
            cands.insert(cands.size() / 2, m.cards[at]);
        CardList m1 = m.cards, m2 = m.cards;
        const CardList found = rules.createBestGame2(m1, cands);
        QCOMPARE(codesOf(found), codesOf(ref.best2(m2, cands)));
        QCOMPARE(found, ref.best2(m2, cands));
        QCOMPARE(m1, m2);
    }

    // The extensions of a meld whose total the caller worked out (calculateTotal, which
    // put it in table order) are the visit's own: the same melds, totals and answer.
    void extensionsOfAScoredMeld_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("candidates");
        QTest::newRow("a run of seven") << 0 << "9C 3C 4C 6C 5C 8C 7C" << "10C 2P JC JK QC 2C";
        QTest::newRow("a dirty run of eight") << 0 << "3E 4E 2O 6E 7E 8E 9E 10E" << "5E JE 2E QE";
        QTest::newRow("a group of seven") << 1 << "KC KP KO KE KC KP 2O" << "KO KE JK 2C";
        QTest::newRow("STBL's run of seven") << 2 << "5O 6O 7O 8O 9O 10O JO" << "QO 2O 4O KO";
        QTest::newRow("Tranca's group of seven") << 3 << "QC QP QO QE QC QP 2E" << "QO QE 2P";
        QTest::newRow("a short meld (not scored)") << 0 << "3C 4C 5C" << "6C 7C 2P";
    }

    void extensionsOfAScoredMeld()
    {
        QFETCH(int, game);
        QFETCH(QString, meld);
        QFETCH(QString, candidates);
        const MeldRules &rules = rulesOf(game);
        Hand m(meld), c(candidates);
        CardList scored = m.cards;
        const int total = rules.calculateTotal(scored);
        const auto take = [](void *v, quint64 places, int t) { static_cast<Visited *>(v)->emplace_back(places, t); };
        Visited plain, given;
        CardList a = scored, b = scored;
        const bool okPlain = rules.visitBestPossibilitiesInAnyOrder(a, c.cards, take, &plain);
        const bool okGiven = rules.visitBestPossibilitiesInAnyOrder(b, total, c.cards, take, &given);
        std::sort(plain.begin(), plain.end());
        std::sort(given.begin(), given.end());
        QCOMPARE(okGiven, okPlain);
        QVERIFY(okPlain);
        QVERIFY(!plain.empty());
        QVERIFY(given == plain);
        QCOMPARE(b, a);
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

        // Extending a whole meld takes more: the Tranca pile's cards of a run's suit and
        // its wild cards (29 at most beside a three-card run) still answer.
        Hand run(QStringLiteral("5C 6C 7C"));
        Hand pile(QStringLiteral("AC 2C 3C 4C 8C 9C 10C JC QC KC ") + runOf("C", 1, 13)
                  + QStringLiteral(" 2P 2P 2E 2E 2O 2O"));
        QCOMPARE(pile.cards.size(), 29);
        QVERIFY(pile.cards.size() > MeldRules::MAX_SEARCH_CANDIDATES);
        const QList<CardList> longer = MeldRules::tranca().getBestPossibilities2(run.cards, pile.cards);
        QVERIFY(!longer.isEmpty());
        QCOMPARE(codesOf(longer.first()), runOf("C", 4, 14));
        QCOMPARE(codesOf(MeldRules::tranca().createBestGame2(run.cards, pile.cards)), QStringLiteral("4C 8C 9C 10C JC QC KC AC"));
        // Past that bound, and for a meld of fewer cards, nothing is searched.
        Hand more(QStringLiteral("JK JK JK JK"));
        QVERIFY(MeldRules::tranca().getBestPossibilities2(run.cards, pile.cards + more.cards).isEmpty());
        CardList one{run.cards[0]};
        QVERIFY(MeldRules::tranca().getBestPossibilities2(one, pile.cards).isEmpty());

        // Listing every meld stays bounded too: the same card objects over and over (no
        // caller does this) would make millions of same-rank melds.
        Hand five(QStringLiteral("5C 2P"));
        CardList repeated(MeldRules::MAX_SEARCH_CANDIDATES - 1, five.cards[0]);
        repeated.append(five.cards[1]);
        QVERIFY(MeldRules::buracoFechado().getBestPossibilities(repeated).isEmpty());
        bool ok = true;
        visitedOf(MeldRules::buracoFechado(), {}, repeated, ok);
        QVERIFY(!ok);
        visitedOf(MeldRules::buraco(), {}, many.cards, ok);
        QVERIFY(!ok);
        // Two whole copies of a suit, as many as a caller could pass, are all listed;
        // so are the extensions of a run by both copies of its suit and every wild card
        // of two decks (about 236000 melds).
        Hand twoSuits(runOf("C", 2, 13) + " " + runOf("C", 2, 13));
        const QList<CardList> all = MeldRules::buracoFechado().getBestPossibilities(twoSuits.cards.mid(0, MeldRules::MAX_SEARCH_CANDIDATES));
        QVERIFY(!all.isEmpty());
        Hand base(QStringLiteral("5C 6C 7C"));
        Hand pileAndWilds(QStringLiteral("AC 3C 4C 8C 9C 10C JC QC KC AC 3C 4C 8C 9C 10C JC QC KC 5C 6C "
                                         "2C 2C 2P 2P 2E 2E 2O 2O JK JK JK JK"));
        QCOMPARE(pileAndWilds.cards.size(), MeldRules::MAX_EXTENSION_CANDIDATES);
        const QList<CardList> extensions = MeldRules::buraco().getBestPossibilities2(base.cards, pileAndWilds.cards);
        QVERIFY(extensions.size() > MeldRules::MAX_SEARCH_RESULTS / 8);
    }
};

QTEST_GUILESS_MAIN(tst_RuleInvariants)
#include "tst_RuleInvariants.moc"
