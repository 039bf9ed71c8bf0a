#pragma once

#include "net/services/InstallReferrerExtension.h"

#include <QStringList>

// An install-referrer extension whose parameters the test chooses.
class FakeInstallReferrerExtension : public InstallReferrerExtension
{
public:
    bool present = true;
    QVariant params;   // what "getParams" answers
    QStringList calls;

    bool isPresent() const override { return present; }
    QVariant call(const QString &function) override;
};
