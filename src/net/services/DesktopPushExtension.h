#pragma once

#include "net/services/PushExtension.h"

// Desktop: the push extension is not supported; it never raises an event.
class DesktopPushExtension : public PushExtension
{
    Q_OBJECT
public:
    bool isSupported() const override { return false; }
    bool notificationsEnabled() const override { return false; }
    void start(const QString &, const QString &, const QString &, bool, bool, bool) override {}
    void setAlias(const QString &) override {}
    void setTags(const QStringList &) override {}
};
