#pragma once

#include "core/Scheduler.h"

#include <QObject>
#include <functional>

// What the app does when it leaves and regains the foreground: stop and restart the
// engine, mute and restore the players without touching their stored settings, close
// the room connection of a table left idle in the background, and ask for an
// interstitial advert on return. Everything it touches comes in as hooks, so the
// sequence is tested with fakes under virtual time.
class ActivationController : public QObject
{
public:
    struct Hooks {
        std::function<void()> stopEngine;
        std::function<void()> startEngine;
        // Mute or unmute every playing sound of a player without storing the setting.
        // Empty while the player does not exist yet.
        std::function<void(bool mute)> muteEffects;
        std::function<void(bool mute)> muteMusic;
        // The stored "soundSettings" and "musicSettings".
        std::function<bool()> storedSoundOn;
        std::function<bool()> storedMusicOn;
        // What the active screen is (false while no navigator exists).
        std::function<bool()> activeIsTable;
        std::function<bool()> activeIsHome;
        // Closes the open table's room connection when there is one and it is connected.
        std::function<void()> closeRoomConnectionIfConnected;
        std::function<void()> showGameOverAds;
        std::function<void()> clearKeyboardOpened;
        // Dispatches the stage's "resize" with the sizes given.
        std::function<void(int width, int height)> dispatchResize;
        std::function<int()> currentWidth;
        std::function<int()> currentHeight;
        std::function<qint64()> inactivityTimeoutMs;
    };

    explicit ActivationController(Hooks hooks, QObject *parent = nullptr);

    void deactivate();
    void activate();

    bool inactivityTimerArmed() const { return m_inactivityTimer != 0 && Scheduler::instance()->isArmed(m_inactivityTimer); }

private:
    void cancelInactivityTimer();
    void onInactivityTimeout();

    Hooks m_hooks;
    Scheduler::TimerId m_inactivityTimer = 0;
};
