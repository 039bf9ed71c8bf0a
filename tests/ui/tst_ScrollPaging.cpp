/*
 * Checks where a paged scroll container comes to rest and how often it signals, then the
 * replaceable soft keyboard and web browser. The scroll tests build the same three-page container,
 * move it by a direct, an animated or a released scroll, and compare its position with the signals
 * recorded by QSignalSpy. Those that wait for an animation create a virtual scheduler and move its
 * clock by hand, so no real time passes. The device tests put a fake in place for the length of a
 * scope and look at what reached it.
 */
#include "core/Scheduler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/ScrollContainer.h"
#include "ui/SoftKeyboard.h"
#include "ui/WebBrowser.h"

#include "FakeSoftKeyboard.h"
#include "FakeWebBrowser.h"
#include "UiTestEnv.h"

#include <QSignalSpy>
#include <QtTest>

// Paging, animated scrolls and stopping of the scroll container, under virtual time;
// the device seams of the soft keyboard and the browser.
class tst_ScrollPaging : public QObject
{
    Q_OBJECT

    // Three pages of 200 x 100 side by side in a 200 x 100 view.
    static ScrollContainer *threePages(Sprite *root)
    {
        auto *c = new ScrollContainer;
        c->layout = ScrollContainer::HorizontalLayout;
        c->verticalScrollPolicy = Scroller::ScrollOff;
        c->snapToPages = true;
        // From here the container belongs to the root, so the tests never delete it.
        root->addChild(c);
        for (int i = 0; i < 3; ++i)
            c->addItem(new Quad(200, 100, QColor(QRgb(0x336699 + i * 0x111111))));
        c->setSize(200, 100);
        // Lays out at once, so the caller gets a container whose range is already 3 * 200 - 200 =
        // 400.
        c->validate();
        return c;
    }

private slots:
    void pagesOfTheView()
    {
        UiTestEnv env;
        ScrollContainer *c = threePages(env.root);
        QCOMPARE(c->maxHorizontalScrollPosition(), 400.0);
        QCOMPARE(c->horizontalPageCount(), 3);
        QCOMPARE(c->horizontalPageIndex(), 0);
        // The nearest page counts, with the border between the second and third at 300: 290 / 200
        // = 1.45 gives index 1 and 310 / 200 = 1.55 gives index 2.
        c->scrollToPosition(290, 0);
        QCOMPARE(c->horizontalPageIndex(), 1);
        c->scrollToPosition(310, 0);
        QCOMPARE(c->horizontalPageIndex(), 2);
        // The count follows from the scroll range and not from the number of items: 400 / 100 + 1
        // = 5, where the view's own width gave 400 / 200 + 1 = 3.
        c->pageWidth = 100;
        QCOMPARE(c->horizontalPageCount(), 5);
    }

    void animatedScrollArrivesAndSignalsOnce()
    {
        // Declared before the environment, so it is destroyed after it and the controls never
        // outlive their clock.
        ScopedVirtualScheduler vs;
        UiTestEnv env;
        ScrollContainer *c = threePages(env.root);
        QSignalSpy moved(c, &Scroller::scrolled);
        QSignalSpy complete(c, &Scroller::scrollComplete);
        c->scrollToPageIndex(2, 0, 0.3);
        QVERIFY(c->isScrolling());
        QCOMPARE(c->horizontalScrollPosition(), 0.0); // nothing moves before time passes
        vs->advance(150);
        QVERIFY(c->horizontalScrollPosition() > 0 && c->horizontalScrollPosition() < 400);
        QCOMPARE(complete.count(), 0);
        // Together 450 ms, past the 300 ms of the scroll, so a second completion would show in the
        // count.
        vs->advance(300);
        QCOMPARE(c->horizontalScrollPosition(), 400.0);
        QCOMPARE(complete.count(), 1);
        // At least one step on the way and the arrival.
        QVERIFY(moved.count() >= 2);
        QVERIFY(!c->isScrolling());
        // Beyond the end: clamped. At once: arrives and completes in the call.
        c->scrollToPosition(9000, 0, 0);
        QCOMPARE(c->horizontalScrollPosition(), 400.0);
        QCOMPARE(complete.count(), 2);
    }

    void stopAndTakeOverLeaveNoStaleAnimation()
    {
        ScopedVirtualScheduler vs;
        UiTestEnv env;
        ScrollContainer *c = threePages(env.root);
        QSignalSpy complete(c, &Scroller::scrollComplete);
        c->scrollToPosition(400, 0, 1.0);
        vs->advance(300);
        c->stopScrolling();
        const qreal where = c->horizontalScrollPosition();
        QVERIFY(where > 0 && where < 400);
        // Far longer than the 700 ms that were left, so an animation still alive would have moved
        // the content. Stopping does not count as completing.
        vs->advance(2000);
        QCOMPARE(c->horizontalScrollPosition(), where);
        QCOMPARE(complete.count(), 0);
        // A new scroll takes over from one still running: only the last arrives.
        c->scrollToPosition(400, 0, 1.0);
        vs->advance(100);
        c->scrollToPosition(0, 0, 0.2);
        // The first scroll had 900 ms left and would have ended at 400 within this time. Position
        // 0 and a single signal show that it was dropped.
        vs->advance(2000);
        QCOMPARE(c->horizontalScrollPosition(), 0.0);
        QCOMPARE(complete.count(), 1);
        // A direct move (a drag) also ends an animation.
        c->scrollToPosition(400, 0, 1.0);
        vs->advance(100);
        c->scrollToPosition(50, 0);
        vs->advance(2000);
        QCOMPARE(c->horizontalScrollPosition(), 50.0);
    }

    void aReleasedDragSettlesOnTheNearestPage_data()
    {
        QTest::addColumn<qreal>("draggedTo");
        QTest::addColumn<qreal>("restsAt");
        // The border between the first two pages is at 100, so 90 goes back to 0 and 110 goes on
        // to 200; 350 is past the border at 300 and goes to 400. A release exactly on a page must
        // still signal once.
        QTest::newRow("short of half a page") << qreal(90) << qreal(0);
        QTest::newRow("past half a page") << qreal(110) << qreal(200);
        QTest::newRow("near the last page") << qreal(350) << qreal(400);
        QTest::newRow("on a page") << qreal(200) << qreal(200);
    }
    void aReleasedDragSettlesOnTheNearestPage()
    {
        QFETCH(qreal, draggedTo);
        QFETCH(qreal, restsAt);
        ScopedVirtualScheduler vs;
        UiTestEnv env;
        ScrollContainer *c = threePages(env.root);
        QSignalSpy complete(c, &Scroller::scrollComplete);
        c->scrollToPosition(draggedTo, 0); // where the drag left the content
        c->settle();                       // the finger is lifted
        vs->advance(1000);
        QCOMPARE(c->horizontalScrollPosition(), restsAt);
        QCOMPARE(complete.count(), 1);
    }

    void withoutPagingADragRestsWhereItEnds()
    {
        UiTestEnv env;
        ScrollContainer *c = threePages(env.root);
        c->snapToPages = false;
        QSignalSpy complete(c, &Scroller::scrollComplete);
        c->scrollToPosition(130, 0);
        // No virtual clock is needed here: without snapping, settle() leaves the position alone
        // and completes within the call.
        c->settle();
        QCOMPARE(c->horizontalScrollPosition(), 130.0);
        QCOMPARE(complete.count(), 1);
    }

    void softKeyboardSeam()
    {
        {
            // The fake is the instance for as long as it lives. The inner braces end it, so the
            // checks below meet the platform's own.
            FakeSoftKeyboard keyboard;
            QCOMPARE(SoftKeyboard::instance(), &keyboard);
            keyboard.height = 260;
            QCOMPARE(SoftKeyboard::instance()->keyboardHeight(), 260.0);
            SoftKeyboard::instance()->clearFocus();
            QCOMPARE(keyboard.focusClears, 1);
        }
        // The platform's: no keyboard offscreen; clearing the focus takes it from the scene.
        QVERIFY(SoftKeyboard::instance());
        QCOMPARE(SoftKeyboard::instance()->keyboardHeight(), 0.0);
        UiTestEnv env;
        Stage stage(480, 320);
        QGraphicsScene *scene = stage.scene();
        // An item gets the keyboard focus only in an active scene, and no window activates this
        // one, so the event is sent by hand.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(scene, &activate);
        auto *field = new QGraphicsRectItem(0, 0, 10, 10);
        field->setFlag(QGraphicsItem::ItemIsFocusable);
        scene->addItem(field);
        field->setFocus();
        // Makes sure there is a focus to lose; without this the last check could pass for nothing.
        QCOMPARE(scene->focusItem(), field);
        SoftKeyboard::instance()->clearFocus();
        QVERIFY(!scene->focusItem());
    }

    void onlyWebAddressesWithAHostOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("reachesTheBrowser");
        QTest::newRow("http") << "http://www.example.com/_termos.jsp" << true;
        QTest::newRow("https") << "https://example.com/_politica.jsp" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "http:///_termos.jsp" << false;
        QTest::newRow("relative") << "_termos.jsp" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("mail") << "mailto:someone@example.com" << false;
    }
    void onlyWebAddressesWithAHostOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, reachesTheBrowser);
        FakeWebBrowser browser;
        QCOMPARE(WebBrowser::navigateToURL(address), reachesTheBrowser);
        // The return value alone would not show that a refused address was kept from the browser,
        // so the fake's list is checked too.
        QCOMPARE(browser.opened.size(), reachesTheBrowser ? 1 : 0);
    }

    void aBrowserThatFailsIsReported()
    {
        FakeWebBrowser browser;
        browser.answer = false;
        QVERIFY(!WebBrowser::navigateToURL("https://example.com/"));
        // The address did reach the browser, so the false result is the browser's own answer and
        // not a refusal beforehand.
        QCOMPARE(browser.opened.size(), 1);
    }
};

QTEST_MAIN(tst_ScrollPaging)
#include "tst_ScrollPaging.moc"
