// The going-out plan's bound one side meld at a time: the cards each side meld's
// addition may take are those the whole bound says the additions may take, meld by
// meld (their union is the bound), and every set of the cards that makes a valid meld
// with a side meld is one that meld's own bound holds (a meld of wild cards alone,
// which the plan adds nothing to, is given none), on random side melds and cards of
// every game; and a plain case of two melds of two suits.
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
#include <memory>
#include <numeric>
#include <vector>

using Melds = SideMelds;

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
            Melds melds;
            CardList cards;
            if (!randomSideMelds(r, deck, random, melds, cards))
                continue;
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
        const Melds melds{sideMeldOf({cardOf("5C"), cardOf("6C"), cardOf("7C")}),
                          sideMeldOf({cardOf("9P"), cardOf("10P"), cardOf("JP")})};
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
