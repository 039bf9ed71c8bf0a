// The table's melds and discard pile: the row layout and its shrinking, the pile's
// spread, where an insertion goes, and the bands and pop-ups living with their layers.
#include "TableTestEnv.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/data/Player.h"
#include "table/BuracoCardHandler.h"
#include "table/CanastaMarker.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/ScoreAnimation.h"

#include <QtTest>

namespace {
std::shared_ptr<Player> player(const QString &name, const QString &seat)
{
    return std::make_shared<Player>(QVariantMap{{"name", name}, {"gameLocale", seat}, {"userObj", QVariantMap{{"name", name}}}});
}

struct Layers
{
    Sprite *myGames, *oppGames, *myHand, *oppHand, *garbage, *myMarkers, *oppMarkers, *score;
    std::unique_ptr<BuracoCardHandler> handler;
    std::shared_ptr<Player> me, opp;
    explicit Layers(Sprite *root)
    {
        Sprite **all[] = {&myGames, &oppGames, &myHand, &oppHand, &garbage, &myMarkers, &oppMarkers, &score};
        for (Sprite **s : all) {
            *s = new Sprite;
            root->addChild(*s);
        }
        handler = std::make_unique<BuracoCardHandler>(myGames, oppGames, myHand, oppHand, garbage, myMarkers, oppMarkers, score);
        me = player("ana", "S");
        opp = player("bot", "N");
        Global::player = me;
        Global::gameType = "B";
        CardGame::cardGameCounter = 10;
    }
    ~Layers() { Global::player.reset(); }
    // The local player holds these cards, all selected (the table lays selected cards).
    void give(const QStringList &codes, bool select = true)
    {
        QList<Card *> cs;
        for (const QString &c : codes) {
            auto *card = new Card(c);
            if (select)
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

class tst_Melds : public QObject
{
    Q_OBJECT
private slots:
    // The worked example of a 480 x 320 stage: meld widths, five melds in one row at
    // scale 1, six shrinking three times to one row.
    void meldRowsWorkedExample_data()
    {
        QTest::addColumn<int>("melds");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<int>("y");
        QTest::newRow("five fit") << 5 << 1.0 << QList<int>{21, 109, 197, 285, 373} << 29;
        QTest::newRow("six shrink") << 6 << 0.857375 << QList<int>{18, 90, 162, 234, 306, 378} << 24;
    }
    void meldRowsWorkedExample()
    {
        QFETCH(int, melds);
        QFETCH(double, scale);
        QFETCH(QList<int>, xs);
        QFETCH(int, y);
        TableTestEnv env(480, 320);
        Layers l(env.root());
        const QStringList suits = {"C", "E", "O", "P", "C", "E"};
        for (int i = 0; i < melds; ++i)
            l.meld({"4" + suits[i], "5" + suits[i], "6" + suits[i]}, QString::number(10 + i));
        env.vs->advance(1000);
        QCOMPARE(l.handler->myGames().size(), melds);
        QVERIFY(qAbs(l.handler->myGamesScale - scale) < 1e-9);
        for (int i = 0; i < melds; ++i) {
            Card *first = l.handler->myGames().at(i)->gameCards().first();
            QCOMPARE(qRound(first->x()), xs.at(i));
            QCOMPARE(qRound(first->y()), y);
        }
        QCOMPARE(CardGame::cardGameCounter, 10 + melds);
    }

    void meldWidths_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("width");
        QTest::newRow("3") << 3 << 73;
        QTest::newRow("7") << 7 << 137;
        QTest::newRow("14") << 14 << 249;
    }
    void meldWidths()
    {
        QFETCH(int, cards);
        QFETCH(int, width);
        TableTestEnv env(480, 320);
        Layers l(env.root());
        const QStringList run = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
        QStringList codes;
        for (int i = 0; i < cards; ++i)
            codes << run.at(14 - cards + i) + "C";
        l.meld(codes, "10");
        QCOMPARE(l.handler->myGames().first()->getWidth(1), width);
    }

    // The pile's spread: landscape 480 x 320 with 10 cards, portrait 320 x 480 with 20.
    void pileLayout_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("cards");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::newRow("landscape") << 480 << 320 << 10 << 20.0 << 134 << 137 << 223;
        QTest::newRow("portrait") << 320 << 480 << 20 << 9.6 << 105 << 206 << 213;
    }
    void pileLayout()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, cards);
        QFETCH(double, step);
        QFETCH(int, x0);
        QFETCH(int, y);
        QFETCH(int, width);
        TableTestEnv env(w, h);
        Layers l(env.root());
        l.giveOpponent(cards);
        for (int i = 0; i < cards; ++i)
            l.handler->insertCardToGarbage("9O", "N", l.opp, false, {});
        env.vs->advance(1000);
        QCOMPARE(l.handler->garbage.size(), cards);
        QCOMPARE(l.handler->getGarbageWidth(), width);
        for (int i = 0; i < cards; ++i) {
            QVERIFY2(qAbs(l.handler->garbage.at(i)->x() - (x0 + i * step)) < 1,
                     qPrintable(QString::number(l.handler->garbage.at(i)->x())));
            QCOMPARE(qRound(l.handler->garbage.at(i)->y()), y);
            QVERIFY(!l.handler->garbage.at(i)->isClosed());
        }
        QCOMPARE(l.handler->getTotalCardsOfPlayer(l.opp), 0);
        // The opponent takes it: the cards show their backs in his hand and keep their codes.
        l.handler->clearGarbage(l.opp);
        QVERIFY(l.handler->garbage.isEmpty());
        QCOMPARE(l.handler->getTotalCardsOfPlayer(l.opp), cards);
        for (Card *c : l.handler->cards.value("bot"))
            QVERIFY(c->isClosed() && c->cardName() == "9O");
    }

    // A portrait stage too short for the local melds with the hand expanded: the rows
    // shrink to the floor, are laid out there once, and the layout ends.
    void meldRowsStopAtTheFloor()
    {
        TableTestEnv env(200, 240);
        Layers l(env.root());
        l.handler->expandedHand = true;
        const QStringList suits = {"C", "E", "O", "P"};
        for (int i = 0; i < 8; ++i)
            l.meld({"4" + suits[i % 4], "5" + suits[i % 4], "6" + suits[i % 4]}, QString::number(10 + i));
        QCOMPARE(l.handler->myGamesScale, BuracoCardHandler::MIN_GAMES_SCALE);
        env.vs->advance(1000);
        for (CardGame *g : l.handler->myGames())
            QCOMPARE(g->currentScale, BuracoCardHandler::MIN_GAMES_SCALE);
    }

    // An insertion names its side: the opponents' meld "10" and the local meld "10" are
    // two melds, and the opponents' extension never joins the local one.
    void insertionOnlyOnItsSide()
    {
        TableTestEnv env(480, 320);
        Layers l(env.root());
        l.meld({"4C", "5C", "6C"}, "10");
        l.giveOpponent(4);
        l.handler->insertNewCardGame("4E,5E,6E", "10", false, l.opp, {});
        QCOMPARE(l.handler->opponentGames().size(), 1);
        l.handler->insertNewCardGame("7E", "10", false, l.opp, {});
        QCOMPARE(l.handler->myGames().first()->gameCards().size(), 3);
        QCOMPARE(l.handler->opponentGames().first()->gameCards().size(), 4);
        QCOMPARE(l.handler->getCardGameByCardGameId("10", false), l.handler->opponentGames().first());
        QCOMPARE(CardGame::cardGameCounter, 13);
        // The opponents' cards came from his face-down hand, under their real codes.
        QCOMPARE(l.handler->getTotalCardsOfPlayer(l.opp), 0);
        QCOMPARE(l.handler->opponentGames().first()->gameCards().last()->cardName(), QString("7E"));
    }

    // A meld that grows is laid out in table order again, whoever extends it.
    void extensionsKeepTableOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("order");
        QTest::newRow("card before the run") << QStringList{"4C,5C,6C", "3C"} << "3C,4C,5C,6C";
        QTest::newRow("cards on both ends") << QStringList{"5E,6E,7E", "4E,8E"} << "4E,5E,6E,7E,8E";
        QTest::newRow("wild card moves into the gap") << QStringList{"2P,QC,KC", "AC", "9C,JC"} << "9C,2P,JC,QC,KC,AC";
    }
    void extensionsKeepTableOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, order);
        TableTestEnv env(480, 320);
        Layers l(env.root());
        for (const QString &step : steps) {
            l.giveOpponent(int(step.split(',').size()));
            l.handler->insertNewCardGame(step, "10", false, l.opp, {});
        }
        QStringList codes;
        for (Card *c : l.handler->opponentGames().first()->gameCards())
            codes << c->cardName();
        QCOMPARE(codes.join(','), order);
    }

    // The meld's kinds and pop-ups: a new 3-card meld pops up its points; a clean
    // six-card run getting a seventh natural card turns "LIMPA" with the band, a plain
    // pop-up and a canasta pop-up of 200.
    void popUpsAndBand()
    {
        TableTestEnv env(480, 320);
        Layers l(env.root());
        l.meld({"4C", "5C", "6C"}, "10");
        CardGame *g = l.handler->myGames().first();
        QCOMPARE(g->getType(), QString());
        QCOMPARE(g->cardGamePoints, 15);
        env.vs->advance(Config::CONFIG_INSERT_CARD_ON_TABLE() + 399);
        QCOMPARE(l.score->childItems().size(), 0);
        env.vs->advance(2);
        QCOMPARE(l.score->childItems().size(), 1);
        auto *plain = qobject_cast<ScoreAnimation *>(static_cast<Sprite *>(l.score->childItems().first()));
        QVERIFY(plain);
        QCOMPARE(plain->tag(), QString("label_points"));
        QCOMPARE(plain->label()->text(), QString("+15"));
        env.vs->advance(2000);
        QCOMPARE(l.score->childItems().size(), 0); // gone after 1.95 s

        l.give({"7C", "8C", "9C"});
        l.handler->insertNewCardGame("7C,8C,9C", "10", true, l.me, {});
        env.vs->advance(3000);
        l.give({"3C"});
        l.handler->insertNewCardGame("3C", "10", true, l.me, {});
        QCOMPARE(g->gameCards().first()->cardName(), QString("3C"));
        QCOMPARE(g->getType(), CardGame::GAME_TYPE_CLEAN_CANASTA);
        QCOMPARE(g->marker()->type, CardGame::GAME_TYPE_CLEAN_CANASTA);
        QCOMPARE(g->marker()->titleLabel()->text(), QString("LIMPA"));
        env.vs->advance(Config::CONFIG_INSERT_CARD_ON_TABLE() + 1);
        QStringList tags;
        for (QGraphicsItem *i : l.score->childItems())
            tags << qobject_cast<ScoreAnimation *>(static_cast<Sprite *>(i))->label()->text();
        QCOMPARE(tags, QStringList{"+5"});
        env.vs->advance(1400);
        tags.clear();
        for (QGraphicsItem *i : l.score->childItems())
            tags << qobject_cast<ScoreAnimation *>(static_cast<Sprite *>(i))->tag();
        QVERIFY(tags.contains("tag_tooltip_LIMPA"));
        QCOMPARE(CardGame::getPointsByCanastaType("x"), 0);
    }

    // The band and the pop-ups live with their layers: emptied layers leave no timer
    // of theirs and nothing comes up later.
    void bandsAndPopUpsDieWithTheirLayers()
    {
        TableTestEnv env(480, 320);
        Layers l(env.root());
        l.meld({"3C", "4C", "5C", "6C", "7C", "8C", "9C"}, "10");
        QVERIFY(env.vs->pendingCount() > 0);
        // The table goes with the pop-ups and the band still due: nothing of theirs runs.
        delete l.score;
        delete l.myMarkers;
        l.score = l.myMarkers = nullptr;
        env.vs->advance(5000);
        int popups = 0;
        for (QGraphicsItem *i : env.root()->scene()->items())
            popups += qobject_cast<ScoreAnimation *>(static_cast<Sprite *>(i)) != nullptr;
        QCOMPARE(popups, 0);
        QVERIFY(!l.handler->myGames().first()->marker());
    }
};

QTEST_MAIN(tst_Melds)
#include "tst_Melds.moc"
