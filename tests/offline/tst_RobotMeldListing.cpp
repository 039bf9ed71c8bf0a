// A suit's melds listed from only the cards that can be in a meld are the engine's
// listing of all of them (the same melds, cards and order), and the first meld an
// acceptance takes, asked or remembered, is the first the whole listing gives: one
// suit's lists with no wild card or one, in every game.
#include "RobotRandomSuits.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_RobotMeldListing : public QObject
{
    Q_OBJECT

private slots:
    void listingOfMeldableCards_data() { addGameRows(); }
    void listingOfMeldableCards()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(71 + quint32(game));
        // Refuses a meld whose first card in table order is a wild card (reads only
        // the faces, as the robots' acceptances do).
        const auto accept = [](const CardList &p) { return !p.first()->isJoker(); };
        int reduced = 0, refused = 0;
        CardList suit, kept;
        for (int round = 0; round < 3000; ++round) {
            randomSuitList(deck, random, suit);
            const QList<CardList> all = r.getBestPossibilities(suit);
            CardList expected;
            for (const CardList &p : all)
                if (accept(p)) {
                    expected = p;
                    break;
                }
            refused += !all.isEmpty() && expected != all.first() ? 1 : 0;
            // Asked, then answered from the memory by the faces.
            const char tag = char('0' + game);
            QCOMPARE(RobotMeldCards::firstMeldOf(r, tag, suit, accept), expected);
            QCOMPARE(RobotMeldCards::firstMeldOf(r, tag, suit, accept), expected);
            using Meldable = RobotMeldCards::Meldable;
            const Meldable read = RobotMeldCards::meldableCandidates(suit, r.variant().loneRedThree, kept);
            if (read == Meldable::None)
                QVERIFY(all.isEmpty());
            if (read != Meldable::Some)
                continue;
            ++reduced;
            QVERIFY2(r.getBestPossibilities(kept) == all, qPrintable(MeldRules::cardsToString(suit)));
        }
        if (!r.variant().loneRedThree) {
            QVERIFY(reduced > 300);
            QVERIFY(refused > 20);
        }
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldListing)
#include "tst_RobotMeldListing.moc"
