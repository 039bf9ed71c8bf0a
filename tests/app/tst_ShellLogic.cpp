/*
 * Checks the shell's rules by calling them directly with made-up input. Display turning, the back
 * key, screen ids and edition ids are tested as plain questions and answers, mostly from tables of
 * rows. The activation tests give an ActivationController a set of hooks that write into a
 * FakeWorld, move a virtual clock, and read the FakeWorld to see what the controller did. main()
 * supplies the application object that the exception test depends on.
 */
#include "app/ActivationController.h"
#include "app/BackKey.h"
#include "app/EditionIds.h"
#include "app/LumpavetaApplication.h"
#include "app/PortalLumpaveta.h"
#include "app/RotationTracker.h"
#include "app/Screens.h"
#include "core/Debug.h"
#include "core/Scheduler.h"

#include <QtTest>

// The shell's decisions that need no window: display turning, back key, and the
// deactivation / activation sequence under virtual time.
class tst_ShellLogic : public QObject
{
    Q_OBJECT

    struct FakeWorld {
        // Stands in for everything the controller reads or changes: the first group is state it
        // asks about, the counters and lists record what it did. The defaults describe a connected
        // room with both sound players present and both settings on.
        bool table = false;
        bool home = false;
        bool roomConnected = true;
        int roomCloses = 0;
        int ads = 0;
        int engineStops = 0, engineStarts = 0;
        bool effectsMuted = false, musicMuted = false;
        // These two decide which hooks exist, so they must be set before hooks() is called;
        // changing them later has no effect on a controller already built.
        bool effectsExist = true, musicExist = true;
        bool storedSound = true, storedMusic = true;
        QList<QPair<int, int>> resizes;
        int width = 480, height = 320;

        // The lambdas hold a pointer to this object, so it must outlive the controller and stay
        // where it is. The slots declare the FakeWorld first, which makes the controller go first
        // at the end of the slot.
        ActivationController::Hooks hooks()
        {
            ActivationController::Hooks h;
            h.stopEngine = [this] { ++engineStops; };
            h.startEngine = [this] { ++engineStarts; };
            if (effectsExist)
                h.muteEffects = [this](bool m) { effectsMuted = m; };
            if (musicExist)
                h.muteMusic = [this](bool m) { musicMuted = m; };
            // The settings are read when the hook is called, so a slot may change them after
            // building the controller.
            h.storedSoundOn = [this] { return storedSound; };
            h.storedMusicOn = [this] { return storedMusic; };
            h.activeIsTable = [this] { return table; };
            h.activeIsHome = [this] { return home; };
            // Closing clears the connected flag, so a repeated call is not counted and roomCloses
            // stays at 1 until a slot connects the room again.
            h.closeRoomConnectionIfConnected = [this] {
                if (roomConnected) {
                    roomConnected = false;
                    ++roomCloses;
                }
            };
            h.showGameOverAds = [this] { ++ads; };
            h.dispatchResize = [this](int w, int hh) { resizes.append({w, hh}); };
            h.currentWidth = [this] { return width; };
            h.currentHeight = [this] { return height; };
            h.inactivityTimeoutMs = [] { return qint64(30000); };
            return h;
        }
    };

private slots:
    void init()
    {
        // Both flags are static and would otherwise carry over from one slot to the next.
        PortalLumpaveta::DEACTIVATED_FROM_AD = false;
        PortalLumpaveta::DEACTIVATED_FROM_FACEBOOK = false;
    }

    // The push secret comes from the run's environment, per edition; an unknown
    // edition key has no social-network application.
    void editionIds()
    {
        qputenv("LUMPAVETA_AIRSHIP_SECRET_BFS", "secret-of-bfs");
        qputenv("LUMPAVETA_AIRSHIP_SECRET_T", "secret-of-t");
        QCOMPARE(EditionIds::forKey("T").airshipSecret, QStringLiteral("secret-of-t"));
        QCOMPARE(EditionIds::forKey("BFS").airshipSecret, QStringLiteral("secret-of-bfs"));
        // An unknown key falls back to the BFS secret, although it gets no application id.
        QCOMPARE(EditionIds::forKey("X").airshipSecret, QStringLiteral("secret-of-bfs"));
        QVERIFY(EditionIds::forKey("X").facebookAppId.isNull());
        qunsetenv("LUMPAVETA_AIRSHIP_SECRET_BFS");
        qunsetenv("LUMPAVETA_AIRSHIP_SECRET_T");
        // With both variables gone the answer is null at once, which shows that the environment is
        // read on each call and not kept from the first.
        QVERIFY(EditionIds::forKey("T").airshipSecret.isNull());
    }

    // An exception thrown by an event handler stops at the application object: it is
    // reported as a fatal exception and the event loop goes on.
    void exceptionsStopAtTheApplication()
    {
        struct Thrower : QObject {
            bool event(QEvent *e) override
            {
                if (e->type() == QEvent::User)
                    throw std::runtime_error("handler failed");
                return QObject::event(e);
            }
        } thrower;
        // The catching is done by this application class; under a plain Qt application the
        // exception would not be reported this way.
        QVERIFY(qobject_cast<LumpavetaApplication *>(QCoreApplication::instance()));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        // Delivers the posted event right here, so the throw and its report are over before the
        // next line looks at the traces.
        QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
        QVERIFY(Debug::traces().contains(QStringLiteral("errorMessage = handler failed")));
        bool ran = false;
        QTimer::singleShot(0, &thrower, [&ran] { ran = true; });
        // Runs the event loop until the timer has fired or the wait times out, which proves that
        // events still flow after the exception.
        QTRY_VERIFY(ran);
    }

    void screenIdsAreUniqueAndCaseExact()
    {
        const QStringList ids = Screens::all();
        QCOMPARE(ids.size(), 18);
        // A set drops duplicates, so an equal size means that no id occurs twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 18);
        // The spelling is part of the id: correcting it in one place would break the match with
        // the others.
        QVERIFY(ids.contains("singIn"));
        QVERIFY(ids.contains("gametranca"));
        QCOMPARE(ids.first(), QString("login"));
        QCOMPARE(ids.last(), QString("linkAccountScreen"));
    }

    void forceRotateGeometry_data()
    {
        // x and y say where the content's top left corner lands, width and height are the
        // content's own size before turning. For "landscape" a 480 x 320 content turned by 90
        // degrees about that corner at (320, 0) reaches from x 320 back to 0 and from y 0 down to
        // 480, which fills the 320 x 480 stage.
        QTest::addColumn<QString>("rotate");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // device stage 320 x 480
        QTest::newRow("landscape") << "landscape" << 90.0 << 320.0 << 0.0 << 480 << 320;
        QTest::newRow("landscapeMirror") << "landscapeMirror" << -90.0 << 0.0 << 480.0 << 480 << 320;
        QTest::newRow("portraitMirror") << "portraitMirror" << 180.0 << 320.0 << 480.0 << 320 << 480;
        QTest::newRow("portrait") << "portrait" << 0.0 << 0.0 << 0.0 << 320 << 480;
        // RotationTracker reports a return to portrait as a null string, so null has to give the
        // unturned geometry.
        QTest::newRow("null is portrait") << QString() << 0.0 << 0.0 << 0.0 << 320 << 480;
        QTest::newRow("unknown is portrait") << "sideways" << 0.0 << 0.0 << 0.0 << 320 << 480;
    }
    void forceRotateGeometry()
    {
        QFETCH(QString, rotate);
        QFETCH(double, rotation);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, width);
        QFETCH(int, height);
        const auto g = RotationTracker::geometryFor(rotate, 320, 480);
        QCOMPARE(g.rotationDegrees, rotation);
        QCOMPARE(g.x, x);
        QCOMPARE(g.y, y);
        QCOMPARE(g.width, width);
        QCOMPARE(g.height, height);
    }

    // Readings: (x, y, time, keyboard open) -> expected turn ("-" for none).
    void readings_data()
    {
        QTest::addColumn<QList<QVariantList>>("steps");
        using L = QList<QVariantList>;
        // A position must be held for more than 500 ms. At 500 the time is exactly 500 and not
        // enough; at 1000 it is. The reading at 1500 gives nothing because the display is already
        // turned.
        QTest::newRow("held landscape turns on the third reading")
            << L{{1.0, 0.0, 0, false, "-"}, {1.0, 0.0, 500, false, "-"}, {1.0, 0.0, 1000, false, "landscape"},
                 {1.0, 0.0, 1500, false, "-"}};
        // The count starts again at 600: 1100 is exactly 500 later and gives nothing, 1101 is 501
        // later and turns.
        QTest::newRow("a portrait reading restarts the count")
            << L{{1.0, 0.0, 0, false, "-"}, {0.0, 1.0, 500, false, "-"}, {1.0, 0.0, 600, false, "-"},
                 {1.0, 0.0, 1100, false, "-"}, {1.0, 0.0, 1101, false, "landscape"}};
        // With no earlier turn there is nothing to go back from, and small tilts such as 0.1 and
        // -0.2 count as level.
        QTest::newRow("level at start never turns")
            << L{{0.0, 0.0, 0, false, "-"}, {0.0, 0.0, 5000, false, "-"}, {0.1, -0.2, 9000, false, "-"}};
        // Going back needs the same hold: level from 600 turns at 1101, and is reported once.
        QTest::newRow("level after landscape turns back to portrait")
            << L{{-1.0, 0.0, 0, false, "-"}, {-1.0, 0.0, 501, false, "landscapeMirror"}, {0.0, 0.0, 600, false, "-"},
                 {0.0, 0.0, 1101, false, "null"}, {0.0, 0.0, 2000, false, "-"}};
        // Had the dropped readings counted, the one at 1200 would already turn. The count starts
        // there, and 1800 is 600 later.
        QTest::newRow("readings with the keyboard open are dropped")
            << L{{1.0, 0.0, 0, true, "-"}, {1.0, 0.0, 600, true, "-"}, {1.0, 0.0, 1200, false, "-"},
                 {1.0, 0.0, 1800, false, "landscape"}};
        QTest::newRow("mirrored portrait")
            << L{{0.0, -0.9, 0, false, "-"}, {0.0, -0.9, 700, false, "portraitMirror"}};
    }
    void readings()
    {
        QFETCH(QList<QVariantList>, steps);
        RotationTracker t;
        int i = 0;
        for (const QVariantList &s : steps) {
            const auto turn = t.feed(s[0].toDouble(), s[1].toDouble(), s[2].toLongLong(), s[3].toBool());
            const QString want = s[4].toString();
            // The result has three cases: no value for no turn, a null string for back to
            // portrait, otherwise the name of the turn. Each gets its own text so that a row can
            // tell them apart.
            const QString got = !turn ? QStringLiteral("-") : (turn->isNull() ? QStringLiteral("null") : *turn);
            // The step number is needed because one row holds several readings.
            QVERIFY2(got == want, qPrintable(QStringLiteral("step %1: got %2, want %3").arg(i).arg(got, want)));
            ++i;
        }
    }

    void backKey_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("action");
        // Home and login ask before leaving, a chat goes back to its friend list, and the other
        // rows, a null id among them, do nothing.
        QTest::newRow("home") << "home" << int(BackKey::Action::ExitAlert);
        QTest::newRow("login") << "login" << int(BackKey::Action::ExitAlert);
        QTest::newRow("chat") << "chat" << int(BackKey::Action::ShowChatFriendList);
        QTest::newRow("table") << "gameBuraco" << int(BackKey::Action::Nothing);
        QTest::newRow("chat list") << "chatFriendList" << int(BackKey::Action::Nothing);
        QTest::newRow("case matters") << "Home" << int(BackKey::Action::Nothing);
        QTest::newRow("none") << QString() << int(BackKey::Action::Nothing);
    }
    void backKey()
    {
        QFETCH(QString, screen);
        QFETCH(int, action);
        QCOMPARE(int(BackKey::actionFor(screen)), action);
    }

    void keyCodes()
    {
        QVERIFY(BackKey::isBackKey(Qt::Key_Back));
        QVERIFY(BackKey::isBackKey(Qt::Key_Escape));
        QVERIFY(!BackKey::isBackKey(16777238)); // another runtime's code means nothing here
        QVERIFY(BackKey::isMenuKey(Qt::Key_Menu));
        QVERIFY(!BackKey::isMenuKey(82));
    }

    void idleTableClosesAfterThirtySeconds_data()
    {
        QTest::addColumn<qint64>("away");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("closes");
        // The limit is inclusive: a second short of the 30000 ms from the hook keeps the room,
        // exactly 30000 closes it. Away from a table no length of absence does.
        QTest::newRow("29 s on a table keeps it") << qint64(29000) << true << 0;
        QTest::newRow("30 s on a table closes it") << qint64(30000) << true << 1;
        QTest::newRow("an hour in the lobby keeps it") << qint64(3600000) << false << 0;
    }
    void idleTableClosesAfterThirtySeconds()
    {
        QFETCH(qint64, away);
        QFETCH(bool, table);
        QFETCH(int, closes);
        ScopedVirtualScheduler vs;
        FakeWorld w;
        w.table = table;
        ActivationController c(w.hooks());
        c.deactivate();
        // The engine stops within deactivate() itself, before the clock moves.
        QCOMPARE(w.engineStops, 1);
        vs->advance(away);
        c.activate();
        // Runs whatever is still scheduled. If activate() had left the inactivity timer running,
        // it would fire here and the 29 s row would count a close.
        vs->runUntilIdle();
        QCOMPARE(w.roomCloses, closes);
        QCOMPARE(w.roomConnected, closes == 0);
        QVERIFY(!c.inactivityTimerArmed());
    }

    void secondDeactivationRestartsTheCount()
    {
        ScopedVirtualScheduler vs;
        FakeWorld w;
        w.table = true;
        ActivationController c(w.hooks());
        c.deactivate();
        vs->advance(20000);
        c.deactivate();
        // The clock stands at 49999. A timer left from the first deactivation would have fired at
        // 30000, so zero closes means it was replaced.
        vs->advance(29999);
        QCOMPARE(w.roomCloses, 0);
        // At 50000, 30 s after the second deactivation, the room closes.
        vs->advance(1);
        QCOMPARE(w.roomCloses, 1);
    }

    void advertOnReturn_data()
    {
        QTest::addColumn<bool>("fromAd");
        QTest::addColumn<bool>("fromFacebook");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("home");
        QTest::addColumn<int>("ads");
        // An advert follows a return to the home screen or a table, unless the absence was caused
        // by an advert or the social login; those flags win over the screen.
        QTest::newRow("back to the lobby") << false << false << false << true << 1;
        QTest::newRow("back to a table") << false << false << true << false << 1;
        QTest::newRow("back to another screen") << false << false << false << false << 0;
        QTest::newRow("after an interstitial") << true << false << false << true << 0;
        QTest::newRow("after the social login") << false << true << true << false << 0;
    }
    void advertOnReturn()
    {
        QFETCH(bool, fromAd);
        QFETCH(bool, fromFacebook);
        QFETCH(bool, table);
        QFETCH(bool, home);
        QFETCH(int, ads);
        ScopedVirtualScheduler vs;
        FakeWorld w;
        w.table = table;
        w.home = home;
        ActivationController c(w.hooks());
        c.deactivate();
        // The flags are set while the app is away, after deactivate() and before activate() reads
        // them.
        PortalLumpaveta::DEACTIVATED_FROM_AD = fromAd;
        PortalLumpaveta::DEACTIVATED_FROM_FACEBOOK = fromFacebook;
        c.activate();
        // No time has been advanced, so the advert is requested within activate() itself.
        QCOMPARE(w.ads, ads);
        // Each flag excuses one return: activate() clears both, even when neither was set.
        QVERIFY(!PortalLumpaveta::DEACTIVATED_FROM_AD);
        QVERIFY(!PortalLumpaveta::DEACTIVATED_FROM_FACEBOOK);
    }

    void musicOffStaysMutedOnReturn()
    {
        ScopedVirtualScheduler vs;
        FakeWorld w;
        w.storedMusic = false;
        w.storedSound = true;
        ActivationController c(w.hooks());
        c.deactivate();
        // Leaving mutes both players whatever the settings say; coming back unmutes only those
        // whose stored setting is on.
        QVERIFY(w.effectsMuted);
        QVERIFY(w.musicMuted);
        c.activate();
        QVERIFY(!w.effectsMuted);
        QVERIFY(w.musicMuted);
    }

    void noPlayersYetIsFine()
    {
        ScopedVirtualScheduler vs;
        FakeWorld w;
        // Both mute hooks stay unset, so the controller has to check for them before calling.
        w.effectsExist = w.musicExist = false;
        ActivationController c(w.hooks());
        c.deactivate();
        c.activate();
        // Getting this far shows that the missing hooks did not stop the rest of the activation.
        QCOMPARE(w.engineStarts, 1);
    }

    void resizeFollowsActivationWithItsSizes()
    {
        ScopedVirtualScheduler vs;
        FakeWorld w;
        ActivationController c(w.hooks());
        // The sizes are read now, and the resize is sent 100 ms later.
        c.activate();
        w.width = 1000; // a change after activation does not reach this resize
        vs->advance(99);
        QVERIFY(w.resizes.isEmpty());
        c.deactivate(); // a quick deactivation does not cancel it
        vs->advance(1);
        QCOMPARE(w.resizes.size(), 1);
        QCOMPARE(w.resizes.first(), qMakePair(480, 320));
    }
};

// Written by hand because QTEST_MAIN would create a standard Qt application, and
// exceptionsStopAtTheApplication needs this one. It must exist before the tests run, and the
// result of qExec, 0 when all pass, becomes the exit code.
int main(int argc, char **argv)
{
    LumpavetaApplication app(argc, argv);
    tst_ShellLogic test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ShellLogic.moc"
