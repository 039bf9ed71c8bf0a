// The best meld of a suit's candidates asked with only the cards that can be in a meld
// is the engine's best meld of all of them (same cards, same order), and the lists read
// as holding no meld are those the no-meld read says so of: one suit's lists with no
// wild card or one, in every game.
#include "RobotRandomSuits.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/CardCode.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_RobotMeldReduced : public QObject
{
    Q_OBJECT

private slots:
    void bestMeldOfMeldableCards_data() { addGameRows(); }
    void bestMeldOfMeldableCards()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(53 + quint32(game));
        int reduced = 0, found = 0;
        CardList suit, kept;
        for (int round = 0; round < 4000; ++round) {
            randomSuitList(deck, random, suit);
            using Meldable = RobotMeldCards::Meldable;
            kept = {deck[0].get()};
            const Meldable read = RobotMeldCards::meldableCandidates(suit, r.variant().loneRedThree, kept);
            if (read == Meldable::Unread)
                continue;
            // None is the no-meld read's answer; All and Some leave a meld possible.
            const CardList all = r.createBestGame(suit);
            QCOMPARE(read == Meldable::None, RobotMeldCards::noMeldIn(suit, r.variant().loneRedThree));
            if (read == Meldable::None)
                QVERIFY(all.isEmpty());
            if (read != Meldable::Some) {
                QCOMPARE(kept, CardList{deck[0].get()}); // untouched
                continue;
            }
            ++reduced;
            QVERIFY(kept.size() < suit.size());
            QVERIFY2(r.createBestGame(kept) == all, qPrintable(MeldRules::cardsToString(suit)));
            found += all.isEmpty() ? 0 : 1;
        }
        if (!r.variant().loneRedThree) {
            QVERIFY(reduced > 500);
            QVERIFY(found > 200);
        }
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldReduced)
#include "tst_RobotMeldReduced.moc"
