#pragma once

#include <QHash>
#include <QString>

#include <array>

// A few values of a table keyed by player name, remembered with the table they were
// read from: the server asks its hands and melds by name many times a turn, for the
// same two to four names, and a remembered name is found by its text in place of
// hashing it again.
//
// The remembered values hold a shared copy of the table. A change to the table through
// its own calls (insert, remove, clear, assignment, a non-const iterator or operator[])
// copies it first while the copy shares it, so the table no longer shares this copy and
// the values are read again. The owner forgets the values whenever it hands out the
// table for changes (a write through an iterator or value reference taken earlier and
// kept across a lookup would not be seen).
template<typename V>
class NamedLookup
{
public:
    // The value of name in table (as table.value(name)).
    V find(const QHash<QString, V> &table, const QString &name) const { return at(table, name); }
    // The same, read in place: the reference holds until the next lookup or forget().
    const V &at(const QHash<QString, V> &table, const QString &name) const
    {
        if (!table.isSharedWith(_seen)) {
            _seen = table;
            _count = 0;
        }
        // Most often the caller holds the very text the name was remembered by.
        // (The texts' own pointers, as they are: a null text's too.)
        const char16_t *const text = name.data_ptr().data();
        for (int i = 0; i < _count; ++i) {
            const Entry &e = _entries[size_t(i)];
            if (e.name.data_ptr().data() == text && e.name.size() == name.size())
                return e.value;
        }
        for (int i = 0; i < _count; ++i)
            if (_entries[size_t(i)].name == name)
                return _entries[size_t(i)].value;
        if (_count < int(_entries.size())) {
            _entries[size_t(_count)] = Entry{name, table.value(name)};
            return _entries[size_t(_count++)].value;
        }
        _spare = table.value(name);
        return _spare;
    }
    // Drops what was read (the table is about to be changed by someone else).
    void forget() const
    {
        _seen = QHash<QString, V>();
        for (int i = 0; i < _count; ++i)
            _entries[size_t(i)] = Entry();
        _count = 0;
        _spare = V();
    }

private:
    struct Entry
    {
        QString name;
        V value{};
    };
    mutable QHash<QString, V> _seen;
    mutable std::array<Entry, 4> _entries;
    mutable int _count = 0;
    mutable V _spare{}; // a value read past the remembered names
};
