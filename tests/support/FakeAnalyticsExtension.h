/*
 * Turns analytics calls into text lines in a single list, so a test can compare both the content
 * and the order of hits.
 */
#pragma once

#include "net/services/AnalyticsExtension.h"

#include <QStringList>

// An analytics extension that records every hit as one line of text:
// "tracker:<id>", "screen:<id>", "event:<category>/<action>", "exception:<text>:fatal".
class FakeAnalyticsExtension : public AnalyticsExtension
{
public:
    // Only changes what isSupported() reports. Hits are recorded even when it is false, so a
    // caller that skips the check is noticed.
    bool supported = true;
    QStringList hits;

    bool isSupported() const override { return supported; }
    void createTracker(const QString &propertyId) override { hits << QStringLiteral("tracker:") + propertyId; }
    void trackScreen(const QString &screenId) override { hits << QStringLiteral("screen:") + screenId; }
    void trackEvent(const QString &category, const QString &action) override
    {
        hits << QStringLiteral("event:") + category + QLatin1Char('/') + action;
    }
    void trackException(const QString &description, bool fatal) override
    {
        // A non-fatal exception gets no suffix: "exception:boom" against "exception:boom:fatal".
        hits << QStringLiteral("exception:") + description + (fatal ? QStringLiteral(":fatal") : QString());
    }
};
