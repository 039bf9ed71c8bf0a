#include "game/TextFilter.h"

#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <array>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcFilter, "lumpaveta.chat.filter")

constexpr QChar kBlank = QLatin1Char(' ');

// The text without blanks, and for each of its characters the position in text.
QString withoutBlanks(const QString &text, std::vector<int> *positions)
{
    QString out;
    out.reserve(text.size());
    if (positions) {
        positions->clear();
        positions->reserve(text.size());
    }
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == kBlank)
            continue;
        out.append(text.at(i));
        if (positions)
            positions->push_back(i);
    }
    return out;
}

// A quick screen for the list's scan: which pairs of adjacent characters a text holds,
// hashed into a bit set. An entry with a pair the text lacks cannot occur in it, so
// most entries are ruled out without a search.
class PairSet
{
public:
    void fill(const QString &text)
    {
        bits.fill(0);
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            set(hash(text.at(i), text.at(i + 1)));
    }
    bool mayHold(const QString &word) const
    {
        for (qsizetype i = 0; i + 1 < word.size(); ++i)
            if (!test(hash(word.at(i), word.at(i + 1))))
                return false;
        return true;
    }

private:
    static unsigned hash(QChar a, QChar b) { return (a.unicode() * 31u + b.unicode() * 131u) & 4095u; }
    void set(unsigned h) { bits[h >> 6] |= quint64(1) << (h & 63); }
    bool test(unsigned h) const { return bits[h >> 6] & (quint64(1) << (h & 63)); }
    std::array<quint64, 64> bits{};
};

} // namespace

// The document lives in a static library: make sure its registration is linked.
static void initWordListResource()
{
    Q_INIT_RESOURCE(textfilter);
}

void TextFilter::loadXML(std::function<void()> callback)
{
    completeCallback = std::move(callback);
    if (!loaded) {
        initWordListResource();
        QFile file(TextFilterXmlClass);
        if (file.open(QIODevice::ReadOnly))
            success = loadDocument(file.readAll());
        else
            qCWarning(lcFilter) << "word list missing:" << TextFilterXmlClass;
        loaded = true;
    }
    if (completeCallback)
        completeCallback();
}

bool TextFilter::isValidEntry(const QString &entry)
{
    if (entry.isEmpty() || entry.contains(QLatin1Char('#')) || entry.contains(kBlank))
        return false;
    static const QString word = MARKER.mid(2, MARKER.size() - 4); // "CENSURADO"
    return !word.contains(entry) && !word.toLower().contains(entry);
}

bool TextFilter::loadDocument(const QByteArray &xml)
{
    QStringList bad, white;
    QXmlStreamReader reader(xml);
    QStringList *current = nullptr;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1 && reader.name() != QLatin1String("resources")) {
                reader.raiseError(QStringLiteral("root is not resources"));
                break;
            }
            if (depth == 2)
                current = reader.name() == QLatin1String("badwords") ? &bad
                          : reader.name() == QLatin1String("whitelist") ? &white
                                                                         : nullptr;
            if (depth == 3 && current) {
                const QString entry = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                // A whitelist entry is never put into the text, so only the list's
                // entries must keep the invariants.
                if (current == &bad && !isValidEntry(entry))
                    qCWarning(lcFilter) << "word list entry dropped:" << entry;
                else if (!entry.isEmpty())
                    current->append(entry);
            }
        } else if (reader.isEndElement()) {
            --depth;
            if (depth == 1)
                current = nullptr;
        }
    }
    if (reader.hasError()) {
        qCWarning(lcFilter) << "word list does not parse:" << reader.errorString();
        return false;
    }
    listPalavroes = bad;
    whiteList = white;
    return true;
}

void TextFilter::reset()
{
    listPalavroes.clear();
    whiteList.clear();
    totalPalavroes = 0;
    loaded = false;
    success = false;
    completeCallback = nullptr;
}

bool TextFilter::hasOnWhitelist(const QString &phrase)
{
    for (const QString &w : whiteList)
        if (phrase.contains(w))
            return true;
    return false;
}

TextFilter::Span TextFilter::getIndexesFromWord(const QString &message, const QString &badWord)
{
    std::vector<int> positions;
    const QString bare = withoutBlanks(message, &positions);
    const int i = badWord.isEmpty() ? -1 : int(bare.indexOf(badWord));
    if (i < 0)
        return {};
    return {positions[size_t(i)], positions[size_t(i + badWord.size() - 1)] + 1};
}

QString TextFilter::pass(const QString &text, int &hits)
{
    QString w = text.toLower();
    std::vector<int> positions;
    QString bare = withoutBlanks(w, &positions);
    PairSet pairs;
    pairs.fill(bare);
    // The stretches of the blank-free text that a whitelisted word covers; a hit lying
    // wholly inside one is a harmless word, not an offence.
    std::vector<std::pair<int, int>> safe;
    auto findSafe = [&] {
        safe.clear();
        for (const QString &white : whiteList)
            if (pairs.mayHold(white))
                for (qsizetype at = bare.indexOf(white); at >= 0; at = bare.indexOf(white, at + 1))
                safe.emplace_back(int(at), int(at + white.size()));
    };
    findSafe();
    for (const QString &entry : listPalavroes) {
        if (!pairs.mayHold(entry))
            continue;
        qsizetype at = bare.indexOf(entry);
        while (at >= 0) {
            const int end = int(at + entry.size());
            bool vetoed = false;
            for (const auto &[s, e] : safe)
                if (s <= at && end <= e) {
                    vetoed = true;
                    break;
                }
            if (!vetoed)
                break;
            at = bare.indexOf(entry, at + 1);
        }
        if (at < 0)
            continue;
        ++hits;
        totalPalavroes += 1;
        const int start = positions[size_t(at)];
        const int stop = positions[size_t(at + entry.size() - 1)] + 1;
        w.replace(start, stop - start, MARKER);
        bare = withoutBlanks(w, &positions);
        pairs.fill(bare);
        findSafe();
    }
    return w;
}

QString TextFilter::filterPalavrao(const QString &msg, bool isRecursive)
{
    Q_UNUSED(isRecursive);
    QString input = msg;
    // Each hit uses up at least one character of the given text, so a sound list
    // needs at most one pass per character plus the last; the cap keeps a list that
    // slipped past the load checks from looping.
    const qsizetype maxPasses = msg.size() + 2;
    for (qsizetype n = 0; n < maxPasses; ++n) {
        int hits = 0;
        QString out = pass(input, hits);
        if (hits == 0)
            return input;
        input = out;
    }
    qCWarning(lcFilter) << "filter stopped after" << maxPasses << "passes";
    return input;
}
