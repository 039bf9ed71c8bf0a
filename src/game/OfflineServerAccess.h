#pragma once

#include <QString>

// What a table screen does with the offline server beyond the game calls, which go
// through the facade: asking it for robots, stopping its timers, and putting a fresh
// server in place (or none) when the table is left. The default works on
// Global::localServer through its call table and makes servers with LocalServer.
class OfflineServerAccess
{
public:
    virtual ~OfflineServerAccess() = default;

    // The app plays offline.
    virtual bool isOffline() const;
    // One robot for a free seat; it arrives at the table through addPlayer.
    virtual void addRobot();
    virtual void killAllTimers();
    // Global::localServer becomes a new offline server (offline mode).
    virtual void startOffline();
    // The table is left: the server's timers stop and Global::localServer becomes a
    // fresh server, or none when keepOffline is false (the app goes back online).
    virtual void leaveTable(bool keepOffline);

    static OfflineServerAccess *instance();
    // Installs a (not owned); nullptr restores the default.
    static void setInstance(OfflineServerAccess *a);
};
