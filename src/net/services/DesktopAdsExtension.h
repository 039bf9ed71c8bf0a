#pragma once

#include "net/services/AdsExtension.h"

// Desktop: no advertising extension. Requests go nowhere and no advert ever arrives,
// so rendering is never paused.
class DesktopAdsExtension : public AdsExtension
{
    Q_OBJECT
public:
    void init(const QString &, const QString &) override {}
    void setTestDevice() override {}
    void showBanner() override {}
    void refreshBanner() override {}
    void hideBanner() override {}
    void loadInterstitial(const QString &, const QString &, bool) override {}
    void showInterstitial() override {}
};
