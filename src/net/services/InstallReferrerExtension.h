#pragma once

#include <QVariant>

// The native install-referrer extension. Its native side answers the call "getParams"
// with an object of install parameters, or nothing.
class InstallReferrerExtension
{
public:
    virtual ~InstallReferrerExtension();
    virtual bool isPresent() const = 0;
    virtual QVariant call(const QString &function) = 0;
};
