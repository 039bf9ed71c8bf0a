#pragma once

#include "net/services/AnalyticsExtension.h"

// Desktop: the analytics extension is not supported, so no tracker is ever made and
// every report is dropped.
class DesktopAnalyticsExtension : public AnalyticsExtension
{
public:
    bool isSupported() const override { return false; }
    void createTracker(const QString &) override {}
    void trackScreen(const QString &) override {}
    void trackEvent(const QString &, const QString &) override {}
    void trackException(const QString &, bool) override {}
};
