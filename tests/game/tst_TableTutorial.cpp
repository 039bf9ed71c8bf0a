#include "ChatTable.h"

#include "game/BuracoTutorialManager.h"
#include "game/PartnerTutorial.h"
#include "game/TutorialPointer.h"
#include "engine/MovieClip.h"
#include "table/BuracoCardHandler.h"
#include "engine/Quad.h"
#include "table/Card.h"
#include "table/Mount.h"
#include "ui/AutoClosePopup.h"

#include <QGraphicsView>

namespace {
template<typename T>
int countOf(QGraphicsItem *root)
{
    int n = 0;
    std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        if (auto *s = dynamic_cast<T *>(item); s && !s->isDisposed())
            ++n;
        for (QGraphicsItem *c : item->childItems())
            walk(c);
    };
    walk(root);
    return n;
}
} // namespace

class TstTableTutorial : public QObject
{
    Q_OBJECT

private slots:
    void hintsAfterTheirTimes_data();
    void hintsAfterTheirTimes();
    void stepChangeCancelsAndFlagsEnd();
    void stockPointerEndsWithTheStockTap();
    void discardHintFollowsTheTaps();
    void resizeShowsTheHintAgainSoon();
    void partnerHintForFourSeconds();
    void shots();
};

void TstTableTutorial::hintsAfterTheirTimes_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("message");
    QTest::newRow("stock pointer at 10 s") << "buyCard" << 10000 << false;
    QTest::newRow("discard message at 30 s") << "putGameOrDiscard" << 30000 << true;
}

void TstTableTutorial::hintsAfterTheirTimes()
{
    QFETCH(QString, step);
    QFETCH(int, afterMs);
    QFETCH(bool, message);
    ChatTable t;
    QVERIFY(t.extras()->tutorial());
    // A manager of the test's own, so that the table's own play does not change its step.
    auto *m = new BuracoTutorialManager(t.screen);
    t.env.root()->addChild(m);
    m->initStep(step);
    t.env.vs->advance(afterMs - 1);
    QVERIFY(!m->pointerShown());
    QCOMPARE(m->messageShown(), QString());
    t.env.vs->advance(1);
    // The stock hint points at once; the discard hint asks first and points later.
    QCOMPARE(m->pointerShown(), !message);
    QCOMPARE(m->messageShown(), message ? BuracoTutorialManager::DISCARD_MESSAGE : QString());
    m->initStep("notYourTurn"); // the step ends: the pointer goes, the table's toasts replace the message
    QVERIFY(!m->pointerShown());
    AutoClosePopup::show("Vez do adversário", 3000, -1, -1, t.screen->autoCloseContainer);
    QCOMPARE(m->messageShown(), QString());
}

void TstTableTutorial::stepChangeCancelsAndFlagsEnd()
{
    ChatTable t;
    auto *m = new BuracoTutorialManager(t.screen);
    t.env.root()->addChild(m);
    m->initStep("buyCard");
    t.env.vs->advance(9000);
    m->initStep("notYourTurn");
    t.env.vs->advance(60000);
    QVERIFY(!m->pointerShown());

    SharedObjectManager::setData("tutorialBuyCard", true);
    SharedObjectManager::setData("tutorialDiscard", true);
    m->initStep("buyCard");
    t.env.vs->advance(60000);
    QVERIFY(!m->pointerShown());
    m->initStep("putGameOrDiscard");
    t.env.vs->advance(60000);
    QVERIFY(!m->pointerShown());
    QCOMPARE(m->messageShown(), QString());
}

namespace {
BuracoTutorialManager *ownManager(ChatTable &t)
{
    // A manager of the test's own in the hint layer, so that the table's own play does
    // not change its step.
    t.env.vs->advance(4000); // the hand is dealt
    auto *m = new BuracoTutorialManager(t.screen);
    t.screen->tutorialContainer->addChild(m);
    return m;
}
QPointF centreOf(BuracoTutorialManager *m, Sprite *item)
{
    return m->mapFromItem(item, item->boundingRect().center());
}
} // namespace

void TstTableTutorial::stockPointerEndsWithTheStockTap()
{
    ChatTable t;
    BuracoTutorialManager *m = ownManager(t);
    m->initStep("buyCard");
    t.env.vs->advance(10000);
    QVERIFY(m->pointerShown());
    QCOMPARE(m->pointerTarget(), m->mapFromItem(t.screen->mount->parentItem(), t.screen->mount->pos()));
    QVERIFY(m->watchingStock());
    // The pointer is the frame animation of the pointing hand, running.
    TutorialPointer *pointer = nullptr;
    for (QGraphicsItem *c : m->childItems())
        if (auto *p = dynamic_cast<TutorialPointer *>(c))
            pointer = p;
    QVERIFY(pointer && pointer->animation());
    QVERIFY(pointer->animation()->numFrames() > 1);
    QVERIFY(pointer->animation()->isPlaying());
    QCOMPARE(pointer->animation()->fps(), TutorialPointer::FPS);
    QVERIFY(!pointer->touchable());
    emit t.screen->mount->tapped();
    QVERIFY(!m->pointerShown());
    QVERIFY(!m->watchingStock());
    // The table stored the flag as it drew; a player who took the pile instead has none,
    // and the next draw step points again.
    SharedObjectManager::setData("tutorialBuyCard", QVariant());
    m->initStep("notYourTurn");
    m->initStep("buyCard");
    t.env.vs->advance(10000);
    QVERIFY(m->pointerShown());
}

void TstTableTutorial::discardHintFollowsTheTaps()
{
    ChatTable t;
    BuracoTutorialManager *m = ownManager(t);
    const QList<Card *> hand = t.screen->cardHandler->getMyCards();
    QVERIFY(hand.size() >= 2);
    hand[0]->select();
    m->initStep("putGameOrDiscard");
    t.env.vs->advance(30000);
    QCOMPARE(m->messageShown(), BuracoTutorialManager::DISCARD_MESSAGE);
    QCOMPARE(AutoClosePopup::current()->time(), BuracoTutorialManager::DISCARD_MESSAGE_TIME);
    QVERIFY(!hand[0]->isSelected()); // the hand starts unselected
    QCOMPARE(m->watchedCards(), hand.size());
    QVERIFY(!m->pointerShown());

    // The first tap on a card: the message goes and the pointer shows the pile.
    emit hand[1]->tapped();
    QCOMPARE(m->messageShown(), QString());
    QVERIFY(m->pointerShown());
    const QPointF pile = centreOf(m, t.screen->clickGarbageQuad.data());
    QVERIFY(qAbs(m->pointerTarget().x() - pile.x()) < 1 && qAbs(m->pointerTarget().y() - pile.y()) < 1);
    QVERIFY(m->watchingPile());

    // A further tap on a card breaks it off; it comes back 10 s later in the same step.
    emit hand[0]->tapped();
    QVERIFY(!m->pointerShown());
    QVERIFY(!m->watchingPile());
    QCOMPARE(m->watchedCards(), 0);
    t.env.vs->advance(9999);
    QCOMPARE(m->messageShown(), QString());
    t.env.vs->advance(1);
    QCOMPARE(m->messageShown(), BuracoTutorialManager::DISCARD_MESSAGE);

    // The tap on the pile ends the hint for the step, taken or not.
    emit hand[1]->tapped();
    emit t.screen->clickGarbageQuad->tapped();
    QVERIFY(!m->pointerShown());
    QVERIFY(!m->watchingPile());
    QCOMPARE(m->watchedCards(), 0);
    t.env.vs->advance(60000);
    QVERIFY(!m->pointerShown());
    QCOMPARE(m->messageShown(), QString());

    // A step change before the second chance cancels it.
    m->initStep("putGameOrDiscard");
    t.env.vs->advance(30000);
    emit hand[1]->tapped();
    emit hand[0]->tapped();
    m->initStep("notYourTurn");
    t.env.vs->advance(60000);
    QCOMPARE(m->messageShown(), QString());
}

void TstTableTutorial::resizeShowsTheHintAgainSoon()
{
    ChatTable t;
    BuracoTutorialManager *m = ownManager(t);
    m->initStep("buyCard");
    t.env.vs->advance(2000);
    t.env.stage->dispatchResize(800, 480); // as when the app becomes active again
    t.env.vs->advance(999);
    QVERIFY(!m->pointerShown());
    t.env.vs->advance(1);
    QVERIFY(m->pointerShown());
    QCOMPARE(m->pointerTarget(), m->mapFromItem(t.screen->mount->parentItem(), t.screen->mount->pos()));

    m->initStep("putGameOrDiscard");
    t.env.stage->dispatchResize(800, 480);
    t.env.vs->advance(1000);
    QCOMPARE(m->messageShown(), BuracoTutorialManager::DISCARD_MESSAGE);
}

void TstTableTutorial::partnerHintForFourSeconds()
{
    ChatTable t;
    SharedObjectManager::setData("partnerTutorial", QVariant());
    t.env.vs->advance(3000); // the countdown ends and the hand starts
    QCOMPARE(countOf<PartnerTutorial>(t.screen), 1);
    QVERIFY(SharedObjectManager::getData("partnerTutorial").toBool());
    t.env.vs->advance(3900);
    QCOMPARE(countOf<PartnerTutorial>(t.screen), 1);
    t.env.vs->advance(200);
    TableTestEnv::flush();
    QCOMPARE(countOf<PartnerTutorial>(t.screen), 0);
}

void TstTableTutorial::shots()
{
    const QString folder = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR");
    if (folder.isEmpty())
        QSKIP("LUMPAVETA_SHOTS_DIR not set");
    ChatTable t;
    QGraphicsView *view = t.env.stage->view();
    view->show();
    SharedObjectManager::setData("partnerTutorial", QVariant());
    t.env.vs->advance(3100);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/partner-hint.png"));
    t.env.vs->advance(5000);
    auto *m = new BuracoTutorialManager(t.screen);
    t.screen->tutorialContainer->addChild(m);
    m->initStep("putGameOrDiscard");
    t.env.vs->advance(30000);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/discard-message.png"));
    emit t.screen->cardHandler->getMyCards().first()->tapped();
    t.env.vs->advance(200);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/discard-hint.png"));
    m->initStep("buyCard");
    t.env.vs->advance(10300);
    QCoreApplication::processEvents();
    QVERIFY(view->grab().toImage().save(folder + "/stock-hint.png"));
}

QTEST_MAIN(TstTableTutorial)
#include "tst_TableTutorial.moc"
