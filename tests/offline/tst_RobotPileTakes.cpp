// Laying the pile's top card on a side meld skips, in the games where every meld is a
// run of one suit, the melds whose natural cards are of another suit than a natural
// top card: on random melds the engine makes of random suit lists, the engine's best
// extension of such a meld with such a card alone is always empty, whatever its value
// (an ace, a 3, a card inside or next to the run) and however many wild cards the meld
// holds.
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_RobotPileTakes : public QObject
{
    Q_OBJECT

    TestDeck _deck;

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void noRunTakesANaturalCardOfAnotherSuit_data()
    {
        QTest::addColumn<int>("game");
        QTest::newRow("Buraco") << 0;
        QTest::newRow("Buraco STBL") << 2;
    }

    void noRunTakesANaturalCardOfAnotherSuit()
    {
        QFETCH(int, game);
        const MeldRules &rules = rulesOfGame(game);
        QVERIFY(!rules.variant().sameRankMelds && !rules.variant().allWildMelds);
        QRandomGenerator random(quint32(29 + game));
        int melds = 0;
        int asked = 0;
        for (int round = 0; round < 400; ++round) {
            // One suit's cards of both decks and a wild card or two, in random order.
            const char suit = "PCEO"[random.bounded(4)];
            CardList list;
            for (const auto &c : _deck) {
                const ICard::Facts *f = c->facts();
                const bool ofSuit = f->suit == suit && !f->wild;
                if ((ofSuit && random.bounded(3) == 0) || (f->wild && random.bounded(20) == 0))
                    list.append(c.get());
            }
            for (qsizetype i = list.size() - 1; i > 0; --i)
                list.swapItemsAt(i, qsizetype(random.bounded(int(i + 1))));
            if (list.size() > MeldRules::MAX_SEARCH_CANDIDATES)
                list.resize(MeldRules::MAX_SEARCH_CANDIDATES);
            const CardList meld = rules.createBestGame(list);
            if (meld.isEmpty())
                continue;
            ++melds;
            for (const auto &c : _deck) {
                const ICard::Facts *f = c->facts();
                if (f->wild || f->jokerCard || f->suitRank > 3 || f->suit == suit)
                    continue;
                CardList base = meld;
                QVERIFY2(rules.createBestGame2(base, CardList{c.get()}).isEmpty(),
                         qPrintable(c->getAsString()));
                ++asked;
            }
        }
        // The rounds made melds enough to mean something.
        QVERIFY(melds > 100);
        QVERIFY(asked > 1000);
    }
};

QTEST_GUILESS_MAIN(tst_RobotPileTakes)
#include "tst_RobotPileTakes.moc"
