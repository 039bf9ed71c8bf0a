// The offline server without pacing (virtual time): one whole scripted hand of each
// game with two and four seats, and the cost of each operation the table and the
// robots call.
#include "OfflineTestBed.h"
#include "core/Global.h"
#include "net/Server.h"
#include "offline/LocalServer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const GameType kGames[] = {GameType::Buraco, GameType::BuracoFechado, GameType::BuracoSTBL, GameType::Tranca};

QString editionOf(GameType g)
{
    return g == GameType::Tranca ? QStringLiteral("T") : QStringLiteral("BFS");
}

// A dealt two-seat table of game g whose first player is the human; robots idle.
std::unique_ptr<OfflineTestBed> dealt(GameType g, quint64 &seed)
{
    for (;;) {
        auto bed = std::make_unique<OfflineTestBed>(seed++, editionOf(g));
        bed->script().setEnabled(false);
        bed->join(g, 2, QStringLiteral("batida"));
        bed->startHand();
        bed->run();
        if (bed->server()->playerInTurn() == bed->humanName())
            return bed;
    }
}

void BM_WholeScriptedHand(benchmark::State &state)
{
    const GameType g = kGames[state.range(0)];
    const int seats = int(state.range(1));
    const bool checked = state.range(2) != 0;
    quint64 seed = 1000;
    int moves = 0;
    for (auto _ : state) {
        OfflineTestBed bed(seed++, editionOf(g));
        if (!checked)
            bed.clock().setAfterEachCallback(nullptr); // the server alone, no invariant checks
        bed.playEverySeat();
        bed.join(g, seats, QStringLiteral("batida"));
        bed.startHand();
        bed.run();
        if (!bed.server()->isHandOver() || !bed.failures().isEmpty())
            state.SkipWithError("the hand did not end cleanly");
        moves += bed.script().moves();
    }
    state.SetLabel(GameTypes::letter(g).toStdString() + " " + std::to_string(seats) + " seats"
                   + (checked ? ", checked after every timer" : ""));
    state.counters["moves/hand"] = benchmark::Counter(double(moves) / double(state.iterations()));
}
BENCHMARK(BM_WholeScriptedHand)->ArgsProduct({{0, 1, 2, 3}, {2, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_FreshDeckAndDeal(benchmark::State &state)
{
    const GameType g = kGames[state.range(0)];
    OfflineTestBed bed(7, editionOf(g));
    bed.script().setEnabled(false);
    bed.join(g, 4, QStringLiteral("batida"));
    LocalServer *s = bed.server();
    for (auto _ : state) {
        s->startGame();
        s->simulateServerSort(11, QStringLiteral("all"), false);
        state.PauseTiming();
        s->killAllTimers();
        state.ResumeTiming();
    }
    state.SetLabel(GameTypes::letter(g).toStdString());
}
BENCHMARK(BM_FreshDeckAndDeal)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One draw and one discard by each of the two seats (the human through the facade, the
// robot by name), the turn coming back to the human.
void BM_DrawAndDiscardRound(benchmark::State &state)
{
    quint64 seed = 1;
    auto bed = dealt(GameType::Buraco, seed);
    for (auto _ : state) {
        LocalServer *s = bed->server();
        if (s->mountCards().size() < 4) {
            state.PauseTiming();
            bed.reset(); // one table at a time: a bed owns the app's globals
            bed = dealt(GameType::Buraco, seed);
            s = bed->server();
            state.ResumeTiming();
        }
        const QString me = bed->humanName();
        bed->facade()->callSimulateServerSort(1, QVariant(), false);
        bed->facade()->callCardToGarbage(s->getPlayerCards(me)->first()->getAsString(), false);
        s->simulateServerSort(1, QString(), false, QStringLiteral("Robo 1"));
        s->cardToGarbage(s->getPlayerCards(QStringLiteral("Robo 1"))->first()->getAsString(), false, QStringLiteral("Robo 1"));
        state.PauseTiming();
        s->killAllTimers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawAndDiscardRound)->Unit(benchmark::kMicrosecond);

// A meld laid and extended through the facade (validated, all or nothing), then a
// refused one (a code the hand lacks).
void BM_CreateCardGame(benchmark::State &state)
{
    quint64 seed = 1;
    auto bed = dealt(GameType::Buraco, seed);
    LocalServer *s = bed->server();
    const QString me = bed->humanName();
    int id = 10;
    for (auto _ : state) {
        state.PauseTiming();
        // Three cards of a run in the hand: 4C, 5C, 6C taken from wherever they are.
        CardList &hand = *s->getPlayerCards(me);
        CardList picked;
        for (const char *code : {"4C", "5C", "6C", "7C"}) {
            for (CardList *pile : {&s->mountCards(), &s->deadCards(), &s->getGarbageCards(), &hand}) {
                for (qsizetype i = 0; i < pile->size(); ++i)
                    if (pile->at(i)->getAsString() == QLatin1String(code) && !picked.contains(pile->at(i))) {
                        picked << pile->at(i);
                        pile->removeAt(i);
                        break;
                    }
                if (picked.size() && picked.last()->getAsString() == QLatin1String(code))
                    break;
            }
        }
        for (const auto &m : std::as_const(*s->getPlayerCardGames(me)))
            for (ICard *c : m->cards())
                s->mountCards().append(c);
        s->getPlayerCardGames(me)->clear();
        hand.append(picked);
        const QString meldId = QString::number(id++);
        state.ResumeTiming();
        bed->facade()->callCreateCardGame({QStringLiteral("4C"), QStringLiteral("5C"), QStringLiteral("6C")}, meldId, 15, false,
                                          false, false);
        bed->facade()->callCreateCardGame({QStringLiteral("7C")}, meldId, 20, false, false, false);
        bed->facade()->callCreateCardGame({QStringLiteral("KK")}, QStringLiteral("x"), 0, false, false, false);
        state.PauseTiming();
        s->killAllTimers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateCardGame)->Unit(benchmark::kMicrosecond);

// The discard that ends a hand on an empty stock (Buraco Fechado): both sides' boards
// and the end-of-hand event.
void BM_EndOfHand(benchmark::State &state)
{
    quint64 seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto bed = dealt(GameType::BuracoFechado, seed);
        LocalServer *s = bed->server();
        while (!s->mountCards().isEmpty())
            s->getGarbageCards().append(s->mountCards().takeLast());
        const QString code = s->getPlayerCards(bed->humanName())->first()->getAsString();
        state.ResumeTiming();
        s->cardToGarbage(code, false);
        state.PauseTiming();
        if (!s->isHandOver())
            state.SkipWithError("the hand did not end");
        bed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndOfHand)->Unit(benchmark::kMicrosecond);

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
