/*
 * Tests one Card at a time, from the parsing of its code to its pictures, its moves and its timed
 * marks. Each test builds its own TableTestEnv first, so that the cards are destroyed before the
 * stage, theme and store they use. Time is virtual: tweens and timers run only when a test
 * advances the scheduler. The chosen back and the registry are static in Card and the turned
 * pictures are shared in CardPicture, so tests that touch them clear or restore them.
 */
#include "TableTestEnv.h"

#include "core/SharedObjectManager.h"
#include "engine/Image.h"
#include "table/Card.h"
#include "table/CardPicture.h"

#include <QPainter>
#include <cmath>

#include <QtTest>

class tst_Card : public QObject
{
    Q_OBJECT
private slots:
    // One row per kind of code. The last character is the suit and what stands before it is the
    // value, so "10O" splits into "10" and "O". Aces count 14, and the hidden card "XX" counts 0.
    void parse_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("suit");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("joker");
        QTest::addColumn<bool>("ace");
        QTest::addColumn<bool>("black3");
        QTest::addColumn<bool>("red3");
        QTest::newRow("AC") << "AC" << "A" << "C" << 14 << false << true << false << false;
        QTest::newRow("10O") << "10O" << "10" << "O" << 10 << false << false << false << false;
        // A two is a joker as well as "JK", yet each keeps its own number, 2 and 11.
        QTest::newRow("2P") << "2P" << "2" << "P" << 2 << true << false << false << false;
        QTest::newRow("KE") << "KE" << "K" << "E" << 13 << false << false << false << false;
        QTest::newRow("JK") << "JK" << "J" << "K" << 11 << true << false << false << false;
        QTest::newRow("XX") << "XX" << "X" << "X" << 0 << false << false << false << false;
        // The suit decides the colour of a three: E gives a black one, O a red one.
        QTest::newRow("3E") << "3E" << "3" << "E" << 3 << false << false << true << false;
        QTest::newRow("3O") << "3O" << "3" << "O" << 3 << false << false << false << true;
    }
    void parse()
    {
        TableTestEnv env;
        QFETCH(QString, code);
        Card c(code);
        // QTEST compares with the column of that name in the current row.
        QTEST(c.getCardValue(), "value");
        QTEST(c.getSuit(), "suit");
        QTEST(c.getCardNumberValue(), "number");
        QTEST(c.isJoker(), "joker");
        QTEST(c.isAce(), "ace");
        QTEST(c.isBlack3(), "black3");
        QTEST(c.isRed3(), "red3");
        QCOMPARE(c.getAsString(), code);
        QCOMPARE(c.cardName(), code);
    }

    void faceAndBack()
    {
        TableTestEnv env;
        Card down("XX", true);
        // A card made closed has no face picture at all, while one closed later keeps its picture
        // hidden.
        QVERIFY(!down.cardImage());
        QVERIFY(down.isClosed());
        Card up("5C");
        QVERIFY(up.cardImage() && up.cardImage()->isVisible());
        QVERIFY(!up.isClosed());
        up.close();
        QVERIFY(up.isClosed());
        QVERIFY(!up.cardImage()->isVisible());
        up.open();
        QVERIFY(!up.isClosed());
        // Giving a closed card a new code creates its face and turns it up as well, without a call
        // to open().
        down.changeCard("7E");
        QCOMPARE(down.cardName(), QString("7E"));
        QVERIFY(!down.isClosed());
        QVERIFY(down.cardImage());
    }

    // A new back reaches every card on the stage and keeps face-up cards face up; a card
    // leaves the registry when it leaves the stage or is destroyed.
    // A card at rest on its side, upside down or scaled shows its picture turned the
    // right way (each quarter of the back where the turn puts it), and cards in the same
    // turn share one picture.
    void restingCardsShowTheirPictureTurned_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<double>("scale");
        // Colour seen at the top-left, top-right, bottom-left, bottom-right of the card
        // on screen (the picture: red, green / blue, yellow).
        QTest::addColumn<QList<QRgb>>("seen");
        const QRgb r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255), y = qRgb(255, 255, 0);
        QTest::newRow("upright") << 0 << 1.0 << QList<QRgb>{r, g, b, y};
        QTest::newRow("upright, smaller") << 0 << 0.6 << QList<QRgb>{r, g, b, y};
        // At 90 degrees clockwise the picture's bottom-left corner comes to the top left, so blue
        // is seen first, then red, yellow and green.
        QTest::newRow("quarter turn") << 90 << 1.0 << QList<QRgb>{b, r, y, g};
        QTest::newRow("upside down") << 180 << 0.8 << QList<QRgb>{y, b, g, r};
        QTest::newRow("three quarters") << -90 << 1.0 << QList<QRgb>{g, y, r, b};
    }
    void restingCardsShowTheirPictureTurned()
    {
        QFETCH(int, degrees);
        QFETCH(double, scale);
        QFETCH(QList<QRgb>, seen);
        TableTestEnv env(400, 400, 2);
        // Twice 43 by 58, to match the texture factor of 2 that a scale factor of 2 sets.
        QImage pic(86, 116, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&pic);
            p.fillRect(0, 0, 43, 58, Qt::red);
            p.fillRect(43, 0, 43, 58, Qt::green);
            p.fillRect(0, 58, 43, 58, Qt::blue);
            p.fillRect(43, 58, 43, 58, Qt::yellow);
        }
        env.assets->addTexture("cards_back1", Texture::fromImage(pic, "cards_back1"));
        // Drops pictures left by earlier rows, so that the count below covers these two cards
        // only.
        CardPicture::clearShared();
        auto *a = new Card("XX", true);
        auto *b = new Card("XX", true);
        env.root()->addChild(a);
        env.root()->addChild(b);
        const double rad = degrees * M_PI / 180;
        // Both cards stand at the same turn and scale, 200 apart. The widest is 116 across,
        // reaching 58 to each side, so they do not overlap.
        a->setPosition(CardPosition(100, 200, rad, scale, 1));
        b->setPosition(CardPosition(300, 200, rad, scale, 1));
        QImage frame(400, 400, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        {
            QPainter p(&frame);
            env.stage->scene()->render(&p, QRectF(0, 0, 400, 400), QRectF(0, 0, 400, 400));
        }
        // Two cards, one picture: the second must have reused what the first one made.
        QCOMPARE(CardPicture::sharedCount(), 1);
        // The corner is far from both cards, so it gives the background colour to compare with.
        const QColor felt(frame.pixel(0, 0));
        const bool side = degrees % 180 != 0;
        // On its side the card's width and height change places: 116 by 86 at 90 degrees.
        const double w = (side ? 116 : 86) * scale, h = (side ? 86 : 116) * scale;
        for (int cx : {100, 300}) {
            // The middle of each quarter, well away from the edges where smoothing could mix
            // colours. For the upright card at 100 the first point is 100 - 21.5, 200 - 29.
            const QList<QPoint> at = {QPoint(cx - w / 4, 200 - h / 4), QPoint(cx + w / 4, 200 - h / 4),
                                      QPoint(cx - w / 4, 200 + h / 4), QPoint(cx + w / 4, 200 + h / 4)};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(QColor(frame.pixel(at[i])), QColor(seen[i]));
            // Nothing drawn beyond the card's outline.
            QCOMPARE(QColor(frame.pixel(int(cx - w / 2 - 3), 200)), felt);
            QCOMPARE(QColor(frame.pixel(cx, int(200 + h / 2 + 3))), felt);
        }
        delete a;
        delete b;
    }

    void backOfAllCardsOnStage()
    {
        TableTestEnv env;
        // Every back gets a named picture, so the texture name alone tells which back a card
        // shows.
        for (int i = 1; i <= 10; ++i)
            env.addPicture("cards_back" + QString::number(i));
        auto *a = new Card("XX", true);
        auto *b = new Card("XX", true);
        auto *c = new Card("9O");
        Card offStage("XX", true);
        for (Card *x : {a, b, c})
            env.root()->addChild(x);
        QCOMPARE(Card::registry().size(), 3);
        Card::setBackground(7);
        QCOMPARE(SharedObjectManager::getData("cardBackside").toInt(), 7);
        for (Card *x : {a, b, c})
            QCOMPARE(x->cardBackside()->texture().name(), QString("cards_back7"));
        QVERIFY(!c->isClosed());
        QVERIFY(a->isClosed());
        // A card that is not on the stage is not in the registry, so the change passes it by.
        QCOMPARE(offStage.cardBackside()->texture().name(), QString("cards_back1"));
        env.root()->removeChild(b);
        QCOMPARE(Card::registry().size(), 2);
        // After removeChild() the stage no longer owns the card, so the test deletes it.
        delete b;
        delete a;
        QCOMPARE(Card::registry(), QList<Card *>{c});
        delete c;
        QVERIFY(Card::registry().isEmpty());
        // The back is static and outlives this test's environment, so it is set to 1 again for the
        // tests that follow.
        Card::setBackground(1);
    }

    void loadSharedWithNothingStored()
    {
        TableTestEnv env;
        env.addPicture("cards_back1");
        // A stored 0 stands for no choice: loading turns it into back 1 and writes that to the
        // store.
        SharedObjectManager::setData("cardBackside", 0);
        Card::loadShared();
        QCOMPARE(Card::currentBackside, 1);
        QCOMPARE(SharedObjectManager::getData("cardBackside").toInt(), 1);
        Card c("XX", true);
        QCOMPARE(c.cardBackside()->texture().name(), QString("cards_back1"));
    }

    // A tween sets opacity and scale whatever scaleEnable says; a jump leaves opacity and
    // (without scaleEnable) scale alone.
    void moves()
    {
        TableTestEnv env;
        auto *c = new Card("AC", false, false);
        env.root()->addChild(c);
        // Coordinates lose their fraction toward zero: 100.9 becomes 100 and -20.9 becomes -20,
        // where rounding down would give -21.
        c->setPositionWithTween(CardPosition(100.9, -20.9, 0.5, 0.8, 0.5), 300);
        c->setPositionWithTween(nullptr, 300); // no target: the running tween goes on
        // 400 ms of virtual time is past the 300 ms tween, so the end values are in place.
        env.vs->advance(400);
        QCOMPARE(c->x(), 100.0);
        QCOMPARE(c->y(), -20.0);
        QCOMPARE(c->alpha(), 0.5);
        QCOMPARE(c->scale(), 0.8);
        // Asks for scale 2 and opacity 1, but only the position follows; 0.8 and 0.5 remain from
        // the tween.
        c->setPosition(CardPosition(5, 6, 0, 2, 1));
        QCOMPARE(c->alpha(), 0.5);
        QCOMPARE(c->scale(), 0.8);
        QCOMPARE(c->pos(), QPointF(5, 6));
        delete c;
    }

    void marksAndTheirTimers()
    {
        TableTestEnv env;
        auto *c = new Card("AC");
        env.root()->addChild(c);
        c->setBuyed();
        QVERIFY(c->arrivalOverlay()->isVisible());
        // One millisecond short of the arrival mark's 1500, then the last one, to pin the limit
        // exactly.
        env.vs->advance(1499);
        QVERIFY(c->arrivalOverlay()->isVisible());
        env.vs->advance(1);
        QVERIFY(!c->arrivalOverlay()->isVisible());
        c->setTimerGlow(2500);
        QVERIFY(c->hasTimerGlow());
        env.vs->advance(2500);
        QVERIFY(!c->hasTimerGlow());
        c->select();
        QVERIFY(c->isSelected() && c->selectionOverlay()->isVisible());
        c->unselect();
        QVERIFY(!c->isSelected());
        c->setLocked();
        QVERIFY(c->lockIcon()->isVisible());
        c->setFirstCardGargabe();
        QVERIFY(c->redFrame()->isVisible());
        // Timers die with the card: nothing fires into it after it is gone.
        c->setBuyed();
        c->setTimerGlow();
        const int before = env.vs->pendingCount();
        delete c;
        // One entry each for the arrival mark and the glow. The difference is compared, not the
        // total, so other pending work does not matter.
        QCOMPARE(env.vs->pendingCount(), before - 2);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(tst_Card)
#include "tst_Card.moc"
