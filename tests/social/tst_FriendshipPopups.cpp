/*
 * Drives the two friendship popups, first through SocialTableGlue and then built directly on a
 * FakeTable. A test puts a popup on the stage, triggers accept, reject or close, and calls run()
 * to move the tween clock and flush deferred deletions. Lifetime checks hold the popups in
 * QPointers, which turn null when the object dies, so a null pointer proves that a panel has gone.
 * The block list is kept in SharedObjectManager under "usersBlock", so it can be read after the
 * popup is deleted.
 */
#include "SocialStage.h"

#include "core/SharedObjectManager.h"
#include "social/FriendRequestComfirmPopup.h"
#include "social/FriendRequestPopup.h"
#include "social/FriendshipTable.h"
#include "social/SocialTableGlue.h"
#include "ui/Button.h"
#include "ui/Check.h"

#include <QPointer>
#include <QtTest>

namespace {

// Is both the table interface and the QObject it hands out through tableObject(), so deleting the
// fake also destroys the object that the popups are tied to.
struct FakeTable : QObject, FriendshipTable
{
    QStringList confirmed;
    void confirmFriendRequest(const QString &userName) override { confirmed << userName; }
    QObject *tableObject() override { return this; }
};

// Runs the tween clock for ms of virtual time, frame by frame, and lets deferred
// deletions happen.
void run(SocialStage &s, int ms)
{
    // Steps are whole 16 ms frames, so the time is rounded up: 400 gives 25 frames and exactly 400
    // ms, 100 gives 7 frames and 112 ms.
    for (int t = 0; t < ms; t += 16)
        s.env.vs->advance(16);
    // No event loop runs inside a test function, so deleteLater() would stay pending and the
    // QPointer checks would fail without this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFriendshipPopups : public QObject
{
    Q_OBJECT

private slots:
    // The panels the table asks for: accept reaches the table's answer with the name, and
    // both panels go with the table.
    void tableGlueMakesPanelsThatGoWithTheTable()
    {
        SocialStage s;
        SocialTableGlue glue;
        auto *table = new QObject;
        QStringList confirmed;
        QPointer<FriendRequestPopup> request = qobject_cast<FriendRequestPopup *>(glue.makeFriendRequestPopup(
            table, "carla", "fotos/carla.png", [&confirmed](const QString &name) { confirmed << name; }));
        QPointer<Sprite> notice = glue.makeFriendRequestConfirmPopup(table, "bruno", QString());
        QVERIFY(request && qobject_cast<FriendRequestComfirmPopup *>(notice.data()));
        // A panel needs a table to belong to: for a null table the glue returns null.
        QVERIFY(!glue.makeFriendRequestPopup(nullptr, "carla", QString(), {}));
        s.stage->root()->addChild(request);
        s.stage->root()->addChild(notice);
        glue.slideIn(request);
        run(s, 400);
        // The resting place is 6% of the box width left of the parent's edge, so a box 300 wide
        // would stop at x = -18.
        QCOMPARE(request->x(), -0.06 * request->boxSize().width());
        request->accept();
        QCOMPARE(confirmed, QStringList({"carla"}));

        // A second request, then the table goes: no panel stays, and nothing answers.
        QPointer<FriendRequestPopup> late = qobject_cast<FriendRequestPopup *>(glue.makeFriendRequestPopup(
            table, "dora", QString(), [&confirmed](const QString &name) { confirmed << name; }));
        s.stage->root()->addChild(late);
        // The notice from the start of the test is still on the stage here, so this one deletion
        // has to take both it and the second request away.
        delete table;
        run(s, 400);
        QVERIFY(!late && !notice);
        QCOMPARE(confirmed, QStringList({"carla"}));
    }

    void acceptAnswersOnceAndSlidesOut()
    {
        SocialStage s;
        FakeTable table;
        QPointer<FriendRequestPopup> popup = new FriendRequestPopup(&table, "Carla_da_Silva", "fotos/carla.png");
        s.stage->root()->addChild(popup);
        popup->slideIn();
        run(s, 400);
        QCOMPARE(popup->x(), -0.06 * popup->boxSize().width());
        popup->accept();
        // No frame passes between the two calls, so the popup still exists and has to ignore the
        // second one itself.
        popup->accept();
        QCOMPARE(table.confirmed, QStringList({"Carla_da_Silva"}));
        run(s, 400);
        QVERIFY(!popup);
        // Accepting must not create a block list as a side effect.
        QVERIFY(!SharedObjectManager::getData("usersBlock").isValid());
    }

    void rejectBlocksOnlyWhenTicked_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("unticked") << false;
        QTest::newRow("ticked") << true;
    }
    void rejectBlocksOnlyWhenTicked()
    {
        QFETCH(bool, ticked);
        SocialStage s;
        // Starting with another name shows that a ticked reject appends to the stored list, and
        // that an unticked one leaves it as it was.
        SharedObjectManager::setData("usersBlock", QStringList{"bruno"});
        FakeTable table;
        // The same name is rejected twice. When ticked, the second round must not add a duplicate,
        // so the list ends as bruno, carla.
        for (int round = 0; round < 2; ++round) {
            QPointer<FriendRequestPopup> popup = new FriendRequestPopup(&table, "carla", QString());
            s.stage->root()->addChild(popup);
            popup->blockBox()->setSelected(ticked);
            popup->reject();
            run(s, 400);
            QVERIFY(!popup);
        }
        QVERIFY(table.confirmed.isEmpty());
        QCOMPARE(FriendRequestPopup::blockedUsers(), ticked ? QStringList({"bruno", "carla"}) : QStringList({"bruno"}));
        QCOMPARE(FriendRequestPopup::isBlocked("carla"), ticked);
    }

    void closeSendsAndStoresNothing()
    {
        SocialStage s;
        FakeTable table;
        QPointer<FriendRequestPopup> popup = new FriendRequestPopup(&table, "carla", QString());
        s.stage->root()->addChild(popup);
        // The box is ticked so that a close that went through the reject path would show up in the
        // block list.
        popup->blockBox()->setSelected(true);
        popup->closeButton()->press();
        popup->closeButton()->release(true);
        run(s, 400);
        QVERIFY(!popup);
        QVERIFY(table.confirmed.isEmpty());
        QVERIFY(FriendRequestPopup::blockedUsers().isEmpty());
    }

    // The popups go with the table they were opened at, also while sliding.
    void goneWithTheirTable()
    {
        SocialStage s;
        auto *table = new FakeTable;
        QPointer<FriendRequestPopup> request = new FriendRequestPopup(table, "carla", QString());
        QPointer<FriendRequestComfirmPopup> confirm = new FriendRequestComfirmPopup(table, "bruno", QString());
        s.stage->root()->addChild(request);
        s.stage->root()->addChild(confirm);
        request->slideIn();
        confirm->slideIn();
        run(s, 100);
        delete table;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!request);
        QVERIFY(!confirm);
        // The clock goes on after both popups are deleted, so a slide still holding one of them
        // would be caught here.
        run(s, 400);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("portrait") << 480 << 800;
        QTest::newRow("landscape") << 1280 << 720;
    }
    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        SocialStage s(width, height);
        FakeTable table;
        auto *request = new FriendRequestPopup(&table, "Maximiliano_Albuquerque_de_Sá", QString());
        s.stage->root()->addChild(request);
        request->slideIn();
        auto *confirm = new FriendRequestComfirmPopup(&table, "Carla", QString());
        s.stage->root()->addChild(confirm);
        run(s, 400);
        // The notice was not slid in, so it is placed by hand at the x where a slide ends.
        confirm->setPos(-0.06 * confirm->boxSize().width(), 20);
        s.shot(QString("friendship-popups-%1x%2").arg(width).arg(height));
    }
};

// QTEST_MAIN supplies main() and runs the private slots. The .moc include below is needed because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestFriendshipPopups)
#include "tst_FriendshipPopups.moc"
