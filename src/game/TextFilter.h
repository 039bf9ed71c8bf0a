#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The table chat's word filter. Every entry of the embedded word list found in an
// outgoing text is replaced by MARKER; blanks inside a word do not hide it. Each
// replacement adds 1 to the run's count, which the table chat turns into a block.
class TextFilter
{
public:
    static inline const QString MARKER = QStringLiteral("# CENSURADO #");
    // The embedded document, as a resource path.
    static inline const QString TextFilterXmlClass = QStringLiteral(":/chat/textfilter01v00.xml");

    struct Span
    {
        int startIndex = -1;
        int endIndex = -1;
    };

    static inline QStringList listPalavroes;
    static inline QStringList whiteList;
    static inline double totalPalavroes = 0;
    static inline bool loaded = false;
    static inline bool success = false;
    static inline std::function<void()> completeCallback;

    // Parses the embedded list on the first call, then calls callback at once.
    static void loadXML(std::function<void()> callback);
    // Fills the lists from a document of the embedded form; entries that would keep
    // the filter from ending (empty, with "#" or a blank, or part of the marker's
    // word) are dropped with a log line. False when the document does not parse.
    static bool loadDocument(const QByteArray &xml);
    // Whether an entry keeps the invariants the matching relies on.
    static bool isValidEntry(const QString &entry);

    static QString filterPalavrao(const QString &msg, bool isRecursive = true);
    static double getTotalPalavroes() { return totalPalavroes; }
    static bool hasOnWhitelist(const QString &phrase);
    // The span in message of the first occurrence of badWord when blanks are ignored.
    static Span getIndexesFromWord(const QString &message, const QString &badWord);

    // Tests only: empties the lists and the count, as before loading.
    static void reset();

private:
    static QString pass(const QString &text, int &hits);
};
