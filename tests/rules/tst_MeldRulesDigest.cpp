#include "RulesFixture.h"

#include "rules/CardCode.h"
#include "rules/MeldRules.h"

#include <QtTest>

#include <array>

// What the meld engine answers over thousands of generated lists, folded into one hash
// a game: every verdict and the table order it leaves, every total and canasta test,
// every filter, and every search's melds in the order they are listed. The expected
// hashes were taken from the engine as it stood before its speed work; any change to
// an answer, an order or a tie changes them. A deliberate change of a rule updates them
// together with the tests that show the new behaviour.
class tst_MeldRulesDigest : public QObject
{
    Q_OBJECT

private:
    // splitmix64: the same numbers on every platform and standard library.
    struct Rng
    {
        quint64 state;
        quint64 next()
        {
            quint64 z = (state += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            return z ^ (z >> 31);
        }
        int below(int n) { return int(next() % quint64(n)); }
    };

    // FNV-1a over 32-bit words.
    struct Digest
    {
        quint64 h = 0xcbf29ce484222325ull;
        void add(qint64 v)
        {
            for (int i = 0; i < 8; ++i) {
                h ^= quint64(v >> (8 * i)) & 0xff;
                h *= 0x100000001b3ull;
            }
        }
        // A list as the places its card objects hold in the list they came from.
        void add(const CardList &list, const CardList &from)
        {
            add(qint64(list.size()) + 1000);
            for (const ICard *c : list)
                add(from.indexOf(const_cast<ICard *>(c)));
        }
        void add(const QList<CardList> &lists, const CardList &from)
        {
            add(qint64(lists.size()) + 100000);
            for (const CardList &l : lists)
                add(l, from);
        }
    };

    template <class T>
    static void shuffle(QList<T> &l, Rng &rng)
    {
        for (qsizetype i = l.size() - 1; i > 0; --i)
            l.swapItemsAt(i, rng.below(int(i + 1)));
    }

    // A hand (3 to 20 cards of two decks) or one suit's cards with a few wild cards
    // (3 to 14 of the suit), as the computer players hand them over; now and then a
    // card made from a code outside the grammar.
    static QStringList listOf(Rng &rng)
    {
        static const QStringList all = twoDecks();
        static const char *suits[] = {"P", "C", "E", "O"};
        static const char *odd[] = {"1P", "XX", "ZZ", "AK", "11C", "", "2K", "3"};
        QStringList codes;
        if (rng.below(2) == 0) {
            QStringList pool = all;
            shuffle(pool, rng);
            codes = pool.mid(0, 3 + rng.below(18));
        } else {
            const QString suit = QLatin1String(suits[rng.below(4)]);
            QStringList pool;
            for (const QString &c : all) {
                if (c.endsWith(suit) && !c.startsWith(QLatin1Char('2')))
                    pool << c;
            }
            shuffle(pool, rng);
            codes = pool.mid(0, 3 + rng.below(12));
            const int wilds = rng.below(4);
            for (int i = 0; i < wilds; ++i)
                codes << (rng.below(4) == 0 ? QStringLiteral("JK") : QStringLiteral("2") + QLatin1String(suits[rng.below(4)]));
            shuffle(codes, rng);
        }
        if (rng.below(40) == 0)
            codes.insert(rng.below(int(codes.size()) + 1), QLatin1String(odd[rng.below(8)]));
        return codes;
    }

    static void fold(Digest &d, const MeldRules &rules, const CardList &cards)
    {
        {
            CardList c = cards;
            d.add(int(rules.verify(c)));
            d.add(c, cards);
        }
        {
            CardList c = cards;
            d.add(rules.calculateTotal(c));
            d.add(c, cards);
            d.add(rules.calculate(cards));
        }
        using Test = bool (MeldRules::*)(CardList &) const;
        for (Test t : {&MeldRules::isCanasta, &MeldRules::isCleanCanasta, &MeldRules::isSequenceGame,
                       &MeldRules::canastaCanBeCleared}) {
            CardList c = cards;
            d.add((rules.*t)(c) ? 1 : 2);
            d.add(c, cards);
        }
        for (const char *s : {"P", "C", "E", "O", "K", "X", "", "PC"}) {
            const QString suit = QLatin1String(s);
            d.add(MeldRules::cardsByNipe(cards, suit), cards);
            d.add(MeldRules::cardsByNipeWithSecondWild(cards, suit), cards);
            d.add(MeldRules::cardsByNipeFirstOfValue(cards, suit), cards);
        }
        d.add(MeldRules::jokersFromCardList(cards), cards);
        d.add(MeldRules::hasJokers(cards) ? 1 : 2);
        d.add(MeldRules::isRed3(cards) ? 1 : 2);

        const CardList best = rules.createBestGame(cards);
        d.add(best, cards);
        QList<CardList> all = rules.getBestPossibilities(cards);
        d.add(all, cards);
        for (CardList &m : all)
            d.add(rules.calculateTotal(m));
        rules.sortByScore2(all);
        d.add(all, cards);
        if (all.size() >= 2) {
            CardList a = all.first(), b = all.last();
            d.add(rules.getRelativeDistance(a, b));
        }

        // Extensions: of the best meld by the other cards, and of the first one or two
        // cards by the rest.
        CardList rest;
        for (ICard *c : cards) {
            if (!best.contains(c))
                rest.append(c);
        }
        if (!best.isEmpty()) {
            CardList m1 = best, m2 = best;
            d.add(rules.createBestGame2(m1, rest), cards);
            d.add(m1, cards);
            d.add(rules.getBestPossibilities2(m2, rest), cards);
            d.add(m2, cards);
        }
        for (int head = 1; head <= 2 && head < cards.size(); ++head) {
            CardList m1 = cards.mid(0, head), m2 = m1;
            const CardList tail = cards.mid(head);
            d.add(rules.createBestGame2(m1, tail), cards);
            d.add(rules.getBestPossibilities2(m2, tail), cards);
        }
        d.add(rules.verifyEligibleCardCardsInAllGames(all.mid(0, 4), cards.last()) ? 1 : 2);
        d.add(rules.hasAnyCanasta(all.mid(0, 4), cards.mid(0, 3)) ? 1 : 2);
    }

private slots:
    // The offline card reads its code the way the display card splits it (value before
    // the last character, suit letter last; "JK" the suit "K" and the value "X"), for
    // codes of the grammar and any other text alike, and its facts answer what its
    // accessors answer.
    void offlineCardsReadTheirCodes_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &c : twoDecks().mid(0, 53))
            QTest::newRow(c.toLatin1().constData()) << c;
        for (const char *odd : {"", "X", "XX", "1P", "11C", "ZZ", "AK", "2K", "3K", "10", "100P", "AP ", "ap", "JKK", "J", "KP", "10X", "JC"})
            QTest::newRow(("odd '" + QByteArray(odd) + "'").constData()) << QString::fromLatin1(odd);
        QTest::newRow("odd wide suit") << QStringLiteral("7\u2660");
        QTest::newRow("odd wide value") << QStringLiteral("\u00c4P");
    }

    void offlineCardsReadTheirCodes()
    {
        QFETCH(QString, code);
        const bool joker = code == CardCode::JOKER;
        const QString suit = joker ? QStringLiteral("K") : CardCode::suitOf(code);
        const QString value = joker ? QStringLiteral("X") : CardCode::valueOf(code);
        const LocalServerCard card(code);
        QCOMPARE(card.getAsString(), code);
        QCOMPARE(card.cardName(), code);
        QCOMPARE(card.getSuit(), suit);
        QCOMPARE(card.getCardValue(), value);
        QCOMPARE(card.getCardNumberValue(), LocalServerCard::getCardNumber(value));
        QCOMPARE(card.isJoker(), value == u"2" || suit == u"K");
        QCOMPARE(card.isAce(), value == u"A");
        QCOMPARE(card.isBlack3(), value == u"3" && (suit == u"P" || suit == u"E"));
        QCOMPARE(card.isRed3(), value == u"3" && (suit == u"C" || suit == u"O"));
        QCOMPARE(card.isJokerCard(), code == u"JK");
        QCOMPARE(card.suitLetter(), suit.size() == 1 ? suit.at(0).toLatin1() : char(0));

        const ICard::Facts *f = card.facts();
        QVERIFY(f);
        const ICard::Facts read = ICard::readFacts(card);
        QCOMPARE(f->number, read.number);
        QCOMPARE(f->suit, read.suit);
        QCOMPARE(f->valueKey, read.valueKey);
        QCOMPARE(f->wild, read.wild);
        QCOMPARE(f->ace, read.ace);
        QCOMPARE(f->black3, read.black3);
        QCOMPARE(f->red3, read.red3);
        QCOMPARE(f->jokerCard, read.jokerCard);
        QCOMPARE(f->suitRank, read.suitRank);
        QCOMPARE(f->points, read.points);
        QCOMPARE(card.packedFacts(), f->packed);
        // A display card has no facts: it is read through its accessors (and its packed
        // word tells no card).
        QVERIFY(!CardFace(code).facts());
        QCOMPARE(CardFace(code).packedFacts(), ICard::NO_PACKED);
    }

    void sameAnswersAsBefore_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("B") << 0 << Q_UINT64_C(0x673c41eaa62038aa);
        QTest::newRow("F") << 1 << Q_UINT64_C(0xede1cf5135da563d);
        QTest::newRow("S") << 2 << Q_UINT64_C(0x6b06b0ad58ad50b6);
        QTest::newRow("T") << 3 << Q_UINT64_C(0x33fc0e7c17f34b31);
    }

    void sameAnswersAsBefore()
    {
        QFETCH(int, game);
        QFETCH(quint64, expected);
        const MeldRules &rules = rulesOf(game);
        Rng rng{quint64(4242 + game)};
        Digest d;
        for (int round = 0; round < 5000; ++round) {
            const QStringList codes = listOf(rng);
            // One list in five as display cards, which read the joker card otherwise.
            const Hand hand = [&] {
                Hand h;
                const bool display = round % 5 == 4;
                for (const QString &c : codes)
                    h.add(c, display);
                return h;
            }();
            fold(d, rules, hand.cards);
        }
        qInfo("game %d digest 0x%016llx", game, static_cast<unsigned long long>(d.h));
        QCOMPARE(d.h, expected);
    }
};

QTEST_GUILESS_MAIN(tst_MeldRulesDigest)
#include "tst_MeldRulesDigest.moc"
