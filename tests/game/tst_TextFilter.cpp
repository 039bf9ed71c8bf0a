/*
 * Checks the chat word filter in two ways: with small lists built in the test, and with the word
 * list in the resources folder. A test loads its lists first, then filters a text and compares
 * both the result and the number of words replaced. The lists are static and shared by all tests,
 * so they are reset before each one. Other tests cover which entries the loader refuses and that
 * filtering still ends when an unsound entry gets past it.
 */
#include "game/TextFilter.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString M = TextFilter::MARKER;
// A pass that finds a word lower-cases the whole text before putting in its markers, so a marker
// from an earlier pass ends up in small letters.
const QString m = TextFilter::MARKER.toLower();

// Builds a list document as the loader reads it. The words are escaped, so an entry with a markup
// character still gives well-formed XML.
QByteArray doc(const QStringList &bad, const QStringList &white = {})
{
    QByteArray out = "<resources><badwords>";
    for (const QString &w : bad)
        out += "<word>" + w.toHtmlEscaped().toUtf8() + "</word>";
    out += "</badwords>";
    // Without whitelist words the element is left out altogether, so most rows also load a
    // document that has none.
    if (!white.isEmpty()) {
        out += "<whitelist>";
        for (const QString &w : white)
            out += "<item>" + w.toHtmlEscaped().toUtf8() + "</item>";
        out += "</whitelist>";
    }
    return out + "</resources>";
}
} // namespace

class TstTextFilter : public QObject
{
    Q_OBJECT

private slots:
    void init() { TextFilter::reset(); }

    void filters_data();
    void filters();
    void spanIgnoresBlanks();
    void unsoundEntriesAreDroppedAtLoad();
    void filterEndsEvenWithUnsoundLists();
    void beforeLoadingEverythingPasses();
    void shippedListKeepsItsInvariants();
    void shippedListCensorsCommonSpellings_data();
    void shippedListCensorsCommonSpellings();
};

void TstTextFilter::filters_data()
{
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QStringList>("white");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("count");

    const QStringList bad = {"merda", "porra", "bosta", "caralho", "cacete", "otário", "foda"};
    QTest::newRow("empty") << bad << QStringList() << "" << "" << 0;
    // A text without a hit comes back as it was; lower-casing shows only once something is
    // replaced.
    QTest::newRow("clean keeps capitals") << bad << QStringList() << "Boa Jogada!" << "Boa Jogada!" << 0;
    QTest::newRow("capitals lower-cased") << bad << QStringList() << "Que MERDA, Zé" << "que " + M + ", zé" << 1;
    QTest::newRow("accented entry") << bad << QStringList() << "seu OTÁRIO" << "seu " + M << 1;
    QTest::newRow("accent-free spelling is another entry")
        << bad << QStringList() << "seu otario" << "seu otario" << 0;
    // One pass replaces one occurrence of an entry. The first pass gives marker, " e merda"; the
    // second lower-cases that marker and adds its own in capitals.
    QTest::newRow("same entry twice: two passes")
        << bad << QStringList() << "merda e merda" << m + " e " + M << 2;
    // Different entries are replaced in the same pass, so both markers keep their capitals.
    QTest::newRow("two entries: one pass") << bad << QStringList() << "porra bosta" << M + " " + M << 2;
    // The search skips blanks, and the marker replaces the whole span from the first letter to the
    // last, inner blanks included.
    QTest::newRow("spaced letters") << bad << QStringList() << "a m e r d a!" << "a " + M + "!" << 1;
    QTest::newRow("across two words") << bad << QStringList() << "cara lho" << M << 1;
    // Without its blank the text reads "bocacete", which holds "cacete" from index 2, so only "bo"
    // is left in front of the marker.
    QTest::newRow("across a word border") << bad << QStringList() << "boca cete" << "bo" + M << 1;
    QTest::newRow("broken by a dot") << bad << QStringList() << "mer.da" << "mer.da" << 0;
    QTest::newRow("tab is not a blank") << bad << QStringList() << "mer\tda" << "mer\tda" << 0;
    // The text is lower-cased for the search but the entry is not, so an entry must be stored in
    // small letters to match.
    QTest::newRow("entry with capitals never matches")
        << QStringList{"Merda"} << QStringList() << "merda" << "merda" << 0;
    // "foda" takes letters 0 to 3 and "odas" would take 1 to 4. The entry listed first is replaced
    // and the overlapping one is passed over, which leaves the "s".
    QTest::newRow("overlap: earlier entry wins")
        << QStringList{"foda", "odas"} << QStringList() << "fodas" << M + "s" << 1;
    // "puta" lies inside "computador" from index 3, and a hit wholly within a whitelisted word is
    // left alone.
    QTest::newRow("whitelist covers the hit")
        << QStringList{"puta"} << QStringList{"computador"} << "meu computador" << "meu computador" << 0;
    QTest::newRow("whitelist elsewhere vetoes nothing")
        << QStringList{"puta"} << QStringList{"computador"} << "computador puta" << "computador " + M << 1;
    QTest::newRow("whitelisted and bare occurrence")
        << QStringList{"puta"} << QStringList{"computador"} << "puta computador" << M + " computador" << 1;
    // The whitelist word covers only part of the hit, so it does not protect it.
    QTest::newRow("hit larger than the whitelist word")
        << QStringList{"deputado"} << QStringList{"puta"} << "deputado" << M << 1;
    QTest::newRow("three passes") << QStringList{"bosta"} << QStringList() << "bosta bosta bosta"
                                  << m + " " + m + " " + M << 3;
}

void TstTextFilter::filters()
{
    QFETCH(QStringList, bad);
    QFETCH(QStringList, white);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, count);
    QVERIFY(TextFilter::loadDocument(doc(bad, white)));
    QCOMPARE(TextFilter::filterPalavrao(in, true), out);
    QCOMPARE(TextFilter::getTotalPalavroes(), double(count));
}

void TstTextFilter::spanIgnoresBlanks()
{
    const auto s = TextFilter::getIndexesFromWord("x  m e rda y", "merda");
    // The positions refer to the text with its blanks: "m" is at 3 and the last "a" at 9, so the
    // end index is one past the last letter.
    QCOMPARE(s.startIndex, 3);
    QCOMPARE(s.endIndex, 10);
    // A word that is not found gives a start of -1.
    QCOMPARE(TextFilter::getIndexesFromWord("abc", "zz").startIndex, -1);
}

void TstTextFilter::unsoundEntriesAreDroppedAtLoad()
{
    // Each call expects one warning, and an expected warning that never comes fails the test. The
    // five calls match the five entries that must go: the empty one, those with "#" or a blank,
    // and two that are part of "censurado" when case is ignored.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped"));
    QVERIFY(TextFilter::loadDocument(doc({"", "a#b", "dois x", "sura", "CENS", "merda"}, {"ok"})));
    QCOMPARE(TextFilter::listPalavroes, QStringList{"merda"});
    QCOMPARE(TextFilter::whiteList, QStringList{"ok"});

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not parse"));
    QVERIFY(!TextFilter::loadDocument("<resources><badwords><word>x</badwords>"));
    QCOMPARE(TextFilter::listPalavroes, QStringList{"merda"}); // the lists already loaded stay
}

void TstTextFilter::filterEndsEvenWithUnsoundLists()
{
    // Set directly, past the load checks: "sura" lies inside every marker.
    TextFilter::listPalavroes = {"sura"};
    // Each marker put in holds "sura" again, so every pass would find a new hit. The filter has to
    // give up after some number of passes and warn about it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("passes"));
    const QString out = TextFilter::filterPalavrao("sura", true);
    QVERIFY(out.contains("censurado", Qt::CaseInsensitive));
}

void TstTextFilter::beforeLoadingEverythingPasses()
{
    QCOMPARE(TextFilter::filterPalavrao("MERDA", true), QString("MERDA"));
    QCOMPARE(TextFilter::getTotalPalavroes(), 0.0);
}

void TstTextFilter::shippedListKeepsItsInvariants()
{
    // The variable must name the source folder, or the list is not found and the test stops here.
    QFile file(qEnvironmentVariable("LUMPAVETA_TEST_SOURCE_DIR") + "/resources/chat/textfilter01v00.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(TextFilter::loadDocument(file.readAll())); // no drop: a warning would fail below
    const QStringList bad = TextFilter::listPalavroes;
    QVERIFY2(bad.size() >= 300, qPrintable(QString::number(bad.size())));
    for (const QString &e : bad)
        QVERIFY2(TextFilter::isValidEntry(e), qPrintable(e));
    // A set drops duplicates, so equal sizes mean that no entry is listed twice.
    QCOMPARE(QSet<QString>(bad.begin(), bad.end()).size(), bad.size());
    // Spellings people use: accents, digits, "@", hyphens.
    auto any = [&](const QString &pattern) {
        return !bad.filter(QRegularExpression(pattern)).isEmpty();
    };
    QVERIFY(any("[áéíóúãõâêôç]"));
    QVERIFY(any("[0-9]"));
    QVERIFY(any("@"));
    QVERIFY(any("-"));
    // Every whitelist entry is a harmless word that holds a list entry.
    QVERIFY(!TextFilter::whiteList.isEmpty());
    // A whitelist word that holds no list entry could never cover a hit, so it would have no
    // effect.
    for (const QString &w : TextFilter::whiteList) {
        bool holds = false;
        for (const QString &e : bad)
            holds = holds || w.contains(e);
        QVERIFY2(holds, qPrintable(w));
    }
}

void TstTextFilter::shippedListCensorsCommonSpellings_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("censored");
    QTest::newRow("plain") << "seu babaca" << true;
    QTest::newRow("accent") << "que desgraçado" << true;
    QTest::newRow("digits") << "m3rd4 de jogo" << true;
    QTest::newRow("at sign") << "que merd@" << true;
    QTest::newRow("hyphen") << "filho-da-puta" << true;
    // Holds "puta" from index 2 and passes only through the whitelist.
    QTest::newRow("whitelisted word") << "o deputado jogou bem" << false;
    QTest::newRow("everyday talk") << "boa partida, vamos de novo amanhã?" << false;
    // A text that already holds the marker must not be censored again, and it keeps its capitals.
    QTest::newRow("marker itself") << TextFilter::MARKER << false;
}

void TstTextFilter::shippedListCensorsCommonSpellings()
{
    QFETCH(QString, in);
    QFETCH(bool, censored);
    // The callback does nothing. The result is read on the next line, so the test relies on the
    // load being finished when the call returns.
    TextFilter::loadXML([] {});
    QVERIFY(TextFilter::success);
    const QString out = TextFilter::filterPalavrao(in, true);
    if (censored)
        QVERIFY2(out.contains(TextFilter::MARKER), qPrintable(out));
    else
        QCOMPARE(out, in);
}

QTEST_GUILESS_MAIN(TstTextFilter)
#include "tst_TextFilter.moc"
