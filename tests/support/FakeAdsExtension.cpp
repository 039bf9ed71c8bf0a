/*
 * Logs hideBanner before the optional throw, so a failing call is still recorded.
 */
#include "FakeAdsExtension.h"

void FakeAdsExtension::hideBanner()
{
    calls << QStringLiteral("hideBanner");
    if (hideThrows)
        throw std::runtime_error("banner is gone");
}
