/*
 * Records every function name, but only "getParams" returns the chosen parameters.
 */
#include "FakeInstallReferrerExtension.h"

QVariant FakeInstallReferrerExtension::call(const QString &function)
{
    calls << function;
    return function == QLatin1String("getParams") ? params : QVariant();
}
