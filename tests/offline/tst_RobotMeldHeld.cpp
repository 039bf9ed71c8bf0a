// What the melding steps remember of the side's melds is always the asked lists' own:
// the faces of a held list, and a run's distance to each side meld (remembered by the
// faces of both), checked against a fresh reading on many random lists, edited in place
// or replaced between asks, more of them alive at once than the places remembered; and
// the shapes held of side melds, against fresh copies of them.
#include "OfflineTestBed.h"
#include "RobotTestDecks.h"
#include "core/Global.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "offline/robots/RobotMeldCards.h"
#include "rules/LocalServerCardGame.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A run of three to seven cards of one of the first suits of "PCEO", at times with a
// card of another suit or a wild card in it, or any cards.
CardList someList(const TestDeck &deck, QRandomGenerator &random, int suits = 4)
{
    const auto card = [&] { return deck[size_t(random.bounded(int(deck.size())))].get(); };
    CardList cards;
    const int n = 3 + int(random.bounded(5));
    if (random.bounded(3) == 0) {
        for (int i = 0; i < n; ++i)
            cards.append(card());
        return cards;
    }
    const int suit = int(random.bounded(suits));
    const int from = 3 + int(random.bounded(6));
    for (int v = from; v < from + n && v <= 13; ++v)
        for (const auto &c : deck)
            if (c->getCardNumberValue() == v && c->suitLetter() == "PCEO"[suit] && !c->isJoker()) {
                cards.append(c.get());
                break;
            }
    if (!cards.isEmpty() && random.bounded(3) == 0)
        cards[random.bounded(int(cards.size()))] = card();
    return cards;
}

// A list edited between asks: in place (a copy when held), by an edited copy, or new.
void edit(CardList &l, const TestDeck &deck, QRandomGenerator &random, int suits = 4)
{
    switch (random.bounded(8)) {
    case 0: l[random.bounded(int(l.size()))] = deck[size_t(random.bounded(int(deck.size())))].get(); break;
    case 1: {
        CardList edited = l;
        edited.append(deck[size_t(random.bounded(int(deck.size())))].get());
        l = edited;
        break;
    }
    case 2: l = someList(deck, random, suits); break;
    default: break;
    }
}

} // namespace

class tst_RobotMeldHeld : public QObject
{
    Q_OBJECT

private slots:
    void heldFacesAreTheListsOwn()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(83);
        std::vector<CardList> lists(1200);
        for (CardList &l : lists)
            l = someList(deck, random);
        for (int round = 0; round < 5; ++round)
            for (CardList &l : lists) {
                edit(l, deck, random);
                RobotMeldCards::FaceSet want;
                for (const ICard *c : std::as_const(l))
                    want.insert(c);
                const RobotMeldCards::FaceSet &got = RobotMeldCards::facesOf(l);
                for (const auto &c : deck)
                    QVERIFY2(got.contains(c.get()) == want.contains(c.get()), qPrintable(MeldRules::cardsToString(l)));
            }
    }

    void runDistancesAreTheMeldsOwn_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("Buraco") << int(GameType::Buraco);
        QTest::newRow("Buraco Fechado") << int(GameType::BuracoFechado);
        QTest::newRow("Buraco STBL") << int(GameType::BuracoSTBL);
    }
    // worthCreatingCardGame() against the distances read on fresh copies, the side's
    // melds replaced and edited between asks (the same runs and melds asked again and
    // again, as turns do).
    void runDistancesAreTheMeldsOwn()
    {
        QFETCH(int, type);
        OfflineTestBed bed(17, QStringLiteral("BFS"), false);
        bed.join(GameType(type), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        const MeldRules &r = s->rules();
        const QString name = QStringLiteral("Robo 1");
        CanastaBaseRobot robot(name, s);
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(89 + quint32(type));
        const auto naturalOf = [](const CardList &cards) -> const ICard * {
            for (const ICard *c : cards)
                if (!c->isJoker())
                    return c;
            return nullptr;
        };
        const auto expected = [&](const CardList &run, int minimum) {
            const ICard *natural = naturalOf(run);
            const auto melds = s->getPlayerCardGames(name);
            if (!natural || !melds)
                return true;
            for (const auto &m : std::as_const(*melds)) {
                CardList other = m->cards();
                const ICard *own = naturalOf(other);
                if (!own || own->suitLetter() != natural->suitLetter())
                    continue;
                CardList mine = run;
                const int distance = r.getRelativeDistance(mine, other);
                if (distance >= 0 && distance < minimum)
                    return false;
            }
            return true;
        };
        std::vector<CardList> runs(300), sides(12);
        // Two suits: runs and side melds of one suit often.
        for (CardList &l : runs)
            l = someList(deck, random, 2);
        for (CardList &l : sides)
            l = someList(deck, random, 2);
        int refused = 0, asked = 0;
        for (int round = 0; round < 100; ++round) {
            // Two to five side melds of the lists, some edited since the last round.
            auto melds = std::make_shared<LocalServer::MeldList>();
            const int n = 2 + int(random.bounded(4));
            for (int i = 0; i < n; ++i) {
                CardList &l = sides[random.bounded(int(sides.size()))];
                edit(l, deck, random, 2);
                auto m = std::make_shared<LocalServerCardGame>(QString::number(1000 + i), QStringLiteral("N"));
                m->setCards(l);
                melds->append(m);
            }
            s->tableCards()[name] = melds;
            for (int k = 0; k < 30; ++k) {
                CardList &run = runs[random.bounded(int(runs.size()))];
                if (random.bounded(4) == 0)
                    edit(run, deck, random, 2);
                const int minimum = 1 + int(random.bounded(6));
                const bool want = expected(run, minimum);
                QVERIFY2(robot.worthCreatingCardGame(run, minimum) == want, qPrintable(MeldRules::cardsToString(run)));
                refused += want ? 0 : 1;
                ++asked;
            }
        }
        // Runs near a side meld among them, not only far ones.
        QVERIFY(refused > 20);
        QVERIFY(refused < asked);
    }

    // What each side meld's addition may take, read through the shapes held of the
    // side's lists, against the same asked of fresh copies of them: many more lists
    // alive than places held (lists that lie alike among them), edited in place or
    // replaced between asks, the same lists asked again and again.
    void heldShapesAreTheMeldsOwn()
    {
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(97);
        std::vector<CardList> lists(600);
        for (CardList &l : lists)
            l = someList(deck, random);
        const auto sideOf = [](const CardList &cards) {
            auto m = std::make_shared<LocalServerCardGame>(QStringLiteral("1"), QStringLiteral("N"));
            m->setCards(cards);
            return m;
        };
        int taken = 0;
        for (int round = 0; round < 4000; ++round) {
            LocalServer::MeldList held, fresh;
            const int n = 1 + int(random.bounded(6));
            for (int i = 0; i < n; ++i) {
                CardList &l = lists[random.bounded(int(lists.size()))];
                edit(l, deck, random);
                held.append(sideOf(l));
                fresh.append(sideOf(CardList(l.cbegin(), l.cend())));
            }
            const CardList cards = someList(deck, random);
            const bool sameRank = random.bounded(2) == 0;
            std::vector<quint64> got(static_cast<size_t>(n)), want(static_cast<size_t>(n));
            const bool read = RobotMeldCards::additionsMayTakeEach(cards, held, sameRank, got.data());
            QCOMPARE(read, RobotMeldCards::additionsMayTakeEach(cards, fresh, sameRank, want.data()));
            if (!read)
                continue;
            for (int i = 0; i < n; ++i) {
                QVERIFY2(got[size_t(i)] == want[size_t(i)], qPrintable(MeldRules::cardsToString(held[i]->cards())));
                taken += got[size_t(i)] ? 1 : 0;
            }
        }
        QVERIFY(taken > 1000);
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldHeld)
#include "tst_RobotMeldHeld.moc"
