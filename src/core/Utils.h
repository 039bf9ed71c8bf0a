#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/RandomSource.h"

// Misuse of a list operation of Utils by a caller (a missing list, a negative index).
// The message names the parameter.
class IllegalArgumentError : public std::invalid_argument
{
public:
    explicit IllegalArgumentError(const QString &message)
        : std::invalid_argument(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Shared operations of the app: geometry, time and number formatting, list operations
// and the deck shuffle. The display operations (tap binding, removal from the display
// tree, the property tween) work on the engine's sprites and live with the engine, in
// DisplayUtils.
//
// List operations take the lists by pointer, as the callers hand their lists around; a
// null list throws IllegalArgumentError naming the parameter (the root is tested first).
// Element equality is operator==: identity for pointers to records and objects, value
// equality for texts and numbers. Reference overloads exist for lists that cannot be null.
class Utils
{
public:
    Utils() = delete;

    // --- text, geometry, time, numbers -----------------------------------------------
    // Removes every tag: "<", an optional "/", one or more characters other than ">",
    // and ">" (any case, across lines). A null text gives "".
    static QString stripTags(const QString &p_string);
    static double degreesToRadians(double degrees);
    // The distance between (x1, y1) and (x2, y2); mind the order of the arguments.
    static double distanceBetween2Points(double x1, double x2, double y1, double y2);
    // A duration in milliseconds as text, "01:02:03" for 1 h 2 min 3 s with the
    // defaults; parts below 10 get a leading "0", hours are not wrapped at 24. The
    // shown parts are each followed by separator and the last character is dropped.
    // A negative or NaN duration counts as 0.
    static QString getTime(double value, const QString &separator = QStringLiteral(":"),
                           bool showHrs = true, bool showMins = true, bool showSecs = true);
    // The digits of a whole number grouped in threes from the right with "."
    // ("10800000" -> "10.800.000"). A leading sign stays in front; a decimal part
    // (after "." or ",") follows the grouped digits after ",".
    static QString formatNumber(const QString &number);
    // The same for a number: whole numbers are written out in full, never with an
    // exponent (1234567 -> "1.234.567").
    static QString formatNumber(double number);
    // Decimal text of a number without exponent: whole numbers as integers
    // ("1234567"), others with up to 15 significant digits and no trailing zeros.
    static QString numberToText(double number);

    // --- lists -----------------------------------------------------------------------
    // Shuffles the list in place (Fisher-Yates on the app's RandomSource): every order
    // is equally likely and a seed reproduces it.
    template <typename List>
    static void shuffleVector(List &vec)
    {
        using std::swap;
        const qsizetype n = qsizetype(std::size(vec));
        if (n < 2)
            return;
        // A list whose elements lie in one block is shuffled there (made its own once,
        // not asked again at every swap).
        auto &&items = [&vec]() -> decltype(auto) {
            if constexpr (requires { std::data(vec); })
                return std::data(vec);
            else
                return (vec);
        }();
        for (qsizetype i = n - 1; i > 0; --i) {
            const qsizetype j = RandomSource::nextInt(int(i + 1));
            if (j != i)
                swap(items[i], items[j]);
        }
    }
    template <typename List>
    static void shuffleVector(List *vec)
    {
        Q_ASSERT(vec);
        if (vec)
            shuffleVector(*vec);
    }

    // Appends every source element, in order, to the root list.
    template <typename List>
    static void vectorAddAll(List *vectorRootObj, const List *vectorSourceObj)
    {
        checkLists(vectorRootObj, vectorSourceObj);
        const List source = *vectorSourceObj; // the root may be the source itself
        for (const auto &e : source)
            vectorRootObj->push_back(e);
    }
    // Inserts all source elements, in order, at index of the root list; an index
    // beyond the end appends. A negative index throws "Indice inválido.".
    template <typename List>
    static void vectorAddAllAt(qsizetype index, List *vectorRootObj, const List *vectorSourceObj)
    {
        checkLists(vectorRootObj, vectorSourceObj);
        if (index < 0)
            throw IllegalArgumentError(QStringLiteral("Indice inválido."));
        const List source = *vectorSourceObj;
        qsizetype at = std::min<qsizetype>(index, qsizetype(std::size(*vectorRootObj)));
        for (const auto &e : source) {
            vectorRootObj->insert(vectorRootObj->begin() + at, e);
            ++at;
        }
    }
    // For every source element in order, removes every occurrence of it from the root.
    template <typename List>
    static void vectorRemoveAll(List *vectorRootObj, const List *vectorSourceObj)
    {
        checkLists(vectorRootObj, vectorSourceObj);
        const List source = *vectorSourceObj;
        for (const auto &e : source) {
            auto &root = *vectorRootObj;
            root.erase(std::remove(root.begin(), root.end(), e), root.end());
        }
    }
    // Keeps only the first occurrence of each element; the order is otherwise kept.
    template <typename List>
    static void vectorRemoveDuplicate(List *vectorObj)
    {
        if (!vectorObj)
            throw IllegalArgumentError(vectorError(QStringLiteral("vectorObj")));
        List kept;
        for (const auto &e : *vectorObj) {
            if (std::find(kept.begin(), kept.end(), e) == kept.end())
                kept.push_back(e);
        }
        *vectorObj = std::move(kept);
    }

    template <typename List>
        requires(!std::is_pointer_v<List>)
    static void vectorAddAll(List &root, const List &source) { vectorAddAll(&root, &source); }
    template <typename List>
        requires(!std::is_pointer_v<List>)
    static void vectorAddAllAt(qsizetype index, List &root, const List &source) { vectorAddAllAt(index, &root, &source); }
    template <typename List>
        requires(!std::is_pointer_v<List>)
    static void vectorRemoveAll(List &root, const List &source) { vectorRemoveAll(&root, &source); }
    template <typename List>
        requires(!std::is_pointer_v<List>)
    static void vectorRemoveDuplicate(List &list) { vectorRemoveDuplicate(&list); }

private:
    static QString vectorError(const QString &parameter)
    {
        return QStringLiteral("É esperado um objecto do tipo Vector para '") + parameter + QStringLiteral("'.");
    }
    template <typename List>
    static void checkLists(const List *root, const List *source)
    {
        if (!root)
            throw IllegalArgumentError(vectorError(QStringLiteral("vectorRootObj")));
        if (!source)
            throw IllegalArgumentError(vectorError(QStringLiteral("vectorSourceObj")));
    }
};
