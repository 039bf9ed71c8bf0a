/*
 * Stands in for the native extension: queries answer false or an empty token and commands do
 * nothing. Because isSupported() is false, FacebookManager::initialize() returns before setting
 * its initialized flag, which makes login() and logout() do nothing.
 */
#pragma once

#include "net/services/FacebookExtension.h"

// Desktop: no social-network extension; nothing is ever authenticated.
class DesktopFacebookExtension : public FacebookExtension
{
    Q_OBJECT
public:
    bool isSupported() const override { return false; }
    bool isNetworkAvailable() const override { return false; }
    void init(const QString &) override {}
    bool isAuthenticated() const override { return false; }
    QString accessToken() const override { return QString(); }
    void openSessionWithReadPermissions(const QString &) override {}
    void logout() override {}
    void requestWithGraphPath(const QString &, const QVariantMap &, const QString &, const QString &) override {}
};
