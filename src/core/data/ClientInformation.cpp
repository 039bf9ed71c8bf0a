/*
 * Fills a client environment record from a plain object and prints it back as text, both through
 * one table that ties each wire key to a setter and a getter. The constructor hands the incoming
 * value to that table, after the member initialisers have run, so a key that brings no usable
 * value leaves its default standing.
 */
#include "core/data/ClientInformation.h"

#include <limits>

ClientInformation::ClientInformation(const QVariant &data)
{
    fields().fill(*this, data);
}

const EntityFields<ClientInformation> &ClientInformation::fields()
{
    // Built on the first call and then shared by every instance; the language guarantees that
    // concurrent first calls initialise it once.
    static const EntityFields<ClientInformation> table = [] {
        EntityFields<ClientInformation> t;
        t.set(QStringLiteral("os"), &ClientInformation::setOs);
        t.set(QStringLiteral("runtimeVersion"), &ClientInformation::setRuntimeVersion);
        t.set(QStringLiteral("resolutionX"), &ClientInformation::setResolutionX);
        t.set(QStringLiteral("resolutionY"), &ClientInformation::setResolutionY);
        t.set(QStringLiteral("gameVersion"), &ClientInformation::setGameVersion);
        t.set(QStringLiteral("ip"), &ClientInformation::setIp);
        t.set(QStringLiteral("userNavigator"), &ClientInformation::setUserNavigator);
        t.set(QStringLiteral("userNavigatorAgent"), &ClientInformation::setUserNavigatorAgent);
        t.get(QStringLiteral("os"), &ClientInformation::getOs);
        t.get(QStringLiteral("runtimeVersion"), &ClientInformation::getRuntimeVersion);
        t.get(QStringLiteral("resolutionX"), &ClientInformation::getResolutionX);
        t.get(QStringLiteral("resolutionY"), &ClientInformation::getResolutionY);
        t.get(QStringLiteral("gameVersion"), &ClientInformation::getGameVersion);
        t.get(QStringLiteral("ip"), &ClientInformation::getIp);
        t.get(QStringLiteral("userNavigator"), &ClientInformation::getUserNavigator);
        t.get(QStringLiteral("userNavigatorAgent"), &ClientInformation::getUserNavigatorAgent);
        return t;
    }();
    return table;
}
