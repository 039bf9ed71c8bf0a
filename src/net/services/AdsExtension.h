#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

// The native advertising extension: a bottom banner and full-screen interstitials.
// Its events arrive as signals; hideBanner() may throw std::exception.
class AdsExtension : public QObject
{
    Q_OBJECT
public:
    enum class AdKind { Banner, Interstitial };
    Q_ENUM(AdKind)

    ~AdsExtension() override;

    virtual void init(const QString &bannerUnitAndroid, const QString &bannerUnitIOS) = 0;
    // Marks this device as a test device of the advertising service.
    virtual void setTestDevice() = 0;
    // Shows a banner of the adaptive full-width size, centred at the bottom.
    virtual void showBanner() = 0;
    // Makes the existing banner visible again and refreshes its advert.
    virtual void refreshBanner() = 0;
    virtual void hideBanner() = 0;
    // Requests an interstitial; with autoShow false it waits for showInterstitial().
    virtual void loadInterstitial(const QString &unitAndroid, const QString &unitIOS, bool autoShow) = 0;
    virtual void showInterstitial() = 0;

signals:
    void adReceived(AdsExtension::AdKind kind);
    void adDismissed(AdsExtension::AdKind kind);
    void adFailed(AdsExtension::AdKind kind, const QString &error);
};
