#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FakePortal.h"
#include "FakePortalUi.h"
#include "core/Scheduler.h"

class SiteServices;

// Everything a portal-client test stands on: a fresh local store (with its own
// password key file), the text resource, a loopback portal as Global::webServer, a
// recording UI, a virtual scheduler and a new Global::siteService. The destructor
// puts the registry back as it was found.
class FakePortalEnvironment
{
public:
    explicit FakePortalEnvironment(const QString &appKey = QStringLiteral("BFS"));
    ~FakePortalEnvironment();

    FakePortal portal;
    FakePortalUi ui;
    ScopedVirtualScheduler vs;
    SiteServices *site = nullptr;

    // Points the client at a port where nothing listens.
    void makePortalUnreachable();
    // Spins the event loop until cond holds (a guard of 10 s against hangs, never a
    // timing assertion).
    static bool waitUntil(const std::function<bool()> &cond, int guardMs = 10000);
    // Sends a "probe" request and waits for its answer: the way to see that something
    // did NOT happen after an earlier answer.
    bool probe();

private:
    QTemporaryDir m_dir;
};
