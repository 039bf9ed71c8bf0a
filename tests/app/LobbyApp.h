#pragma once

// The app brought up offscreen under virtual time, with a loopback portal, for the
// tests of the lobby and the social popups.

#include "app/AppChatUi.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/data/SiteUser.h"
#include "engine/AssetManager.h"
#include "engine/sound/SilentSoundBackend.h"
#include "net/Chat.h"
#include "offline/LocalServer.h"
#include "screens/HomeScreen.h"
#include "screens/SessionLogout.h"
#include "ui/navigation/Screen.h"
#include "ui/navigation/ScreenNavigator.h"

#include "FakePortalEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct LobbyApp
{
    QTemporaryDir store;
    SilentSoundBackend silent;
    std::unique_ptr<FakePortalEnvironment> env;
    std::unique_ptr<PortalLumpaveta> entry;

    ScreenNavigator *nav() const { return reinterpret_cast<ScreenNavigator *>(Global::screenNavigator); }

    bool start(QSize size = QSize(480, 320))
    {
        if (!store.isValid())
            return false;
        Settings::init({QStringLiteral("tst"), QStringLiteral("--store-dir"), store.path()});
        AssetManager::setAssetsRoot(qEnvironmentVariable("LUMPAVETA_TEST_BINARY_DIR") + QStringLiteral("/assets"));
        SoundBackend::setInstance(&silent);
        env = std::make_unique<FakePortalEnvironment>();
        entry = std::make_unique<PortalLumpaveta>(size);
        QDeadlineTimer guard(20000); // against a hang, not a timing assertion
        while (!(entry->root() && entry->root()->isRunning()) && !guard.hasExpired())
            pump(16);
        Chat::setUi(AppChatUi::instance());
        return entry->root() && entry->root()->isRunning() && Global::tabBarMenuPrincipal;
    }
    void stop()
    {
        Chat::setUi(nullptr);
        SessionLogout::dropChat();
        entry.reset();
        env.reset();
    }
    void pump(int ms = 16)
    {
        env->vs->advance(ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Lets virtual time run on, one frame at a time.
    void runFor(int ms)
    {
        for (int t = 0; t < ms; t += 16)
            pump(16);
    }
    // Spins the event loop, and virtual time by a millisecond a turn, until cond holds
    // (a guard of 10 s against a hang, never a timing assertion).
    bool waitFor(const std::function<bool()> &cond)
    {
        QDeadlineTimer guard(10000);
        while (!cond() && !guard.hasExpired()) {
            // Virtual time creeps, so a slow loopback answer never meets the request
            // time-outs (30 s of virtual time would take minutes here).
            env->vs->advance(1);
            QTest::qWait(1); // lets the loopback peers answer in real time
        }
        return cond();
    }
    void signIn(const QString &user = QStringLiteral("ana"), const QString &photo = QString())
    {
        goOnline();
        Global::siteUser = std::make_shared<SiteUser>(QVariantMap{
            {QStringLiteral("username"), user}, {QStringLiteral("password"), QStringLiteral("s3nha")},
            {QStringLiteral("id"), 42}, {QStringLiteral("photo"), photo}});
    }
    // Offline mode: the edition's offline server in Global::localServer.
    void goOffline() { LocalServer::getInstance(); }
    void goOnline() { LocalServer::clearInstance(); }

    // A new lobby: the navigator keeps a screen asked for again, so the one shown goes first.
    HomeScreen *showHome()
    {
        if (nav()->activeScreenID() == QLatin1String("home"))
            nav()->clearScreen();
        nav()->showScreen(QStringLiteral("home"));
        runFor(400); // the sliding transition ends
        return qobject_cast<HomeScreen *>(nav()->activeScreen());
    }
};
