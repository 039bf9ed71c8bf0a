// The discard ranking's questions asked without the cards no meld can take: on random
// suit lists of every game (wild cards, aces, the suit's own 2, numbers the meld holds
// already) alone and as extensions of random runs of the suit (a wild card in a gap or
// at an end, aces low and high), every card left out is in none of the engine's melds,
// and the list without them gets from the engine's tally exactly the sums of the whole
// list, for every increment rule.
#include "DiscardTallyCheck.h"
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/DiscardReach.h"
#include "offline/robots/DiscardTally.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <string>
#include <vector>

namespace {

QString textOf(const CardList &meld, const CardList &list)
{
    return MeldRules::cardsToString(meld) + QStringLiteral(" + ") + MeldRules::cardsToString(list);
}

// The increments of the four rules; a threat that counts every meld.
const DiscardTally::Increment INCREMENTS[] = {
    {DiscardTally::Rule::One},
    {DiscardTally::Rule::BySize},
    {DiscardTally::Rule::HalfSize},
    {DiscardTally::Rule::Threat, 1000, 500, 200, true},
};

const char SUITS[4] = {'P', 'C', 'E', 'O'};

} // namespace

class tst_RobotDiscardReach : public QObject
{
    Q_OBJECT

private slots:
    void listsLessWhatNoMeldTakesHaveTheSameSums_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("extend");
        for (int game = 0; game < 4; ++game)
            for (const bool extend : {false, true})
                QTest::addRow("game %d %s", game, extend ? "extension" : "alone") << game << extend;
    }
    void listsLessWhatNoMeldTakesHaveTheSameSums()
    {
        QFETCH(int, game);
        QFETCH(bool, extend);
        const MeldRules &r = rulesOfGame(game);
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        QRandomGenerator random(29 + quint32(game) * 2 + (extend ? 1 : 0));
        int asked = 0, shortened = 0, leftOut = 0;
        for (int round = 0; round < 1500; ++round) {
            const char suit = SUITS[random.bounded(4)];
            CardList ofSuit, wild;
            splitDeck(deck, suit, ofSuit, wild);
            // A run of the suit to extend: a stretch of numbers, an ace low or high, one
            // card perhaps a wild card (the suit's own 2 among them), as the table holds it.
            CardList meld;
            if (extend) {
                const int size = 3 + int(random.bounded(6));
                const int low = 1 + int(random.bounded(15 - size));
                for (int n = low; n < low + size; ++n) {
                    const int number = n == 1 ? 14 : n;
                    CardList of;
                    for (ICard *c : number == 2 ? std::as_const(wild) : std::as_const(ofSuit))
                        if (c->getCardNumberValue() == number && c->suitLetter() == suit)
                            of.append(c);
                    if (of.isEmpty() || random.bounded(6) == 0)
                        meld.append(wild[random.bounded(int(wild.size()))]);
                    else
                        meld.append(of[random.bounded(int(of.size()))]);
                }
                if (r.verify(meld) != MeldRules::Verdict::Valid || !r.isSequenceGame(meld))
                    continue;
            }
            // A suit list as the ranking makes it from a hand: the first card of each
            // number of the suit (a second 2 of it where the game keeps one), then wild
            // cards; the meld's own cards are on the table, not in the hand.
            CardList hand;
            const int handSize = 4 + int(random.bounded(14));
            while (hand.size() < handSize) {
                ICard *c = random.bounded(3) == 0 ? wild[random.bounded(int(wild.size()))]
                                                  : ofSuit[random.bounded(int(ofSuit.size()))];
                if (!hand.contains(c) && !meld.contains(c))
                    hand.append(c);
            }
            RobotMeldCards::SuitSplit split;
            RobotMeldCards::splitSuits(hand, game == 3 ? RobotCards::Keep::FirstOfValue : RobotCards::Keep::SecondWild,
                                       split);
            const std::span<ICard *const> suitCards = split.of(RobotCards::suitPlace(suit));
            CardList list(suitCards.begin(), suitCards.end());
            for (ICard *w : MeldRules::jokersFromCardList(hand))
                if (!list.contains(w) && random.bounded(3) != 0)
                    list.append(w);
            if (list.isEmpty())
                continue;

            DiscardReach::List read;
            DiscardReach::read(r.variant(), facesOf(list), read);
            const quint64 keep = extend ? DiscardReach::extending(read, facesOf(meld)) : DiscardReach::alone(read);
            if (list.size() <= DiscardReach::MOST)
                QVERIFY(read.plain);
            ++asked;
            if (!read.plain || keep == read.all)
                continue;
            ++shortened;
            CardList kept;
            for (qsizetype k = 0; k < list.size(); ++k)
                if (keep & (quint64(1) << k))
                    kept.append(list[k]);
            leftOut += int(list.size() - kept.size());
            for (const DiscardTally::Increment &inc : INCREMENTS) {
                const std::vector<int> whole = tallied(r, meld, list, inc);
                const std::vector<int> part = tallied(r, meld, kept, inc);
                for (qsizetype k = 0, j = 0; k < list.size(); ++k) {
                    const bool in = keep & (quint64(1) << k);
                    QVERIFY2(in ? whole[size_t(k)] == part[size_t(j++)] : whole[size_t(k)] == 0,
                             qPrintable(textOf(meld, list) + QStringLiteral(" at ") + QString::number(k)));
                }
            }
        }
        // Most lists lose some cards; the test saw many of them.
        QVERIFY2(shortened > asked / 4, qPrintable(QStringLiteral("%1 of %2").arg(shortened).arg(asked)));
        QVERIFY(leftOut > shortened);
    }

    // Each card of the decks is read from its face as its own facts tell: a wild card,
    // or a natural card in its number's place (an ace at both ends).
    void facesReadAsTheCards()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        for (const auto &c : deck) {
            DiscardReach::List read;
            DiscardReach::read(MeldRules::buraco().variant(), std::string(1, RobotCards::faceOf(c.get())), read);
            QVERIFY2(read.plain, qPrintable(c->getAsString()));
            const ICard::Facts f = RobotCards::factsOf(c.get());
            QCOMPARE(read.wild, f.wild ? quint64(1) : quint64(0));
            const quint16 places = f.wild ? 0 : quint16((1u << f.number) | (f.ace ? 2u : 0u));
            QCOMPARE(read.cover, places);
        }
    }

    // Lists and melds of other shapes keep every card.
    void otherShapesKeepEveryCard_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("list");
        QTest::newRow("a number twice") << 0 << QString() << QStringLiteral("5E 5E 9E QE JK");
        QTest::newRow("two suits") << 0 << QString() << QStringLiteral("5E 9C QE JK");
        QTest::newRow("one number and a wild card") << 1 << QStringLiteral("7E 7C 2O") << QStringLiteral("3E 7E KE JK");
        QTest::newRow("a meld of another suit") << 2 << QStringLiteral("5C 6C 7C") << QStringLiteral("3E 9E KE 2P");
        const QString longList = QStringLiteral("3E 4E 5E 6E 7E 8E 9E 10E JE QE KE AE 2C 2C 2O 2O 2P 2P JK JK JK");
        QTest::newRow("more cards than read, alone") << 1 << QString() << longList;
        QTest::newRow("more cards than read, extension") << 1 << QStringLiteral("3E 4E 5E") << longList;
    }
    void otherShapesKeepEveryCard()
    {
        QFETCH(int, game);
        QFETCH(QString, meld);
        QFETCH(QString, list);
        const TestDeck meldDeck = deckOf(meld.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        const TestDeck listDeck = deckOf(list.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        const CardList m = cardsOf(meldDeck), l = cardsOf(listDeck);
        DiscardReach::List read;
        DiscardReach::read(rulesOfGame(game).variant(), facesOf(l), read);
        const quint64 all = (quint64(1) << l.size()) - 1;
        const quint64 keep = m.isEmpty() ? DiscardReach::alone(read) : DiscardReach::extending(read, facesOf(m));
        QCOMPARE(keep & all, all);
        QCOMPARE(keep, read.all);
    }

    // What is left out of a few lists (bit k: the list's k-th card kept).
    void cardsLeftOut_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("list");
        QTest::addColumn<quint64>("keep");
        // A gap each side of the run for the wild card; J and K are too far.
        QTest::newRow("run ends") << 0 << QStringLiteral("5E 6E 7E") << QStringLiteral("3E 9E JE KE JK") << quint64(0b10011);
        // The run's wild card holds its gap: nothing past the next gap joins, and no
        // wild card but the suit's own 2.
        QTest::newRow("run with a gap") << 0 << QStringLiteral("5E JK 7E") << QStringLiteral("3E 8E 10E 2C 2E")
                                        << quint64(0b10010);
        // Tranca's runs hold one wild card at most.
        QTest::newRow("run with its wild card") << 3 << QStringLiteral("5E 2C 7E") << QStringLiteral("4E 8E 2O 2E")
                                                << quint64(0b0011);
        // A run of the suit's own 2 leaves room for another wild card.
        QTest::newRow("run with its own 2") << 0 << QStringLiteral("2E 4E 5E") << QStringLiteral("6E JK 2C")
                                            << quint64(0b111);
        // A high ace run reaches down past the gap; the 3 would need the ace low.
        QTest::newRow("ace high") << 2 << QStringLiteral("QE KE AE") << QStringLiteral("3E 10E 9E 2E")
                                  << quint64(0b1110);
        // A low ace run (the suit's 2 in its place) reaches up; the K would need it high.
        QTest::newRow("ace low") << 0 << QStringLiteral("AE 2E 3E") << QStringLiteral("4E 6E KE JK")
                                 << quint64(0b1011);
        // A number the run holds already has no place in it; an ace only at the run's
        // other end, where every place between but one can be filled.
        QTest::newRow("numbers the run holds") << 0 << QStringLiteral("5E 6E 7E") << QStringLiteral("4E 6E 8E 5E JK")
                                               << quint64(0b10101);
        QTest::newRow("ace the run holds") << 2 << QStringLiteral("QE KE AE") << QStringLiteral("AE JE KE 2E")
                                           << quint64(0b1010);
        QTest::newRow("ace at the other end") << 0 << QStringLiteral("4E 5E 6E 7E 8E 9E 10E JE QE KE AE")
                                              << QStringLiteral("AE 3E JK") << quint64(0b111);
        // Alone: a meld needs three places in a row with one gap at most.
        QTest::newRow("alone") << 0 << QString() << QStringLiteral("3E 7E 8E KE 2C") << quint64(0b10110);
        // The suit's own 2 stands in its place beside another wild card; two other wild
        // cards make no meld with the 3, and Buraco none of their own: nothing is kept.
        QTest::newRow("alone, own 2") << 0 << QString() << QStringLiteral("3E 9E 2E 2C") << quint64(0b1101);
        QTest::newRow("alone, no own 2") << 0 << QString() << QStringLiteral("3E 9E 2O 2C") << quint64(0);
        // Buraco Fechado has melds of wild cards only.
        QTest::newRow("alone, wild cards") << 1 << QString() << QStringLiteral("3E 9E 2O 2C JK") << quint64(0b11100);
        // Tranca keeps a lone red 3, a meld of its own.
        QTest::newRow("lone red 3") << 3 << QString() << QStringLiteral("3C 9C QC 2E") << quint64(0b1001);
    }
    void cardsLeftOut()
    {
        QFETCH(int, game);
        QFETCH(QString, meld);
        QFETCH(QString, list);
        QFETCH(quint64, keep);
        const MeldRules &r = rulesOfGame(game);
        const TestDeck meldDeck = deckOf(meld.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        const TestDeck listDeck = deckOf(list.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        const CardList m = cardsOf(meldDeck), l = cardsOf(listDeck);
        DiscardReach::List read;
        DiscardReach::read(r.variant(), facesOf(l), read);
        QCOMPARE(m.isEmpty() ? DiscardReach::alone(read) : DiscardReach::extending(read, facesOf(m)), keep);
        // And what is left out is in no meld.
        const std::vector<int> sums = tallied(r, m, l, {DiscardTally::Rule::One});
        for (qsizetype k = 0; k < l.size(); ++k)
            if (!(keep & (quint64(1) << k)))
                QCOMPARE(sums[size_t(k)], 0);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardReach)
#include "tst_RobotDiscardReach.moc"
