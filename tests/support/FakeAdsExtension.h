/*
 * Stands in for the advertising extension in both directions: overridden calls are appended to one
 * list as text, and the raise methods emit the signals a real advert would cause. Nothing links
 * the two, so showing a banner raises no event until the test does so.
 */
#pragma once

#include "net/services/AdsExtension.h"

#include <QStringList>

// An advertising extension that records its calls ("init:<a>,<i>", "testDevice",
// "showBanner", "refreshBanner", "hideBanner", "loadInterstitial:<a>,<i>,<auto>",
// "showInterstitial") and raises advert events on demand.
class FakeAdsExtension : public AdsExtension
{
    Q_OBJECT
public:
    QStringList calls;
    // When set, hideBanner() throws std::runtime_error, which lets a test check that its caller
    // copes with a failing extension.
    bool hideThrows = false;

    void init(const QString &a, const QString &i) override { calls << QStringLiteral("init:") + a + ',' + i; }
    void setTestDevice() override { calls << QStringLiteral("testDevice"); }
    void showBanner() override { calls << QStringLiteral("showBanner"); }
    void refreshBanner() override { calls << QStringLiteral("refreshBanner"); }
    void hideBanner() override;
    void loadInterstitial(const QString &a, const QString &i, bool autoShow) override
    {
        // The flag is written as a word, so a call ends in ",true" or ",false".
        calls << QStringLiteral("loadInterstitial:") + a + ',' + i + ',' + (autoShow ? "true" : "false");
    }
    void showInterstitial() override { calls << QStringLiteral("showInterstitial"); }

    void raiseReceived(AdKind kind) { emit adReceived(kind); }
    void raiseDismissed(AdKind kind) { emit adDismissed(kind); }
    void raiseFailed(AdKind kind, const QString &error) { emit adFailed(kind, error); }
};
