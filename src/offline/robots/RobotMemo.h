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
// 2.4 MB in all (it is a phone app) and still hold what a match asks again.
class RobotMemo
{
public:
    // A table's bounds by default: answers, and bytes of keys and items of answers
    // per answer on average.
    static constexpr size_t MAX_ENTRIES = size_t(1) << 13;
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
                const size_t i = s.entry - 1;
                const Entry &e = _entries[i];
                const bool last = i + 1 == _entries.size();
                const size_t keyEnd = last ? _keys.size() : _entries[i + 1].keyAt;
                if (keyEnd - e.keyAt == key.size() && std::memcmp(_keys.data() + e.keyAt, key.data(), key.size()) == 0) {
                    const size_t valueEnd = last ? _values.size() : _entries[i + 1].valueAt;
                    found = std::span<const T>(_values.data() + e.valueAt, valueEnd - e.valueAt);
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
            _entries.push_back(Entry{quint32(_keys.size()), quint32(_values.size())});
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
        // Where an answer's key and items start; they end where the next answer's
        // start (the last one's at the end of the arrays).
        struct Entry
        {
            quint32 keyAt, valueAt;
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
    // (1.1 MB: most keys are short.)
    Table<char> answers{MAX_ENTRIES * 4, 10, 2};
    // The discard ranking's weights of a list's cards (by place), by a key of the
    // ranking's table, the kind of list and the faces. (800 kB.)
    Table<int> weights{MAX_ENTRIES * 2, 10, 4};
    // Facts of a meld read on a copy of its cards (total, kind), by the faces and the
    // question. (272 kB.)
    Table<int> facts{MAX_ENTRIES, 6, 1};
    // RobotPileAnswers::cheapestAround(): key the faces of the top card and the
    // candidates, answer the places of the meld's cards (0 the top card, k + 1
    // candidate k), with a key of its own (built around an engine search). (150 kB.)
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
