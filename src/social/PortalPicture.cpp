/*
 * Turns a photo path into an address: empty stays empty, full http or https addresses pass
 * unchanged, and other paths are appended to Global::webServer without adding a slash.
 */
#include "social/PortalPicture.h"

#include "core/Global.h"

QString PortalPicture::address(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return path;
    return Global::webServer + path;
}
