/*
 * Records every function name, but answers only "getUUID"; others get an invalid QVariant.
 */
#include "FakeDeviceIdExtension.h"

QVariant FakeDeviceIdExtension::call(const QString &function)
{
    calls << function;
    return function == QLatin1String("getUUID") ? answer : QVariant();
}
