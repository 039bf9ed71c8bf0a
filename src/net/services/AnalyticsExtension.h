#pragma once

#include <QString>

// The native web-analytics extension: one tracker per property id, screen views,
// events (category and action) and exceptions.
class AnalyticsExtension
{
public:
    virtual ~AnalyticsExtension();

    virtual bool isSupported() const = 0;
    // Creates the tracker of the property; reports go to the last one created.
    virtual void createTracker(const QString &propertyId) = 0;
    virtual void trackScreen(const QString &screenId) = 0;
    virtual void trackEvent(const QString &category, const QString &action) = 0;
    virtual void trackException(const QString &description, bool fatal) = 0;
};
