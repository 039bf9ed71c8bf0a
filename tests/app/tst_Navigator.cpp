#include "app/LumpavetaScreenNavigator.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "ui/navigation/Screen.h"

#include <QApplication>
#include <QtTest>

namespace {
int g_built = 0;
int g_destroyed = 0;
class CountingScreen : public Screen
{
public:
    CountingScreen() { ++g_built; }
    ~CountingScreen() override { ++g_destroyed; }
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

    void eachShowBuildsANewInstanceAndDisposesTheOld()
    {
        ScopedVirtualScheduler vs;
        Stage stage(480, 320);
        auto *nav = new LumpavetaScreenNavigator;
        stage.root()->addChild(nav);
        nav->addScreen("a", [] { return new CountingScreen; });
        nav->addScreen("b", [] { return new CountingScreen; });
        QVERIFY(nav->previousId.isNull());
        Screen *first = nav->showScreen("a");
        QVERIFY(first);
        QCOMPARE(first->screenID(), QString("a"));
        Screen *second = nav->showScreen("a");
        QVERIFY(second != first);
        QCOMPARE(g_built, 2);
        QCOMPARE(nav->previousId, QString("a"));
        QCOMPARE(nav->activeScreen(), second);
        vs->runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_destroyed, 1);
        nav->showScreen("b");
        QCOMPARE(nav->previousId, QString("a"));
        QCOMPARE(nav->activeScreenID(), QString("b"));
        QVERIFY(!nav->showScreen("nope"));
        QCOMPARE(nav->activeScreenID(), QString("b"));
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
        QCOMPARE(b->x(), 480.0); // starts off to the right
        vs->advance(1000);
        QCOMPARE(b->x(), 0.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_destroyed, 1);
        tm->skipNextTransition = true;
        Screen *a = nav->showScreen("a");
        QCOMPARE(a->x(), 0.0);
        QVERIFY(!tm->skipNextTransition);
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
        auto *s = static_cast<CountingScreen *>(nav->showScreen("a"));
        const int before = s->relayouts;
        QVERIFY(before >= 1);
        stage.dispatchResize(320, 480);
        QCOMPARE(s->relayouts, before + 1);
        QCOMPARE(s->width(), 320.0);
    }
};

QTEST_MAIN(tst_Navigator)
#include "tst_Navigator.moc"
