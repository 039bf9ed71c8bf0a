/*
 * Answers with the system's own description unless a static override has been set.
 */
#include "net/services/DeviceRuntime.h"

#include <QSysInfo>

namespace {
QString &manufacturerOverride()
{
    static QString s;
    return s;
}
QString &versionOverride()
{
    static QString s;
    return s;
}
} // namespace

QString DeviceRuntime::manufacturer()
{
    // The test is isNull(), not isEmpty(): an empty but non-null text counts as an override and is
    // returned as it is.
    if (!manufacturerOverride().isNull())
        return manufacturerOverride();
    return QSysInfo::prettyProductName();
}

QString DeviceRuntime::version()
{
    if (!versionOverride().isNull())
        return versionOverride();
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

void DeviceRuntime::setManufacturer(const QString &text)
{
    manufacturerOverride() = text;
}

void DeviceRuntime::setVersion(const QString &text)
{
    versionOverride() = text;
}
