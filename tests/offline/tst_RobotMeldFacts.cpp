// A robot's meld facts held by list are always the asked list's own: many lists alive at
// once (more than the places held), asked in turn, edited in place or replaced by
// edited copies between asks, each answer as the rules read it on a fresh copy.
#include "OfflineTestBed.h"
#include "RobotTestDecks.h"
#include "core/Global.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

class FactProbe : public CanastaBaseRobot
{
public:
    using CanastaBaseRobot::CanastaBaseRobot;
    using CanastaBaseRobot::MeldFact;
    int fact(MeldFact f, const CardList &cards) const { return meldFact(f, cards); }
};

} // namespace

class tst_RobotMeldFacts : public QObject
{
    Q_OBJECT

private slots:
    void heldFactsAreTheListsOwn_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("Buraco") << int(GameType::Buraco);
        QTest::newRow("Buraco Fechado") << int(GameType::BuracoFechado);
        QTest::newRow("Buraco STBL") << int(GameType::BuracoSTBL);
    }
    void heldFactsAreTheListsOwn()
    {
        QFETCH(int, type);
        OfflineTestBed bed(13, QStringLiteral("BFS"), false);
        bed.join(GameType(type), 2, QStringLiteral("batida"));
        bed.startHand();
        LocalServer *s = bed.server();
        const MeldRules &r = s->rules();
        FactProbe probe(QStringLiteral("Robo 1"), s);
        using Fact = FactProbe::MeldFact;
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER() + LocalServer::CARDS_JOKER());
        QRandomGenerator random(71 + quint32(type));
        const auto card = [&] { return deck[size_t(random.bounded(int(deck.size())))].get(); };
        // A suit's run of three to seven cards, at times with a card of another suit or
        // a wild card in it, or any cards: runs and no melds alike.
        const auto someList = [&] {
            CardList cards;
            const int n = 3 + int(random.bounded(5));
            if (random.bounded(3) == 0) {
                for (int i = 0; i < n; ++i)
                    cards.append(card());
                return cards;
            }
            const QString suit = QString(QLatin1Char("PCEO"[random.bounded(4)]));
            const int from = 3 + int(random.bounded(6));
            for (int v = from; v < from + n && v <= 13; ++v) {
                const QString face = v == 10 ? QStringLiteral("10") : v == 11 ? QStringLiteral("J")
                                   : v == 12 ? QStringLiteral("Q") : v == 13 ? QStringLiteral("K")
                                             : QString::number(v);
                for (const auto &c : deck)
                    if (c->getAsString() == face + suit) {
                        cards.append(c.get());
                        break;
                    }
            }
            if (!cards.isEmpty() && random.bounded(3) == 0)
                cards[random.bounded(int(cards.size()))] = card();
            return cards;
        };
        const auto expected = [&](Fact f, const CardList &cards) {
            CardList copy = cards;
            switch (f) {
            case Fact::Total: return r.calculateTotal(copy);
            case Fact::Run: return r.isSequenceGame(copy) ? 1 : 0;
            case Fact::RunAfterTotal: r.calculateTotal(copy); return r.isSequenceGame(copy) ? 1 : 0;
            default: return 0;
            }
        };
        std::vector<CardList> lists(400);
        for (CardList &l : lists)
            l = someList();
        std::vector<int> order(lists.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        int runs = 0;
        for (int round = 0; round < 6; ++round) {
            std::shuffle(order.begin(), order.end(), random);
            for (const int i : order) {
                CardList &l = lists[size_t(i)];
                switch (random.bounded(10)) {
                case 0: l[random.bounded(int(l.size()))] = card(); break; // in place (a copy if held)
                case 1: {
                    CardList edited = l;
                    edited.append(card());
                    l = edited;
                    break;
                }
                case 2: l = someList(); break;
                default: break;
                }
                for (const Fact f : {Fact::Total, Fact::Run, Fact::RunAfterTotal}) {
                    const int want = expected(f, l);
                    QVERIFY2(probe.fact(f, l) == want, qPrintable(MeldRules::cardsToString(l)));
                }
                runs += expected(Fact::Run, l);
            }
        }
        QVERIFY(runs > 200); // runs among the lists, not only plain cards
    }
};

QTEST_GUILESS_MAIN(tst_RobotMeldFacts)
#include "tst_RobotMeldFacts.moc"
