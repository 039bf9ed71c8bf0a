/*
 * Times the chat word filter on a 500-character message, once clean and once with words to catch
 * at its start. Each benchmark loads the shared word list first and builds its text before the
 * timed loop, so only the filtering is measured.
 */
#include "game/TextFilter.h"

#include <benchmark/benchmark.h>

// A 500-character table-chat message against the whole shipped word list.
static QString message(bool withHits)
{
    const QString clean = QStringLiteral("boa jogada parceiro, vamos bater logo que o morto ja esta na mesa e eu tenho canastra ");
    QString text;
    while (text.size() < 500)
        text += clean;
    // The replacement is also 24 characters long, so both messages keep the same length.
    if (withHits)
        text.replace(0, 24, QStringLiteral("que merda, seu babaca m3"));
    return text.left(500);
}

static void BM_FilterClean(benchmark::State &state)
{
    TextFilter::loadXML([] {});
    const QString text = message(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFilter::filterPalavrao(text, true));
    state.counters["entries"] = double(TextFilter::listPalavroes.size());
}
BENCHMARK(BM_FilterClean)->Unit(benchmark::kMicrosecond);

static void BM_FilterTwoHits(benchmark::State &state)
{
    TextFilter::loadXML([] {});
    const QString text = message(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFilter::filterPalavrao(text, true));
}
BENCHMARK(BM_FilterTwoHits)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
