/*
 * Checks where a hand's cards are placed, how they are sorted and how selection moves them. The
 * slot tests ask a bare CardHandler for positions on a stage of known size, while the others deal
 * real cards through the Hands fixture and read the hand back as card codes. Movement runs on the
 * virtual clock of TableTestEnv, so a test advances it before reading resting positions.
 * Global::player, the static CardHandler::currentSortPattern and the stored "sortCard" value are
 * shared between tests, so those that change the pattern put "suit" back at the end.
 */
#include "TableTestEnv.h"

#include "core/SharedObjectManager.h"
#include "core/data/Player.h"
#include "table/BuracoCardHandler.h"
#include "table/Card.h"

#include <QtTest>

namespace {
std::shared_ptr<Player> player(const QString &name, const QString &seat)
{
    return std::make_shared<Player>(QVariantMap{{"name", name}, {"gameLocale", seat}, {"userObj", QVariantMap{{"name", name}}}});
}

struct Hands
{
    Sprite *mine = new Sprite;
    Sprite *others = new Sprite;
    // Members are initialised in declaration order, so both layers must stay above the handler,
    // which takes their pointers when it is built.
    BuracoCardHandler handler{nullptr, nullptr, mine, others, nullptr, nullptr, nullptr, nullptr};
    std::shared_ptr<Player> me = player("ana", "N");

    // The local hand follows Global::player and not the seat: "ana" sits at N, yet her cards go to
    // the layer mine.
    explicit Hands(Sprite *root)
    {
        root->addChild(mine);
        root->addChild(others);
        Global::player = me;
    }
    ~Hands() { Global::player.reset(); }
    // Returns the cards in dealing order. The hand may already be sorted differently, so tests
    // about order read getMyCards() instead.
    QList<Card *> deal(const std::shared_ptr<Player> &p, const QStringList &codes)
    {
        QList<Card *> cards;
        for (const QString &c : codes)
            cards << new Card(c);
        handler.distributeCardsToPlayer(p, cards, nullptr);
        return cards;
    }
    static QStringList codes(const QList<Card *> &cards)
    {
        QStringList out;
        for (Card *c : cards)
            out << c->cardName();
        return out;
    }
};

const QStringList kEleven = {"AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "JC"};
} // namespace

class tst_CardHandler : public QObject
{
    Q_OBJECT
private slots:
    // The worked slots of a 320 x 480 stage with 11 cards.
    void handSlots_data()
    {
        // Seats are numbers here: 0 is the local hand, 1 is L, 2 is N and 3 is O. Qt Test runs
        // handSlots() once for each row.
        QTest::addColumn<int>("seat");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<QList<int>>("ys");
        // Ten gaps share 261 pixels, about 26.1 each. Positions are whole pixels, which is why one
        // gap, from 159 to 186, is 27 wide.
        QTest::newRow("local") << 0 << false << QList<int>{29, 55, 81, 107, 133, 159, 186, 212, 238, 264, 290}
                               << QList<int>(11, 468);
        // Eleven cards split into six above and five below, 48 apart. The lower row starts half a
        // step further in, at 40 + 24 = 64, so both rows are centred on 160.
        QTest::newRow("local expanded")
            << 0 << true << QList<int>{40, 88, 136, 184, 232, 280, 64, 112, 160, 208, 256}
            << (QList<int>(6, 392) + QList<int>(5, 451));
        // The other seats' hands lie just past the stage edge: N at y -20, L at x -15 and O at x
        // 320 + 15 = 335.
        QTest::newRow("N") << 2 << false << QList<int>{130, 136, 142, 148, 154, 160, 165, 171, 177, 183, 189}
                           << QList<int>(11, -20);
        QTest::newRow("L") << 1 << false << QList<int>(11, -15)
                           << QList<int>{162, 171, 179, 188, 197, 206, 214, 223, 232, 240, 249};
        QTest::newRow("O") << 3 << false << QList<int>(11, 335)
                           << QList<int>{162, 171, 179, 188, 197, 206, 214, 223, 232, 240, 249};
    }
    void handSlots()
    {
        TableTestEnv env(320, 480);
        QFETCH(int, seat);
        QFETCH(bool, expanded);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, ys);
        CardHandler h;
        h.expandedHand = expanded;
        QList<int> gotX, gotY;
        for (int i = 0; i < 11; ++i) {
            const CardPosition p = h.slotAt(seat, i, 11, false);
            gotX << p.x;
            gotY << p.y;
        }
        QCOMPARE(gotX, xs);
        QCOMPARE(gotY, ys);
        QCOMPARE(h.slotAt(seat, 3, 11, true).y, seat == 0 ? ys[3] - 10 : ys[3]); // only the local hand lifts
        // Indexed by seat number, so L turns a quarter one way, N is upside down and O turns a
        // quarter the other way.
        const QList<double> turns = {0, M_PI / 2, M_PI, -M_PI / 2};
        QCOMPARE(h.slotAt(seat, 0, 11, false).rotation, turns[seat]);
    }

    void shortHandsAndWideScreens()
    {
        TableTestEnv env(1280, 720);
        CardHandler h;
        QCOMPARE(h.slotAt(0, 0, 1, false).x, 640);
        // The step is capped at 0.8 card widths, 1.5 when expanded.
        QCOMPARE(h.slotAt(0, 1, 3, false).x - h.slotAt(0, 0, 3, false).x, 34);
        h.expandedHand = true;
        QCOMPARE(h.slotAt(0, 0, 1, false).y, h.slotAt(0, 0, 2, false).y); // one card: the upper row
        // Four expanded cards split two and two, so slots 0 and 1 share a row. A step of 64 at 1.5
        // widths means a card about 42.7 wide, and 0.8 of that gives the 34 above.
        QCOMPARE(h.slotAt(0, 1, 4, false).x - h.slotAt(0, 0, 4, false).x, 64);
        QVERIFY(h.slotAt(0, 4, 10, false).y < h.slotAt(0, 5, 10, false).y); // 5 and 5
    }

    void orders_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("hand");
        QTest::addColumn<QStringList>("sorted");
        // Cards are grouped by suit first, and within a suit the ace ranks above the 2, so AC
        // follows 2C.
        QTest::newRow("suit") << "suit" << QStringList{"AC", "2C", "JK", "5E", "3O"}
                              << QStringList{"2C", "AC", "5E", "JK", "3O"};
        QTest::newRow("number") << "number" << QStringList{"AC", "JK", "2E", "JP", "2C", "KO"}
                                << QStringList{"2C", "2E", "JK", "JP", "KO", "AC"};
        QTest::newRow("unknown keeps order") << "other" << QStringList{"AC", "2C", "5E"}
                                             << QStringList{"AC", "2C", "5E"};
    }
    void orders()
    {
        TableTestEnv env;
        QFETCH(QString, pattern);
        QFETCH(QStringList, hand);
        Hands h(env.root());
        // Dealing sorts by the current pattern. An unknown pattern keeps the dealt order, so the
        // sorting checked below is the work of sortMyCards() alone.
        CardHandler::currentSortPattern = "other";
        h.deal(h.me, hand);
        h.handler.sortMyCards(pattern);
        QTEST(Hands::codes(h.handler.getMyCards()), "sorted");
        // Sorting also stores the chosen pattern, which loadCurrentSortPattern() can pick up
        // later.
        QCOMPARE(SharedObjectManager::getData("sortCard").toString(), pattern);
        CardHandler::currentSortPattern = "suit";
    }

    // Cards arriving in the local hand take their places by the stored pattern, and every
    // card ends in its slot, later cards over earlier ones.
    void arrivalsFollowTheStoredPattern()
    {
        TableTestEnv env;
        Hands h(env.root());
        // The handler sorts by the static pattern, so the stored value has no effect until
        // loadCurrentSortPattern() copies it over.
        SharedObjectManager::setData("sortCard", "number");
        CardHandler::loadCurrentSortPattern();
        h.deal(h.me, {"KC", "3E"});
        // The second deal is merged into the first: 3E, KC becomes 2O, 3E, 5P, KC, not two sorted
        // runs side by side.
        h.deal(h.me, {"5P", "2O"});
        QCOMPARE(Hands::codes(h.handler.getMyCards()), (QStringList{"2O", "3E", "5P", "KC"}));
        env.vs->advance(1000);
        const QList<Card *> mine = h.handler.getMyCards();
        for (int i = 0; i < mine.size(); ++i) {
            const CardPosition p = h.handler.getCardPosition(h.me, i, 4);
            QCOMPARE(mine[i]->pos(), QPointF(p.x, p.y));
            QCOMPARE(h.mine->getChildIndex(mine[i]), i);
        }
        CardHandler::currentSortPattern = "suit";
    }

    void selection()
    {
        TableTestEnv env;
        Hands h(env.root());
        const QList<Card *> mine = h.deal(h.me, {"4C", "5C"});
        const auto other = player("Robo 1@Robo-1", "S");
        const QList<Card *> theirs = h.deal(other, {"XX"});
        // Lets the dealing movement finish. Read earlier, y could be a point on the way and the 10
        // pixel lift could not be measured from it.
        env.vs->advance(1000);
        Card *c = h.handler.getMyCards().first();
        const qreal y = c->y();
        h.handler.selectCard(c);
        QCOMPARE(c->y(), y - 10); // at once, no tween
        QCOMPARE(h.handler.getMySelectedCards(), QList<Card *>{c});
        h.handler.selectCard(c);
        QCOMPARE(c->y(), y);
        // Selecting and lowering again leaves the fan stacked in hand order, so no
        // neighbour ends up hidden under the card.
        h.handler.selectCard(c);
        QCOMPARE(h.mine->getChildIndex(mine.at(0)), 0);
        QCOMPARE(h.mine->getChildIndex(mine.at(1)), 1);
        h.handler.selectCard(c);
        QCOMPARE(h.mine->getChildIndex(mine.at(0)), 0);
        QCOMPARE(h.mine->getChildIndex(mine.at(1)), 1);
        // Only the local player's cards can be selected, so a click on another hand must leave the
        // card as it was.
        h.handler.selectCard(theirs.first());
        QVERIFY(!theirs.first()->isSelected());
        QCOMPARE(h.handler.getTotalCardsOfPlayer(other), 1);
        // A player without a hand counts as zero cards, and so does a null player.
        QCOMPARE(h.handler.getTotalCardsOfPlayer(player("nobody", "L")), 0);
        QCOMPARE(h.handler.getTotalCardsOfPlayer(nullptr), 0);
        QCOMPARE(theirs.first()->parentItem(), h.others);
        QCOMPARE(mine.first()->parentItem(), h.mine);
    }
};

QTEST_MAIN(tst_CardHandler)
#include "tst_CardHandler.moc"
