/*
 * Passes screen views, events and errors to the analytics extension, provided a tracker exists and
 * the configuration allows reports. The extension and the tracker flag share one static State, and
 * setup() must succeed before a report gets through. The named event methods go through event(),
 * which asks canReport() before it touches the extension.
 */
#include "net/services/AnalyticsManager.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/data/AppServerConfigParameters.h"
#include "net/services/DesktopAnalyticsExtension.h"

namespace {
struct State {
    std::unique_ptr<AnalyticsExtension> ext;
    bool tracker = false;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

AnalyticsExtension *AnalyticsManager::extension()
{
    if (!state().ext)
        state().ext = std::make_unique<DesktopAnalyticsExtension>();
    return state().ext.get();
}

void AnalyticsManager::setExtension(std::unique_ptr<AnalyticsExtension> ext)
{
    state().ext = std::move(ext);
    // The tracker belonged to the previous extension, so setup() must run again before anything is
    // reported.
    state().tracker = false;
}

void AnalyticsManager::setup()
{
    AnalyticsExtension *ext = extension();
    if (!ext->isSupported()) {
        Debug::print(QStringLiteral("AnalitycsManager, the analytics extension is not supported"));
        return;
    }
    // Without a configuration the id is empty and the tracker is still created; canReport() looks
    // at the configuration again for each report.
    const QString id = Global::appServerConfig ? Global::appServerConfig->getAnalyticsID() : QString();
    ext->createTracker(id);
    state().tracker = true;
}

bool AnalyticsManager::hasTracker()
{
    return state().tracker;
}

bool AnalyticsManager::canReport()
{
    return state().tracker && Global::appServerConfig && Global::appServerConfig->isCanSendAnalytics();
}

void AnalyticsManager::openScreen(const QString &screenID)
{
    if (canReport())
        extension()->trackScreen(screenID);
}

void AnalyticsManager::event(const QString &category, const QString &action)
{
    if (canReport())
        extension()->trackEvent(category, action);
}

void AnalyticsManager::playOffline()
{
    event(QStringLiteral("click"), QStringLiteral("Jogar Offline"));
}

void AnalyticsManager::playOnline()
{
    event(QStringLiteral("click"), QStringLiteral("Jogar Online"));
}

void AnalyticsManager::startGame()
{
    event(QStringLiteral("Matches"), QStringLiteral("StartGame"));
}

void AnalyticsManager::gameOver()
{
    event(QStringLiteral("Matches"), QStringLiteral("GameOver"));
}

void AnalyticsManager::handleErrors(const QString &errorMessage)
{
    // Logged before the canReport() check, so the message reaches the log even when the report is
    // dropped.
    Debug::print(QStringLiteral("AnalitycsManager, handleErrors, errorMessage = ") + errorMessage);
    if (canReport())
        extension()->trackException(errorMessage, true);
}
