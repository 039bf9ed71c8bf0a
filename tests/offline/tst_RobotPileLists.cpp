// The pile's suit lists made in one pass are the suit filter's lists: on random lists of
// both decks (repeated codes, both 2s of a suit, jokers), each suit's list is the one
// RobotCards::bySuitSecondWild makes, card objects and order alike; and a card that
// decodes no facts sends the list to the filter.
#include "RobotReadCard.h"
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotPile.h"
#include "rules/LocalServerCard.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

} // namespace

class tst_RobotPileLists : public QObject
{
    Q_OBJECT

    TestDeck _deck;

private slots:
    void initTestCase() { _deck = deckOf(LocalServer::CARDS_JOKER()); }

    void eachSuitIsTheSuitFilter()
    {
        QRandomGenerator random(11);
        for (int round = 0; round < 500; ++round) {
            CardList cards;
            const int size = int(random.bounded(41));
            for (int i = 0; i < size; ++i)
                cards.append(_deck[size_t(random.bounded(int(_deck.size())))].get());
            const RobotPile::SuitLists lists(cards);
            QVERIFY(lists.plain());
            const char letters[] = {'P', 'C', 'E', 'O'};
            for (int s = 0; s < 4; ++s) {
                const auto of = lists.of(s);
                QCOMPARE(CardList(of.begin(), of.end()), RobotCards::bySuitSecondWild(cards, letters[s]));
            }
        }
    }

    void aCardWithoutFactsIsLeftToTheFilter()
    {
        ReadCard read(QStringLiteral("5C"));
        const CardList cards{_deck[0].get(), &read};
        QVERIFY(!RobotPile::SuitLists(cards).plain());
        QVERIFY(RobotPile::SuitLists(CardList{_deck[0].get()}).plain());
    }
};

QTEST_GUILESS_MAIN(tst_RobotPileLists)
#include "tst_RobotPileLists.moc"
