// The card-layout controllers of Buraco Fechado, STBL and Tranca: the stacked discard
// pile, Tranca's lock on a black 3, the red-3 melds first and fanned, the meld ids, and
// the call to the owning screen after every delivery.
#include "TableTestEnv.h"

#include "core/Global.h"
#include "core/data/Player.h"
#include "table/BuracoSTBLCardHandler.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/TrancaCardHandler.h"

#include <QtTest>

namespace {
std::shared_ptr<Player> player(const QString &name, const QString &seat)
{
    return std::make_shared<Player>(QVariantMap{{"name", name}, {"gameLocale", seat}, {"userObj", QVariantMap{{"name", name}}}});
}

template <typename Handler>
struct Layers
{
    Sprite *myGames, *oppGames, *myHand, *oppHand, *garbage, *myMarkers, *oppMarkers, *score;
    std::unique_ptr<Handler> handler;
    std::shared_ptr<Player> me = player("ana", "S"), opp = player("bot", "N");
    explicit Layers(Sprite *root, const QString &game)
    {
        Sprite **all[] = {&myGames, &oppGames, &myHand, &oppHand, &garbage, &myMarkers, &oppMarkers, &score};
        for (Sprite **s : all) {
            *s = new Sprite;
            root->addChild(*s);
        }
        handler = std::make_unique<Handler>(myGames, oppGames, myHand, oppHand, garbage, myMarkers, oppMarkers, score);
        Global::player = me;
        Global::gameType = game;
        CardGame::cardGameCounter = 10;
    }
    ~Layers()
    {
        Global::player.reset();
        Global::gameType = "B";
    }
    void give(const QStringList &codes)
    {
        QList<Card *> cs;
        for (const QString &c : codes) {
            auto *card = new Card(c);
            card->select();
            cs << card;
        }
        handler->distributeCardsToPlayer(me, cs, nullptr);
    }
    void giveOpponent(int n)
    {
        QList<Card *> cs;
        for (int i = 0; i < n; ++i)
            cs << new Card("XX", true);
        handler->distributeCardsToPlayer(opp, cs, nullptr);
    }
    void meld(const QStringList &codes, const QString &id)
    {
        give(codes);
        handler->insertNewCardGame(codes.join(','), id, true, me, {});
    }
};
} // namespace

class tst_TopCardHandlers : public QObject
{
    Q_OBJECT
private slots:
    // A stacked pile: 3 pixels a card on every screen size, one card wide when empty or
    // of one card; the Tranca table stacks the same way.
    void stackedPile_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("sf");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::newRow("S, 10 on 480x320") << "S" << 480 << 320 << 1.0 << 10 << 134 << 137 << 70;
        QTest::newRow("F, 1 on 480x320") << "F" << 480 << 320 << 1.0 << 1 << 134 << 137 << 43;
        QTest::newRow("S, 10 at scale 2") << "S" << 1280 << 720 << 2.0 << 10 << 358 << 309 << 27 + 86;
        QTest::newRow("T, 10 on 480x320") << "T" << 480 << 320 << 1.0 << 10 << 134 << 137 << 70;
        QTest::newRow("S, empty") << "S" << 480 << 320 << 1.0 << 0 << 0 << 0 << 43;
    }
    void stackedPile()
    {
        QFETCH(QString, game);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, sf);
        QFETCH(int, cards);
        QFETCH(int, x0);
        QFETCH(int, y);
        QFETCH(int, width);
        TableTestEnv env(w, h, sf);
        auto run = [&](auto &l) {
            l.giveOpponent(cards);
            for (int i = 0; i < cards; ++i)
                l.handler->insertCardToGarbage("9O", "N", l.opp, false, {});
            l.handler->reorganizeGarbage();
            env.vs->advance(1000);
            QCOMPARE(l.handler->getGarbageWidth(), width);
            for (int i = 0; i < cards; ++i) {
                QCOMPARE(qRound(l.handler->garbage.at(i)->x()), x0 + 3 * i);
                QCOMPARE(qRound(l.handler->garbage.at(i)->y()), y);
            }
        };
        if (game == "T") {
            Layers<TrancaCardHandler> l(env.root(), game);
            run(l);
        } else {
            Layers<BuracoSTBLCardHandler> l(env.root(), game);
            run(l);
        }
    }

    // A black 3 on the pile is locked (after "carta_pornamesa", with "lock"); a red 3 or
    // another card is not; a hand that takes the pile gets its cards unlocked.
    void lockOnABlack3_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("locked");
        QTest::newRow("3 of clubs") << "3P" << true;
        QTest::newRow("3 of spades") << "3E" << true;
        QTest::newRow("3 of hearts") << "3C" << false;
        QTest::newRow("3 of diamonds") << "3O" << false;
        QTest::newRow("4 of clubs") << "4P" << false;
    }
    void lockOnABlack3()
    {
        QFETCH(QString, code);
        QFETCH(bool, locked);
        TableTestEnv env(480, 320);
        Layers<TrancaCardHandler> l(env.root(), "T");
        l.giveOpponent(2);
        l.handler->insertCardToGarbage("5O", "N", l.opp, false, {});
        l.handler->insertCardToGarbage(code, "N", l.opp, false, {});
        Card *top = l.handler->garbage.last();
        QCOMPARE(top->lockIcon() && top->lockIcon()->isVisible(), locked);
        QVERIFY(!l.handler->garbage.first()->lockIcon() || !l.handler->garbage.first()->lockIcon()->isVisible());
        l.handler->clearGarbage(l.me);
        QVERIFY(!top->lockIcon() || !top->lockIcon()->isVisible());
    }

    // Each delivery to any hand calls the owner once, after the cards are in the hand.
    void deliveriesCallTheOwner()
    {
        TableTestEnv env(480, 320);
        Layers<TrancaCardHandler> l(env.root(), "T");
        QList<int> handSizes;
        l.handler->cardsDelivered = [&] { handSizes << int(l.handler->getMyCards().size()); };
        l.give({"4C", "5C"});
        l.giveOpponent(3);
        l.handler->insertCardToGarbage("9O", "N", l.opp, false, {});
        l.handler->clearGarbage(l.me);
        QCOMPARE(handSizes, (QList<int>{2, 2, 3}));
    }

    // The meld ids: a lone red 3 moves the counter by 2, any other placement by 1.
    void meldIdCounter()
    {
        TableTestEnv env(480, 320);
        Layers<TrancaCardHandler> l(env.root(), "T");
        l.meld({"4C", "5C", "6C"}, QString::number(CardGame::cardGameCounter));
        QCOMPARE(CardGame::cardGameCounter, 11);
        l.meld({"3O"}, QString::number(CardGame::cardGameCounter));
        QCOMPARE(CardGame::cardGameCounter, 13);
        QVERIFY(l.handler->getCardGameByCardGameId("11", true));
        l.meld({"7C"}, "10");
        QCOMPARE(CardGame::cardGameCounter, 14);
        QCOMPARE(l.handler->myGames().size(), 2);
    }

    // Red 3s first, the newest first, fanned 30 pixels apart; then the other melds at
    // the normal gap in their order (480 x 320, scale 1).
    void red3MeldsFirstAndFanned()
    {
        TableTestEnv env(480, 320);
        Layers<TrancaCardHandler> l(env.root(), "T");
        l.meld({"4C", "5C", "6C"}, "A");
        l.meld({"3C"}, "R1");
        l.meld({"3O"}, "R2");
        l.meld({"3C"}, "R3");
        l.meld({"8E", "9E", "10E"}, "B");
        env.vs->advance(1000);
        QStringList order;
        QList<int> xs;
        for (CardGame *g : l.handler->myGames()) {
            order << g->cardGameId;
            xs << qRound(g->gameCards().first()->x());
        }
        QCOMPARE(order, (QStringList{"R3", "R2", "R1", "A", "B"}));
        QCOMPARE(xs.mid(0, 4), (QList<int>{21, 51, 81, 137}));
        QCOMPARE(xs.at(4), 137 + 73 + 15);
        // Each red 3 lies over the one before it.
        auto z = [&](int i) { return l.myGames->childItems().indexOf(l.handler->myGames().at(i)->gameCards().first()); };
        QVERIFY(z(1) > z(0) && z(2) > z(1));
        // The other side's red 3s come first too.
        l.giveOpponent(4);
        l.handler->insertNewCardGame("7P,8P,9P", "99", false, l.opp, {});
        l.handler->insertNewCardGame("3O", "98", false, l.opp, {});
        QCOMPARE(l.handler->opponentGames().first()->cardGameId, QString("98"));
    }
};

QTEST_MAIN(tst_TopCardHandlers)
#include "tst_TopCardHandlers.moc"
