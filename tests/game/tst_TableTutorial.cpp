#include "ChatTable.h"

#include "game/BuracoTutorialManager.h"
#include "game/PartnerTutorial.h"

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
    void partnerHintForFourSeconds();
    void shots();
};

void TstTableTutorial::hintsAfterTheirTimes_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("message");
    QTest::newRow("stock pointer at 10 s") << "buyCard" << 10000 << false;
    QTest::newRow("discard hint at 30 s") << "putGameOrDiscard" << 30000 << true;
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
    t.env.vs->advance(1);
    QVERIFY(m->pointerShown());
    QCOMPARE(m->messageShown(), message ? BuracoTutorialManager::DISCARD_MESSAGE : QString());
    m->initStep("notYourTurn"); // the step ends: the hint goes
    QVERIFY(!m->pointerShown());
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
    QVERIFY(view->grab().toImage().save(folder + "/discard-hint.png"));
}

QTEST_MAIN(TstTableTutorial)
#include "tst_TableTutorial.moc"
