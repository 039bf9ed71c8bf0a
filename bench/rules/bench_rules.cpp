// Meld validation and the best-meld searches, as the computer players call them on
// every turn: candidate lists of 11, 16 and 20 cards.
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Cards
{
    std::vector<std::unique_ptr<LocalServerCard>> owned;
    CardList list;
    void add(const QString &code)
    {
        owned.push_back(std::make_unique<LocalServerCard>(code));
        list.append(owned.back().get());
    }
};

const char *const kValues[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const char *const kSuits[] = {"P", "C", "E", "O"};

// A robot's candidate list: cards of one suit (both decks, so values can repeat),
// a few wild cards and a stray card or two, shuffled with a fixed seed.
Cards candidates(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    Cards c;
    const QString suit = QLatin1String(kSuits[seed % 4]);
    QStringList codes;
    for (int copy = 0; copy < 2; ++copy)
        for (const char *v : kValues)
            if (QLatin1String(v) != QLatin1String("2"))
                codes << QLatin1String(v) + suit;
    std::shuffle(codes.begin(), codes.end(), rng);
    const int wilds = n >= 16 ? 3 : 1;
    const int strays = n >= 16 ? 2 : 0;
    codes = codes.mid(0, n - wilds - strays);
    for (int i = 0; i < wilds; ++i)
        codes << (i == 2 ? QStringLiteral("JK") : QStringLiteral("2") + QLatin1String(kSuits[(seed + i) % 4]));
    for (int i = 0; i < strays; ++i)
        codes << QLatin1String(kValues[rng() % 13]) + QLatin1String(kSuits[(seed + 1 + i) % 4]);
    std::shuffle(codes.begin(), codes.end(), rng);
    for (const QString &code : codes)
        c.add(code);
    return c;
}

const MeldRules &rulesFor(int game)
{
    switch (game) {
    case 1: return MeldRules::buracoFechado();
    case 2: return MeldRules::buracoSTBL();
    case 3: return MeldRules::tranca();
    default: return MeldRules::buraco();
    }
}

// Plain enumeration: every subset built as its own list, validated and scored.
void plain(const MeldRules &rules, const CardList &cands, qsizetype from, CardList &prefix, CardList &best,
           int &bestTotal, long &subsets)
{
    for (qsizetype i = from; i < cands.size(); ++i) {
        prefix.append(cands[i]);
        ++subsets;
        CardList s = prefix;
        if (rules.verify(s) == MeldRules::Verdict::Valid) {
            const int t = rules.calculateTotal(s);
            if (t > bestTotal) {
                bestTotal = t;
                best = s;
            }
        }
        plain(rules, cands, i + 1, prefix, best, bestTotal, subsets);
        prefix.removeLast();
    }
}

CardList plainBest(const MeldRules &rules, const CardList &cands)
{
    CardList prefix, best;
    int bestTotal = 0;
    long subsets = 0;
    plain(rules, cands, 0, prefix, best, bestTotal, subsets);
    return best;
}

void BM_verifyGame(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(0)));
    Cards c;
    for (const char *code : {"9C", "5C", "JC", "2P", "7C", "6C", "10C", "8C", "QC", "KC", "AC"})
        c.add(QLatin1String(code));
    for (auto _ : state) {
        CardList cards = c.list; // a fresh copy in the given order each time
        benchmark::DoNotOptimize(rules.verify(cards));
    }
}

// Validation of many different hands in turn (more than any cache of answers holds):
// 8192 lists of 7 to 11 cards of two decks, each a fresh copy in its own order.
void BM_verifyGame_manyHands(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(0)));
    std::mt19937 rng(77u);
    Cards deck;
    for (int copy = 0; copy < 2; ++copy)
        for (const char *s : kSuits)
            for (const char *v : kValues)
                deck.add(QLatin1String(v) + QLatin1String(s));
    std::vector<CardList> hands;
    for (int i = 0; i < 8192; ++i) {
        // Mostly one suit, so that many are runs or nearly.
        const int suit = int(rng() % 4);
        CardList h;
        const int n = 7 + int(rng() % 5);
        while (h.size() < n) {
            ICard *c = deck.list[int(rng() % 104)];
            if ((c->suitLetter() == kSuits[suit][0] || rng() % 8 == 0) && !h.contains(c))
                h.append(c);
        }
        hands.push_back(h);
    }
    size_t i = 0;
    for (auto _ : state) {
        CardList cards = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(rules.verify(cards));
    }
}

void BM_createBestGame(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(1)));
    const Cards c = candidates(int(state.range(0)), 11u);
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.createBestGame(c.list));
}

void BM_createBestGame_plainEnumeration(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(1)));
    const Cards c = candidates(int(state.range(0)), 11u);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainBest(rules, c.list));
}

void BM_getBestPossibilities(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(1)));
    const Cards c = candidates(int(state.range(0)), 11u);
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.getBestPossibilities(c.list));
}

void BM_getBestPossibilities2(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(1)));
    const Cards c = candidates(int(state.range(0)), 11u);
    Cards meld;
    for (const char *code : {"6P", "7P", "8P"})
        meld.add(QLatin1String(code));
    for (auto _ : state) {
        CardList m = meld.list;
        benchmark::DoNotOptimize(rules.getBestPossibilities2(m, c.list));
    }
}

// The longest list a computer player hands over: a new run around the discard pile's
// top card, searched among every hand card of its suit (both decks, the top card's
// number left out), 24 candidates.
void BM_getBestPossibilities2_wholeSuit(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(0)));
    Cards top, cands;
    top.add(QStringLiteral("7C"));
    for (int copy = 0; copy < 2; ++copy)
        for (const char *v : kValues)
            if (QLatin1String(v) != QLatin1String("7"))
                cands.add(QLatin1String(v) + QLatin1Char('C'));
    std::size_t found = 0;
    for (auto _ : state) {
        CardList base = top.list;
        const QList<CardList> all = rules.getBestPossibilities2(base, cands.list);
        found = std::size_t(all.size());
        benchmark::DoNotOptimize(all);
    }
    state.counters["melds"] = double(found);
}

// The searches as the computer players make them on every turn: small lists, many of
// them. For 512 seeded eleven-card hands of two decks: each suit's cards with the
// hand's wild cards, alone (createBestGame, getBestPossibilities) and as extensions of
// a run of three to seven cards of that suit by one to three of them
// (createBestGame2, getBestPossibilities2). One iteration is one hand's searches.
void BM_robotTurnSearches(benchmark::State &state)
{
    const MeldRules &rules = rulesFor(int(state.range(0)));
    std::mt19937 rng(99u);
    Cards deck;
    for (int copy = 0; copy < 2; ++copy)
        for (const char *s : kSuits)
            for (const char *v : kValues)
                deck.add(QLatin1String(v) + QLatin1String(s));
    deck.add(QStringLiteral("JK"));
    deck.add(QStringLiteral("JK"));
    Cards runs; // a run of three to seven, from 4, of each suit
    struct Case
    {
        CardList candidates;
        CardList meld; // empty for a search alone
    };
    std::vector<Case> cases;
    std::vector<size_t> handStarts;
    CardList runOf[4];
    for (int suit = 0; suit < 4; ++suit)
        for (int v = 3; v < 10; ++v)
            runs.add(QLatin1String(kValues[v]) + QLatin1String(kSuits[suit]));
    for (int suit = 0; suit < 4; ++suit)
        runOf[suit] = runs.list.mid(suit * 7, 7);
    for (int hand = 0; hand < 512; ++hand) {
        handStarts.push_back(cases.size());
        CardList h;
        while (h.size() < 11) {
            ICard *c = deck.list[int(rng() % quint32(deck.list.size()))];
            if (!h.contains(c))
                h.append(c);
        }
        const CardList wilds = MeldRules::jokersFromCardList(h);
        for (int suit = 0; suit < 4; ++suit) {
            CardList list = MeldRules::cardsByNipe(h, kSuits[suit][0]);
            for (ICard *w : wilds)
                if (!list.contains(w))
                    list.append(w);
            if (list.isEmpty())
                continue;
            cases.push_back({list, {}});
            CardList some;
            for (ICard *c : list)
                if (some.size() < 1 + int(rng() % 3) && rng() % 2)
                    some.append(c);
            if (!some.isEmpty())
                cases.push_back({some, runOf[suit].mid(0, 3 + int(rng() % 5))});
        }
    }
    handStarts.push_back(cases.size());
    size_t hand = 0;
    for (auto _ : state) {
        for (size_t i = handStarts[hand]; i < handStarts[hand + 1]; ++i) {
            const Case &c = cases[i];
            if (c.meld.isEmpty()) {
                benchmark::DoNotOptimize(rules.createBestGame(c.candidates));
                benchmark::DoNotOptimize(rules.getBestPossibilities(c.candidates));
            } else {
                CardList m1 = c.meld, m2 = c.meld;
                benchmark::DoNotOptimize(rules.createBestGame2(m1, c.candidates));
                benchmark::DoNotOptimize(rules.getBestPossibilities2(m2, c.candidates));
            }
        }
        hand = (hand + 1) % (handStarts.size() - 1);
    }
}

void gameArgs(benchmark::internal::Benchmark *b)
{
    for (int game = 0; game < 4; ++game)
        for (int n : {11, 16, 20})
            b->Args({n, game});
    b->ArgNames({"cards", "game"});
}

BENCHMARK(BM_verifyGame)->DenseRange(0, 3)->ArgName("game");
BENCHMARK(BM_verifyGame_manyHands)->DenseRange(0, 3)->ArgName("game");
BENCHMARK(BM_createBestGame)->Apply(gameArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getBestPossibilities)->Apply(gameArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getBestPossibilities2)->Apply(gameArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getBestPossibilities2_wholeSuit)->DenseRange(0, 3)->ArgName("game")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_robotTurnSearches)->DenseRange(0, 3)->ArgName("game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_createBestGame_plainEnumeration)
    ->Args({11, 0})
    ->Args({16, 0})
    ->Args({20, 0})
    ->ArgNames({"cards", "game"})
    ->Unit(benchmark::kMillisecond);

// The pruned search must answer what the plain enumeration answers.
bool sameAsPlainEnumeration()
{
    bool ok = true;
    for (int game = 0; game < 4; ++game) {
        for (unsigned seed : {11u, 12u, 13u}) {
            const Cards c = candidates(20, seed);
            const CardList fast = rulesFor(game).createBestGame(c.list);
            const CardList slow = plainBest(rulesFor(game), c.list);
            if (fast != slow) {
                std::fprintf(stderr, "game %d seed %u: search differs from plain enumeration\n", game, seed);
                ok = false;
            }
        }
    }
    std::fprintf(stderr, "20-card searches %s the plain enumeration\n", ok ? "match" : "DO NOT match");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (!sameAsPlainEnumeration())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
