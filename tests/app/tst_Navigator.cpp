/*
 * Checks how the screen navigator builds, keeps, replaces and lays out screens. Each slot puts a
 * navigator on a fresh stage, registers factories under ids and shows them, while CountingScreen
 * records builds, destructions and layouts in counters. Time is virtual, so transitions move on
 * only when a slot advances the scheduler, and replaced screens go away when the slot delivers the
 * deferred deletions itself.
 */
#include "app/LumpavetaScreenNavigator.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "ui/navigation/Screen.h"

#include <QApplication>
#include <QtTest>

namespace {
// Shared by all slots, so init() must zero both before each one.
int g_built = 0;
int g_destroyed = 0;
class CountingScreen : public Screen
{
public:
    CountingScreen() { ++g_built; }
    ~CountingScreen() override { ++g_destroyed; }
    // Counts the call and does no layout of its own.
    void relayout() override { ++relayouts; }
    int relayouts = 0;
};
} // namespace

class tst_Navigator : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_built = g_destroyed = 0;
        Global::WIDTH = 480;
        Global::HEIGHT = 320;
    }

    void anotherIdBuildsANewInstanceTheSameIdKeepsTheShownOne()
    {
        ScopedVirtualScheduler vs;
        Stage stage(480, 320);
        auto *nav = new LumpavetaScreenNavigator;
        stage.root()->addChild(nav);
        nav->addScreen("a", [] { return new CountingScreen; });
        nav->addScreen("b", [] { return new CountingScreen; });
        // Null, not merely empty, stands for no earlier screen.
        QVERIFY(nav->previousId.isNull());
        Screen *first = nav->showScreen("a");
        QVERIFY(first);
        QCOMPARE(first->screenID(), QString("a"));
        // The id shown: the same screen stays, nothing is built or remembered.
        QCOMPARE(nav->showScreen("a"), first);
        QCOMPARE(g_built, 1);
        QVERIFY(nav->previousId.isNull());
        QCOMPARE(nav->activeScreen(), first);

        Screen *second = nav->showScreen("b");
        QVERIFY(second != first);
        QCOMPARE(g_built, 2);
        // The id being left is remembered at the moment of the switch, before any virtual time
        // passes.
        QCOMPARE(nav->previousId, QString("a"));
        QCOMPARE(nav->activeScreenID(), QString("b"));
        // The order matters: pending scheduler work runs first, then the deletions already posted
        // are delivered. No event loop is running here that would do it.
        vs->runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_destroyed, 1);
        // Back to the first id: a new instance of it.
        Screen *third = nav->showScreen("a");
        QCOMPARE(g_built, 3);
        QCOMPARE(nav->previousId, QString("b"));
        QCOMPARE(nav->activeScreen(), third);
        // An unknown id gives null and leaves the current screen in place.
        QVERIFY(!nav->showScreen("nope"));
        QCOMPARE(nav->activeScreenID(), QString("a"));
        // After clearScreen the same id is built anew.
        nav->clearScreen();
        // Without clearScreen() this call would return the shown instance and the count would stay
        // at 3.
        QVERIFY(nav->showScreen("a"));
        QCOMPARE(g_built, 4);
    }

    void parametersReachTheFactoryOfTheNewScreen()
    {
        ScopedVirtualScheduler vs;
        Stage stage(480, 320);
        auto *nav = new LumpavetaScreenNavigator;
        stage.root()->addChild(nav);
        QList<QVariant> seen;
        // A factory may take the parameters or, like "b" below, take none.
        nav->addScreen("p", [&seen](const QVariant &parameters) {
            seen << parameters;
            return new CountingScreen;
        });
        nav->addScreen("b", [] { return new CountingScreen; });
        nav->showScreen("p", QVariantMap{{"back", "login"}, {"id", 7}});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).toMap().value("back").toString(), QString("login"));
        QCOMPARE(seen.at(0).toMap().value("id").toInt(), 7);
        // The screen shown keeps its own values: a second request does not rebuild it.
        nav->showScreen("p", QVariantMap{{"back", "home"}});
        QCOMPARE(seen.size(), 1);
        // A later showing without parameters gets none: nothing is left over.
        nav->showScreen("b");
        nav->showScreen("p");
        QCOMPARE(seen.size(), 2);
        // An invalid QVariant tells "no parameters" apart from an empty map.
        QVERIFY(!seen.at(1).isValid());
    }

    void slidingTransitionAndSkip()
    {
        ScopedVirtualScheduler vs;
        Stage stage(480, 320);
        auto *nav = new LumpavetaScreenNavigator;
        stage.root()->addChild(nav);
        auto *tm = new StackScreenNavigatorTransitionManager(nav);
        nav->addScreen("a", [] { return new CountingScreen; });
        nav->addScreen("b", [] { return new CountingScreen; });
        nav->showScreen("a");
        Screen *b = nav->showScreen("b");
        // The start position is the stage width, and no time has passed yet.
        QCOMPARE(b->x(), 480.0); // starts off to the right
        vs->advance(1000);
        QCOMPARE(b->x(), 0.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Once the slide is over the first "a" is gone, while "b" stays.
        QCOMPARE(g_destroyed, 1);
        // The flag serves one change: the next showScreen() places the screen at 0 at once and
        // clears it.
        tm->skipNextTransition = true;
        Screen *a = nav->showScreen("a");
        QCOMPARE(a->x(), 0.0);
        QVERIFY(!tm->skipNextTransition);
        // The clock is not advanced here, so a skipped transition must release "b" without waiting
        // for the scheduler.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_destroyed, 2);
    }

    void screensRelayoutOnResize()
    {
        ScopedVirtualScheduler vs;
        Stage stage(480, 320);
        auto *nav = new LumpavetaScreenNavigator;
        stage.root()->addChild(nav);
        nav->addScreen("a", [] { return new CountingScreen; });
        // The cast holds because the factory above builds a CountingScreen.
        auto *s = static_cast<CountingScreen *>(nav->showScreen("a"));
        // Showing a screen may lay it out more than once, so the resize is measured against this
        // starting count.
        const int before = s->relayouts;
        QVERIFY(before >= 1);
        stage.dispatchResize(320, 480);
        // Exactly one more layout for one resize; the screen also takes the new stage width, 320
        // instead of 480.
        QCOMPARE(s->relayouts, before + 1);
        QCOMPARE(s->width(), 320.0);
    }
};

QTEST_MAIN(tst_Navigator)
#include "tst_Navigator.moc"
