// The going-out plan's bound one side meld at a time: the cards each side meld's
// addition may take are those the whole bound says the additions may take, meld by
// meld (their union is the bound), and every set of the cards that makes a valid meld
// with a side meld is one that meld's own bound holds (a meld of wild cards alone,
// which the plan adds nothing to, is given none), on random side melds and cards of
// every game; and a plain case of two melds of two suits.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/CardCode.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Melds = QList<std::shared_ptr<LocalServerCardGame>>;

// Count cards of the deck, each card object at most once, from the places not used.
CardList drawn(const TestDeck &deck, QRandomGenerator &random, std::vector<int> &unused, int count)
{
    CardList cards;
    for (int i = 0; i < count && !unused.empty(); ++i) {
        const size_t at = size_t(random.bounded(int(unused.size())));
        cards.append(deck[size_t(unused[at])].get());
        unused[at] = unused.back();
        unused.pop_back();
    }
    return cards;
}

std::shared_ptr<LocalServerCardGame> meldOf(const CardList &cards)
{
    auto m = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N"));
    m->setCards(cards);
    return m;
}

} // namespace

class tst_RobotMeldCardsEach : public QObject
{
    Q_OBJECT

private slots:
    void eachMeldTakesOnlyItsReach_data() { addGameRows(); }
    void eachMeldTakesOnlyItsReach()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const bool sameRank = r.variant().sameRankMelds;
        // Two decks, as the games deal them.
        const QStringList codes = LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER();
        const TestDeck deck = deckOf(codes);
        QRandomGenerator random(67 + quint32(game));
        int joined = 0, apart = 0;
        for (int round = 0; round < 600; ++round) {
            std::vector<int> unused(deck.size());
            std::iota(unused.begin(), unused.end(), 0);
            // One to three side melds: the engine's best meld of a random list, most
            // often one suit's cards (runs), else any cards (same-rank melds).
            Melds melds;
            for (int tries = 0; tries < 20 && melds.size() < 1 + int(random.bounded(3)); ++tries) {
                CardList from = drawn(deck, random, unused, 8 + int(random.bounded(12)));
                CardList list = from;
                if (random.bounded(3) != 0) {
                    RobotMeldCards::suitCards(from, "PCEO"[random.bounded(4)], RobotMeldCards::Keep::SecondWild, list);
                    for (ICard *c : std::as_const(from))
                        if (c->isJoker() && !list.contains(c) && random.bounded(2)) {
                            list.append(c);
                            break;
                        }
                }
                const CardList meld = r.createBestGame(list);
                if (!meld.isEmpty())
                    melds.append(meldOf(meld));
                // The cards of the list that the meld did not take go back.
                for (int i = 0; i < int(deck.size()); ++i)
                    if (from.contains(deck[size_t(i)].get()) && !meld.contains(deck[size_t(i)].get()))
                        unused.push_back(i);
            }
            if (melds.isEmpty())
                continue;
            // The cards: most of them of a side meld's suit or number (those that may
            // join), the others any.
            CardList cards;
            const int count = 2 + int(random.bounded(7));
            while (cards.size() < count && !unused.empty()) {
                const CardList &meld = melds[random.bounded(int(melds.size()))]->cards();
                const ICard *natural = nullptr;
                for (const ICard *c : meld)
                    if (!c->isJoker())
                        natural = c;
                std::vector<int> near;
                for (const int i : unused) {
                    const ICard *c = deck[size_t(i)].get();
                    if (natural && (c->getSuit() == natural->getSuit() || c->getCardValue() == natural->getCardValue()))
                        near.push_back(i);
                }
                std::vector<int> &pool = random.bounded(4) != 0 && !near.empty() ? near : unused;
                const int i = pool[size_t(random.bounded(int(pool.size())))];
                cards.append(deck[size_t(i)].get());
                unused.erase(std::find(unused.begin(), unused.end(), i));
            }
            std::vector<quint64> each(size_t(melds.size()), ~quint64(0));
            QVERIFY(RobotMeldCards::additionsMayTakeEach(cards, melds, sameRank, each.data()));
            quint64 any = 0;
            for (const quint64 bits : each)
                any |= bits;
            QCOMPARE(any, RobotMeldCards::additionsMayTake(cards, melds, sameRank));
            for (qsizetype k = 0; k < melds.size(); ++k) {
                apart += each[size_t(k)] != any ? 1 : 0;
                // A meld of wild cards alone is given none (the plan asks no addition
                // of it).
                const CardList &cardsOfMeld = melds[k]->cards();
                if (std::all_of(cardsOfMeld.cbegin(), cardsOfMeld.cend(), [](const ICard *c) { return c->isJoker(); })) {
                    QCOMPARE(each[size_t(k)], quint64(0));
                    continue;
                }
                // Every set of the cards that makes a valid meld with this one.
                for (quint32 set = 1; set < (quint32(1) << cards.size()); ++set) {
                    CardList whole = melds[k]->cards();
                    for (qsizetype i = 0; i < cards.size(); ++i)
                        if ((set >> i) & 1)
                            whole.append(cards[i]);
                    if (r.verify(whole) != MeldRules::Verdict::Valid)
                        continue;
                    ++joined;
                    QVERIFY2((quint64(set) & ~each[size_t(k)]) == 0,
                             qPrintable(MeldRules::cardsToString(melds[k]->cards()) + " + "
                                        + MeldRules::cardsToString(cards)));
                }
            }
        }
        QVERIFY(joined > 200);
        QVERIFY(apart > 200);
    }

    // Two runs of two suits: each takes its own suit's reach, and wild cards both.
    void twoRunsTakeTheirOwnCards()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        const auto cardOf = [&deck](const QString &code) -> ICard * {
            for (const auto &c : deck)
                if (c->getAsString() == code)
                    return c.get();
            return nullptr;
        };
        const Melds melds{meldOf({cardOf("5C"), cardOf("6C"), cardOf("7C")}),
                          meldOf({cardOf("9P"), cardOf("10P"), cardOf("JP")})};
        CardList cards;
        for (const char *code : {"8C", "QP", "3E", "KP"})
            cards.append(cardOf(QLatin1String(code)));
        quint64 each[2] = {~quint64(0), ~quint64(0)};
        QVERIFY(RobotMeldCards::additionsMayTakeEach(cards, melds, false, each));
        QCOMPARE(each[0], quint64(0b0001));
        QCOMPARE(each[1], quint64(0b1010));
        cards.append(cardOf(CardCode::JOKER));
        QVERIFY(RobotMeldCards::additionsMayTakeEach(cards, melds, false, each));
        QCOMPARE(each[0], quint64(0b10001));
        QCOMPARE(each[1], quint64(0b11010));
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldCardsEach)
#include "tst_RobotMeldCardsEach.moc"
