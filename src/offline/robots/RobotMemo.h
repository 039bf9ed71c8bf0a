#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class MeldRules;

// What the robots of one game have asked the meld engine, kept for the questions that
// come again: the engine reads nothing of a card but its face, so the same faces in
// the same order always get the same answer, whichever robot, turn or hand asks. Each
// thread keeps its own memory for each game's rules (robots play on the thread of
// their server), bounded: a table that holds as many answers, or as many bytes of keys
// or answers, as it was made for starts again. What a robot asks again it mostly asks
// in the same turn or the next few, so the tables are kept small enough to stay in a
// core's cache: about 210 kB for a game in all. Larger tables remember more answers
// but make every question slower than the answers they add save (measured: sixteen
// times the room saved 2% of the robots' work and played 3-5% fewer hands a second).
class RobotMemo
{
public:
    // A table's bounds by default: answers, and bytes of keys and items of answers
    // per answer on average.
    static constexpr size_t MAX_ENTRIES = size_t(1) << 9;
    static constexpr size_t KEY_BYTES = 32;
    static constexpr size_t ANSWER_ITEMS = 4;

    // The calling thread's memory of the robots playing by rules (most often those
    // asked last).
    static RobotMemo &of(const MeldRules &rules)
    {
        thread_local const MeldRules *lastRules = nullptr;
        thread_local RobotMemo *lastMemo = nullptr;
        if (lastRules != &rules) {
            lastMemo = &find(rules);
            lastRules = &rules;
        }
        return *lastMemo;
    }

    // Answers (lists of T) by keys of bytes, in one flat block: one probe of a table of
    // hashes, then one record holding the key and its answer side by side, so that a
    // question asked again reads two places of memory (a read that misses the core's
    // cache costs more than the whole comparison).
    template<typename T>
    class Table
    {
    public:
        // maxEntries: a power of two.
        explicit Table(size_t maxEntries = MAX_ENTRIES, size_t keyBytes = KEY_BYTES, size_t answerItems = ANSWER_ITEMS)
            : _maxEntries(maxEntries), _mask(2 * maxEntries - 1),
              _maxBytes(std::min(maxEntries * (sizeof(Header) + keyBytes + ALIGN - 1 + answerItems * sizeof(T)),
                                 MOST_UNITS * ALIGN))
        {
        }
        // The bytes the table holds once full.
        size_t capacityBytes() const { return (_mask + 1) * sizeof(Slot) + _maxBytes; }
        // Whether key is remembered; its answer in found (valid until the next
        // remember()).
        bool find(std::string_view key, std::span<const T> &found) const
        {
            if (!_slots)
                return false;
            const quint64 h = hashOf(key);
            const Slot tag = tagOf(h);
            for (size_t at = size_t(h) & _mask;; at = (at + 1) & _mask) {
                const Slot s = _slots[at];
                if (s == 0)
                    return false;
                if ((s & ~UNIT_MASK) != tag)
                    continue;
                const char *record = _bytes.get() + ((s & UNIT_MASK) - 1) * ALIGN;
                Header header;
                std::memcpy(&header, record, sizeof header);
                if (header.keySize == key.size() && sameBytes(record + sizeof(Header), key.data(), key.size())) {
                    found = std::span<const T>(reinterpret_cast<const T *>(record + answerAt(header.keySize)),
                                               header.items);
                    return true;
                }
            }
        }
        // Remembers the answer of key (not remembered yet); the answer as kept (the
        // answer itself, not kept, where one record would not fit in the whole table).
        std::span<const T> remember(std::string_view key, std::span<const T> answer)
        {
            const size_t size = recordSize(key.size(), answer.size());
            if (size > _maxBytes || key.size() > 0xFFFF || answer.size() > 0xFFFF)
                return answer;
            if (!_slots) {
                // Room for every answer at once, so that no turn pays for moving the
                // answers kept; the pages are taken as they are first written.
                _slots.reset(static_cast<Slot *>(std::calloc(_mask + 1, sizeof(Slot))));
                _bytes.reset(static_cast<char *>(std::malloc(_maxBytes)));
                if (!_slots || !_bytes) {
                    _slots.reset();
                    _bytes.reset();
                    throw std::bad_alloc();
                }
            }
            if (_count >= _maxEntries || _used + size > _maxBytes) {
                std::fill(_slots.get(), _slots.get() + _mask + 1, Slot(0));
                _count = 0;
                _used = 0;
            }
            const quint64 h = hashOf(key);
            size_t at = size_t(h) & _mask;
            while (_slots[at] != 0)
                at = (at + 1) & _mask;
            char *record = _bytes.get() + _used;
            const Header header{quint16(key.size()), quint16(answer.size())};
            std::memcpy(record, &header, sizeof header);
            if (!key.empty())
                std::memcpy(record + sizeof(Header), key.data(), key.size());
            T *items = reinterpret_cast<T *>(record + answerAt(key.size()));
            if (!answer.empty())
                std::memcpy(static_cast<void *>(items), answer.data(), answer.size() * sizeof(T));
            _slots[at] = tagOf(h) | Slot(_used / ALIGN + 1);
            _used += size;
            ++_count;
            return std::span<const T>(items, answer.size());
        }

    private:
        static_assert(std::is_trivially_copyable_v<T>, "answers are copied as bytes");
        // Where a record starts: room for its header and its answer's items.
        static constexpr size_t ALIGN = alignof(T) > alignof(quint16) ? alignof(T) : alignof(quint16);
        struct Header
        {
            quint16 keySize, items;
        };
        // A record: the header, the key's bytes, then (aligned) the answer's items.
        static constexpr size_t answerAt(size_t keySize)
        {
            return (sizeof(Header) + keySize + alignof(T) - 1) / alignof(T) * alignof(T);
        }
        static constexpr size_t recordSize(size_t keySize, size_t items)
        {
            return (answerAt(keySize) + items * sizeof(T) + ALIGN - 1) / ALIGN * ALIGN;
        }
        // Keys are short: compared eight bytes at a time (the last eight overlapping
        // the ones before), without a call.
        static bool sameBytes(const char *a, const char *b, size_t n)
        {
            if (n >= 8) {
                quint64 x, y;
                for (size_t i = 0; i + 8 <= n; i += 8) {
                    std::memcpy(&x, a + i, 8);
                    std::memcpy(&y, b + i, 8);
                    if (x != y)
                        return false;
                }
                std::memcpy(&x, a + n - 8, 8);
                std::memcpy(&y, b + n - 8, 8);
                return x == y;
            }
            for (size_t i = 0; i < n; ++i)
                if (a[i] != b[i])
                    return false;
            return true;
        }
        size_t _maxEntries;
        // Twice the entries at most: short probes.
        size_t _mask;
        size_t _maxBytes;
        size_t _used = 0; // bytes of records written
        size_t _count = 0; // records written
        // A slot: the top 12 bits of the key's hash, then the place of its record in
        // the block, in units of ALIGN bytes, + 1 (0 for a free slot). Four bytes a slot
        // keep the table of hashes small enough to stay near the core.
        using Slot = quint32;
        static constexpr Slot UNIT_MASK = (Slot(1) << 20) - 1;
        static constexpr size_t MOST_UNITS = UNIT_MASK - 1;
        static Slot tagOf(quint64 h) { return Slot(h >> 52) << 20; }
        static quint64 hashOf(std::string_view key)
        {
            quint64 h = 0x9E3779B97F4A7C15ull ^ key.size();
            size_t i = 0;
            for (; i + 8 <= key.size(); i += 8) {
                quint64 w;
                std::memcpy(&w, key.data() + i, 8);
                h = (h ^ w) * 0xff51afd7ed558ccdull;
                h ^= h >> 32;
            }
            // The last bytes: the last eight of the key (read at once: a copy of a
            // length only known at run time would go through memory bytewise and stall
            // the read after it), or the key's few bytes one by one.
            quint64 w = 0;
            if (key.size() >= 8) {
                std::memcpy(&w, key.data() + key.size() - 8, 8);
            } else {
                for (; i < key.size(); ++i)
                    w = (w << 8) | quint64(static_cast<unsigned char>(key[i]));
            }
            h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
            return h ^ (h >> 29);
        }
        struct Free
        {
            void operator()(void *p) const { std::free(p); }
        };
        std::unique_ptr<Slot[], Free> _slots;
        std::unique_ptr<char[], Free> _bytes;
    };

    // bestGame()/bestGame2(): key the faces of base and candidates, answer the places
    // in candidates of the answer's cards, in the answer's order.
    // (51 kB: most keys are short.)
    Table<char> answers{MAX_ENTRIES * 4, 10, 2};
    // The discard ranking's weights of a list's cards (by place), by a key of the
    // ranking's table, the kind of list and the faces. (42 kB.)
    Table<int> weights{MAX_ENTRIES * 2, 10, 4};
    // Facts of a meld read on a copy of its cards (total, kind), by the faces and the
    // question. (13 kB.)
    Table<int> facts{MAX_ENTRIES, 6, 1};
    // RobotPileAnswers::cheapestAround(): key the faces of the top card and the
    // candidates, answer the places of the meld's cards (0 the top card, k + 1
    // candidate k), with a key of its own (built around an engine search). (100 kB.)
    Table<char> around{size_t(1) << 12, 8, 4};
    std::string aroundKey;
    // The key being built, kept to spare its memory.
    std::string key;
    // A short text's place among those asked before (added when new), 0 to 255; -1
    // once 256 texts are known and this is not one of them.
    int placeOf(const std::string &text)
    {
        const auto at = std::find(_texts.begin(), _texts.end(), text);
        if (at != _texts.end())
            return int(at - _texts.begin());
        if (_texts.size() >= 256)
            return -1;
        _texts.push_back(text);
        return int(_texts.size() - 1);
    }

private:
    static RobotMemo &find(const MeldRules &rules);
    std::vector<std::string> _texts;
};
