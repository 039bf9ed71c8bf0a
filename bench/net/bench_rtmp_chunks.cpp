// Throughput of the RTMP chunk layer: one long command message cut into chunks of the
// usual and of the smallest size, written and read back.
#include "net/rtmp/RtmpChunkReader.h"
#include "net/rtmp/RtmpChunkWriter.h"

#include <benchmark/benchmark.h>

#include <QtEndian>
#include <vector>

namespace {

QByteArray chunked(quint32 chunkSize, qsizetype length)
{
    QByteArray setSize = QByteArray::fromHex("020000000000040100000000");
    char size[4];
    qToBigEndian(chunkSize, size);
    setSize.append(size, 4);
    RtmpChunkWriter w;
    w.setChunkSize(chunkSize);
    RtmpMessage m;
    m.payload = QByteArray(length, 'a');
    return setSize + w.write(m);
}

void BM_ReadMessage(benchmark::State &state)
{
    const QByteArray bytes = chunked(quint32(state.range(0)), state.range(1));
    for (auto _ : state) {
        RtmpChunkReader r;
        std::vector<RtmpMessage> out;
        r.feed(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(1));
}

void BM_WriteMessage(benchmark::State &state)
{
    RtmpChunkWriter w;
    w.setChunkSize(quint32(state.range(0)));
    RtmpMessage m;
    m.payload = QByteArray(state.range(1), 'a');
    for (auto _ : state) {
        QByteArray b = w.write(m);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(1));
}

} // namespace

// chunk size, message length
BENCHMARK(BM_ReadMessage)->Args({128, 4096})->Args({4096, 1 << 20})->Args({128, 1 << 20})->Args({1, 1 << 18});
BENCHMARK(BM_WriteMessage)->Args({128, 4096})->Args({4096, 1 << 20})->Args({128, 1 << 20});

BENCHMARK_MAIN();
