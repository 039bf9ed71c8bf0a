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
#include <vector>

class MeldRules;

// What the robots of one game have asked the meld engine, kept for the questions that
// come again: the engine reads nothing of a card but its face, so the same faces in
// the same order always get the same answer, whichever robot, turn or hand asks. Each
// thread keeps its own memory for each game's rules (robots play on the thread of
// their server), bounded: a table that holds as many answers, or as many bytes of keys
// or answers, as it was made for starts again. The bounds keep a game's memory near
// 1.4 MB (it is a phone app) and still hold what a match asks again.
class RobotMemo
{
public:
    // A table's bounds by default: answers, and bytes of keys and items of answers
    // per answer on average.
    static constexpr size_t MAX_ENTRIES = size_t(1) << 13;
    static constexpr size_t KEY_BYTES = 32;
    static constexpr size_t ANSWER_ITEMS = 4;

    // The calling thread's memory of the robots playing by rules.
    static RobotMemo &of(const MeldRules &rules);

    // Answers (lists of T) by keys of bytes, in flat arrays: one probe of a table of
    // hashes, no memory of its own per answer.
    template<typename T>
    class Table
    {
    public:
        // maxEntries: a power of two.
        explicit Table(size_t maxEntries = MAX_ENTRIES, size_t keyBytes = KEY_BYTES, size_t answerItems = ANSWER_ITEMS)
            : _maxEntries(maxEntries), _mask(2 * maxEntries - 1), _maxKeyBytes(maxEntries * keyBytes),
              _maxValues(maxEntries * answerItems)
        {
        }
        // The bytes the table holds once full.
        size_t capacityBytes() const
        {
            return (_mask + 1) * sizeof(Slot) + _maxEntries * sizeof(Entry) + _maxKeyBytes + _maxValues * sizeof(T);
        }
        // Whether key is remembered; its answer in found (valid until the next
        // remember()).
        bool find(std::string_view key, std::span<const T> &found) const
        {
            if (!_slots)
                return false;
            const quint64 h = hashOf(key);
            const quint32 tag = quint32(h >> 32);
            for (size_t at = size_t(h) & _mask;; at = (at + 1) & _mask) {
                const Slot &s = _slots[at];
                if (s.entry == 0)
                    return false;
                if (s.tag != tag)
                    continue;
                const Entry &e = _entries[s.entry - 1];
                if (e.keyLength == key.size() && std::memcmp(_keys.data() + e.keyAt, key.data(), key.size()) == 0) {
                    found = std::span<const T>(_values.data() + e.valueAt, e.valueLength);
                    return true;
                }
            }
        }
        // Remembers the answer of key (not remembered yet); the answer as kept.
        std::span<const T> remember(std::string_view key, std::span<const T> answer)
        {
            if (!_slots) {
                // Room for every answer at once, so that no turn pays for moving the
                // answers kept; the pages are taken as they are first written.
                _slots.reset(static_cast<Slot *>(std::calloc(_mask + 1, sizeof(Slot))));
                if (!_slots)
                    throw std::bad_alloc();
                _entries.reserve(_maxEntries);
                _keys.reserve(_maxKeyBytes);
                _values.reserve(_maxValues);
            }
            if (_entries.size() >= _maxEntries || _keys.size() + key.size() > _maxKeyBytes
                || _values.size() + answer.size() > _maxValues) {
                std::fill(_slots.get(), _slots.get() + _mask + 1, Slot());
                _entries.clear();
                _keys.clear();
                _values.clear();
            }
            const quint64 h = hashOf(key);
            size_t at = size_t(h) & _mask;
            while (_slots[at].entry != 0)
                at = (at + 1) & _mask;
            _entries.push_back(Entry{quint32(_keys.size()), quint32(key.size()), quint32(_values.size()), quint32(answer.size())});
            _slots[at] = Slot{quint32(h >> 32), quint32(_entries.size())};
            _keys.append(key);
            _values.insert(_values.end(), answer.begin(), answer.end());
            return std::span<const T>(_values.data() + _entries.back().valueAt, answer.size());
        }

    private:
        size_t _maxEntries;
        // Twice the entries at most: short probes.
        size_t _mask;
        size_t _maxKeyBytes;
        size_t _maxValues;
        struct Slot
        {
            quint32 tag = 0; // the high half of the key's hash
            quint32 entry = 0; // place in _entries + 1; 0 for a free slot
        };
        struct Entry
        {
            quint32 keyAt, keyLength, valueAt, valueLength;
        };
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
            quint64 w = 0;
            std::memcpy(&w, key.data() + i, key.size() - i);
            h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
            return h ^ (h >> 29);
        }
        struct Free
        {
            void operator()(void *p) const { std::free(p); }
        };
        std::unique_ptr<Slot[], Free> _slots;
        std::vector<Entry> _entries;
        std::string _keys;
        std::vector<T> _values;
    };

    // bestGame()/bestGame2(): key the faces of base and candidates, answer the places
    // in candidates of the answer's cards, in the answer's order.
    // (Some 640 kB.)
    Table<char> answers{MAX_ENTRIES, 40, 8};
    // The discard ranking's weights of a list's cards (by place), by a key of the
    // ranking's table, the kind of list and the faces. (Some 540 kB.)
    Table<int> weights{MAX_ENTRIES / 2, 56, 12};
    // Facts of a meld read on a copy of its cards (total, kind), by the faces and the
    // question. (Some 200 kB.)
    Table<int> facts{MAX_ENTRIES / 2, 16, 1};
    // The key being built, kept to spare its memory.
    std::string key;
};
