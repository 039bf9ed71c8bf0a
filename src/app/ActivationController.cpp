/*
 * Leaving the foreground silences the app and arms a single inactivity timer; returning restores
 * sound, decides about an advert, disarms the timer and schedules a new layout. The two public
 * methods meet in m_inactivityTimer, where 0 means that none is pending. An unset hook is skipped
 * or replaced by a default.
 */
#include "app/ActivationController.h"

#include "app/PortalLumpaveta.h"

ActivationController::ActivationController(Hooks hooks, QObject *parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
}

void ActivationController::deactivate()
{
    if (m_hooks.stopEngine)
        m_hooks.stopEngine();
    if (m_hooks.muteEffects)
        m_hooks.muteEffects(true);
    if (m_hooks.muteMusic)
        m_hooks.muteMusic(true);
    if (m_hooks.clearKeyboardOpened)
        m_hooks.clearKeyboardOpened();
    // A second deactivation without an activation counts from the second.
    cancelInactivityTimer();
    // Without the hook a table is given 30000 ms, half a minute.
    const qint64 timeout = m_hooks.inactivityTimeoutMs ? m_hooks.inactivityTimeoutMs() : 30000;
    m_inactivityTimer = Scheduler::after(this, timeout, [this] { onInactivityTimeout(); });
}

void ActivationController::activate()
{
    if (m_hooks.startEngine)
        m_hooks.startEngine();
    // Only a stored "on" unmutes: with the setting off, or no hook to read it, the player stays
    // muted.
    if (m_hooks.muteEffects && m_hooks.storedSoundOn && m_hooks.storedSoundOn())
        m_hooks.muteEffects(false);
    if (m_hooks.muteMusic && m_hooks.storedMusicOn && m_hooks.storedMusicOn())
        m_hooks.muteMusic(false);

    // The flags excuse one return from the advert. Both are cleared together, so the next return
    // counts as an ordinary one.
    if (PortalLumpaveta::DEACTIVATED_FROM_AD || PortalLumpaveta::DEACTIVATED_FROM_FACEBOOK) {
        PortalLumpaveta::DEACTIVATED_FROM_AD = false;
        PortalLumpaveta::DEACTIVATED_FROM_FACEBOOK = false;
    } else {
        const bool table = m_hooks.activeIsTable && m_hooks.activeIsTable();
        const bool home = m_hooks.activeIsHome && m_hooks.activeIsHome();
        if ((table || home) && m_hooks.showGameOverAds)
            m_hooks.showGameOverAds();
    }

    cancelInactivityTimer();

    // Every screen lays itself out again a moment later, with the sizes as they are
    // now; a quick deactivation does not cancel it.
    const int w = m_hooks.currentWidth ? m_hooks.currentWidth() : 0;
    const int h = m_hooks.currentHeight ? m_hooks.currentHeight() : 0;
    Scheduler::after(this, 100, [this, w, h] {
        if (m_hooks.dispatchResize)
            m_hooks.dispatchResize(w, h);
    });
}

void ActivationController::cancelInactivityTimer()
{
    if (m_inactivityTimer) {
        Scheduler::stop(m_inactivityTimer);
        m_inactivityTimer = 0;
    }
}

void ActivationController::onInactivityTimeout()
{
    // This id is spent, so it is forgotten before the hooks run. The screen is checked now, not
    // when the app was left.
    m_inactivityTimer = 0;
    if (m_hooks.activeIsTable && m_hooks.activeIsTable() && m_hooks.closeRoomConnectionIfConnected)
        m_hooks.closeRoomConnectionIfConnected();
}
