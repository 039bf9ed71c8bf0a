#pragma once

#include <QString>
#include <memory>

class AnalyticsExtension;

// Screen views, a few events and uncaught errors for the web-analytics service.
// Static only. Every report needs the tracker (made by setup() where the extension is
// supported) and the configuration's canSendAnalytics; otherwise it is dropped.
class AnalyticsManager
{
public:
    AnalyticsManager() = delete;

    // Creates the tracker for Global::appServerConfig's analytics id.
    static void setup();
    static bool hasTracker();

    static void openScreen(const QString &screenID);
    static void playOffline();
    static void playOnline();
    static void startGame();
    static void gameOver();
    // Logs the message, then reports a fatal exception with it.
    static void handleErrors(const QString &errorMessage);

    static AnalyticsExtension *extension();
    // Installs ext (tests) and drops the tracker.
    static void setExtension(std::unique_ptr<AnalyticsExtension> ext);

private:
    static bool canReport();
    static void event(const QString &category, const QString &action);
};
