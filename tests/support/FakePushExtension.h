#pragma once

#include "net/services/PushExtension.h"

#include <QList>
#include <QVariantList>

// A push extension that records what the app asks of it and raises events on demand.
class FakePushExtension : public PushExtension
{
    Q_OBJECT
public:
    bool supported = true;
    bool enabled = true;
    QVariantList started;          // key, secret, sender, option1, option2, option3
    QStringList aliases;
    QList<QStringList> tagCalls;

    bool isSupported() const override { return supported; }
    bool notificationsEnabled() const override { return enabled; }
    void start(const QString &key, const QString &secret, const QString &senderNumber, bool o1, bool o2,
               bool o3) override
    {
        started = {key, secret, senderNumber, o1, o2, o3};
    }
    void setAlias(const QString &alias) override { aliases << alias; }
    void setTags(const QStringList &tags) override { tagCalls << tags; }

    void raiseTokenRegistered(const QString &token) { emit tokenRegistered(token); }
};
