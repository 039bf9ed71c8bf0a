// Encode and decode throughput of AMF0: an account record of 20 keys and a card event
// (a server call with its arguments), ours on plain objects next to librtmp's on its
// own property tree, in one run.
#include "net/amf/Amf0Reader.h"
#include "net/amf/Amf0Writer.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QVariant>
#include <cstring>
#include <vector>

#ifdef LUMPAVETA_HAVE_LIBRTMP
extern "C" {
#include <librtmp/amf.h>
}
#endif

namespace {

// Numbers are written as doubles on purpose: AMF0 has a single number type, and RtmpTree::prop
// below would turn an int into null.
QVariantMap accountRecord()
{
    return {
        {"id", 123456.0}, {"name", "jogador_da_silva"}, {"nick", "Jogador"}, {"email", "jogador@example.com"},
        {"points", 18250.0}, {"level", 42.0}, {"wins", 1310.0}, {"losses", 998.0}, {"abandons", 12.0},
        {"premium", true}, {"online", true}, {"blocked", false}, {"gender", "M"}, {"city", "São Paulo"},
        {"state", "SP"}, {"country", "BR"}, {"photo", "https://example.com/p/123456.jpg"},
        {"status", "ONLINE"}, {"statusPhrase", "bora jogar um buraco"}, {"credits", 350.5},
    };
}

// Seven values in a row with no object around them: the method name, a number, a null, then the
// arguments. The empty QVariant is the null.
QVariantList cardEvent()
{
    return {"insertNewCardGame", 0.0, QVariant(), "AH,KH,QH,JH,10H,9H,2C", "game_7", "S",
            QVariantMap{{"points", 200.0}, {"isCanasta", true}, {"isCleanCanasta", false}}};
}

void BM_Ours_EncodeAccount(benchmark::State &state)
{
    // Built outside the loop so that only the encoding is timed.
    const QVariant v = accountRecord();
    for (auto _ : state) {
        QByteArray b = Amf0Writer::encode(v);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Ours_DecodeAccount(benchmark::State &state)
{
    // The librtmp decoding benchmark makes its input the same way, so both decoders read identical
    // bytes.
    const QByteArray bytes = Amf0Writer::encode(QVariant(accountRecord()));
    for (auto _ : state) {
        auto v = Amf0Reader::decode(bytes);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Ours_EncodeCardEvent(benchmark::State &state)
{
    const QVariantList v = cardEvent();
    for (auto _ : state) {
        QByteArray b = Amf0Writer::encode(v);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Ours_DecodeCardEvent(benchmark::State &state)
{
    const QByteArray bytes = Amf0Writer::encode(cardEvent());
    for (auto _ : state) {
        // A call is a sequence of values, hence decodeAll here and not the decode used for the
        // single account object.
        auto v = Amf0Reader::decodeAll(bytes);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_Ours_EncodeAccount);
BENCHMARK(BM_Ours_DecodeAccount);
BENCHMARK(BM_Ours_EncodeCardEvent);
BENCHMARK(BM_Ours_DecodeCardEvent);

#ifdef LUMPAVETA_HAVE_LIBRTMP
// librtmp's property tree of the same values; the strings live in `store`.
struct RtmpTree {
    std::vector<QByteArray> store;
    // AVal is a bare pointer and length, so the UTF-8 bytes are parked in the store. A tree built
    // here is valid only while its RtmpTree lives.
    AVal val(const QString &s)
    {
        store.push_back(s.toUtf8());
        return AVal{store.back().data(), int(store.back().size())};
    }
    // Converts a value recursively. An empty name leaves the zeroed key length, which makes
    // librtmp write the value without a key, as top-level values need.
    AMFObjectProperty prop(const QString &name, const QVariant &v)
    {
        AMFObjectProperty p;
        std::memset(&p, 0, sizeof p);
        if (!name.isEmpty())
            p.p_name = val(name);
        switch (v.metaType().id()) {
        case QMetaType::Double: p.p_type = AMF_NUMBER; p.p_vu.p_number = v.toDouble(); break;
        // librtmp has no separate boolean field and keeps the flag in p_number.
        case QMetaType::Bool: p.p_type = AMF_BOOLEAN; p.p_vu.p_number = v.toBool() ? 1 : 0; break;
        case QMetaType::QString: p.p_type = AMF_STRING; p.p_vu.p_aval = val(v.toString()); break;
        case QMetaType::QVariantMap: {
            p.p_type = AMF_OBJECT;
            const QVariantMap m = v.toMap();
            for (auto it = m.cbegin(); it != m.cend(); ++it) {
                AMFObjectProperty c = prop(it.key(), it.value());
                // The property struct is copied into the parent's array, so passing the address of
                // a local is fine.
                AMF_AddProp(&p.p_vu.p_object, &c);
            }
            break;
        }
        // Catches the empty QVariant, and also any type not listed above.
        default: p.p_type = AMF_NULL; break;
        }
        return p;
    }
    // Room enough to avoid regrowth: the account record stores 20 keys and 10 string values, 30
    // entries.
    RtmpTree() { store.reserve(256); }
};

void BM_Librtmp_EncodeAccount(benchmark::State &state)
{
    RtmpTree t;
    AMFObjectProperty root = t.prop({}, accountRecord());
    char buf[4096];
    for (auto _ : state) {
        // Writes into one reused stack buffer, while Amf0Writer::encode returns a new byte array
        // each time; keep this in mind when comparing the two.
        char *end = AMF_Encode(&root.p_vu.p_object, buf, buf + sizeof buf);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations());
    // Frees the property arrays only; the strings belong to the tree's store.
    AMFProp_Reset(&root);
}

void BM_Librtmp_DecodeAccount(benchmark::State &state)
{
    const QByteArray bytes = Amf0Writer::encode(QVariant(accountRecord()));
    for (auto _ : state) {
        AMFObject obj;
        // FALSE says that the top-level value has no name. The call resets obj itself, and decoded
        // strings point into bytes, which must therefore outlive obj.
        AMF_Decode(&obj, bytes.constData(), int(bytes.size()), FALSE);
        benchmark::DoNotOptimize(obj.o_num);
        AMF_Reset(&obj);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Librtmp_EncodeCardEvent(benchmark::State &state)
{
    RtmpTree t;
    std::vector<AMFObjectProperty> props;
    for (const QVariant &v : cardEvent())
        props.push_back(t.prop({}, v));
    char buf[4096];
    for (auto _ : state) {
        char *p = buf;
        // Each call returns the position after what it wrote, so the seven values end up back to
        // back.
        for (AMFObjectProperty &prop : props)
            p = AMFProp_Encode(&prop, p, buf + sizeof buf);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
    for (AMFObjectProperty &prop : props)
        AMFProp_Reset(&prop);
}

void BM_Librtmp_DecodeCardEvent(benchmark::State &state)
{
    const QByteArray bytes = Amf0Writer::encode(cardEvent());
    for (auto _ : state) {
        AMFObject obj;
        // Reads until the input is used up, so each value of the call becomes one unnamed
        // property.
        AMF_Decode(&obj, bytes.constData(), int(bytes.size()), FALSE);
        benchmark::DoNotOptimize(obj.o_num);
        AMF_Reset(&obj);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_Librtmp_EncodeAccount);
BENCHMARK(BM_Librtmp_DecodeAccount);
BENCHMARK(BM_Librtmp_EncodeCardEvent);
BENCHMARK(BM_Librtmp_DecodeCardEvent);
#endif

} // namespace

BENCHMARK_MAIN();
