// The going-out plan's bound on what the side melds' additions can take: every card
// the meld engine lets join a side meld (any set of the cards that makes a valid meld
// with it) is one the bound says an addition may take, on random side melds and cards
// of every game; and plain cases where the bound keeps cards back.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/CardCode.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <bit>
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

class tst_RobotMeldPlan : public QObject
{
    Q_OBJECT

private slots:
    void additionsTakeOnlyReachableCards_data() { addGameRows(); }
    void additionsTakeOnlyReachableCards()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const bool sameRank = r.variant().sameRankMelds;
        // Two decks, as the games deal them.
        const QStringList codes = LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER();
        const TestDeck deck = deckOf(codes);
        QRandomGenerator random(41 + quint32(game));
        int joined = 0, keptBack = 0;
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
            const quint64 may = RobotMeldCards::additionsMayTake(cards, melds, sameRank);
            for (qsizetype i = 0; i < cards.size(); ++i)
                keptBack += (may >> i) & 1 ? 0 : 1;
            // Every set of the cards that makes a valid meld with a side meld.
            for (quint32 set = 1; set < (quint32(1) << cards.size()); ++set)
                for (const auto &m : std::as_const(melds)) {
                    CardList whole = m->cards();
                    for (qsizetype i = 0; i < cards.size(); ++i)
                        if ((set >> i) & 1)
                            whole.append(cards[i]);
                    if (r.verify(whole) != MeldRules::Verdict::Valid)
                        continue;
                    ++joined;
                    QVERIFY2((quint64(set) & ~may) == 0,
                             qPrintable(MeldRules::cardsToString(m->cards()) + " + " + MeldRules::cardsToString(cards)));
                }
            // The bound never says more than one card stays when the engine lets all
            // but one join.
            const bool atMostOne = RobotMeldCards::mayLeaveAtMostOne(cards, melds, sameRank);
            QCOMPARE(atMostOne, cards.size() - std::popcount(may) <= 1);
        }
        QVERIFY(joined > 200);
        QVERIFY(keptBack > 200);
    }

    // Cards no addition can take: another suit's, a run's face it holds already, one
    // beyond a gap that no wild card fills; a wild card fills one gap.
    void plainCasesKeepCardsBack()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        const auto cardOf = [&deck](const QString &code) -> ICard * {
            for (const auto &c : deck)
                if (c->getAsString() == code)
                    return c.get();
            return nullptr;
        };
        const Melds run{meldOf({cardOf("5C"), cardOf("6C"), cardOf("7C")})};
        const auto may = [&](const QStringList &codes, const Melds &melds, bool sameRank) {
            CardList cards;
            for (const QString &code : codes)
                cards.append(cardOf(code));
            return RobotMeldCards::additionsMayTake(cards, melds, sameRank);
        };
        // 8C joins, 9C through it; 6C is held; KP is another suit.
        QCOMPARE(may({"8C", "9C", "6C", "KP"}, run, false), quint64(0b0011));
        // 9C beyond the missing 8C; a joker fills it (and joins itself).
        QCOMPARE(may({"9C", "JC"}, run, false), quint64(0));
        QCOMPARE(may({"9C", "JC", CardCode::JOKER}, run, false), quint64(0b101));
        // Down to the ace through 4C, 3C and a 2 of the suit.
        QCOMPARE(may({"4C", "3C", "2C", "AC"}, run, false), quint64(0b1111));
        QVERIFY(!RobotMeldCards::mayLeaveAtMostOne({cardOf("9C"), cardOf("JC")}, run, false));
        QVERIFY(RobotMeldCards::mayLeaveAtMostOne({cardOf("8C"), cardOf("JC")}, run, false));
        // A same-rank meld takes its number in any suit (where those melds are).
        const Melds rank{meldOf({cardOf("9P"), cardOf("9C"), cardOf("9E")})};
        QCOMPARE(may({"9O", "10O"}, rank, true), quint64(0b01));
        // No side meld with a natural card: nothing is taken.
        QCOMPARE(may({"9O", CardCode::JOKER}, Melds{}, false), quint64(0));
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldPlan)
#include "tst_RobotMeldPlan.moc"
