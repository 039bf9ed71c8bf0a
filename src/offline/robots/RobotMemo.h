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
// their server), bounded: past MAX_ENTRIES answers a table starts again.
class RobotMemo
{
public:
    static constexpr size_t MAX_ENTRIES = size_t(1) << 16;

    // The calling thread's memory of the robots playing by rules.
    static RobotMemo &of(const MeldRules &rules);

    // Answers (lists of T) by keys of bytes, in flat arrays: one probe of a table of
    // hashes, no memory of its own per answer.
    template<typename T>
    class Table
    {
    public:
        // Whether key is remembered; its answer in found (valid until the next
        // remember()).
        bool find(std::string_view key, std::span<const T> &found) const
        {
            if (!_slots)
                return false;
            const quint64 h = hashOf(key);
            const quint32 tag = quint32(h >> 32);
            for (size_t at = size_t(h) & MASK;; at = (at + 1) & MASK) {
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
                _slots.reset(static_cast<Slot *>(std::calloc(MASK + 1, sizeof(Slot))));
                if (!_slots)
                    throw std::bad_alloc();
                _entries.reserve(MAX_ENTRIES);
                _keys.reserve(MAX_ENTRIES * 32);
                _values.reserve(MAX_ENTRIES * 4);
            }
            if (_entries.size() >= MAX_ENTRIES) {
                std::fill(_slots.get(), _slots.get() + MASK + 1, Slot());
                _entries.clear();
                _keys.clear();
                _values.clear();
            }
            const quint64 h = hashOf(key);
            size_t at = size_t(h) & MASK;
            while (_slots[at].entry != 0)
                at = (at + 1) & MASK;
            _entries.push_back(Entry{quint32(_keys.size()), quint32(key.size()), quint32(_values.size()), quint32(answer.size())});
            _slots[at] = Slot{quint32(h >> 32), quint32(_entries.size())};
            _keys.append(key);
            _values.insert(_values.end(), answer.begin(), answer.end());
            return std::span<const T>(_values.data() + _entries.back().valueAt, answer.size());
        }

    private:
        // Twice the entries at most: short probes.
        static constexpr size_t MASK = 2 * MAX_ENTRIES - 1;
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
    Table<char> answers;
    // The discard ranking's weights of a list's cards (by place), by a key of the
    // ranking's table, the kind of list and the faces.
    Table<int> weights;
    // Facts of a meld read on a copy of its cards (total, kind), by the faces and the
    // question.
    Table<int> facts;
    // The key being built, kept to spare its memory.
    std::string key;
};
