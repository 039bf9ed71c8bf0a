/*
 * Turns the install-referrer extension's answer into two whole-number attribution fields.
 * attribution() first checks isSupported(), then takes the map from getParams() and reads each key
 * through wholeNumber(). A failure at any stage leaves zeros rather than raising an error.
 */
#include "net/services/InstallTracker.h"

#include "net/services/DesktopInstallReferrerExtension.h"
#include "net/services/DeviceRuntime.h"

#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {
std::unique_ptr<InstallReferrerExtension> &slot()
{
    static std::unique_ptr<InstallReferrerExtension> ext;
    return ext;
}

// A whole number from a parameter: "42" and 42 read as 42, "42.9" as 42; anything
// else (and anything outside 32 bits) as 0.
int wholeNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const QString text = v.toString().trimmed();
    const int i = text.toInt(&ok);
    if (ok)
        return i;
    // Text that is not a 32-bit integer gets a second try as a double: "1e3" gives 1000, while
    // "2147483648" is one past the int maximum and gives 0. The range check must come before the
    // cast, since converting an out-of-range double to int is undefined.
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d >= 2147483648.0 || d < -2147483648.0)
        return 0;
    return int(std::trunc(d));
}
} // namespace

InstallReferrerExtension *InstallTracker::extension()
{
    if (!slot())
        slot() = std::make_unique<DesktopInstallReferrerExtension>();
    return slot().get();
}

void InstallTracker::setExtension(std::unique_ptr<InstallReferrerExtension> ext)
{
    slot() = std::move(ext);
}

bool InstallTracker::isSupported()
{
    // The text is lowercased first, so "Android Linux" matches.
    return extension()->isPresent() && DeviceRuntime::manufacturer().toLower().contains(QLatin1String("android"));
}

QVariant InstallTracker::getParams()
{
    InstallReferrerExtension *ext = extension();
    if (!ext->isPresent())
        return QVariant();
    const QVariant answer = ext->call(QStringLiteral("getParams"));
    // Only a map is accepted; a plain string or an invalid answer becomes an invalid QVariant,
    // which attribution() tests for.
    if (answer.typeId() != QMetaType::QVariantMap)
        return QVariant();
    return answer;
}

InstallTracker::Attribution InstallTracker::attribution()
{
    Attribution a;
    if (!isSupported())
        return a;
    const QVariant params = getParams();
    if (!params.isValid())
        return a;
    const QVariantMap m = params.toMap();
    if (m.contains(QStringLiteral("AFID")))
        a.affiliateId = wholeNumber(m.value(QStringLiteral("AFID")));
    if (m.contains(QStringLiteral("AFAID")))
        a.artifactId = wholeNumber(m.value(QStringLiteral("AFAID")));
    return a;
}
