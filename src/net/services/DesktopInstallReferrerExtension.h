#pragma once

#include "net/services/InstallReferrerExtension.h"

// Desktop: there is no such extension.
class DesktopInstallReferrerExtension : public InstallReferrerExtension
{
public:
    bool isPresent() const override { return false; }
    QVariant call(const QString &) override { return QVariant(); }
};
