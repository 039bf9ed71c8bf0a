// The going-out plan's bound on what the side melds' additions can take: every card
// the meld engine lets join a side meld (any set of the cards that makes a valid meld
// with it) is one the bound says an addition may take, on random side melds and cards
// of every game; and plain cases where the bound keeps cards back.
#include "RobotRandomSideMelds.h"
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

using Melds = SideMelds;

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
            Melds melds;
            CardList cards;
            if (!randomSideMelds(r, deck, random, melds, cards))
                continue;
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
        const Melds run{sideMeldOf({cardOf("5C"), cardOf("6C"), cardOf("7C")})};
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
        const Melds rank{sideMeldOf({cardOf("9P"), cardOf("9C"), cardOf("9E")})};
        QCOMPARE(may({"9O", "10O"}, rank, true), quint64(0b01));
        // No side meld with a natural card: nothing is taken.
        QCOMPARE(may({"9O", CardCode::JOKER}, Melds{}, false), quint64(0));
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldPlan)
#include "tst_RobotMeldPlan.moc"
